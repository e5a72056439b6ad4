// TMainMenu: the bar's layout and painting, mouse and keyboard tracking, shortcuts, registration.
#include "vcl/MenusMain.h"

#include "vcl/Application.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"
#include "win/WinHelp.h"

namespace vcl {

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), measureDib_(1, 1) {
  measure_ = std::make_unique<TCanvas>(&measureDib_);
}

TMainMenu::~TMainMenu() {
  accessible_.reset();
  if (form_ && !form_->IsDestroying() && form_->Menu() == this) form_->SetMenu(nullptr);
}

void TMainMenu::AttachToForm(TForm* form) {
  Close();
  form_ = form;
}

TRect TMainMenu::BarRect() const {
  if (!form_) return {};
  TRect r = form_->MenuBarRect();
  if (!r.IsEmpty()) r.bottom -= 1;  // the bar's bottom line belongs to the frame
  return r;
}

std::vector<TRect> TMainMenu::BarRects() { return TMenuPainter::BarLayout(*measure_, *Items(), BarRect()); }

TRect TMainMenu::BarItemRect(int index) {
  std::vector<TRect> rects = BarRects();
  return index >= 0 && index < static_cast<int>(rects.size()) ? rects[static_cast<std::size_t>(index)] : TRect{};
}

bool TMainMenu::HasPopup(int top) const {
  if (top < 0 || top >= Items()->Count()) return false;
  const TMenuItem& menu = *Items()->Items(top);
  if (!menu.Enabled()) return false;  // a grey title does not drop down
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Items(i)->Visible()) return true;
  return false;
}

TPopupLayout TMainMenu::Popup() {
  if (state_ != TState::Dropped || !form_ || !HasPopup(top_)) return {};
  TRect item = BarItemRect(top_);
  TPoint origin{item.left, form_->MenuBarRect().bottom};
  return TMenuPainter::PopupLayout(*measure_, *Items()->Items(top_), origin, form_->Width());
}

TRect TMainMenu::PopupRect() { return Popup().bounds; }

TRect TMainMenu::PopupRowRect(int index) {
  TPopupLayout layout = Popup();
  return index >= 0 && index < static_cast<int>(layout.rows.size()) ? layout.rows[static_cast<std::size_t>(index)] : TRect{};
}

TMenuItem* TMainMenu::SelectedTopItem() const {
  return state_ != TState::Idle && top_ >= 0 && top_ < Items()->Count() ? Items()->Items(top_) : nullptr;
}

TMenuItem* TMainMenu::SelectedItem() const {
  TMenuItem* top = state_ == TState::Dropped ? SelectedTopItem() : nullptr;
  return top && row_ >= 0 && row_ < top->Count() ? top->Items(row_) : nullptr;
}

int TMainMenu::BarIndexAt(int x, int y) {
  std::vector<TRect> rects = BarRects();
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}

int TMainMenu::RowAt(int x, int y) {
  TPopupLayout layout = Popup();
  for (std::size_t i = 0; i < layout.rows.size(); ++i)
    if (layout.rows[i].Contains(x, y)) return Items()->Items(top_)->Items(static_cast<int>(i))->IsLine() ? -1 : static_cast<int>(i);
  return -1;
}

int TMainMenu::NextTop(int index, int step) const {
  int n = Items()->Count();
  for (int k = 1; k <= n; ++k) {
    int i = ((index + step * k) % n + n) % n;
    if (Items()->Items(i)->Visible()) return i;
  }
  return -1;
}

int TMainMenu::NextRow(int index, int step) const {
  TMenuItem* top = SelectedTopItem();
  if (!top || top->Count() == 0) return -1;
  int n = top->Count();
  if (index < 0) index = step > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    int i = index + step * k;
    i = ((i % n) + n) % n;
    const TMenuItem* item = top->Items(i);
    if (item->Visible() && !item->IsLine()) return i;
  }
  return -1;
}

void TMainMenu::InvalidateMenu() {
  if (!form_) return;
  form_->InvalidateWindowRect(form_->MenuBarRect());
  if (!shownPopup_.IsEmpty()) form_->InvalidateWindowRect(shownPopup_);
  shownPopup_ = PopupRect();
  if (!shownPopup_.IsEmpty()) form_->InvalidateWindowRect(shownPopup_);
}

void TMainMenu::EnterBar(int top) {
  if (top < 0 || !form_) return;
  state_ = TState::Bar;
  top_ = top;
  row_ = -1;
  InvalidateMenu();
}

