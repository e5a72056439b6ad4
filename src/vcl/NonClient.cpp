// The non-client area: its layout, the system menu's commands, and the input it takes.
#include "vcl/NonClient.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Icon.h"
#include "vcl/MenusMain.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

// Lays out a window's frame, caption, caption boxes and menu bar, and turns input on them into
// moves, sizing, menu tracking and system commands. The rectangles are in window coordinates and
// build on one another: frame, caption, menu bar, then the client area. MouseEvent() offers an
// event to a keyboard move first, then to a drag in progress, then to the menu loop, and only then
// treats it as a new press. A press records what it started from in drag_ and its companions, and
// later events finish it. The system menu, the caption boxes and Alt+F4 meet in SysCommand().
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
constexpr int kMinTrackWidth = 112;  // the narrowest a sizeable window gets
constexpr int kKeyboardStep = 8;     // pixels per arrow key in a move or size by the keys

// A press becomes a drag once the pointer leaves the platform's drag box around it.
bool Dragged(TPoint from, TPoint to) {
  // Leaving the box along either axis is enough; a distance of exactly half the box still counts
  // as a click.
  return std::abs(to.x - from.x) > TDoubleClickDetector::kBoxWidth / 2 ||
         std::abs(to.y - from.y) > TDoubleClickDetector::kBoxHeight / 2;
}

// Button 3 is right and 2 is middle; any other number counts as left.
TMouseButton ButtonOf(int b) { return b == 3 ? mbRight : b == 2 ? mbMiddle : mbLeft; }

bool IsEdge(THitArea a) { return a != THitArea::Client && a != THitArea::Caption; }

}  // namespace

TNonClient::TNonClient(TForm& form) : form_(form), loop_(*this) {}

TNonClient::~TNonClient() = default;

// Null when the form has no menu or one that is not a TMainMenu; the layout then leaves out the
// bar.
TMainMenu* TNonClient::Menu() const { return dynamic_cast<TMainMenu*>(form_.Menu()); }

bool TNonClient::Sizeable() const { return form_.BorderStyle() == bsSizeable || form_.BorderStyle() == bsSizeToolWin; }

int TNonClient::FrameWidth() const {
  const int s = form_.FrameScale();
  // A maximized window has no frame, so its caption starts at the window's very edge.
  if (form_.WindowState() == wsMaximized && form_.BorderStyle() != bsNone) return 0;
  switch (form_.BorderStyle()) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return TFrameMetrics::kSizeFrame * s;
    default: return TFrameMetrics::kDialogFrame * s;
  }
}

// The caption and each line of the menu bar are as tall as their text (TScreen::TextScale),
// their bottom lines pictures again.
int TNonClient::CaptionHeight() const {
  // The text part grows with the font's scale, the line below it only by whole picture multiples.
  // CaptionRect() leaves that line out.
  return TScreen::TextScaleFor(TFrameMetrics::kCaption - 1, form_.FramePixelsPerInch()) + form_.FrameScale();
}

int TNonClient::BarLineHeight() const {
  // At frame scale 1 this is just the text part; MenuBarHeight() adds one more pixel below the
  // last line.
  return TScreen::TextScaleFor(TFrameMetrics::kMenuBar - 1, form_.FramePixelsPerInch()) + form_.FrameScale() - 1;
}

TRect TNonClient::CaptionRect() const {
  if (!form_.HasCaption()) return {};
  int f = FrameWidth();
  return {f, f, form_.Width() - f, f + CaptionHeight() - form_.FrameScale()};
}

bool TNonClient::HasSystemMenu() const { return form_.HasCaption() && form_.BorderIcons().Contains(biSystemMenu); }

