// The SDL2 backend: borderless windows whose outer size is the form's, and pop-ups of their own.
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backend/sdl/DisplayDpi.h"
#include "backend/sdl/SdlCursors.h"
#include "backend/sdl/SdlEventFd.h"
#include "backend/sdl/SdlNativeKeys.h"
#include "backend/sdl/VideoDriver.h"
#include "backend/sdl/WaylandBuffers.h"
#include "backend/sdl/WaylandPopup.h"
#include "backend/sdl/X11Window.h"
#include "rtl/SysUtils.h"
#include "vcl/Types.h"

namespace backend {

namespace {

using vcl::TBackendEvent;
using vcl::TEventKind;

class TSdlBackend;

// Copies a rectangle of our pixels to the window and shows it.
void PresentPixels(SDL_Window* window, const gdi::Dib& pixels, const RECT& dirty) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  int w = std::min(target->w, pixels.Width()), h = std::min(target->h, pixels.Height());
  SDL_Rect r{std::max<int>(dirty.left, 0), std::max<int>(dirty.top, 0), 0, 0};
  r.w = std::min<int>(dirty.right, w) - r.x;
  r.h = std::min<int>(dirty.bottom, h) - r.y;
  if (r.w <= 0 || r.h <= 0) return;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const std::uint32_t* src = pixels.Row(r.y) + r.x;
  auto* dst = static_cast<std::uint8_t*>(target->pixels) + r.y * target->pitch + r.x * target->format->BytesPerPixel;
  // Our pixels are 0xAARRGGBB; most X visuals take them as they are, a row at a time
  // (SDL's general conversion costs a score of instructions a pixel).
  const Uint32 format = target->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    for (int y = 0; y < r.h; ++y)
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * target->pitch,
                  src + static_cast<std::size_t>(y) * pixels.Width(), static_cast<std::size_t>(r.w) * 4);
  } else {
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, pixels.Width() * 4, format, dst, target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

// A window's top-left corner on the screen: the server's answer on X11, SDL's elsewhere.
POINT ScreenOriginOf(SDL_Window* window) {
  int x = 0, y = 0;
  if (!x11::ScreenOrigin(window, x, y)) SDL_GetWindowPosition(window, &x, &y);
  return {x, y};
}

class TSdlSurface : public vcl::TSurface {
 public:
  TSdlSurface(TSdlBackend& owner, int width, int height);
  ~TSdlSurface() override;

  std::uint32_t Id() const override { return id_; }
  gdi::Dib& Pixels() override { return pixels_; }
  void Present(const RECT& dirty) override;
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void SetBounds(int left, int top, int width, int height) override;
  RECT Bounds() const override;
  void PlaceByDefault() override { x11::LeaveToWindowManager(window_); }
  void Show(vcl::TShowCommand command) override;
  vcl::TShowCommand ShowState() const override;
  void Activate() override {
    // A window not mapped yet can take neither: asking would only cost a round trip to
    // the server before the first frame. Show raises it, and the form activates it again.
    if (!shown_) return;
    SDL_RaiseWindow(window_);
    // Without a window manager raising gives no keyboard focus; SDL asks for it only
    // while the window is mapped.
    SDL_SetWindowInputFocus(window_);
  }
  void SetCursor(vcl::TSystemCursor cursor) override;
  void SetResizable(bool resizable) override { SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE); }
  void SetMinimumSize(int width, int height) override {
    SDL_SetWindowMinimumSize(window_, ToPoints(std::max(width, 1)), ToPoints(std::max(height, 1)));
  }
  void SetHitTest(std::function<vcl::THitArea(int, int)> hitTest) override;
  // SDL holds the mouse for a window itself while a button is down, which is all the
  // capture that presses and drags need. Asking SDL for more, for an open menu with no
  // button down, leaves its X11 input with later pointer events clamped to the window's
  // edges; the menu then takes its pop-up's input as the pop-up's. The flag only turns a
  // Wayland pop-up's input into the owner's (RouteCaptured).
  void CaptureMouse(bool capture) override { captured_ = capture; }
  bool Captured() const { return captured_; }
  bool BeginMoveResize(vcl::THitArea area, int screenX, int screenY, bool keyboard) override;
  void SetIcon(const gdi::Dib& icon) override;
  // X11's transient-for hint, Wayland's parent toplevel: every surface here is ours.
  void SetOwner(vcl::TSurface& owner) override {
    SDL_SetWindowModalFor(window_, static_cast<TSdlSurface&>(owner).Window());
  }

  // The window system changed the size: the buffer follows.
  void Resized(int width, int height);
  // Shows the last frame again, when the window system lost what the window showed; false
  // before any frame, when the form must paint.
  bool ShowAgain() {
    if (!presented_) return false;
    Present({0, 0, pixels_.Width(), pixels_.Height()});
    return true;
  }
  SDL_Window* Window() const { return window_; }
  bool Shown() const { return shown_; }
  // Device pixels per window point: above 1 only on a dense Wayland output, where SDL
  // counts window sizes and pointer positions in points.
  int Scale() const { return scale_; }
  // The window's size in device pixels as the window system has it now.
  SIZE WindowPixels() const;

 private:
  static SDL_HitTestResult HitTestThunk(SDL_Window*, const SDL_Point* area, void* data);
  // A size in device pixels as window points, rounded up: a buffer must be whole points.
  int ToPoints(int pixels) const { return (pixels + scale_ - 1) / scale_; }
  void ReadScale();

  TSdlBackend& owner_;
  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  gdi::Dib pixels_;
  std::function<vcl::THitArea(int, int)> hitTest_;
  bool shown_ = false;
  bool presented_ = false;
  int scale_ = 1;
  bool captured_ = false;
  std::unique_ptr<TWaylandPresenter> presenter_;
};

