// The menu loop of a form: its menu bar's titles and its system menu, the open drop-down
// in a pop-up window of its own, and the mouse and keys while a menu has them.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Menus.h"
#include "vcl/MenusDraw.h"
#include "vcl/PopupWindow.h"

namespace vcl {

class TNonClient;

// A title the loop moves between, left to right: the system menu behind the caption's
// icon first, then the menu bar's titles.
struct TMenuTop {
  TMenuItem* menu = nullptr;  // its items are the drop-down's rows
  TRect hit;                  // where a press opens it; empty when only keys reach it
  TRect anchor;               // what its drop-down opens beside
  int barIndex = -1;          // among the menu bar's items; -1 for the system menu
};

class TMenuLoop {
 public:
  explicit TMenuLoop(TNonClient& frame);
  ~TMenuLoop();

  bool IsTracking() const { return state_ != TState::Idle; }
  bool DroppedDown() const { return state_ == TState::Dropped; }
  // The lit title and drop-down row (null when none).
  TMenuItem* SelectedTopItem() const;
  TMenuItem* SelectedItem() const;
  // The bar's title drawn lit: -1 for none (or the system menu).
  int LitBarIndex() const;
  // The open drop-down and its rows, in the form's window coordinates.
  TRect PopupRect() const;
  TRect PopupRowRect(int index) const;
  std::uint32_t PopupId() const { return popup_ ? popup_->Id() : 0; }

  // Mouse input in window coordinates: over a title, or anywhere while tracking.
  bool MouseDown(TPoint p, TMouseButton button);
  bool MouseMove(TPoint p);
  bool MouseUp(TPoint p, TMouseButton button);
  // While tracking every key; otherwise Alt, F10, Alt+letter and Alt+Space. True when used.
  bool KeyDown(WORD key, TShiftState shift);
  // Alt pressed and released with nothing between enters the bar. True when used.
  bool KeyUp(WORD key, TShiftState shift);
  // Another key went down before Alt came up.
  void OtherKey(WORD key);
  // The system menu dropped below the caption's icon (or at the caption's left).
  void DropSystemMenu();
  // The system menu dropped at a point (a right click on the caption).
  void DropSystemMenuAt(TPoint p);
  void Close();
  // The bar's items or their looks changed.
  void MenuChanged();

 private:
  enum class TState { Idle, Bar, Dropped };

  std::vector<TMenuTop> Tops() const;
  int SystemTop() const;
  int FirstBarTop() const;
  // Where Alt or F10 alone enters: the bar's first title, or the system menu.
  int KeyboardTop() const;
  int TopAt(TPoint p) const;
  bool InPopup(TPoint p) const;
  int TitleAt(TPoint p) const;
  int RowAt(TPoint p) const;
  bool HasPopup(int top) const;
  // The next title from top in direction step, wrapping; the next row that can be lit.
  int NextTop(int top, int step) const;
  int NextRow(int row, int step) const;

  void EnterBar(int top);
  void Drop(int top, bool selectFirst);
  void Select(int row);
  void Choose(TMenuItem* item);
  bool AccessKey(WORD key);
  void TrackingKey(WORD key);
  void ShowPopup();
  void PaintPopup(TCanvas& canvas);
  void Changed();

  TNonClient& frame_;
  TState state_ = TState::Idle;
  int top_ = -1;
  int row_ = -1;
  bool dragging_ = false;
  bool altPending_ = false;
  bool atPoint_ = false;  // the system menu opened at the pointer
  TPoint point_;
  TMenuItem* openMenu_ = nullptr;  // whose rows the pop-up shows
  TPopupLayout layout_;
  std::unique_ptr<TPopupWindow> popup_;
};

}  // namespace vcl
