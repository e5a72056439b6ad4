// A form's non-client area: frame, caption, caption boxes, system menu and menu bar.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/Canvas.h"
#include "vcl/MenuLoop.h"

namespace vcl {

class TForm;
class TMainMenu;

// The window commands of the system menu, numbered as the platform numbers them.
enum TSysCommand : WORD {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120
};

// Lays out and draws everything outside the client area and takes the input that lands
// there: the caption's boxes, its drag and double click, the system menu, the frame's
// edges and the menu bar, whose drop-downs the menu loop shows. Coordinates are the
// form's window coordinates (the outer top-left corner is 0, 0).
class TNonClient {
 public:
  enum TCaptionButton { cbNone, cbClose, cbMaximize, cbMinimize };

  explicit TNonClient(TForm& form);
  ~TNonClient();
  TNonClient(const TNonClient&) = delete;
  TNonClient& operator=(const TNonClient&) = delete;

  TForm& Form() const { return form_; }
  TMenuLoop& Menus() { return loop_; }
  TMainMenu* Menu() const;

  // A maximised window has no frame to see: the platform puts it off the screen.
  int FrameWidth() const;
  int CaptionHeight() const;
  // One line of the menu bar, its bottom line not counted.
  int BarLineHeight() const;
  TRect CaptionRect() const;
  // The system menu's icon; empty without one (dialogs, no system menu).
  TRect IconRect() const;
  TRect CaptionButtonRect(TCaptionButton which) const;
  // With its bottom line; as many lines as its titles need.
  TRect MenuBarRect() const;
  int MenuBarHeight() const;
  // The titles as placed, one per item of the menu (empty for hidden ones).
  std::vector<TRect> BarItemRects() const;
  TPoint ClientOffset() const;
  THitArea HitTest(int x, int y) const;
  // The pointer the frame shows at a point (crDefault inside).
  TCursor CursorAt(int x, int y) const;

  void Paint(TCanvas& canvas);
  void InvalidateBar();
  void InvalidateCaption();

  // Input outside the client area, and all of it while the menu loop or a move has it.
  bool MouseEvent(const TBackendEvent& event);
  // Keys before the menu's shortcuts: all of them while a menu or a move by the keys has
  // the keyboard, and Alt+F4.
  bool KeyDown(WORD key, TShiftState shift);
  // Keys no shortcut took: Alt, F10 and Alt+letter enter the menu, Alt+Space opens the
  // system menu.
  bool MenuKey(WORD key, TShiftState shift) { return loop_.KeyDown(key, shift); }
  bool KeyUp(WORD key, TShiftState shift);
  // A drag, a move or a menu is in progress: all mouse input is the frame's.
  bool Busy() const;
  // Whether the keyboard belongs to a menu or to a move by the keys.
  bool HasKeyboard() const;
  void CancelMode();

  // The system menu: its items, enabled as the window's state allows.
  TMenuItem& SystemMenu();
  bool HasSystemMenu() const;
  void SysCommand(TSysCommand command);
  // A canvas for measuring text between paints.
  TCanvas& Measure() { return measure_; }
  // While a menu is open the form's window holds the mouse capture.
  void SetMenuCapture(bool capture);
  // The menu or the frame's metrics changed.
  void Changed();

 private:
  enum class TDrag { None, Button, Caption, Edge, Moving, Sizing };
  struct TKeyboardMove {
    bool active = false;
    bool sizing = false;
    bool left = false, right = false, top = false, bottom = false;
    TRect start;
  };

  bool Sizeable() const;
  TCaptionButton CaptionButtonAt(int x, int y) const;
  bool CanMaximize() const;
  void ToggleMaximized();
  void UpdateSystemMenu();

  bool LoopMouse(const TBackendEvent& event, TPoint p);
  bool FramePress(const TBackendEvent& event, TPoint p);
  void DragTo(TPoint screen);
  void EndDrag();
  TPoint ScreenPoint(TPoint window) const;
  bool KeyboardMoveKey(WORD key);
  void StartKeyboardMove(bool sizing);

  void PaintFrame(TCanvas& canvas);
  void PaintCaption(TCanvas& canvas);
  void PaintCaptionTitle(TCanvas& canvas, const TRect& room);
  void DrawCaptionIcon(TCanvas& canvas, const TRect& r);
  void DrawCaptionButton(TCanvas& canvas, const TRect& r, TCaptionButton which, bool pressed);
  void DrawScaledCaptionButton(TCanvas& canvas, const TRect& r, TCaptionButton which, bool pressed);

  TForm& form_;
  gdi::Dib measureDib_{1, 1};
  TCanvas measure_{&measureDib_};
  TMenuLoop loop_;
  std::unique_ptr<TMenuItem> systemRoot_;
  std::vector<std::unique_ptr<TMenuItem>> systemItems_;
  // The bar's layout for a width, kept until the menu or the width changes.
  mutable std::vector<TRect> barRects_;
  mutable int barWidth_ = -1, barLine_ = -1;
  mutable bool barValid_ = false;

  TDrag drag_ = TDrag::None;
  TCaptionButton pressed_ = cbNone;
  bool pressedHot_ = false;
  THitArea dragArea_ = THitArea::Client;
  TPoint pressScreen_;
  TRect startBounds_;
  TKeyboardMove keyMove_;
};

}  // namespace vcl