// A drop-down menu or a tool tip: on X11 an override-redirect window, which the window
// manager neither decorates nor focuses, mapped by us so that SDL hands it no focus. On
// Wayland a hidden SDL window whose surface we make an xdg_popup (WaylandPopup.h): of the
// shown pop-up that holds its anchor (a submenu beside its menu), else of the owner.
class TSdlPopup : public vcl::TPopupSurface {
 public:
  TSdlPopup(TSdlBackend& backend, TSdlSurface& owner, vcl::TPopupKind kind);
  ~TSdlPopup() override;

  std::uint32_t Id() const override { return id_; }
  gdi::Dib& Pixels() override { return pixels_; }
  void Present(const RECT& dirty) override;
  void Place(const RECT& anchor, int width, int height) override;
  POINT Origin() const override;
  void Show() override;
  void Hide() override;
  bool Visible() const override { return visible_; }

  TSdlSurface& Owner() const { return owner_; }
  int Scale() const { return owner_.Scale(); }
  // Where it covers, in the owner's window coordinates.
  RECT Area() const {
    POINT o = Origin();
    return {o.x, o.y, o.x + pixels_.Width(), o.y + pixels_.Height()};
  }
  std::uint64_t ShownAt() const { return shownAt_; }

 private:
  int ToPoints(int pixels) const { return (pixels + Scale() - 1) / Scale(); }
  // The anchor in the parent's window points.
  RECT AnchorInParent() const;
  // Wayland: its role taken away, its own pop-ups' first (the compositor insists).
  void Unmap();

  TSdlBackend& backend_;
  TSdlSurface& owner_;
  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  gdi::Dib pixels_{1, 1};
  POINT placed_{}, ownerAt_{};
  bool visible_ = false;
  std::uint64_t shownAt_ = 0;
  RECT anchor_{};
  std::unique_ptr<TWaylandPresenter> presenter_;
  std::unique_ptr<TWaylandPopupRole> role_;
  TSdlPopup* parent_ = nullptr;   // Wayland: the pop-up it is a child of, if any
  xdg_surface* shell_ = nullptr;  // Wayland: its role's shell surface while mapped
};

// Set once the process is ending through exit() with a backend still alive: Xlib does
// that when the display goes away, and shutting SDL's video down then waits forever on
// the dead connection. The system reclaims everything anyway.
std::atomic<bool> processExiting{false};

