// The menu loop: which title and row are lit, the drop-down's pop-up, mouse and key tracking.
#include "vcl/MenuLoop.h"

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/MenusMain.h"
#include "vcl/NonClient.h"
#include "win/WinHelp.h"

namespace vcl {

// Runs the menus of a form's frame: mouse and key input moves a state between idle, a lit title
// and a dropped menu. EnterBar, Drop and Close make these moves, and each ends in ShowPopup, which
// brings the pop-up window in line with the state. top_ is an index into the list that Tops()
// builds afresh at each call, and row_ is an index into that title's items, with -1 for none. A
// chosen item's command runs after the menu has closed.
TMenuLoop::TMenuLoop(TNonClient& frame) : frame_(frame) {}

TMenuLoop::~TMenuLoop() = default;

// The system menu, if there is one, comes first, then the titles that are visible and have a
// rectangle. An index here is therefore not a bar index: with a system menu and three titles, the
// second hidden, entries 0, 1 and 2 have bar indexes -1 for the system menu, 0 and 2.
std::vector<TMenuTop> TMenuLoop::Tops() const {
  std::vector<TMenuTop> tops;
  TForm& form = frame_.Form();
  if (frame_.HasSystemMenu()) {
    TMenuTop system;
    system.menu = &frame_.SystemMenu();
    system.hit = frame_.IconRect();
    // Below the caption, at the frame's inner left edge, covering the menu bar.
    TRect caption = frame_.CaptionRect();
    int below = caption.bottom + form.FrameScale();
    system.anchor = {caption.left, caption.top, caption.left + 1, below};
    tops.push_back(system);
  }
  if (TMainMenu* menu = frame_.Menu()) {
    std::vector<TRect> rects = frame_.BarItemRects();
    TRect bar = frame_.MenuBarRect();
    for (int i = 0; i < menu->Items()->Count() && i < static_cast<int>(rects.size()); ++i) {
      const TRect& r = rects[static_cast<std::size_t>(i)];
      if (r.IsEmpty() || !menu->Items()->Items(i)->Visible()) continue;
      TMenuTop top;
      top.menu = menu->Items()->Items(i);
      top.hit = r;
      // A title on the bar's last line opens its menu below the bar's bottom line.
      top.anchor = {r.left, r.top, r.right, r.bottom + 1 >= bar.bottom ? bar.bottom : r.bottom};
      top.barIndex = i;
      tops.push_back(top);
    }
  }
  return tops;
}

int TMenuLoop::SystemTop() const { return frame_.HasSystemMenu() ? 0 : -1; }

int TMenuLoop::FirstBarTop() const {
  std::vector<TMenuTop> tops = Tops();
  for (std::size_t i = 0; i < tops.size(); ++i)
    if (tops[i].barIndex >= 0) return static_cast<int>(i);
  return -1;
}

int TMenuLoop::KeyboardTop() const {
  // Without a bar the menu key lights the system menu, which Down or Enter then drops.
  int top = FirstBarTop();
  return top >= 0 ? top : SystemTop();
}

TMenuItem* TMenuLoop::SelectedTopItem() const {
  if (state_ == TState::Idle) return nullptr;
  std::vector<TMenuTop> tops = Tops();
  return top_ >= 0 && top_ < static_cast<int>(tops.size()) ? tops[static_cast<std::size_t>(top_)].menu : nullptr;
}

TMenuItem* TMenuLoop::SelectedItem() const {
  TMenuItem* top = state_ == TState::Dropped ? SelectedTopItem() : nullptr;
  return top && row_ >= 0 && row_ < top->Count() ? top->Items(row_) : nullptr;
}

int TMenuLoop::LitBarIndex() const {
  if (state_ == TState::Idle) return -1;
  std::vector<TMenuTop> tops = Tops();
  return top_ >= 0 && top_ < static_cast<int>(tops.size()) ? tops[static_cast<std::size_t>(top_)].barIndex : -1;
}

TRect TMenuLoop::PopupRect() const { return popup_ ? popup_->Bounds() : TRect{}; }

TRect TMenuLoop::PopupRowRect(int index) const {
  TRect bounds = PopupRect();
  if (bounds.IsEmpty() || index < 0 || index >= static_cast<int>(layout_.rows.size())) return {};
  const TRect& r = layout_.rows[static_cast<std::size_t>(index)];
  // The layout's rows are relative to the pop-up, so they are moved by its corner into the
  // coordinates the pointer comes in.
  return r.IsEmpty() ? TRect{} : r.Offset(bounds.left, bounds.top);
}

int TMenuLoop::TopAt(TPoint p) const {
  std::vector<TMenuTop> tops = Tops();
  for (std::size_t i = 0; i < tops.size(); ++i)
    if (tops[i].hit.Contains(p.x, p.y)) return static_cast<int>(i);
  return -1;
}

// A separator gives -1 like a miss, while a grey item gives its row: it can be lit, and the
// callers check whether it may be chosen.
int TMenuLoop::RowAt(TPoint p) const {
  TMenuItem* menu = SelectedTopItem();
  if (!menu || !InPopup(p)) return -1;
  for (int i = 0; i < menu->Count() && i < static_cast<int>(layout_.rows.size()); ++i)
    if (PopupRowRect(i).Contains(p.x, p.y)) return menu->Items(i)->IsLine() ? -1 : i;
  return -1;
}

bool TMenuLoop::HasPopup(int top) const {
  std::vector<TMenuTop> tops = Tops();
  if (top < 0 || top >= static_cast<int>(tops.size())) return false;
  const TMenuItem& menu = *tops[static_cast<std::size_t>(top)].menu;
  if (!menu.Enabled()) return false;  // a grey title does not drop down
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Items(i)->Visible()) return true;
  return false;
}

