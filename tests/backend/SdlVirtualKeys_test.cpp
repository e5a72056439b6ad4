// SDL's keys as the platform's virtual-key codes, the numbers its programs compare with.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backend/sdl/SdlBackend.h"

// Runs a table of SDL keycodes through VirtualKeyFromSdl and compares the results with fixed
// numbers. Some keys share a code: both Enter keys give 0x0D, and right Shift gives 0x10 with no
// trace of its side. Keypad plus is 0x6B but minus is 0x6D, so the keypad operators are not a
// plain run. Caps Lock and the play key expect 0.
TEST(SdlVirtualKeys, EachKeyHasThePlatformsCode) {
  struct Case {
    SDL_Keycode sym;
    int vk;
  } cases[] = {
      {SDLK_a, 0x41},         {SDLK_z, 0x5A},           {SDLK_0, 0x30},         {SDLK_9, 0x39},
      {SDLK_F1, 0x70},        {SDLK_F12, 0x7B},         {SDLK_F13, 0x7C},       {SDLK_F24, 0x87},
      {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D},    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
      {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},    {SDLK_PAGEDOWN, 0x22},
      {SDLK_END, 0x23},       {SDLK_HOME, 0x24},        {SDLK_LEFT, 0x25},      {SDLK_DOWN, 0x28},
      {SDLK_INSERT, 0x2D},    {SDLK_DELETE, 0x2E},      {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},
      {SDLK_RALT, 0x12},      {SDLK_APPLICATION, 0x5D}, {SDLK_KP_0, 0x60},      {SDLK_KP_1, 0x61},
      {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},   {SDLK_KP_MINUS, 0x6D},
      {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},   {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},
      {SDLK_COMMA, 0xBC},     {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},    {SDLK_SLASH, 0xBF},
      {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD},
      {SDLK_QUOTE, 0xDE},     {SDLK_CAPSLOCK, 0},       {SDLK_AUDIOPLAY, 0},
  };
  // A mismatch does not stop the loop, so one run names all the wrong rows.
  for (const Case& c : cases) EXPECT_EQ(backend::VirtualKeyFromSdl(c.sym), c.vk) << SDL_GetKeyName(c.sym);
}
