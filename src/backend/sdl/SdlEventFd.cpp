// The descriptor a window's display connection reads from; apart, as the window systems' headers
// it needs define names (None, Status) that clash with ours.
#include "backend/sdl/SdlEventFd.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace backend {

int DisplayFd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
  switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11: return ConnectionNumber(info.info.x11.display);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    case SDL_SYSWM_WAYLAND: {
      // SDL opened the client library itself; ask that copy.
      void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
      if (!library) return -1;
      auto getFd = reinterpret_cast<int (*)(struct wl_display*)>(dlsym(library, "wl_display_get_fd"));
      int fd = getFd ? getFd(info.info.wl.display) : -1;
      dlclose(library);
      return fd;
    }
#endif
    default: return -1;
  }
}

}  // namespace backend