int TMenuLoop::NextTop(int top, int step) const {
  int n = static_cast<int>(Tops().size());
  if (n == 0) return -1;
  // The remainder of a negative number is negative in C++, hence the second step: from title 0 of
  // 4 going left, -1 % 4 is -1, plus 4 is 3.
  return ((top + step) % n + n) % n;
}

int TMenuLoop::NextRow(int row, int step) const {
  TMenuItem* top = SelectedTopItem();
  if (!top || top->Count() == 0) return -1;
  int n = top->Count();
  // With no row lit the search starts just outside the list, so the first row tried is 0 going
  // down and n - 1 going up.
  if (row < 0) row = step > 0 ? -1 : n;
  // Running k up to n comes back to the starting row, so a lone selectable row finds itself. Grey
  // items count as selectable; hidden ones and separators are passed over.
  for (int k = 1; k <= n; ++k) {
    int i = ((row + step * k) % n + n) % n;
    const TMenuItem* item = top->Items(i);
    if (item->Visible() && !item->IsLine()) return i;
  }
  return -1;
}

void TMenuLoop::Changed() { frame_.InvalidateBar(); }

// Lights a title without dropping its menu. Coming from a dropped menu it also folds that up,
// since ShowPopup hides the window in this state. A negative top changes nothing, which callers
// detect through IsTracking().
void TMenuLoop::EnterBar(int top) {
  if (top < 0) return;
  state_ = TState::Bar;
  top_ = top;
  row_ = -1;
  atPoint_ = false;
  frame_.SetMenuCapture(true);
  ShowPopup();
  Changed();
}

void TMenuLoop::Drop(int top, bool selectFirst) {
  if (top < 0) return;
  if (top == SystemTop()) frame_.SystemMenu();  // its items enabled as the window is now
  if (top != top_) atPoint_ = false;
  state_ = TState::Dropped;
  top_ = top;
  // NextRow reads the current title's items through state_ and top_, so both must be set before
  // this.
  row_ = selectFirst ? NextRow(-1, 1) : -1;
  frame_.SetMenuCapture(true);
  ShowPopup();
  Changed();
}

