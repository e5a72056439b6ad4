// SDL's key symbols to X keysyms and the server's key codes; apart, as the window systems'
// headers define names (None, Status) that clash with ours.
#include "backend/sdl/SdlNativeKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace backend {

namespace {

// Turns an SDL key event into X's terms: a modifier mask, a keysym with its name, and the key
// code. NativeKey fills the mask first, then looks for the keysym in the word-named table, in one
// of two keypad tables chosen by Num Lock, and finally in the function-key and ASCII ranges. Code
// then derives the key code, by the key's place under Wayland and by the keysym just found under
// X11. The tables are constant and nothing is kept between calls.
struct TKeyName {
  SDL_Keycode sdl;
  unsigned sym;
  // A string literal, so the pointer copied into a result stays valid for the life of the program.
  const char* name;
};

// Keys named by a word. The keypad's digits and point are their other keys while Num Lock
// is off, as X reports them.
constexpr TKeyName kNamed[] = {
    {SDLK_RETURN, 0xff0d, "Return"},
    {SDLK_KP_ENTER, 0xff8d, "KP_Enter"},
    {SDLK_ESCAPE, 0xff1b, "Escape"},
    {SDLK_BACKSPACE, 0xff08, "BackSpace"},
    {SDLK_TAB, 0xff09, "Tab"},
    {SDLK_INSERT, 0xff63, "Insert"},
    {SDLK_DELETE, 0xffff, "Delete"},
    {SDLK_HOME, 0xff50, "Home"},
    {SDLK_END, 0xff57, "End"},
    {SDLK_PAGEUP, 0xff55, "Prior"},
    {SDLK_PAGEDOWN, 0xff56, "Next"},
    {SDLK_LEFT, 0xff51, "Left"},
    {SDLK_UP, 0xff52, "Up"},
    {SDLK_RIGHT, 0xff53, "Right"},
    {SDLK_DOWN, 0xff54, "Down"},
    {SDLK_LSHIFT, 0xffe1, "Shift_L"},
    {SDLK_RSHIFT, 0xffe2, "Shift_R"},
    {SDLK_LCTRL, 0xffe3, "Control_L"},
    {SDLK_RCTRL, 0xffe4, "Control_R"},
    {SDLK_LALT, 0xffe9, "Alt_L"},
    {SDLK_RALT, 0xffea, "Alt_R"},
    {SDLK_LGUI, 0xffeb, "Super_L"},
    {SDLK_RGUI, 0xffec, "Super_R"},
    {SDLK_CAPSLOCK, 0xffe5, "Caps_Lock"},
    {SDLK_NUMLOCKCLEAR, 0xff7f, "Num_Lock"},
    {SDLK_MENU, 0xff67, "Menu"},
    {SDLK_APPLICATION, 0xff67, "Menu"},
    {SDLK_KP_DIVIDE, 0xffaf, "KP_Divide"},
    {SDLK_KP_MULTIPLY, 0xffaa, "KP_Multiply"},
    {SDLK_KP_MINUS, 0xffad, "KP_Subtract"},
    {SDLK_KP_PLUS, 0xffab, "KP_Add"},
};
// The pad's keysyms do not follow the digits (7 is 0xff95, 4 is 0xff96, 8 is 0xff97), so they are
// listed rather than computed. A key here needs its twin in kPadOn, or it loses its keysym when
// Num Lock changes.
constexpr TKeyName kPadOff[] = {
    {SDLK_KP_0, 0xff9e, "KP_Insert"}, {SDLK_KP_1, 0xff9c, "KP_End"},         {SDLK_KP_2, 0xff99, "KP_Down"},
    {SDLK_KP_3, 0xff9b, "KP_Next"},   {SDLK_KP_4, 0xff96, "KP_Left"},        {SDLK_KP_5, 0xff9d, "KP_Begin"},
    {SDLK_KP_6, 0xff98, "KP_Right"},  {SDLK_KP_7, 0xff95, "KP_Home"},        {SDLK_KP_8, 0xff97, "KP_Up"},
    {SDLK_KP_9, 0xff9a, "KP_Prior"},  {SDLK_KP_PERIOD, 0xff9f, "KP_Delete"},
};
constexpr TKeyName kPadOn[] = {
    {SDLK_KP_0, 0xffb0, "KP_0"},
    {SDLK_KP_1, 0xffb1, "KP_1"},
    {SDLK_KP_2, 0xffb2, "KP_2"},
    {SDLK_KP_3, 0xffb3, "KP_3"},
    {SDLK_KP_4, 0xffb4, "KP_4"},
    {SDLK_KP_5, 0xffb5, "KP_5"},
    {SDLK_KP_6, 0xffb6, "KP_6"},
    {SDLK_KP_7, 0xffb7, "KP_7"},
    {SDLK_KP_8, 0xffb8, "KP_8"},
    {SDLK_KP_9, 0xffb9, "KP_9"},
    {SDLK_KP_PERIOD, 0xffae, "KP_Decimal"},
};
// Indexed by the distance from SDLK_F1, so the order matters and the length must cover the range
// tested in NativeKey.
constexpr const char* kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// A linear search whose result points into the table itself; N is deduced, so tables of different
// lengths share it.
template <std::size_t N>
const TKeyName* Find(const TKeyName (&table)[N], SDL_Keycode sdl) {
  for (const TKeyName& k : table)
    if (k.sdl == sdl) return &k;
  // Null lets NativeKey's chain go on to its next source.
  return nullptr;
}

// Keys by their place on the keyboard (SDL's scancodes) and the Linux input layer's codes
// for them, which Wayland compositors send and SDL translated from.
struct TEvdevKey {
  // The place, not the letter: on a French layout the key that types A is still SDL_SCANCODE_Q, so
  // it gives 16.
  SDL_Scancode scancode;
  unsigned evdev;
};
// The codes have gaps (83 is followed by 86), so each pair is spelled out; a scancode left out
// here gets key code 0.
constexpr TEvdevKey kEvdev[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 96},
    {SDL_SCANCODE_RCTRL, 97},
    {SDL_SCANCODE_KP_DIVIDE, 98},
    {SDL_SCANCODE_PRINTSCREEN, 99},
    {SDL_SCANCODE_RALT, 100},
    {SDL_SCANCODE_HOME, 102},
    {SDL_SCANCODE_UP, 103},
    {SDL_SCANCODE_PAGEUP, 104},
    {SDL_SCANCODE_LEFT, 105},
    {SDL_SCANCODE_RIGHT, 106},
    {SDL_SCANCODE_END, 107},
    {SDL_SCANCODE_DOWN, 108},
    {SDL_SCANCODE_PAGEDOWN, 109},
    {SDL_SCANCODE_INSERT, 110},
    {SDL_SCANCODE_DELETE, 111},
    {SDL_SCANCODE_PAUSE, 119},
    {SDL_SCANCODE_LGUI, 125},
    {SDL_SCANCODE_RGUI, 126},
    {SDL_SCANCODE_APPLICATION, 127},
};