TRect TNonClient::IconRect() const {
  // Without an application icon there is no rectangle, and so no place to click for the system
  // menu.
  if (!HasSystemMenu() || form_.BorderStyle() == bsDialog || !Application || Application->Icon().Empty()) return {};
  TRect cap = CaptionRect();
  const int s = form_.FrameScale();
  // The small icon keeps its size in a taller caption: in the middle of it.
  const int top = cap.top + (cap.Height() - 16 * s) / 2;
  // The icon is 16 picture pixels square, one in from the caption's left. In a caption 18 high at
  // scale 1 it starts 1 below the top.
  return {cap.left + s, top, cap.left + 17 * s, top + 16 * s};
}

// Places the boxes from the right end of the caption. At scale 1 with nothing grown, close spans
// 18 to 2 pixels from the right edge, maximize 36 to 20 and minimize 52 to 36: a gap of 2 beside
// close and none between the other two.
TRect TNonClient::CaptionButtonRect(TCaptionButton which) const {
  if (which == cbNone || !HasSystemMenu()) return {};
  TRect cap = CaptionRect();
  const int s = form_.FrameScale();
  // The boxes grow with the caption; what grows beyond the whole multiple is face round
  // their pictures, which stay crisp.
  const int grown = cap.Height() - (TFrameMetrics::kCaption - 1) * s;
  const int w = kCaptionButtonWidth * s + grown, h = kCaptionButtonHeight * s + grown;
  int top = cap.top + 2 * s;
  int closeRight = cap.right - 2 * s;
  TRect close{closeRight - w, top, closeRight, top + h};
  if (which == cbClose) return close;
  TFormBorderStyle style = form_.BorderStyle();
  // Minimize and maximize get their places together: one of the two border icons is enough for
  // both.
  bool boxes = style != bsDialog && style != bsToolWindow && style != bsSizeToolWin &&
               (form_.BorderIcons().Contains(biMinimize) || form_.BorderIcons().Contains(biMaximize));
  if (!boxes) return {};
  TRect max = close.Offset(-(w + 2 * s), 0);
  if (which == cbMaximize) return max;
  return max.Offset(-w, 0);
}

TNonClient::TCaptionButton TNonClient::CaptionButtonAt(int x, int y) const {
  for (TCaptionButton which : {cbClose, cbMaximize, cbMinimize})
    if (CaptionButtonRect(which).Contains(x, y)) return which;
  return cbNone;
}

std::vector<TRect> TNonClient::BarItemRects() const {
  TMainMenu* menu = Menu();
  if (!menu) return {};
  const int line = BarLineHeight();
  // Measuring the captions is kept for reuse until the form's width or the line height differs, or
  // Changed() clears barValid_.
  if (!barValid_ || barWidth_ != form_.Width() || barLine_ != line) {
    int f = FrameWidth();
    int top = f + (form_.HasCaption() ? CaptionHeight() : 0);
    // The bar is passed with no height, since how many lines it takes is what the layout finds
    // out.
    TRect bar{f, top, form_.Width() - f, top};
    barRects_ = TMenuPainter::BarLayout(const_cast<TCanvas&>(measure_), *menu->Items(), bar, line);
    barWidth_ = form_.Width();
    barLine_ = line;
    barValid_ = true;
  }
  return barRects_;
}

int TNonClient::MenuBarHeight() const {
  if (!Menu()) return 0;
  const int line = BarLineHeight();
  std::vector<TRect> rects = BarItemRects();
  int f = FrameWidth();
  TRect bar{f, f + (form_.HasCaption() ? CaptionHeight() : 0), 0, 0};
  // A menu without items still takes one line, because BarLines() answers 1 for an empty bar.
  return TMenuPainter::BarLines(rects, bar, line) * line + 1;
}

TRect TNonClient::MenuBarRect() const {
  if (!Menu()) return {};
  int f = FrameWidth();
  int top = f + (form_.HasCaption() ? CaptionHeight() : 0);
  return {f, top, form_.Width() - f, top + MenuBarHeight()};
}

// The client area's origin in window coordinates: below the frame, the caption if any, and the
// menu bar with all its lines.
TPoint TNonClient::ClientOffset() const {
  int f = FrameWidth();
  return {f, f + (form_.HasCaption() ? CaptionHeight() : 0) + MenuBarHeight()};
}