void TMenuLoop::DropSystemMenu() {
  // Drop forgets the point only when the title changes, so a system menu already open at a point
  // needs it cleared here to move back under the caption.
  atPoint_ = false;
  Drop(SystemTop(), true);
}

void TMenuLoop::DropSystemMenuAt(TPoint p) {
  if (SystemTop() < 0) return;
  Drop(SystemTop(), false);
  // The point is set after Drop, which would clear it on a change of title; the second ShowPopup
  // then moves the menu there.
  atPoint_ = true;
  point_ = p;
  ShowPopup();
}

void TMenuLoop::Select(int row) {
  if (row == row_) return;
  row_ = row;
  if (popup_) popup_->Invalidate();
}

// Can be called in any state; when idle it merely ends a drag. The state must be idle before
// ShowPopup, which would otherwise show the menu again instead of hiding it.
void TMenuLoop::Close() {
  dragging_ = false;
  if (state_ == TState::Idle) return;
  state_ = TState::Idle;
  top_ = row_ = -1;
  atPoint_ = false;
  ShowPopup();
  frame_.SetMenuCapture(false);
  Changed();
}

// Makes the pop-up window on first use and keeps it for later menus. A title with nothing to drop
// may be in the dropped state with no window showing; openMenu_ is null then, as it is whenever
// the window is hidden here.
void TMenuLoop::ShowPopup() {
  if (!popup_)
    popup_ = std::make_unique<TPopupWindow>(frame_.Form(), TPopupKind::Menu, [this](TCanvas& c) { PaintPopup(c); });
  if (state_ != TState::Dropped || !HasPopup(top_)) {
    popup_->Hide();
    openMenu_ = nullptr;
    return;
  }
  TMenuTop top = Tops()[static_cast<std::size_t>(top_)];
  openMenu_ = top.menu;
  layout_ = TMenuPainter::PopupLayout(frame_.Measure(), *openMenu_);
  TRect anchor = atPoint_ ? TRect{point_.x, point_.y, point_.x + 1, point_.y} : top.anchor;
  popup_->Popup(anchor, layout_.bounds.Width(), layout_.bounds.Height());
}

void TMenuLoop::PaintPopup(TCanvas& canvas) {
  if (openMenu_) TMenuPainter::PaintPopup(canvas, *openMenu_, layout_, row_);
}

void TMenuLoop::Choose(TMenuItem* item) {
  // Closing first means the command starts with the loop idle and the mouse capture given back. A
  // null or disabled item just closes the menu.
  Close();
  if (!item || !item->IsEnabledChain()) return;
  if (Application) Application->Guard([item] { item->Click(); });
  else item->Click();
}

void TMenuLoop::MenuChanged() {
  // Items added or taken away may take the lit row with them.
  if (state_ == TState::Idle) return;
  std::vector<TMenuTop> tops = Tops();
  // The menu is compared by pointer, because a title added or hidden shifts the indexes. With just
  // a title lit openMenu_ is null, so the comparison fails and the loop closes; it also keeps the
  // Count() call below from a null menu.
  if (top_ >= static_cast<int>(tops.size()) || tops[static_cast<std::size_t>(top_)].menu != openMenu_ ||
      (state_ == TState::Dropped && (!HasPopup(top_) || row_ >= openMenu_->Count()))) {
    Close();
    return;
  }
  layout_ = TMenuPainter::PopupLayout(frame_.Measure(), *openMenu_);
  ShowPopup();
  Changed();
}

bool TMenuLoop::InPopup(TPoint p) const { return state_ == TState::Dropped && PopupRect().Contains(p.x, p.y); }

// The open drop-down lies over whatever it covers (the system menu's covers the bar), so
// a point on it is the drop-down's before any title's.
int TMenuLoop::TitleAt(TPoint p) const { return InPopup(p) ? -1 : TopAt(p); }

