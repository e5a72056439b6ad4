# The Debian package: what cmake --install puts under /usr, plus the manual pages, the
# AppStream metadata and the package's own documents, with its library dependencies
# found by dpkg-shlibdeps. Build it with `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

set(lumora_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(lumora_pkg_out ${PROJECT_BINARY_DIR}/packaging)

# Manual pages and the changelog are installed compressed, without a time stamp, so
# that two builds of one tree give the same bytes.
find_program(LUMORA_GZIP gzip REQUIRED)
set(lumora_pkg_gz)
foreach(src lumora.1 lumora-help.1 changelog)
  set(gz ${lumora_pkg_out}/${src}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lumora_pkg_out}
    COMMAND ${LUMORA_GZIP} -9nc ${lumora_pkg}/${src} > ${gz}
    DEPENDS ${lumora_pkg}/${src}
    COMMENT "Compressing ${src}" VERBATIM)
  list(APPEND lumora_pkg_gz ${gz})
endforeach()
add_custom_target(lumora_package_files ALL DEPENDS ${lumora_pkg_gz})

install(FILES ${lumora_pkg_out}/lumora.1.gz ${lumora_pkg_out}/lumora-help.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# AppStream wants the file named after the component id.
install(FILES ${lumora_pkg}/lumora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.example.lumora.metainfo.xml)
install(FILES ${lumora_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)
install(FILES ${lumora_pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora RENAME changelog.Debian.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture viewer for Windows bitmaps, icons and metafiles")
# The summary is the synopsis; CPack indents the long text and marks its empty lines.
set(CPACK_PACKAGE_DESCRIPTION "Lumora shows the pictures of one folder at a time: Windows bitmaps (.bmp),
icons (.ico) and Windows metafiles (.wmf, .emf). Pick a drive from the tabs,
a folder in the tree and a file in the list; the picture shows at its natural
size with scroll bars, or zoomed to fill the pane.

The package holds the viewer, its help engine and help file, a desktop entry,
the program icon, manual pages and AppStream metadata. Screen readers see its
windows and controls through AT-SPI.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumora Software <lumora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/lumora)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are read through fontconfig by family name, so no library names them. FreeType,
# fontconfig and GIO are opened at their first use (src/win/LazyLibrary.h), and the bridge
# to the accessibility bus when a screen reader asks for it, so no NEEDED entry names them
# either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, libfreetype6, libfontconfig1, libglib2.0-0, libatk-bridge2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