// Sorts a window point into a sizing edge, the draggable caption or the rest. Caption boxes, the
// icon and the menu bar all come back as Client here; FramePress() looks at those before it asks.
THitArea TNonClient::HitTest(int x, int y) const {
  int f = FrameWidth();
  const int w = form_.Width(), h = form_.Height();
  if (Sizeable() && form_.WindowState() != wsMaximized) {
    int corner = CaptionHeight();  // the platform's corners reach a caption's height along each edge
    bool left = x < f, right = x >= w - f, top = y < f, bottom = y >= h - f;
    bool nearLeft = x < corner, nearRight = x >= w - corner;
    bool nearTop = y < corner, nearBottom = y >= h - corner;
    // Corners are tried before plain edges, or they could never be hit. With a frame of 4 and a
    // corner of 19, the point (2, 10) is TopLeft while (2, 30) is Left in a tall enough window.
    if ((top && nearLeft) || (left && nearTop)) return THitArea::TopLeft;
    if ((top && nearRight) || (right && nearTop)) return THitArea::TopRight;
    if ((bottom && nearLeft) || (left && nearBottom)) return THitArea::BottomLeft;
    if ((bottom && nearRight) || (right && nearBottom)) return THitArea::BottomRight;
    if (left) return THitArea::Left;
    if (right) return THitArea::Right;
    if (top) return THitArea::Top;
    if (bottom) return THitArea::Bottom;
  }
  // While a window is disabled it cannot be moved either, as on the platform.
  if (form_.WindowEnabled() && CaptionRect().Contains(x, y) && CaptionButtonAt(x, y) == cbNone &&
      !IconRect().Contains(x, y))
    return THitArea::Caption;
  return THitArea::Client;
}

TCursor TNonClient::CursorAt(int x, int y) const {
  switch (HitTest(x, y)) {
    case THitArea::Left:
    case THitArea::Right: return crSizeWE;
    case THitArea::Top:
    case THitArea::Bottom: return crSizeNS;
    case THitArea::TopLeft:
    case THitArea::BottomRight: return crSizeNWSE;
    case THitArea::TopRight:
    case THitArea::BottomLeft: return crSizeNESW;
    default: return crDefault;
  }
}

void TNonClient::InvalidateBar() { form_.InvalidateWindowRect(MenuBarRect()); }

void TNonClient::InvalidateCaption() { form_.InvalidateWindowRect(CaptionRect()); }

void TNonClient::Changed() {
  // The old height has to be read before the cache is dropped. With no valid cache -1 stands in,
  // which equals no height, so the form is realigned.
  int before = barValid_ ? MenuBarHeight() : -1;
  barValid_ = false;
  if (MenuBarHeight() != before && !form_.IsLoading() && !form_.IsDestroying()) form_.Realign();
  loop_.MenuChanged();
  form_.InvalidateFrame();
}

void TNonClient::SetMenuCapture(bool capture) {
  // Ending the menu's capture must not take the mouse from a control that still holds it.
  if (form_.Surface()) form_.Surface()->CaptureMouse(capture || form_.CaptureControl() != nullptr);
}

bool TNonClient::HasKeyboard() const { return loop_.IsTracking() || keyMove_.active; }

bool TNonClient::Busy() const { return HasKeyboard() || drag_ != TDrag::None; }

// Abandons whatever is under way: an open menu, a pressed caption box, a drag or a keyboard move.
// A window already moved or sized stays where it is; only Escape in KeyboardMoveKey() puts it
// back.
void TNonClient::CancelMode() {
  loop_.Close();
  if (drag_ == TDrag::Button) InvalidateCaption();
  if (drag_ != TDrag::None && form_.Surface() && !form_.CaptureControl()) form_.Surface()->CaptureMouse(false);
  drag_ = TDrag::None;
  pressed_ = cbNone;
  keyMove_.active = false;
}

