// Keys as the window system names them (X keysyms and key codes), for assistive technology.
#pragma once

#include <SDL_keyboard.h>

namespace backend {

struct TNativeKey {
  unsigned sym = 0;       // X keysym; 0 for a key without one here
  unsigned code = 0;      // the server's key code (X11's, or the one a Wayland compositor sent)
  unsigned state = 0;     // X modifier mask: Shift 1, Lock 2, Control 4, Mod1 8, Mod2 16, Mod4 64
  const char* name = "";  // the keysym's name ("Return", "KP_Insert"); "" for a character
};

TNativeKey NativeKey(SDL_Window* window, const SDL_Keysym& key);

// The code a Wayland compositor gives the key at that place (the Linux input code plus 8,
// as X numbers keys); 0 for a key it does not know.
unsigned WaylandKeyCode(SDL_Scancode scancode);

}  // namespace backend
