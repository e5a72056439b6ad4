# Installation: the viewer and its help engine side by side, the help file where the
# engine looks (../share/lumora from its own folder), a desktop entry and the icon.
include(GNUInstallDirs)
# Folders the installation makes are 755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lumora lumora-help RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Opened by both programs from ../<libdir>/lumora/modules when a screen reader may ask; a
# folder of its own, as it is no library for the loader's search path.
install(TARGETS lumora-a11y LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/lumora/modules)
install(FILES ${PROJECT_SOURCE_DIR}/resources/help/Lumora.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/lumora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# MAINICON is one 32 x 32 picture; the larger theme sizes repeat its pixels by whole
# factors, so nothing is blurred. Our own renderer draws it on the pane's grey, which the
# icon's 16 colours never use, so that grey is made transparent again.
# ImageMagick's own convert, not whatever else is first on the path under that name.
find_program(LUMORA_MAGICK NAMES convert-im6.q16 convert PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LUMORA_MAGICK NAMES convert)
set(lumora_icon_ico ${PROJECT_SOURCE_DIR}/resources/icons/mainicon.ico)
set(lumora_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(lumora_icon_drawn ${lumora_icon_dir}/drawn-32.png)
add_custom_command(OUTPUT ${lumora_icon_drawn}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${lumora_icon_dir}
  COMMAND lumora-render ${lumora_icon_ico} ${lumora_icon_drawn} --size 32x32
  DEPENDS lumora-render ${lumora_icon_ico}
  COMMENT "Drawing the program icon" VERBATIM)
set(lumora_icons)
if(LUMORA_MAGICK)
  foreach(factor 1 2 3 4 8)
    math(EXPR size "32 * ${factor}")
    math(EXPR percent "100 * ${factor}")
    set(png ${lumora_icon_dir}/${size}x${size}/lumora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${lumora_icon_dir}/${size}x${size}
      COMMAND ${LUMORA_MAGICK} ${lumora_icon_drawn} -transparent "#c0c0c0" -filter point -resize ${percent}% PNG32:${png}
      DEPENDS ${lumora_icon_drawn}
      COMMENT "Program icon at ${size} x ${size}" VERBATIM)
    list(APPEND lumora_icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "ImageMagick's convert not found: the program icon is not installed")
endif()
add_custom_target(lumora_icons ALL DEPENDS ${lumora_icons})