// True means the press was used up by the menus. The result is false for a press outside them
// while no menu is active.
bool TMenuLoop::MouseDown(TPoint p, TMouseButton button) {
  // A press between Alt going down and coming up means that Alt was not pressed alone.
  altPending_ = false;
  int hit = TitleAt(p);
  if (button != mbLeft) {
    // Another button outside the menus ends them; on them it does nothing.
    if (IsTracking() && hit < 0 && !InPopup(p)) Close();
    return hit >= 0 || IsTracking();
  }
  if (hit >= 0) {
    if (state_ == TState::Dropped && top_ == hit && !atPoint_) {
      Close();  // a press on the open menu's title folds it up again
      return true;
    }
    atPoint_ = false;
    Drop(hit, false);
    // Remembers that the left button went down on a menu, so that MouseUp acts on its release and
    // ignores others.
    dragging_ = true;
    return true;
  }
  if (InPopup(p)) {
    Select(RowAt(p));
    dragging_ = true;
    return true;
  }
  if (IsTracking()) {
    Close();  // the press that ends a menu does nothing else
    return true;
  }
  return false;
}

bool TMenuLoop::MouseMove(TPoint p) {
  // With just a title lit, moving the pointer drops nothing, but the move is still used up.
  if (state_ != TState::Dropped) return IsTracking();
  int hit = TitleAt(p);
  if (hit >= 0) {
    // Dropping the open title again would clear the lit row at each small move.
    if (hit != top_) Drop(hit, false);
    return true;
  }
  if (InPopup(p)) Select(RowAt(p));
  else if (dragging_) Select(-1);
  return true;
}

// Finishes a press that began on a menu. Released over an enabled row, it chooses; over a title
// with a drop-down, the menu stays open, so both click-then-click and press-drag-release work;
// outside the menus, it closes them.
bool TMenuLoop::MouseUp(TPoint p, TMouseButton button) {
  if (!IsTracking()) return false;
  if (button != mbLeft || !dragging_) return true;
  dragging_ = false;
  if (InPopup(p)) {
    TMenuItem* item = SelectedTopItem();
    int row = RowAt(p);
    TMenuItem* chosen = item && row >= 0 ? item->Items(row) : nullptr;
    if (chosen && chosen->Enabled()) Choose(chosen);  // a grey item or a line keeps the menu open
    return true;
  }
  int hit = TitleAt(p);
  if (hit >= 0) {
    // A title without a drop-down is a command of its own.
    if (hit == top_ && !HasPopup(hit) && Tops()[static_cast<std::size_t>(hit)].barIndex >= 0)
      Choose(Tops()[static_cast<std::size_t>(hit)].menu);
    return true;
  }
  Close();
  return true;
}

bool TMenuLoop::AccessKey(WORD key) {
  // Letters and digits only: the virtual keys of the number pad share codes with 'a'..'i'.
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  // The codes of these keys equal the upper-case letters and digits, so the key can be compared
  // with AccelChar() directly.
  char wanted = static_cast<char>(key);
  if (state_ == TState::Dropped && HasPopup(top_)) {
    TMenuItem* menu = SelectedTopItem();
    std::vector<int> matches;
    for (int i = 0; i < menu->Count(); ++i) {
      TMenuItem* item = menu->Items(i);
      if (item->Visible() && !item->IsLine() && item->AccelChar() == wanted) matches.push_back(i);
    }
    if (matches.empty()) return false;
    if (matches.size() == 1) {
      // One item with the letter is chosen at once; a grey one is only lit.
      if (menu->Items(matches[0])->Enabled()) Choose(menu->Items(matches[0]));
      else Select(matches[0]);
      return true;
    }
    // Several items with one letter are lit in turn: with matches at rows 1 and 4, row 1 leads to
    // 4, and from 4 no match is greater, so it wraps to 1.
    int next = matches[0];
    for (int m : matches)
      if (m > row_) {
        next = m;
        break;
      }
    Select(next);
    return true;
  }
  std::vector<TMenuTop> tops = Tops();
  for (std::size_t i = 0; i < tops.size(); ++i) {
    // The system menu has a negative bar index and is left out; Alt+Space opens it instead.
    if (tops[i].barIndex < 0 || tops[i].menu->AccelChar() != wanted) continue;
    int top = static_cast<int>(i);
    if (HasPopup(top)) Drop(top, true);
    else Choose(tops[i].menu);
    return true;
  }
  return false;
}