// ---- The system menu ----

TMenuItem& TNonClient::SystemMenu() {
  // Built on first use and kept. The items have no owner component; systemItems_ holds them, and
  // the root gets plain pointers.
  if (!systemRoot_) {
    systemRoot_ = std::make_unique<TMenuItem>(nullptr);
    static const struct {
      const char* caption;
      TSysCommand command;
    } kItems[] = {{"&Restore", SC_RESTORE},   {"&Move", SC_MOVE},    {"&Size", SC_SIZE},  {"Mi&nimize", SC_MINIMIZE},
                  {"Ma&ximize", SC_MAXIMIZE}, {"-", TSysCommand(0)}, {"&Close", SC_CLOSE}};
    for (const auto& k : kItems) {
      auto item = std::make_unique<TMenuItem>(nullptr);
      item->SetCaption(k.caption);
      TSysCommand command = k.command;
      // The separator has command 0 and gets no handler.
      if (command) item->OnClick = [this, command](TObject*) { SysCommand(command); };
      if (command == SC_CLOSE) {
        item->SetShortCut(ShortCut(VK_F4, {ssAlt}));
        item->SetDefault(true);
      }
      systemRoot_->Add(item.get());
      systemItems_.push_back(std::move(item));
    }
  }
  // Runs on each request, so the items match the window's present state and border style.
  UpdateSystemMenu();
  return *systemRoot_;
}

void TNonClient::UpdateSystemMenu() {
  const bool max = form_.WindowState() == wsMaximized, min = form_.WindowState() == wsMinimized;
  TFormBorderStyle style = form_.BorderStyle();
  // A dialog's menu holds only Move and Close; a tool window's adds Size when it has one.
  const bool dialog = style == bsDialog || style == bsToolWindow || style == bsSizeToolWin;
  TBorderIcons icons = form_.BorderIcons();
  // One entry per item in the order of kItems in SystemMenu(): Restore, Move, Size, Minimize,
  // Maximize, separator, Close. The two lists must change together. For a maximized sizeable
  // window Restore is enabled while Move, Size and Maximize are not.
  struct {
    bool visible, enabled;
  } state[] = {{!dialog, max || min},
               {true, !max},
               {!dialog || style == bsSizeToolWin, Sizeable() && !max && !min},
               {!dialog, icons.Contains(biMinimize) && !min},
               {!dialog, icons.Contains(biMaximize) && !max},
               {!dialog, true},
               {true, true}};
  for (std::size_t i = 0; i < systemItems_.size(); ++i) {
    systemItems_[i]->SetVisible(state[i].visible);
    systemItems_[i]->SetEnabled(state[i].enabled);
  }
}

// Decides whether a double click on the caption toggles the window's state. Sizeable tool windows
// are left out, as they have no maximize box.
bool TNonClient::CanMaximize() const {
  return HasSystemMenu() && form_.BorderIcons().Contains(biMaximize) && form_.BorderStyle() == bsSizeable;
}

void TNonClient::ToggleMaximized() {
  form_.SetWindowState(form_.WindowState() == wsMaximized ? wsNormal : wsMaximized);
}

// The shared end of the system menu, the caption boxes, Alt+F4 and the double click on the icon.
// Move and Size only begin a keyboard move here; the keys that follow carry it out.
void TNonClient::SysCommand(TSysCommand command) {
  switch (command) {
    case SC_RESTORE: form_.SetWindowState(wsNormal); break;
    case SC_MINIMIZE: form_.SetWindowState(wsMinimized); break;
    case SC_MAXIMIZE: form_.SetWindowState(wsMaximized); break;
    case SC_CLOSE: form_.Close(); break;
    case SC_MOVE: StartKeyboardMove(false); break;
    case SC_SIZE: StartKeyboardMove(true); break;
  }
}

