// The window system as the component library sees it: top-level and pop-up surfaces, input, cursors, a clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "win/WinDef.h"
#include "win/gdi/Dib.h"

namespace vcl {

// Pointer shapes the window system can show.
enum class TSystemCursor {
  Arrow,
  IBeam,
  Wait,
  Cross,
  UpArrow,
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  SizeAll,
  No,
  Hand,
  AppStarting,
  Help
};

// Where a point of a borderless window lies, for moving and resizing by the window system.
enum class THitArea { Client, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

enum class TEventKind {
  None,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  KeyDown,
  KeyUp,
  Char,
  Close,
  Resize,
  Move,
  FocusIn,
  FocusOut,
  MouseLeave,
  Expose,
  Wake
};

// Modifier bits of an input event.
enum : unsigned { kmShift = 1, kmCtrl = 2, kmAlt = 4, kmLeft = 8, kmRight = 16, kmMiddle = 32 };

struct TBackendEvent {
  TEventKind kind = TEventKind::None;
  std::uint32_t surface = 0;  // TSurface::Id() of the window it belongs to
  int x = 0, y = 0;           // window coordinates of the pointer
  int button = 0;             // 1 left, 2 middle, 3 right
  bool doubleClick = false;   // a second press within the double-click time and area
  int wheel = 0;              // notches, positive away from the user
  unsigned modifiers = 0;     // km* bits
  int key = 0;                // Win32 virtual-key code (VK_RETURN, 'A', VK_F1 ...)
  bool repeat = false;
  std::string text{};         // UTF-8 characters typed
  int width = 0, height = 0;  // new outer size for Resize
  // The key as the window system names it, for assistive technology: X keysym, key code
  // and modifier mask, and the keysym's name for a key that is no character ("" else).
  unsigned keySym = 0, keyCode = 0, keyState = 0;
  std::string keyName{};
};

// Show commands as the platform numbers them.
enum TShowCommand { scHide = 0, scNormal = 1, scMinimized = 2, scMaximized = 3, scMinNoActive = 7, scRestore = 9 };

// One top-level window. Pixels belong to us; the window system only shows them.
class TSurface {
 public:
  virtual ~TSurface() = default;
  virtual std::uint32_t Id() const = 0;
  // The pixel buffer, always exactly the window's outer size.
  virtual gdi::Dib& Pixels() = 0;
  // Makes a rectangle of the buffer visible.
  virtual void Present(const RECT& dirty) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual RECT Bounds() const = 0;  // screen position and outer size
  // Places the window where the window system puts new windows; keeps the size.
  virtual void PlaceByDefault() = 0;
  virtual void Show(TShowCommand command) = 0;
  virtual TShowCommand ShowState() const = 0;
  virtual void Activate() = 0;
  virtual void SetCursor(TSystemCursor cursor) = 0;
  virtual void SetResizable(bool resizable) = 0;
  virtual void SetMinimumSize(int width, int height) = 0;
  // Called by the window system for each press that might start a move or a resize.
  // Only for a window system that must start a move on the press itself; elsewhere the
  // library calls BeginMoveResize once a press on the caption or an edge becomes a drag.
  virtual void SetHitTest(std::function<THitArea(int x, int y)> hitTest) = 0;
  // While captured, mouse input anywhere, over the program's pop-ups too, comes to this
  // window in its own coordinates.
  virtual void CaptureMouse(bool capture) = 0;
  // Hands a drag on the caption or an edge to the window system's own move or resize;
  // screenX, screenY is where the button went down. With keyboard, its move or size by
  // the arrow keys instead. False when it has none: the library moves the window itself.
  virtual bool BeginMoveResize(THitArea area, int screenX, int screenY, bool keyboard) = 0;
  // The picture task bars and window switchers show: 0xAARRGGBB, straight alpha.
  virtual void SetIcon(const gdi::Dib& icon) = 0;
  // The window a dialog belongs to, before it is first shown: the window system keeps the
  // dialog above it, as the platform keeps an owned window above its owner.
  virtual void SetOwner(TSurface& owner) = 0;
};

enum class TPopupKind { Menu, Tip };

// A pop-up: a drop-down menu or a tool tip in a window of its own above its owner, so
// that no edge of the owner clips it. It never takes the keyboard focus: keys go on
// arriving at the owner. Mouse input over it carries its own Id, in its coordinates.
class TPopupSurface {
 public:
  virtual ~TPopupSurface() = default;
  virtual std::uint32_t Id() const = 0;
  // The pixel buffer, always exactly the size last placed.
  virtual gdi::Dib& Pixels() = 0;
  virtual void Present(const RECT& dirty) = 0;
  // Sizes the pop-up and puts it beside anchor (the owner's window coordinates) by
  // PlacePopup's rule, inside the work area of the screen; Show maps it there.
  virtual void Place(const RECT& anchor, int width, int height) = 0;
  // Its top-left corner in the owner's window coordinates, as placed.
  virtual POINT Origin() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
};

// Where a pop-up of size goes beside anchor, inside work (all screen coordinates), as the
// platform places drop-down menus and tips: its top-left corner at the anchor's
// bottom-left; moved left to end at the right edge; above the anchor when it does not
// fit below but does above, otherwise raised to end at the bottom; never past the left
// or top edge.
POINT PlacePopup(const RECT& anchor, SIZE size, const RECT& work);

class TBackend {
 public:
  virtual ~TBackend() = default;
  virtual std::unique_ptr<TSurface> CreateSurface(int width, int height) = 0;
  virtual std::unique_ptr<TPopupSurface> CreatePopup(TSurface& owner, TPopupKind kind) = 0;
  // Waits until an event arrives or timeoutMs passes (-1 without limit); false on timeout.
  virtual bool WaitEvent(TBackendEvent& event, int timeoutMs) = 0;
  // Wakes a WaitEvent from elsewhere in the program (a posted message).
  virtual void Wake() = 0;
  // Milliseconds of a monotonic clock.
  virtual std::int64_t Now() const = 0;
  virtual SIZE ScreenSize() const = 0;
  // The part of the screen that windows may cover: without panels and docks.
  virtual RECT WorkArea() const = 0;
  virtual int PixelsPerInch() const = 0;
  // Whether a virtual key is down right now (modifiers for shortcut look-up).
  virtual bool KeyDown(int virtualKey) const = 0;
  // The descriptor the window system's input arrives on, for a loop that also waits on
  // others; -1 when there is none. Once WaitEvent(event, 0) has returned false, what
  // comes next makes it readable.
  virtual int EventFd() const { return -1; }
  virtual std::string Name() const = 0;
};

// The backend that the running program uses; chosen when it starts.
TBackend& CurrentBackend();
void SetBackend(std::unique_ptr<TBackend> backend);
bool HasBackend();

// Double clicks by the platform's rules: a second press of the same button within
// 500 ms and inside a 4 x 4 pixel box around the first.
class TDoubleClickDetector {
 public:
  static constexpr int kTimeMs = 500;
  static constexpr int kBoxWidth = 4;
  static constexpr int kBoxHeight = 4;
  bool Press(std::uint32_t surface, int button, int x, int y, std::int64_t now);

 private:
  std::uint32_t surface_ = 0;
  int button_ = 0, x_ = 0, y_ = 0;
  std::int64_t time_ = 0;
  bool armed_ = false;
};

}  // namespace vcl