bool TMenuLoop::KeyDown(WORD key, TShiftState shift) {
  if (!IsTracking()) {
    if (key == VK_MENU) {
      altPending_ = true;
      // Alt is noted but not consumed, as it may be the start of a combination. KeyUp decides
      // whether it was pressed alone.
      return false;
    }
    altPending_ = false;
    if (key == VK_F10 && !shift.Contains(ssShift) && !shift.Contains(ssCtrl)) {
      EnterBar(KeyboardTop());
      return IsTracking();
    }
    if (key == VK_SPACE && shift == TShiftState{ssAlt} && SystemTop() >= 0) {
      DropSystemMenu();
      return true;
    }
    // Ctrl with Alt is left alone because the platform reports AltGr that way, and AltGr types
    // characters on many keyboards.
    if (shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) return AccessKey(key);
    return false;
  }
  altPending_ = false;
  if (key == VK_F4 && shift == TShiftState{ssAlt}) {
    // The window's close key still closes it with a menu open.
    Close();
    frame_.SysCommand(SC_CLOSE);
    return true;
  }
  // While a menu is active each key is used up, even one that does nothing here, so none reaches
  // the controls.
  TrackingKey(key);
  return true;
}

void TMenuLoop::TrackingKey(WORD key) {
  switch (key) {
    case VK_MENU:
    case VK_F10: Close(); break;
    case VK_ESCAPE:
      // Escape goes back one step, from the dropped menu to its title and from there to idle. A
      // menu opened at a point has no title to go back to, so it closes.
      if (state_ == TState::Dropped && !atPoint_) EnterBar(top_);
      else Close();
      break;
    case VK_SPACE:
      if (SystemTop() >= 0) DropSystemMenu();
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      int next = NextTop(top_, key == VK_LEFT ? -1 : 1);
      atPoint_ = false;
      // The mode carries over to the neighbour: a dropped menu drops the next one with its first
      // row lit, a lit title lights the next.
      if (state_ == TState::Dropped) Drop(next, true);
      else EnterBar(next);
      break;
    }
    case VK_DOWN:
    case VK_UP:
      if (state_ == TState::Bar) {
        if (HasPopup(top_)) Drop(top_, true);
      } else {
        Select(NextRow(row_, key == VK_DOWN ? 1 : -1));
      }
      break;
    case VK_RETURN:
      if (state_ == TState::Bar) {
        if (HasPopup(top_)) Drop(top_, true);
        else if (top_ != SystemTop()) Choose(SelectedTopItem());
      } else if (TMenuItem* item = SelectedItem()) {
        if (item->Enabled()) Choose(item);
      } else if (!HasPopup(top_) && top_ != SystemTop()) {
        Choose(SelectedTopItem());
      }
      break;
    case VK_F1: {
      // Help on the lit command, as the platform's menu loop asks for it.
      TMenuItem* item = SelectedItem() ? SelectedItem() : SelectedTopItem();
      int context = item ? item->HelpContext() : 0;
      if (Application) Application->HelpCommand(HELP_CONTEXT, static_cast<std::uintptr_t>(context));
      break;
    }
    default: AccessKey(key); break;
  }
}

bool TMenuLoop::KeyUp(WORD key, TShiftState) {
  // Alt pressed and released with no other key in between enters the bar.
  if (key != VK_MENU || !altPending_) return false;
  altPending_ = false;
  // A disabled window must not start a menu loop.
  if (IsTracking() || !frame_.Form().WindowEnabled()) return false;
  EnterBar(KeyboardTop());
  return IsTracking();
}

// Tells the loop of a key that it does not handle itself, so that releasing Alt afterwards does
// not light the bar.
void TMenuLoop::OtherKey(WORD key) {
  if (key != VK_MENU) altPending_ = false;
}

}  // namespace vcl