void TNonClient::StartKeyboardMove(bool sizing) {
  TSurface* surface = form_.Surface();
  if (!surface) return;
  // The window manager's own move by the keys where it has one.
  if (surface->BeginMoveResize(sizing ? THitArea::BottomRight : THitArea::Caption, 0, 0, true)) return;
  // Starting afresh forgets the edges picked last time. The starting bounds are kept for Escape.
  keyMove_ = TKeyboardMove{};
  keyMove_.active = true;
  keyMove_.sizing = sizing;
  keyMove_.start = form_.BoundsRect();
}

// Handles a key during a keyboard move or size and takes each one, even those it has no use for.
// Enter keeps the present bounds and Escape restores the starting ones.
bool TNonClient::KeyboardMoveKey(WORD key) {
  TRect b = form_.BoundsRect();
  int dx = key == VK_LEFT ? -kKeyboardStep : key == VK_RIGHT ? kKeyboardStep : 0;
  int dy = key == VK_UP ? -kKeyboardStep : key == VK_DOWN ? kKeyboardStep : 0;
  switch (key) {
    case VK_RETURN: keyMove_.active = false; return true;
    case VK_ESCAPE:
      keyMove_.active = false;
      form_.SetBounds(keyMove_.start.left, keyMove_.start.top, keyMove_.start.Width(), keyMove_.start.Height());
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: break;
    default: return true;  // the keys belong to the move until it ends
  }
  if (!keyMove_.sizing) {
    form_.SetBounds(b.left + dx, b.top + dy, b.Width(), b.Height());
    return true;
  }
  // The first arrow along each axis picks the edge it moves.
  if (dx && !keyMove_.left && !keyMove_.right) (dx < 0 ? keyMove_.left : keyMove_.right) = true;
  if (dy && !keyMove_.top && !keyMove_.bottom) (dy < 0 ? keyMove_.top : keyMove_.bottom) = true;
  // A picked edge stays picked: after a first Right, Left moves the right edge back and does not
  // start on the left one.
  if (keyMove_.left) b.left += dx;
  if (keyMove_.right) b.right += dx;
  if (keyMove_.top) b.top += dy;
  if (keyMove_.bottom) b.bottom += dy;
  const int minW = kMinTrackWidth * form_.FrameScale(), minH = ClientOffset().y + FrameWidth();
  // A window that got too narrow gets its moving edge pushed back while the other stays put. At
  // scale 1, sizing a width of 116 by 8 from the right would leave 108, so right becomes left +
  // 112.
  if (b.Width() < minW) (keyMove_.left ? b.left : b.right) = keyMove_.left ? b.right - minW : b.left + minW;
  if (b.Height() < minH) (keyMove_.top ? b.top : b.bottom) = keyMove_.top ? b.bottom - minH : b.top + minH;
  form_.SetBounds(b.left, b.top, b.Width(), b.Height());
  return true;
}

// ---- Input ----

TPoint TNonClient::ScreenPoint(TPoint window) const { return {form_.Left() + window.x, form_.Top() + window.y}; }

// Passes the event to the menu loop and reports whether it was taken. While the loop is tracking,
// moves and events of other kinds are taken whatever the loop says; a release over the bar is
// taken too.
bool TNonClient::LoopMouse(const TBackendEvent& event, TPoint p) {
  switch (event.kind) {
    case TEventKind::MouseDown: return loop_.MouseDown(p, ButtonOf(event.button));
    case TEventKind::MouseMove: return loop_.MouseMove(p) || loop_.IsTracking();
    case TEventKind::MouseUp: return loop_.MouseUp(p, ButtonOf(event.button)) || MenuBarRect().Contains(p.x, p.y);
    default: return loop_.IsTracking();
  }
}