class TSdlBackend : public vcl::TBackend {
 public:
  TSdlBackend() {
    // No GL context: the window surface is enough, and opening GL costs most of start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A picture viewer does not hold off the screen saver; inhibiting it would also cost
    // a session-bus connection on the way to the first frame.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGTERM and SIGINT keep their default meaning; SDL would turn them into a quit
    // event that no window asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // We draw our own frame: libdecor would only add a second one, and a stderr complaint
    // where its plug-ins are missing.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    const TDisplayEnvironment env = ReadDisplayEnvironment();
    std::vector<std::string> drivers;
    if (env.videoDriver.empty()) {
      drivers = CandidateDrivers(env);
      if (drivers.empty()) throw rtl::Exception(NoDisplayReason(env, drivers));
      std::string list;
      for (const std::string& d : drivers) list += (list.empty() ? "" : ",") + d;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    }
    // Opening the X input method parses the locale's whole Compose table, a fifth of the
    // time to the first frame; the viewer takes no composed text (typed letters only
    // choose a name), so an empty table serves. Only for SDL's start: programs we
    // launch later get the user's environment as it was. Not for Wayland, whose keyboard
    // library cannot read /dev/null and says so on standard error.
    const bool x11First = drivers.empty() ? env.videoDriver.starts_with("x11") : drivers.front() == "x11";
    const bool ownCompose =
        x11First && std::getenv("XCOMPOSEFILE") == nullptr && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    // Without a session bus SDL's input-method probe asks D-Bus to autolaunch one, which
    // forks the whole process for dbus-launch: a tenth of the time to the first frame, to
    // reach no input method. With a bus, nothing changes.
    const bool ownBus =
        std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0;
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (ownCompose) unsetenv("XCOMPOSEFILE");
    if (ownBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (started != 0) {
      if (!drivers.empty()) throw rtl::Exception(NoDisplayReason(env, drivers));
      throw rtl::Exception("Cannot open a display: SDL_VIDEODRIVER \"" + env.videoDriver + "\": " + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "wayland") OpenWayland();
    if (driver && std::string_view(driver) == "x11") {
      x11::PassLostWakeups();
      onX11_ = true;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    loopThread_ = std::this_thread::get_id();
  }
  ~TSdlBackend() override {
    if (processExiting) return;
    for (auto& [kind, cursor] : cursors_) SDL_FreeCursor(cursor);
    wayland_.reset();
    // SDL's X11 shutdown puts Xlib's default error handler back before it closes its
    // second connection, where a wake-up that reached a window already gone may still
    // wait to be read: that error would end the program with 1 on its way out. The
    // server frees what the connections hold when the process ends.
    if (onX11_) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Our shared-memory buffers on SDL's Wayland connection, and the output's scale. SDL
  // names its connection only through a window, so a hidden one is made for the asking.
  void OpenWayland() {
    SDL_Window* probe =
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!probe) return;
    if (wl_display* display = WaylandHandlesOf(probe).display) {
      int w = 0, pixels = 0, h = 0;
      SDL_GetWindowSize(probe, &w, &h);
      SDL_GetWindowSizeInPixels(probe, &pixels, &h);
      waylandScale_ = std::max(1, w > 0 ? pixels / w : 1);
      wayland_ = TWaylandConnection::Open(display);
    }
    SDL_DestroyWindow(probe);
    // Without shared memory only SDL's own way is left, through GL.
    if (!wayland_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  }
  TWaylandConnection* Wayland() const { return wayland_.get(); }
  // Device pixels per window point for new windows; 1 but on a dense Wayland output.
  int WindowScale() const { return waylandScale_; }

  std::unique_ptr<vcl::TSurface> CreateSurface(int width, int height) override {
    auto surface = std::make_unique<TSdlSurface>(*this, width, height);
    surfaces_[surface->Id()] = surface.get();
    return surface;
  }
  void Forget(std::uint32_t id) { surfaces_.erase(id); }

  std::unique_ptr<vcl::TPopupSurface> CreatePopup(vcl::TSurface& owner, vcl::TPopupKind kind) override {
    auto it = surfaces_.find(owner.Id());
    if (it == surfaces_.end()) throw rtl::EInvalidOperation("A pop-up needs a window of this backend");
    auto popup = std::make_unique<TSdlPopup>(*this, *it->second, kind);
    popups_[popup->Id()] = popup.get();
    return popup;
  }
  void ForgetPopup(std::uint32_t id) { popups_.erase(id); }
  const std::map<std::uint32_t, TSdlPopup*>& Popups() const { return popups_; }
  std::uint64_t NextShowing() { return ++showings_; }

  bool WaitEvent(TBackendEvent& out, int timeoutMs) override {
    // Registered once the backend is held and running, so it runs before the holder is
    // destroyed by exit(); an orderly end destroys the backend before that.
    static const bool watching = [] { return std::atexit([] { processExiting = true; }) == 0; }();
    (void)watching;
    if (timeoutMs == 0) {
      // SDL's own look without waiting stops at the mark it leaves after each read of the
      // window system and then reads nothing new, so input that a round trip of ours (a
      // screen reader's question, say) has taken off the connection would sit unseen while
      // the loop sleeps on that connection. Reading on every look leaves nothing behind.
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (Translate(e, out)) return true;
      return false;
    }
    for (;;) {
      SDL_Event e;
      int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
      if (!got) return false;
      if (Translate(e, out)) return true;
      // An event of no interest: look again without waiting.
      timeoutMs = 0;
    }
  }

  void Wake() override {
    // On the loop's own thread there is no wait to break: the loop looks at its state
    // before it waits again. Pushing anyway makes SDL send its wake-up message to the
    // last window it waited on, which may be gone by now, and Xlib ends the process over
    // the resulting BadWindow error.
    if (std::this_thread::get_id() == loopThread_) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }
  std::int64_t Now() const override { return static_cast<std::int64_t>(SDL_GetTicks64()); }
  SIZE ScreenSize() const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {1024, 768};
    return {mode.w * waylandScale_, mode.h * waylandScale_};
  }
  RECT WorkArea() const override {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
      SIZE screen = ScreenSize();
      return {0, 0, screen.cx, screen.cy};
    }
    return {r.x, r.y, r.x + r.w, r.y + r.h};
  }
  int PixelsPerInch() const override {
    // Asked once: every form of a run scales by the same figure.
    if (ppi_ < 0) {
      TDpiSources sources = QueryDpiSources();
      if (wayland_) sources.outputScale = waylandScale_;
      ppi_ = ChooseDpi(sources);
    }
    return ppi_;
  }
  bool KeyDown(int virtualKey) const override {
    SDL_Keymod mod = SDL_GetModState();
    switch (virtualKey) {
      case vcl::VK_SHIFT: return (mod & KMOD_SHIFT) != 0;
      case vcl::VK_CONTROL: return (mod & KMOD_CTRL) != 0;
      case vcl::VK_MENU: return (mod & KMOD_ALT) != 0;
      default: break;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc)
      if (state[sc] && VirtualKeyFromSdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))) == virtualKey)
        return true;
    return false;
  }
  std::string Name() const override { return "sdl"; }
  int EventFd() const override {
    // One connection serves every window; it is known once a window exists.
    if (eventFd_ < 0)
      for (const auto& [id, surface] : surfaces_)
        if ((eventFd_ = DisplayFd(surface->Window())) >= 0) break;
    return eventFd_;
  }

  SDL_Cursor* Cursor(vcl::TSystemCursor kind) {
    auto it = cursors_.find(kind);
    if (it != cursors_.end()) return it->second;
    static const std::map<vcl::TSystemCursor, SDL_SystemCursor> kMap = {
        {vcl::TSystemCursor::Arrow, SDL_SYSTEM_CURSOR_ARROW},
        {vcl::TSystemCursor::IBeam, SDL_SYSTEM_CURSOR_IBEAM},
        {vcl::TSystemCursor::Wait, SDL_SYSTEM_CURSOR_WAIT},
        {vcl::TSystemCursor::Cross, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {vcl::TSystemCursor::UpArrow, SDL_SYSTEM_CURSOR_ARROW},
        {vcl::TSystemCursor::SizeNWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
        {vcl::TSystemCursor::SizeNESW, SDL_SYSTEM_CURSOR_SIZENESW},
        {vcl::TSystemCursor::SizeWE, SDL_SYSTEM_CURSOR_SIZEWE},
        {vcl::TSystemCursor::SizeNS, SDL_SYSTEM_CURSOR_SIZENS},
        {vcl::TSystemCursor::SizeAll, SDL_SYSTEM_CURSOR_SIZEALL},
        {vcl::TSystemCursor::No, SDL_SYSTEM_CURSOR_NO},
        {vcl::TSystemCursor::Hand, SDL_SYSTEM_CURSOR_HAND},
        {vcl::TSystemCursor::AppStarting, SDL_SYSTEM_CURSOR_WAITARROW},
        {vcl::TSystemCursor::Help, SDL_SYSTEM_CURSOR_ARROW}};
    auto m = kMap.find(kind);
    SDL_Cursor* cursor = nullptr;
    // SDL's X11 cursors show the four-way arrow at the corners; ours are the diagonal ones.
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((kind == vcl::TSystemCursor::SizeNWSE || kind == vcl::TSystemCursor::SizeNESW) && driver &&
        std::strcmp(driver, "x11") == 0)
      cursor = CreateDiagonalArrowCursor(kind == vcl::TSystemCursor::SizeNWSE);
    if (!cursor) cursor = SDL_CreateSystemCursor(m == kMap.end() ? SDL_SYSTEM_CURSOR_ARROW : m->second);
    cursors_[kind] = cursor;
    return cursor;
  }

  // SDL shows one pointer for the whole program: the window under the mouse sets it.
  void ShowCursorFor(std::uint32_t id, vcl::TSystemCursor kind) {
    wanted_[id] = kind;
    SDL_Window* focus = SDL_GetMouseFocus();
    if (focus && SDL_GetWindowID(focus) == id) SDL_SetCursor(Cursor(kind));
  }

 private:
  static unsigned Modifiers(Uint16 mod, Uint32 buttons) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT) m |= vcl::kmShift;
    if (mod & KMOD_CTRL) m |= vcl::kmCtrl;
    if (mod & KMOD_ALT) m |= vcl::kmAlt;
    if (buttons & SDL_BUTTON_LMASK) m |= vcl::kmLeft;
    if (buttons & SDL_BUTTON_RMASK) m |= vcl::kmRight;
    if (buttons & SDL_BUTTON_MMASK) m |= vcl::kmMiddle;
    return m;
  }

  bool Translate(const SDL_Event& e, TBackendEvent& out) {
    out = TBackendEvent{};
    if (e.type == wakeEvent_) {
      out.kind = TEventKind::Wake;
      return true;
    }
    switch (e.type) {
      case SDL_SYSWMEVENT: x11::WatchEvent(e); return false;
      case SDL_MOUSEMOTION:
        out.kind = TEventKind::MouseMove;
        out.surface = e.motion.windowID;
        out.x = e.motion.x * ScaleOf(out.surface);
        out.y = e.motion.y * ScaleOf(out.surface);
        out.modifiers = Modifiers(SDL_GetModState(), e.motion.state);
        RouteCaptured(out);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
        out.surface = e.button.windowID;
        out.x = e.button.x * ScaleOf(out.surface);
        out.y = e.button.y * ScaleOf(out.surface);
        out.button = e.button.button == SDL_BUTTON_LEFT     ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                     : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                            : 0;
        if (out.button == 0) return false;
        RouteCaptured(out);
        out.modifiers = Modifiers(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
        // The platform's rule, not SDL's own click count.
        if (out.kind == TEventKind::MouseDown)
          out.doubleClick = clicks_.Press(out.surface, out.button, out.x, out.y, Now());
        return true;
      case SDL_MOUSEWHEEL: {
        out.kind = TEventKind::MouseWheel;
        out.surface = e.wheel.windowID;
        out.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        out.x = x * ScaleOf(out.surface);
        out.y = y * ScaleOf(out.surface);
        out.modifiers = Modifiers(SDL_GetModState(), 0);
        return out.wheel != 0;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        out.kind = e.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
        out.surface = e.key.windowID;
        out.key = VirtualKeyFromSdl(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        out.modifiers = Modifiers(e.key.keysym.mod, 0);
        {
          TNativeKey native = NativeKey(SDL_GetWindowFromID(e.key.windowID), e.key.keysym);
          out.keySym = native.sym;
          out.keyCode = native.code;
          out.keyState = native.state;
          out.keyName = native.name;
        }
        // Alt+letter and Ctrl+letter are shortcuts, not typing: drop the text that follows.
        if (out.kind == TEventKind::KeyDown) dropText_ = (e.key.keysym.mod & (KMOD_ALT | KMOD_CTRL)) != 0;
        return out.key != 0;
      }
      case SDL_TEXTINPUT:
        if (dropText_) {
          dropText_ = false;
          return false;
        }
        out.kind = TEventKind::Char;
        out.surface = e.text.windowID;
        out.text = e.text.text;
        return true;
      case SDL_WINDOWEVENT:
        out.surface = e.window.windowID;
        // A pop-up's size and place are the library's own doing; it only repaints.
        if (popups_.count(e.window.windowID)) {
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) out.kind = TEventKind::Expose;
          else if (e.window.event == SDL_WINDOWEVENT_LEAVE) out.kind = TEventKind::MouseLeave;
          return out.kind != TEventKind::None;
        }
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.kind = TEventKind::Close; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MINIMIZED: {
            auto it = surfaces_.find(e.window.windowID);
            if (it == surfaces_.end()) return false;
            SIZE size = it->second->WindowPixels();
            it->second->Resized(size.cx, size.cy);
            out.kind = TEventKind::Resize;
            out.width = size.cx;
            out.height = size.cy;
            return true;
          }
          case SDL_WINDOWEVENT_MOVED:
            out.kind = TEventKind::Move;
            out.x = e.window.data1 * ScaleOf(out.surface);
            out.y = e.window.data2 * ScaleOf(out.surface);
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = TEventKind::FocusIn; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = TEventKind::FocusOut; return true;
          case SDL_WINDOWEVENT_LEAVE: out.kind = TEventKind::MouseLeave; return true;
          case SDL_WINDOWEVENT_ENTER: {
            auto it = wanted_.find(e.window.windowID);
            if (it != wanted_.end()) SDL_SetCursor(Cursor(it->second));
            return false;
          }
          case SDL_WINDOWEVENT_EXPOSED: {
            // Our pixels are whole between paints: the frame is shown again without one.
            auto it = surfaces_.find(e.window.windowID);
            if (it != surfaces_.end() && it->second->ShowAgain()) return false;
            out.kind = TEventKind::Expose;
            return true;
          }
          default: return false;
        }
      default: return false;
    }
  }

  int ScaleOf(Uint32 windowId) const {
    if (auto it = surfaces_.find(windowId); it != surfaces_.end()) return it->second->Scale();
    if (auto it = popups_.find(windowId); it != popups_.end()) return it->second->Scale();
    return 1;
  }

  // Wayland has no pointer grab: while the owner holds the mouse, input over one of its
  // pop-ups is turned into the owner's, in its coordinates, as a grab would give it.
  void RouteCaptured(TBackendEvent& out) const {
    if (!wayland_) return;
    auto it = popups_.find(out.surface);
    if (it == popups_.end() || !it->second->Owner().Captured()) return;
    POINT origin = it->second->Origin();
    out.surface = it->second->Owner().Id();
    out.x += origin.x;
    out.y += origin.y;
  }

  Uint32 wakeEvent_ = 0;
  mutable int eventFd_ = -1;
  std::thread::id loopThread_;
  std::unique_ptr<TWaylandConnection> wayland_;
  bool onX11_ = false;
  int waylandScale_ = 1;
  mutable int ppi_ = -1;
  std::map<std::uint32_t, TSdlSurface*> surfaces_;
  std::map<std::uint32_t, TSdlPopup*> popups_;
  std::uint64_t showings_ = 0;
  std::map<vcl::TSystemCursor, SDL_Cursor*> cursors_;
  std::map<std::uint32_t, vcl::TSystemCursor> wanted_;
  vcl::TDoubleClickDetector clicks_;
  bool dropText_ = false;
};

