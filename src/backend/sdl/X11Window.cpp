// X11 calls on the windows SDL made: EWMH moves, placement hints, pop-up mapping.
#include "backend/sdl/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(LUMORA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#define LUMORA_X11_CALLS 1
#endif

namespace backend::x11 {

#ifdef LUMORA_X11_CALLS

namespace {

constexpr long kMoveResizeCancel = 11;
constexpr long kSourceApplication = 1;

bool Info(SDL_Window* window, Display*& display, Window& xwindow) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Runs body with X errors ignored: a window manager's check window may be gone.
template <class F>
auto Trapped(Display* display, F body) {
  XSync(display, False);
  auto previous = XSetErrorHandler(IgnoreErrors);
  auto result = body();
  XSync(display, False);
  XSetErrorHandler(previous);
  return result;
}

Window WindowProperty(Display* display, Window w, Atom name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window result = 0;
  if (XGetWindowProperty(display, w, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && type == XA_WINDOW && format == 32 && count == 1)
    result = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return result;
}

// A window manager runs (its check window names itself) and lists _NET_WM_MOVERESIZE.
bool WindowManagerMoves(Display* display) {
  Window root = DefaultRootWindow(display);
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  Atom wanted = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  return Trapped(display, [&] {
    Window wm = WindowProperty(display, root, check);
    if (!wm || WindowProperty(display, wm, check) != wm) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
  });
}

void SendMoveResize(Display* display, Window xwindow, long x, long y, long direction, long button) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwindow;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = x;
  e.xclient.data.l[1] = y;
  e.xclient.data.l[2] = direction;
  e.xclient.data.l[3] = button;
  e.xclient.data.l[4] = kSourceApplication;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display);
}

// The move handed over and not yet known to be taken.
struct Pending {
  Display* display = nullptr;
  Window window = 0;
} pending;

void StopWatching() {
  pending = {};
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

}  // namespace

bool OnX11(SDL_Window* window) {
  Display* display;
  Window xwindow;
  return Info(window, display, xwindow);
}

void LeaveToWindowManager(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (!Info(window, display, xwindow)) return;
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (hints && XGetWMNormalHints(display, xwindow, hints, &supplied)) {
    hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(display, xwindow, hints);
    XFlush(display);
  }
  if (hints) XFree(hints);
}

bool MapPopup(SDL_Window* window, bool show) {
  Display* display;
  Window xwindow;
  if (!Info(window, display, xwindow)) return false;
  if (show) XMapRaised(display, xwindow);
  else XUnmapWindow(display, xwindow);
  XFlush(display);
  return true;
}

bool ScreenOrigin(SDL_Window* window, int& x, int& y) {
  Display* display;
  Window xwindow, child;
  if (!Info(window, display, xwindow)) return false;
  return XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

bool StartMoveResize(SDL_Window* window, TMoveResize direction, int x, int y) {
  Display* display;
  Window xwindow;
  if (!Info(window, display, xwindow) || !WindowManagerMoves(display)) return false;
  const bool keyboard = direction == mrSizeKeyboard || direction == mrMoveKeyboard;
  Window root, child;
  int rootX = x, rootY = y, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  // The window manager can only grab the pointer once we let go of ours.
  XUngrabPointer(display, CurrentTime);
  SendMoveResize(display, xwindow, keyboard ? rootX : x, keyboard ? rootY : y, direction, keyboard ? 0 : Button1);
  if (keyboard) return true;
  // The press is ours but its release will be the window manager's: SDL would hold the
  // button down and drop the next press. A release of our own, marked as sent, evens it.
  XEvent release{};
  release.xbutton.type = ButtonRelease;
  release.xbutton.send_event = True;
  release.xbutton.display = display;
  release.xbutton.window = xwindow;
  release.xbutton.root = DefaultRootWindow(display);
  release.xbutton.x = winX;
  release.xbutton.y = winY;
  release.xbutton.x_root = rootX;
  release.xbutton.y_root = rootY;
  release.xbutton.state = mask | Button1Mask;
  release.xbutton.button = Button1;
  release.xbutton.same_screen = True;
  XPutBackEvent(display, &release);
  pending = {display, xwindow};
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void WatchEvent(const SDL_Event& event) {
  if (!pending.display || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == ButtonRelease && !x.xbutton.send_event && x.xbutton.button == Button1) {
    // Released before the window manager had the pointer: it would move the window
    // until the next click.
    SendMoveResize(pending.display, pending.window, x.xbutton.x_root, x.xbutton.y_root, kMoveResizeCancel, Button1);
    StopWatching();
  } else if (x.type == ButtonPress || (x.type == MotionNotify && !(x.xmotion.state & Button1Mask))) {
    StopWatching();  // the window manager had it and is done
  }
}

namespace {

XErrorHandler previousHandler = nullptr;

// SDL wakes its waiting loop with a client message sent over a second connection to the
// window it waits on, often a pop-up that is closed a moment later. The server takes the
// two connections in no set order, so the message may reach a window already gone; Xlib
// then ends the program over a wake-up nobody needs. Only that error is let pass.
int FilterError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void PassLostWakeups() {
  if (previousHandler) return;
  previousHandler = XSetErrorHandler(&FilterError);
}

#else

void PassLostWakeups() {}
bool OnX11(SDL_Window*) { return false; }
void LeaveToWindowManager(SDL_Window*) {}
bool MapPopup(SDL_Window*, bool) { return false; }
bool ScreenOrigin(SDL_Window*, int&, int&) { return false; }
bool StartMoveResize(SDL_Window*, TMoveResize, int, int) { return false; }
void WatchEvent(const SDL_Event&) {}

#endif

}  // namespace backend::x11
