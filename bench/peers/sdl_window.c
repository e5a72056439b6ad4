/* The floor of a first frame through SDL: a window of the viewer's size, filled with one
 * colour through the window surface as the viewer's backend presents, with the same
 * hints. No form, no fonts, no folders. Usage: bench-peer-sdl-window (ends on SIGTERM). */
#include <SDL.h>
#include <stdlib.h>

int main(void) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!getenv("XCOMPOSEFILE")) setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("SDL window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 564, 410,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0x12, 0x34, 0x56));
  SDL_ShowWindow(w);
  SDL_UpdateWindowSurface(w);
  for (SDL_Event e;;) {
    if (!SDL_WaitEvent(&e)) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(w);
    if (e.type == SDL_QUIT) break;
  }
  return 0;
}