TSdlSurface::TSdlSurface(TSdlBackend& owner, int width, int height)
    : owner_(owner), pixels_(std::max(width, 1), std::max(height, 1)), scale_(owner.WindowScale()) {
  // Borderless: we draw the frame and caption, so the outer size is exactly ours. On a
  // dense Wayland output the buffer has the output's scale, so the picture stays crisp.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (owner.Wayland()) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ToPoints(pixels_.Width()),
                             ToPoints(pixels_.Height()), flags);
  if (!window_) throw rtl::EOutOfResources();
  id_ = SDL_GetWindowID(window_);
  if (TWaylandConnection* wayland = owner.Wayland()) {
    if (wl_surface* surface = WaylandHandlesOf(window_).surface)
      presenter_ = std::make_unique<TWaylandPresenter>(*wayland, surface);
    ReadScale();
  }
}

TSdlSurface::~TSdlSurface() {
  owner_.Forget(id_);
  presenter_.reset();
  SDL_DestroyWindow(window_);
}

void TSdlSurface::ReadScale() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  const int scale = std::max(1, w > 0 ? pw / w : 1);
  if (scale == scale_) return;
  // Another output's scale: the window keeps its size in device pixels.
  scale_ = scale;
  SDL_SetWindowSize(window_, ToPoints(pixels_.Width()), ToPoints(pixels_.Height()));
}