// Handles a press while no menu is open, trying the caption boxes, the icon, the menu bar, then
// the caption and edges. True means the press was taken; false leaves one inside the client area
// to the form.
bool TNonClient::FramePress(const TBackendEvent& event, TPoint p) {
  const bool left = event.button == 1;
  // The condition relies on cbNone being 0.
  if (TCaptionButton which = CaptionButtonAt(p.x, p.y)) {
    if (!left) return true;
    // Pressed now, acted on when released over the same box.
    drag_ = TDrag::Button;
    pressed_ = which;
    pressedHot_ = true;
    // With the mouse captured, the release arrives here even when it happens outside the window.
    if (form_.Surface()) form_.Surface()->CaptureMouse(true);
    InvalidateCaption();
    return true;
  }
  if (IconRect().Contains(p.x, p.y)) {
    if (left && event.doubleClick) {
      // A double click on the system menu's icon closes the window.
      loop_.Close();
      SysCommand(SC_CLOSE);
      return true;
    }
    return loop_.MouseDown(p, ButtonOf(event.button));
  }
  if (MenuBarRect().Contains(p.x, p.y)) return LoopMouse(event, p);
  THitArea area = HitTest(p.x, p.y);
  if (area == THitArea::Caption || IsEdge(area)) {
    if (!left) return true;
    // A double click on the caption is taken even when the window cannot be maximized, so it
    // starts no drag.
    if (area == THitArea::Caption && event.doubleClick) {
      if (CanMaximize()) ToggleMaximized();
      return true;
    }
    drag_ = area == THitArea::Caption ? TDrag::Caption : TDrag::Edge;
    dragArea_ = area;
    // Kept in screen coordinates, because window coordinates shift along with a window being
    // moved.
    pressScreen_ = ScreenPoint(p);
    startBounds_ = form_.BoundsRect();
    return true;
  }
  // Presses elsewhere on the frame or the caption do nothing.
  TPoint off = ClientOffset();
  TRect client{off.x, off.y, form_.Width() - FrameWidth(), form_.Height() - FrameWidth()};
  return !client.Contains(p.x, p.y);
}

// Works out the bounds from the press point and the starting bounds rather than from the last
// move, so small steps add up to no error and the window comes back when the pointer does.
void TNonClient::DragTo(TPoint screen) {
  int dx = screen.x - pressScreen_.x, dy = screen.y - pressScreen_.y;
  TRect b = startBounds_;
  if (drag_ == TDrag::Moving) {
    form_.SetBounds(b.left + dx, b.top + dy, b.Width(), b.Height());
    return;
  }
  const int minW = kMinTrackWidth * form_.FrameScale(), minH = ClientOffset().y + FrameWidth();
  THitArea a = dragArea_;
  // Each limit holds the moving edge and leaves the opposite one alone. With left 100, right 300
  // and a minimum of 112, dragging the left edge by 150 gives min(250, 188) = 188.
  if (a == THitArea::Left || a == THitArea::TopLeft || a == THitArea::BottomLeft)
    b.left = std::min<LONG>(b.left + dx, b.right - minW);
  if (a == THitArea::Right || a == THitArea::TopRight || a == THitArea::BottomRight)
    b.right = std::max<LONG>(b.right + dx, b.left + minW);
  if (a == THitArea::Top || a == THitArea::TopLeft || a == THitArea::TopRight)
    b.top = std::min<LONG>(b.top + dy, b.bottom - minH);
  if (a == THitArea::Bottom || a == THitArea::BottomLeft || a == THitArea::BottomRight)
    b.bottom = std::max<LONG>(b.bottom + dy, b.top + minH);
  form_.SetBounds(b.left, b.top, b.Width(), b.Height());
}

void TNonClient::EndDrag() { drag_ = TDrag::None; }