// The key code for the window's display system, or 0 when there is none to give. The keysym
// matters only on X11; Wayland goes by the scancode, so a key without a keysym can still have a
// code there.
unsigned Code(SDL_Window* window, const SDL_Keysym& key, unsigned sym) {
  // Wayland's key codes are the input layer's plus 8, as X numbers them under the evdev rules.
  const char* driver = window ? SDL_GetCurrentVideoDriver() : nullptr;
  if (driver && SDL_strcmp(driver, "wayland") == 0) return WaylandKeyCode(key.scancode);
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version from the structure before filling it, so this must come before
  // SDL_GetWindowWMInfo.
  SDL_VERSION(&info.version);
  // A zero keysym names no key, so the server's mapping is not consulted for it.
  if (sym && window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return XKeysymToKeycode(info.info.x11.display, sym);
#endif
  // Reached with no window, no keysym, another video driver, or a build without X11 support.
  return 0;
}

}  // namespace

// Escape, 1 in the table, becomes 9, and Return, 28, becomes 36. As the offset is at least 8, a
// result of 0 can only mean an unlisted key.
unsigned WaylandKeyCode(SDL_Scancode scancode) {
  for (const TEvdevKey& k : kEvdev)
    if (k.scancode == scancode) return k.evdev + 8;
  return 0;
}

// The keysym has to be settled before the key code is asked for, since X11 derives one from the
// other. A key that no branch matches keeps TNativeKey's initial sym and name, but may still get a
// code under Wayland.
TNativeKey NativeKey(SDL_Window* window, const SDL_Keysym& key) {
  TNativeKey k;
  const Uint16 mod = key.mod;
  // X's modifier bits; SDL's masks cover the left and right keys alike. Either Shift with either
  // Ctrl gives 1 | 4 = 5.
  if (mod & KMOD_SHIFT) k.state |= 1;
  if (mod & KMOD_CAPS) k.state |= 2;
  if (mod & KMOD_CTRL) k.state |= 4;
  if (mod & KMOD_ALT) k.state |= 8;
  if (mod & KMOD_NUM) k.state |= 16;
  if (mod & KMOD_GUI) k.state |= 64;
  const SDL_Keycode sym = key.sym;
  // The order of the branches is free of clashes: Return, Tab and Delete lie outside the ASCII
  // range below, and SDL's function and keypad symbols lie far above it.
  if (const TKeyName* named = Find(kNamed, sym)) {
    k.sym = named->sym;
    k.name = named->name;
  } else if (const TKeyName* pad = Find((mod & KMOD_NUM) ? kPadOn : kPadOff, sym)) {
    k.sym = pad->sym;
    k.name = pad->name;
  } else if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    // X numbers these keys in sequence as SDL does: F5 is 4 past F1, giving 0xffc2 and the name at
    // index 4.
    k.sym = 0xffbe + static_cast<unsigned>(sym - SDLK_F1);
    k.name = kFunctionNames[sym - SDLK_F1];
  } else if (sym >= 0x20 && sym < 0x7f) {
    // Latin letters and signs are their own keysyms; a shifted letter is the capital.
    bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    // Shift and Caps Lock cancel out, so either alone turns 'a' (0x61) into 'A' (0x41) and both
    // together leave 0x61. Digits and signs pass unchanged, and no name is set for this range.
    k.sym = (upper && sym >= 'a' && sym <= 'z') ? static_cast<unsigned>(sym - 'a' + 'A') : static_cast<unsigned>(sym);
  }
  k.code = Code(window, key, k.sym);
  return k;
}

}  // namespace backend