SIZE TSdlSurface::WindowPixels() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A buffer of an odd size keeps it in a window of whole points.
  auto pixels = [this](int points, int current) { return ToPoints(current) == points ? current : points * scale_; };
  return {pixels(w, pixels_.Width()), pixels(h, pixels_.Height())};
}

void TSdlSurface::Present(const RECT& dirty) {
  // A hidden window shows nothing, and Show presents the whole picture when it maps it:
  // a frame sent before that would be copied and sent for nothing. On Wayland it would
  // also be a protocol error before the compositor has configured the window.
  if (!shown_) return;
  if (presenter_) {
    ReadScale();
    presenter_->Present(pixels_, dirty, ToPoints(pixels_.Width()) * scale_, ToPoints(pixels_.Height()) * scale_,
                        scale_);
  } else {
    PresentPixels(window_, pixels_, dirty);
  }
  presented_ = true;
}

void TSdlSurface::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if (x * scale_ != left || y * scale_ != top) SDL_SetWindowPosition(window_, left / scale_, top / scale_);
  if (w != ToPoints(width) || h != ToPoints(height)) SDL_SetWindowSize(window_, ToPoints(width), ToPoints(height));
  Resized(width, height);
}

RECT TSdlSurface::Bounds() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return {x * scale_, y * scale_, x * scale_ + pixels_.Width(), y * scale_ + pixels_.Height()};
}