bool TNonClient::MouseEvent(const TBackendEvent& event) {
  TPoint p{event.x, event.y};
  if (keyMove_.active) {
    if (event.kind == TEventKind::MouseDown) keyMove_.active = false;  // a click ends it where it is
    return true;
  }
  switch (drag_) {
    case TDrag::Button: {
      // The box looks pressed only while the pointer is over the one first pressed; releasing
      // elsewhere gives no command.
      bool hot = CaptionButtonAt(p.x, p.y) == pressed_;
      if (hot != pressedHot_) {
        pressedHot_ = hot;
        InvalidateCaption();
      }
      if (event.kind == TEventKind::MouseUp && event.button == 1) {
        // The box is remembered and the drag ended before SysCommand() runs, so the command does
        // not start with a press still pending.
        TCaptionButton which = pressed_;
        drag_ = TDrag::None;
        pressed_ = cbNone;
        if (form_.Surface() && !form_.CaptureControl()) form_.Surface()->CaptureMouse(false);
        InvalidateCaption();
        if (hot)
          SysCommand(which == cbClose                     ? SC_CLOSE
                     : which == cbMinimize                ? SC_MINIMIZE
                     : form_.WindowState() == wsMaximized ? SC_RESTORE
                                                          : SC_MAXIMIZE);
      }
      return true;
    }
    case TDrag::Caption:
    case TDrag::Edge:
      if (event.kind == TEventKind::MouseUp) {
        EndDrag();  // a click, however quick: nothing moves
      } else if (event.kind == TEventKind::MouseMove && Dragged(pressScreen_, ScreenPoint(p))) {
        TSurface* surface = form_.Surface();
        if (surface && surface->BeginMoveResize(dragArea_, pressScreen_.x, pressScreen_.y, false)) {
          EndDrag();  // the window manager has the pointer until the button comes up
        } else {
          drag_ = dragArea_ == THitArea::Caption ? TDrag::Moving : TDrag::Sizing;
          // Applies the distance already covered at once, so the window catches up with the
          // pointer.
          DragTo(ScreenPoint(p));
        }
      }
      return true;
    case TDrag::Moving:
    case TDrag::Sizing:
      if (event.kind == TEventKind::MouseMove) DragTo(ScreenPoint(p));
      else if (event.kind == TEventKind::MouseUp) EndDrag();
      return true;
    case TDrag::None: break;
  }
  if (loop_.IsTracking()) {
    // The first click on the icon may have opened the system menu, so the second arrives here
    // while the loop is tracking and not in FramePress().
    if (event.kind == TEventKind::MouseDown && event.button == 1 && event.doubleClick &&
        IconRect().Contains(p.x, p.y)) {
      loop_.Close();
      SysCommand(SC_CLOSE);
      return true;
    }
    return LoopMouse(event, p);
  }
  if (event.kind == TEventKind::MouseDown) return FramePress(event, p);
  if (event.kind == TEventKind::MouseUp && event.button == 3 && HasSystemMenu() && CaptionRect().Contains(p.x, p.y) &&
      CaptionButtonAt(p.x, p.y) == cbNone) {
    // A right click on the caption opens the system menu where it was made.
    loop_.DropSystemMenuAt(p);
    return true;
  }
  TPoint off = ClientOffset();
  TRect client{off.x, off.y, form_.Width() - FrameWidth(), form_.Height() - FrameWidth()};
  // Other mouse events over the frame, caption or bar stop here, but the wheel is left to the form
  // wherever the pointer is.
  return event.kind != TEventKind::MouseWheel && !client.Contains(p.x, p.y);
}

bool TNonClient::KeyDown(WORD key, TShiftState shift) {
  if (keyMove_.active) return KeyboardMoveKey(key);
  // The loop hears of the key even when no menu is open, and before it is asked whether it is
  // tracking.
  loop_.OtherKey(key);
  if (loop_.IsTracking()) return loop_.KeyDown(key, shift);
  // Closes the window only with Alt as the sole modifier, and only when no menu is tracking, since
  // an open menu has taken the key above.
  if (key == VK_F4 && shift == TShiftState{ssAlt}) {
    SysCommand(SC_CLOSE);
    return true;
  }
  return false;
}

bool TNonClient::KeyUp(WORD key, TShiftState shift) {
  // Releases belong to the keyboard move as well, so the menu loop does not see them.
  if (keyMove_.active) return true;
  return loop_.KeyUp(key, shift);
}

}  // namespace vcl
