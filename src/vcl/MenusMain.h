// TMainMenu: a form's menu bar with its drop-down menus, drawn inside the form's own window.
#pragma once

#include <memory>
#include <vector>

#include "vcl/MenuBarHost.h"
#include "vcl/MenusAccessible.h"
#include "vcl/Menus.h"
#include "vcl/MenusDraw.h"

namespace vcl {

// Drop-downs are drawn over the form's controls rather than in windows of their own:
// a pop-up window would take the keyboard focus away from the form on X11.
class TMainMenu : public TMenu, public TMenuBarHost {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  void AttachToForm(TForm* form) override;
  void PaintBar(TCanvas& canvas, const TRect& barRect) override;
  void PaintPopups(TCanvas& canvas) override;
  bool IsTracking() const override { return state_ != TState::Idle; }
  bool MouseDown(int x, int y, TMouseButton button) override;
  bool MouseMove(int x, int y) override;
  bool MouseUp(int x, int y, TMouseButton button) override;
  bool KeyDown(WORD key, TShiftState shift) override;
  bool KeyUp(WORD key, TShiftState shift) override;
  bool IsShortCut(WORD key, TShiftState shift) override;
  void CancelMenu() override;
  void MenuChanged(TMenuItem* item) override;
  TAccessible* Accessible() override;
  TForm* Form() const { return form_; }

  // The highlighted top item and drop-down row (null when none), in window coordinates.
  TMenuItem* SelectedTopItem() const;
  TMenuItem* SelectedItem() const;
  bool DroppedDown() const { return state_ == TState::Dropped; }
  TRect BarItemRect(int index);
  TRect PopupRect();
  TRect PopupRowRect(int index);

 private:
  enum class TState { Idle, Bar, Dropped };

  TRect BarRect() const;
  std::vector<TRect> BarRects();
  TPopupLayout Popup();
  int BarIndexAt(int x, int y);
  int RowAt(int x, int y);
  // The next visible top item from index in direction step (wrapping); -1 when none.
  int NextTop(int index, int step) const;
  // The next row that can be highlighted (visible, no separator), wrapping.
  int NextRow(int index, int step) const;
  bool HasPopup(int top) const;

  void EnterBar(int top);
  void Drop(int top, bool selectFirst);
  void Select(int row);
  void Close();
  void Choose(TMenuItem* item);
  bool AccessKey(WORD key);
  // A key while the bar or a drop-down has the keyboard.
  void TrackingKey(WORD key);
  void InvalidateMenu();

  TForm* form_ = nullptr;
  TState state_ = TState::Idle;
  int top_ = -1;  // index among Items()'s children
  int row_ = -1;  // index among the open top item's children
  bool dragging_ = false;
  bool altPending_ = false;  // Alt went down alone: its release enters the bar
  TRect shownPopup_;  // last drawn drop-down, so that it is repainted when it goes
  gdi::Dib measureDib_;
  std::unique_ptr<TCanvas> measure_;
  std::unique_ptr<TMenuBarAccessible> accessible_;
};

}  // namespace vcl
