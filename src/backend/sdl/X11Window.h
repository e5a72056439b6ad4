// What SDL leaves out on X11: the window manager's own moves, default placement, pop-ups
// that take no focus, and the screen position of a window as the server knows it.
#pragma once

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace backend::x11 {

// _NET_WM_MOVERESIZE directions.
enum TMoveResize : int {
  mrSizeTopLeft = 0,
  mrSizeTop = 1,
  mrSizeTopRight = 2,
  mrSizeRight = 3,
  mrSizeBottomRight = 4,
  mrSizeBottom = 5,
  mrSizeBottomLeft = 6,
  mrSizeLeft = 7,
  mrMove = 8,
  mrSizeKeyboard = 9,
  mrMoveKeyboard = 10
};

// Each of these does nothing, or answers false, unless SDL runs on X11.
bool OnX11(SDL_Window* window);

// Drops the position SDL always asks for, so that the window manager places the window
// where it puts new ones (cascading, or wherever there is room).
void LeaveToWindowManager(SDL_Window* window);

// Maps or unmaps a pop-up. SDL hands a window the focus when it maps it without a
// window manager; a pop-up must never have it.
bool MapPopup(SDL_Window* window, bool show);

// The window's top-left corner on the screen, asked of the server.
bool ScreenOrigin(SDL_Window* window, int& x, int& y);

// Asks a running window manager for its own move or resize, started by the left button
// pressed at x, y on the screen. False when none runs or it has no such move.
bool StartMoveResize(SDL_Window* window, TMoveResize direction, int x, int y);

// Lets pass the one X error that a wake-up of SDL's event loop makes when the window it
// is sent to has just been destroyed; every other error goes on as before. Once SDL's X11
// video has started.
void PassLostWakeups();

// Raw X events, while a move handed over waits to be taken: a release of the button that
// reaches us means the window manager never saw it, and is told to stop.
void WatchEvent(const SDL_Event& event);

}  // namespace backend::x11