void TMainMenu::Drop(int top, bool selectFirst) {
  if (top < 0 || !form_) return;
  state_ = TState::Dropped;
  top_ = top;
  row_ = selectFirst ? NextRow(-1, 1) : -1;
  InvalidateMenu();
}

void TMainMenu::Select(int row) {
  if (row == row_) return;
  row_ = row;
  InvalidateMenu();
}

void TMainMenu::Close() {
  dragging_ = false;
  if (state_ == TState::Idle) return;
  state_ = TState::Idle;
  top_ = row_ = -1;
  InvalidateMenu();
}

void TMainMenu::Choose(TMenuItem* item) {
  Close();
  if (!item || !item->IsEnabledChain()) return;
  if (Application) Application->Guard([item] { item->Click(); });
  else item->Click();
}

void TMainMenu::PaintBar(TCanvas& canvas, const TRect& barRect) {
  std::vector<TRect> rects = TMenuPainter::BarLayout(canvas, *Items(), barRect);
  TMenuPainter::PaintBar(canvas, *Items(), rects, state_ != TState::Idle ? top_ : -1);
}

void TMainMenu::PaintPopups(TCanvas& canvas) {
  TPopupLayout layout = Popup();
  if (layout.bounds.IsEmpty()) return;
  TMenuPainter::PaintPopup(canvas, *Items()->Items(top_), layout, row_);
}

bool TMainMenu::MouseDown(int x, int y, TMouseButton button) {
  altPending_ = false;
  int bar = BarIndexAt(x, y);
  if (button != mbLeft) {
    // Another button outside the menus ends them; on them it does nothing.
    if (IsTracking() && bar < 0 && !PopupRect().Contains(x, y)) Close();
    return bar >= 0 || IsTracking();
  }
  if (bar >= 0) {
    if (state_ == TState::Dropped && top_ == bar) {
      Close();  // a press on the open menu's title folds it up again
      return true;
    }
    Drop(bar, false);
    dragging_ = true;
    return true;
  }
  if (state_ == TState::Dropped && PopupRect().Contains(x, y)) {
    Select(RowAt(x, y));
    dragging_ = true;
    return true;
  }
  if (IsTracking()) {
    Close();  // the press that ends a menu does nothing else
    return true;
  }
  return false;
}

bool TMainMenu::MouseMove(int x, int y) {
  if (state_ != TState::Dropped) return false;
  int bar = BarIndexAt(x, y);
  if (bar >= 0) {
    if (bar != top_) Drop(bar, false);
    return true;
  }
  if (PopupRect().Contains(x, y)) Select(RowAt(x, y));
  else if (dragging_) Select(-1);
  return true;
}

bool TMainMenu::MouseUp(int x, int y, TMouseButton button) {
  if (!IsTracking()) return false;
  if (button != mbLeft || !dragging_) return true;
  dragging_ = false;
  if (PopupRect().Contains(x, y)) {
    int row = RowAt(x, y);
    TMenuItem* item = row >= 0 ? Items()->Items(top_)->Items(row) : nullptr;
    if (item && item->Enabled()) Choose(item);  // a grey item or a line keeps the menu open
    return true;
  }
  int bar = BarIndexAt(x, y);
  if (bar >= 0) {
    // A title without a drop-down is a command of its own.
    if (bar == top_ && !HasPopup(bar)) Choose(Items()->Items(bar));
    return true;
  }
  Close();
  return true;
}

bool TMainMenu::AccessKey(WORD key) {
  // Letters and digits only: the virtual keys of the number pad share codes with 'a'..'i'.
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  char wanted = static_cast<char>(key);
  if (state_ == TState::Dropped && HasPopup(top_)) {
    TMenuItem* menu = Items()->Items(top_);
    std::vector<int> matches;
    for (int i = 0; i < menu->Count(); ++i) {
      TMenuItem* item = menu->Items(i);
      if (item->Visible() && !item->IsLine() && item->AccelChar() == wanted) matches.push_back(i);
    }
    if (matches.empty()) return false;
    if (matches.size() == 1) {
      // One item with the letter is chosen at once; a grey one is only highlighted.
      if (menu->Items(matches[0])->Enabled()) Choose(menu->Items(matches[0]));
      else Select(matches[0]);
      return true;
    }
    int next = matches[0];
    for (int m : matches)
      if (m > row_) {
        next = m;
        break;
      }
    Select(next);
    return true;
  }
  for (int i = 0; i < Items()->Count(); ++i) {
    TMenuItem* item = Items()->Items(i);
    if (!item->Visible() || item->AccelChar() != wanted || BarItemRect(i).IsEmpty()) continue;
    if (HasPopup(i)) Drop(i, true);
    else Choose(item);
    return true;
  }
  return false;
}

