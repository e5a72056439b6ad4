// SDL's keys as X names them for assistive technology: keysyms, names and modifier masks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backend/sdl/SdlNativeKeys.h"

using backend::NativeKey;

TEST(SdlNativeKeys, KeysymsNamesAndModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    unsigned keysym;
    const char* name;
    unsigned state;
  } cases[] = {
      {SDLK_RETURN, 0, 0xff0d, "Return", 0},
      {SDLK_KP_ENTER, 0, 0xff8d, "KP_Enter", 0},
      {SDLK_INSERT, KMOD_LCTRL, 0xff63, "Insert", 4},
      // The keypad's 0 is Orca's modifier key while Num Lock is off.
      {SDLK_KP_0, 0, 0xff9e, "KP_Insert", 0},
      {SDLK_KP_0, KMOD_NUM, 0xffb0, "KP_0", 16},
      {SDLK_KP_PERIOD, 0, 0xff9f, "KP_Delete", 0},
      {SDLK_F5, KMOD_LALT, 0xffc2, "F5", 8},
      {SDLK_DOWN, KMOD_LSHIFT, 0xff54, "Down", 1},
      // Characters are their own keysyms and have no name; Shift or Caps Lock makes a capital.
      {SDLK_a, 0, 'a', "", 0},
      {SDLK_a, KMOD_LSHIFT, 'A', "", 1},
      {SDLK_a, KMOD_CAPS, 'A', "", 2},
      {SDLK_a, KMOD_CAPS | KMOD_LSHIFT, 'a', "", 3},
      {SDLK_5, 0, '5', "", 0},
      {SDLK_AUDIOMUTE, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.sym = c.sym;
    key.mod = c.mod;
    backend::TNativeKey native = NativeKey(nullptr, key);
    EXPECT_EQ(native.sym, c.keysym) << c.sym;
    EXPECT_EQ(std::string(native.name), c.name) << c.sym;
    EXPECT_EQ(native.state, c.state) << c.sym;
    // Without a window there is no server to ask for the key's code.
    EXPECT_EQ(native.code, 0u) << c.sym;
  }
}

// Wayland's codes are the places' codes as X numbers them under the evdev rules, which is what
// a screen reader matches its key bindings against.
TEST(SdlNativeKeys, WaylandCodesAreTheKeysPlaces) {
  struct Case {
    SDL_Scancode scancode;
    unsigned code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 9},
      {SDL_SCANCODE_RETURN, 36},
      {SDL_SCANCODE_KP_ENTER, 104},
      {SDL_SCANCODE_DOWN, 116},
      {SDL_SCANCODE_UP, 111},
      {SDL_SCANCODE_LEFT, 113},
      {SDL_SCANCODE_RIGHT, 114},
      {SDL_SCANCODE_INSERT, 118},
      {SDL_SCANCODE_KP_0, 90},
      {SDL_SCANCODE_KP_PERIOD, 91},
      {SDL_SCANCODE_F1, 67},
      {SDL_SCANCODE_F10, 76},
      {SDL_SCANCODE_F11, 95},
      {SDL_SCANCODE_F12, 96},
      {SDL_SCANCODE_A, 38},
      {SDL_SCANCODE_Q, 24},
      {SDL_SCANCODE_Z, 52},
      {SDL_SCANCODE_1, 10},
      {SDL_SCANCODE_0, 19},
      {SDL_SCANCODE_SPACE, 65},
      {SDL_SCANCODE_TAB, 23},
      {SDL_SCANCODE_LSHIFT, 50},
      {SDL_SCANCODE_LCTRL, 37},
      {SDL_SCANCODE_LALT, 64},
      {SDL_SCANCODE_APPLICATION, 135},
      {SDL_SCANCODE_AUDIOMUTE, 0},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(backend::WaylandKeyCode(c.scancode), c.code) << c.scancode;
  // No two places share a code.
  std::map<unsigned, int> seen;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    unsigned code = backend::WaylandKeyCode(static_cast<SDL_Scancode>(s));
    if (code == 0) continue;
    EXPECT_GT(code, 8u) << s;
    EXPECT_TRUE(seen.emplace(code, s).second) << "scancodes " << seen[code] << " and " << s << " give " << code;
  }
}