void TSdlSurface::Resized(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == pixels_.Width() && height == pixels_.Height()) return;
  gdi::Dib next(width, height);
  // Keep what was drawn until the next paint covers it.
  int w = std::min(width, pixels_.Width()), h = std::min(height, pixels_.Height());
  for (int y = 0; y < h; ++y) std::memcpy(next.Row(y), pixels_.Row(y), static_cast<std::size_t>(w) * 4);
  pixels_ = std::move(next);
}

void TSdlSurface::Show(vcl::TShowCommand command) {
  switch (command) {
    case vcl::scHide:
      SDL_HideWindow(window_);
      shown_ = false;
      if (presenter_) presenter_->Unmapped();
      return;
    case vcl::scMinNoActive:
      SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
      SDL_ShowWindow(window_);
      SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
      SDL_MinimizeWindow(window_);
      break;
    case vcl::scMinimized:
      SDL_ShowWindow(window_);
      SDL_MinimizeWindow(window_);
      break;
    case vcl::scMaximized:
      SDL_ShowWindow(window_);
      SDL_MaximizeWindow(window_);
      break;
    case vcl::scRestore:
      SDL_RestoreWindow(window_);
      SDL_ShowWindow(window_);
      break;
    default:
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
      break;
  }
  shown_ = true;
  Present({0, 0, pixels_.Width(), pixels_.Height()});
}

vcl::TShowCommand TSdlSurface::ShowState() const {
  Uint32 flags = SDL_GetWindowFlags(window_);
  if (!shown_ || (flags & SDL_WINDOW_HIDDEN)) return vcl::scHide;
  if (flags & SDL_WINDOW_MINIMIZED) return vcl::scMinimized;
  if (flags & SDL_WINDOW_MAXIMIZED) return vcl::scMaximized;
  return vcl::scNormal;
}

