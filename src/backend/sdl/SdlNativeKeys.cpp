// SDL's key symbols to X keysyms and the server's key codes; apart, as the window systems'
// headers define names (None, Status) that clash with ours.
#include "backend/sdl/SdlNativeKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace backend {

namespace {

struct TKeyName {
  SDL_Keycode sdl;
  unsigned sym;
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
constexpr const char* kFunctionNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

template <std::size_t N>
const TKeyName* Find(const TKeyName (&table)[N], SDL_Keycode sdl) {
  for (const TKeyName& k : table)
    if (k.sdl == sdl) return &k;
  return nullptr;
}

unsigned Code(SDL_Window* window, unsigned sym) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sym && window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return XKeysymToKeycode(info.info.x11.display, sym);
#endif
  return 0;
}

}  // namespace

TNativeKey NativeKey(SDL_Window* window, const SDL_Keysym& key) {
  TNativeKey k;
  const Uint16 mod = key.mod;
  if (mod & KMOD_SHIFT) k.state |= 1;
  if (mod & KMOD_CAPS) k.state |= 2;
  if (mod & KMOD_CTRL) k.state |= 4;
  if (mod & KMOD_ALT) k.state |= 8;
  if (mod & KMOD_NUM) k.state |= 16;
  if (mod & KMOD_GUI) k.state |= 64;
  const SDL_Keycode sym = key.sym;
  if (const TKeyName* named = Find(kNamed, sym)) {
    k.sym = named->sym;
    k.name = named->name;
  } else if (const TKeyName* pad = Find((mod & KMOD_NUM) ? kPadOn : kPadOff, sym)) {
    k.sym = pad->sym;
    k.name = pad->name;
  } else if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    k.sym = 0xffbe + static_cast<unsigned>(sym - SDLK_F1);
    k.name = kFunctionNames[sym - SDLK_F1];
  } else if (sym >= 0x20 && sym < 0x7f) {
    // Latin letters and signs are their own keysyms; a shifted letter is the capital.
    bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    k.sym = (upper && sym >= 'a' && sym <= 'z') ? static_cast<unsigned>(sym - 'a' + 'A') : static_cast<unsigned>(sym);
  }
  k.code = Code(window, k.sym);
  return k;
}

}  // namespace backend