bool TMainMenu::KeyDown(WORD key, TShiftState shift) {
  if (!form_) return false;
  if (!IsTracking()) {
    if (key == VK_MENU) {
      altPending_ = true;
      return false;
    }
    if (key == VK_F10 && !shift.Contains(ssShift) && !shift.Contains(ssCtrl)) {
      EnterBar(NextTop(-1, 1));
      return IsTracking();
    }
    if (shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) return AccessKey(key);
    return false;
  }
  altPending_ = false;
  if (key == VK_F4 && shift == TShiftState{ssAlt}) {
    // The window's close key still closes it with a menu open.
    Close();
    form_->Close();
    return true;
  }
  TrackingKey(key);
  return true;
}

void TMainMenu::TrackingKey(WORD key) {
  switch (key) {
    case VK_MENU:
    case VK_F10:
      Close();
      break;
    case VK_ESCAPE:
      if (state_ == TState::Dropped) EnterBar(top_);
      else Close();
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      int next = NextTop(top_, key == VK_LEFT ? -1 : 1);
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
        else Choose(SelectedTopItem());
      } else if (TMenuItem* item = SelectedItem()) {
        if (item->Enabled()) Choose(item);
      } else if (!HasPopup(top_)) {
        Choose(SelectedTopItem());
      }
      break;
    case VK_F1: {
      // Help on the highlighted command, as the platform's menu loop asks for it.
      TMenuItem* item = SelectedItem() ? SelectedItem() : SelectedTopItem();
      int context = item ? item->HelpContext() : 0;
      if (Application) Application->HelpCommand(HELP_CONTEXT, static_cast<std::uintptr_t>(context));
      break;
    }
    default:
      AccessKey(key);
      break;
  }
}

bool TMainMenu::KeyUp(WORD key, TShiftState shift) {
  // Alt pressed and released with no other key in between enters the bar.
  if (key != VK_MENU || !altPending_) return false;
  altPending_ = false;
  if (!form_ || IsTracking() || !form_->WindowEnabled()) return false;
  EnterBar(NextTop(-1, 1));
  return IsTracking();
}

bool TMainMenu::IsShortCut(WORD key, TShiftState shift) {
  if (key != VK_MENU) altPending_ = false;
  return ShortCutKey(key, shift);
}

void TMainMenu::CancelMenu() {
  altPending_ = false;
  Close();
}

TAccessible* TMainMenu::Accessible() {
  if (!accessible_) accessible_ = std::make_unique<TMenuBarAccessible>(*this);
  return accessible_.get();
}

void TMainMenu::MenuChanged(TMenuItem* item) {
  if (accessible_ && !item) accessible_->Prune();
  // Items added or taken away close an open menu: the highlighted row may be gone.
  if (!item || (item == Items())) Close();
  else if (IsTracking() && !HasPopup(top_) && state_ == TState::Dropped) Close();
  InvalidateMenu();
}

namespace {

const bool registered = [] {
  TClassRegistry::RegisterAbstract("TMenu", "TComponent");
  TClassRegistry::Register<TMainMenu>("TMainMenu", "TMenu");
  TClassRegistry::Register<TMenuItem>("TMenuItem", "TComponent")
      .Str<TMenuItem>("Caption", &TMenuItem::SetCaption)
      .Bool<TMenuItem>("Checked", &TMenuItem::SetChecked)
      .Bool<TMenuItem>("Enabled", &TMenuItem::SetEnabled)
      .Bool<TMenuItem>("Visible", &TMenuItem::SetVisible)
      .Bool<TMenuItem>("RadioItem", &TMenuItem::SetRadioItem)
      .Int<TMenuItem>("GroupIndex", &TMenuItem::SetGroupIndex)
      .Int<TMenuItem>("HelpContext", &TMenuItem::SetHelpContext)
      .Str<TMenuItem>("Hint", &TMenuItem::SetHint)
      .Property("ShortCut",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  int value = TClassInfo::AsInt(v);
                  if (value < 0 || value > 0xFFFF) throw EPropertyError("invalid shortcut " + v.Describe());
                  TClassInfo::Cast<TMenuItem>(c).SetShortCut(static_cast<TShortCut>(value));
                })
      .Evt<TMenuItem>("OnClick", &TMenuItem::OnClick);
  return true;
}();

}  // namespace

}  // namespace vcl