void TSdlSurface::SetCursor(vcl::TSystemCursor cursor) { owner_.ShowCursorFor(id_, cursor); }

TSdlPopup::TSdlPopup(TSdlBackend& backend, TSdlSurface& owner, vcl::TPopupKind kind)
    : backend_(backend), owner_(owner) {
  TWaylandConnection* wayland = backend.Wayland();
  // On Wayland SDL's own pop-up flags would make an xdg_popup the compositor refuses.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
  if (wayland) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  else flags |= kind == vcl::TPopupKind::Tip ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU;
  window_ = SDL_CreateWindow("", 0, 0, 1, 1, flags);
  if (!window_) throw rtl::EOutOfResources();
  id_ = SDL_GetWindowID(window_);
  if (wayland) {
    if (wl_surface* surface = WaylandHandlesOf(window_).surface) {
      presenter_ = std::make_unique<TWaylandPresenter>(*wayland, surface);
      role_ = std::make_unique<TWaylandPopupRole>(*wayland, surface);
    }
  }
}

TSdlPopup::~TSdlPopup() {
  Unmap();
  backend_.ForgetPopup(id_);
  for (auto& [id, other] : backend_.Popups())
    if (other->parent_ == this) other->parent_ = nullptr;
  role_.reset();
  presenter_.reset();
  SDL_DestroyWindow(window_);
}

void TSdlPopup::Present(const RECT& dirty) {
  if (!presenter_) {
    PresentPixels(window_, pixels_, dirty);
    return;
  }
  if (!visible_ || !role_->Mapped()) return;
  const int s = Scale();
  presenter_->Present(pixels_, dirty, ToPoints(pixels_.Width()) * s, ToPoints(pixels_.Height()) * s, s);
}

POINT TSdlPopup::Origin() const {
  if (!role_) return {placed_.x - ownerAt_.x, placed_.y - ownerAt_.y};
  // The compositor's place, in the parent's points, from the parent's own origin.
  POINT base = parent_ ? parent_->Origin() : POINT{0, 0};
  if (!role_->Mapped()) return {base.x + anchor_.left, base.y + anchor_.bottom};
  POINT at = role_->Place();
  return {base.x + at.x * Scale(), base.y + at.y * Scale()};
}

RECT TSdlPopup::AnchorInParent() const {
  // The compositor wants the anchor inside the parent's window: a submenu's anchor lies
  // on its menu, which may stand out of the owner.
  RECT bounds{0, 0, owner_.Bounds().right - owner_.Bounds().left, owner_.Bounds().bottom - owner_.Bounds().top};
  POINT base{0, 0};
  if (parent_) {
    bounds = parent_->Area();
    base = {bounds.left, bounds.top};
  }
  RECT a{std::clamp<LONG>(anchor_.left, bounds.left, bounds.right - 1),
         std::clamp<LONG>(anchor_.top, bounds.top, bounds.bottom - 1), 0, 0};
  a.right = std::clamp<LONG>(anchor_.right, a.left + 1, bounds.right);
  a.bottom = std::clamp<LONG>(anchor_.bottom, a.top + 1, bounds.bottom);
  const int s = Scale();
  return {(a.left - base.x) / s, (a.top - base.y) / s, (a.right - base.x + s - 1) / s, (a.bottom - base.y + s - 1) / s};
}

void TSdlPopup::Place(const RECT& anchor, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (role_) {
    anchor_ = anchor;
    if (width != pixels_.Width() || height != pixels_.Height()) pixels_ = gdi::Dib(width, height);
    SDL_SetWindowSize(window_, ToPoints(width), ToPoints(height));
    if (visible_ && role_->Mapped()) role_->Move(AnchorInParent(), ToPoints(width), ToPoints(height));
    return;
  }
  ownerAt_ = ScreenOriginOf(owner_.Window());
  RECT onScreen{anchor.left + ownerAt_.x, anchor.top + ownerAt_.y, anchor.right + ownerAt_.x,
                anchor.bottom + ownerAt_.y};
  SDL_Rect usable;
  int display = std::max(0, SDL_GetWindowDisplayIndex(owner_.Window()));
  RECT work{0, 0, 1 << 20, 1 << 20};
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
    work = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  placed_ = vcl::PlacePopup(onScreen, {width, height}, work);
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
  SDL_GetWindowPosition(window_, &x, &y);
  if (x != placed_.x || y != placed_.y) SDL_SetWindowPosition(window_, placed_.x, placed_.y);
  if (width != pixels_.Width() || height != pixels_.Height()) pixels_ = gdi::Dib(width, height);
}

