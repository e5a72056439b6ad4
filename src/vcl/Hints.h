// Tool tips: the tip in a pop-up window beside the pointer, and the platform's timing for showing and hiding it.
#pragma once

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Font.h"
#include "vcl/PopupWindow.h"

namespace vcl {

// The tip: a pale yellow box with a black line round its text, in a pop-up window of its
// own, so no edge of the form clips it. Input over it is its form's, as if it were not
// there.
class THintWindow {
 public:
  explicit THintWindow(TForm& owner);
  ~THintWindow();
  // The size the text needs.
  TRect CalcHintRect(const std::string& text) const;
  // Shows the text below the pointer (the form's window coordinates), above it where the
  // screen leaves no room below, moved left at its right edge.
  void ActivateHint(TPoint pointer, const std::string& text);
  void Hide() { popup_.Hide(); }
  bool Visible() const { return popup_.Visible(); }
  const std::string& Caption() const { return text_; }
  // Where it is, in the form's window coordinates (empty while hidden).
  TRect Bounds() const { return popup_.Bounds(); }
  TForm& Owner() const { return popup_.Owner(); }

 private:
  void Paint(TCanvas& canvas);
  TFont font_;
  std::string text_;
  TPopupWindow popup_;
};

// Which control's tip is due, and when. Controls report the pointer coming, moving and
// going; the tip follows the platform's pauses.
class THintManager : public TComponent {
 public:
  static constexpr int kHintPause = 500;       // resting on a control
  static constexpr int kHintShortPause = 50;   // moving on from a tip to the next control
  static constexpr int kHintHidePause = 2500;  // how long a tip stays
  static constexpr int kCursorMargin = 20;     // the tip's offset below the pointer

  // The application's manager, made on first use; null without an application.
  static THintManager* Get();
  // The manager if there is one: for news that need none made (a control going away).
  static THintManager* Current();
  ~THintManager() override;

  void MouseEntered(TControl* control);
  // windowPos: the pointer in the form's window coordinates.
  void MouseMoved(TControl* control, TPoint windowPos);
  void MouseLeft(TControl* control);
  // A press or a key: the tip goes, and comes back only after the pointer rests again.
  void Cancel();
  // The control is going away, hidden or disabled.
  void ControlGone(TControl* control);

  TControl* HintControl() const { return control_; }
  bool Showing() const;
  std::string ShownText() const;
  THintWindow* Window() const { return window_.get(); }
  // A form is going away: a tip of its own goes with it.
  void FormGone(TForm* form);

  // A control shows a tip when it has a hint and its ShowHint (or its parent's, while
  // ParentShowHint) is on.
  static bool ShowsHint(const TControl* control);

 private:
  explicit THintManager(TComponent* AOwner);
  void StartTimer(int ms, bool show);
  void StopTimer();
  void ShowTip();
  void HideTip();

  TControl* control_ = nullptr;
  TPoint pointer_;
  bool active_ = false;  // a tip came up since the pointer last left the tipped controls
  int timer_ = 0;
  std::unique_ptr<THintWindow> window_;
};

}  // namespace vcl