void TSdlPopup::Show() {
  if (role_) {
    if (!visible_) {
      // The latest shown of the owner's pop-ups that holds the anchor is the parent.
      parent_ = nullptr;
      for (auto& [id, other] : backend_.Popups()) {
        if (other == this || &other->owner_ != &owner_ || !other->visible_ || !other->role_ || !other->role_->Mapped())
          continue;
        RECT area = other->Area();
        bool holds = anchor_.left >= area.left && anchor_.left < area.right && anchor_.top >= area.top &&
                     anchor_.top < area.bottom;
        if (holds && (!parent_ || other->shownAt_ > parent_->shownAt_)) parent_ = other;
      }
      xdg_surface* parentShell = parent_ ? parent_->shell_ : WaylandHandlesOf(owner_.Window()).shell;
      visible_ = true;
      shownAt_ = backend_.NextShowing();
      if (role_->Map(parentShell, AnchorInParent(), ToPoints(pixels_.Width()), ToPoints(pixels_.Height())))
        shell_ = role_->Shell();
      presenter_->Unmapped();
    }
    Present({0, 0, pixels_.Width(), pixels_.Height()});
    return;
  }
  if (!visible_ && !x11::MapPopup(window_, true)) SDL_ShowWindow(window_);
  visible_ = true;
  Present({0, 0, pixels_.Width(), pixels_.Height()});
}

void TSdlPopup::Unmap() {
  if (!role_) return;
  for (auto& [id, other] : backend_.Popups())
    if (other->parent_ == this && other->visible_) other->Hide();
  role_->Unmap();
  shell_ = nullptr;
}

void TSdlPopup::Hide() {
  if (role_) {
    Unmap();
    visible_ = false;
    return;
  }
  if (visible_ && !x11::MapPopup(window_, false)) SDL_HideWindow(window_);
  visible_ = false;
}

void TSdlSurface::SetHitTest(std::function<vcl::THitArea(int, int)> hitTest) {
  hitTest_ = std::move(hitTest);
  // On X11 a press on the caption stays ours until it becomes a drag (BeginMoveResize):
  // a window manager told to move on the press itself keeps moving the window after a
  // quick click whose release came first, and a double click could never be seen.
  if (x11::OnX11(window_)) return;
  SDL_SetWindowHitTest(window_, hitTest_ ? &TSdlSurface::HitTestThunk : nullptr, this);
}

bool TSdlSurface::BeginMoveResize(vcl::THitArea area, int screenX, int screenY, bool keyboard) {
  using namespace x11;
  TMoveResize direction = mrMove;
  switch (area) {
    case vcl::THitArea::Caption: direction = keyboard ? mrMoveKeyboard : mrMove; break;
    case vcl::THitArea::Left: direction = mrSizeLeft; break;
    case vcl::THitArea::Right: direction = mrSizeRight; break;
    case vcl::THitArea::Top: direction = mrSizeTop; break;
    case vcl::THitArea::Bottom: direction = mrSizeBottom; break;
    case vcl::THitArea::TopLeft: direction = mrSizeTopLeft; break;
    case vcl::THitArea::TopRight: direction = mrSizeTopRight; break;
    case vcl::THitArea::BottomLeft: direction = mrSizeBottomLeft; break;
    case vcl::THitArea::BottomRight: direction = mrSizeBottomRight; break;
    case vcl::THitArea::Client: return false;
  }
  if (keyboard && area != vcl::THitArea::Caption) direction = mrSizeKeyboard;
  return StartMoveResize(window_, direction, screenX, screenY);
}

void TSdlSurface::SetIcon(const gdi::Dib& icon) {
  if (icon.Width() <= 0 || icon.Height() <= 0) return;
  // SDL copies the pixels into the window's property; the surface only lends them.
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.Row(0)), icon.Width(), icon.Height(), 32,
                                         icon.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return;
  SDL_SetWindowIcon(window_, picture);
  SDL_FreeSurface(picture);
}

SDL_HitTestResult TSdlSurface::HitTestThunk(SDL_Window*, const SDL_Point* area, void* data) {
  auto* self = static_cast<TSdlSurface*>(data);
  switch (self->hitTest_(area->x * self->scale_, area->y * self->scale_)) {
    case vcl::THitArea::Caption: return SDL_HITTEST_DRAGGABLE;
    case vcl::THitArea::Left: return SDL_HITTEST_RESIZE_LEFT;
    case vcl::THitArea::Right: return SDL_HITTEST_RESIZE_RIGHT;
    case vcl::THitArea::Top: return SDL_HITTEST_RESIZE_TOP;
    case vcl::THitArea::Bottom: return SDL_HITTEST_RESIZE_BOTTOM;
    case vcl::THitArea::TopLeft: return SDL_HITTEST_RESIZE_TOPLEFT;
    case vcl::THitArea::TopRight: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case vcl::THitArea::BottomLeft: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case vcl::THitArea::BottomRight: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
  }
}

}  // namespace

int VirtualKeyFromSdl(int sym) {
  using namespace vcl;
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return VK_F13 + (sym - SDLK_F13);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return VK_NUMPAD1 + (sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_MENU:
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    default: return 0;
  }
}

std::unique_ptr<vcl::TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }

}  // namespace backend
