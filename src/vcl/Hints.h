// Tool tips: the tip drawn inside the form, and the platform's timing for showing and hiding it.
#pragma once

#include <string>

#include "vcl/Controls.h"

namespace vcl {

// The tip: a pale yellow box with a black line round its text. A child of the form, on
// top of every other control and disabled so that the mouse passes through it to what
// lies below.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* AOwner);
  ~THintWindow() override;
  // The size the text needs.
  TRect CalcHintRect(const std::string& text);

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
};

// Which control's tip is due, and when. Controls report the pointer coming, moving and
// going; the tip follows the platform's pauses.
class THintManager : public TComponent {
 public:
  static constexpr int kHintPause = 500;        // resting on a control
  static constexpr int kHintShortPause = 50;    // moving on from a tip to the next control
  static constexpr int kHintHidePause = 2500;   // how long a tip stays
  static constexpr int kCursorMargin = 20;      // the tip's offset below the pointer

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
  THintWindow* Window() const { return window_; }
  void WindowGone(THintWindow* window);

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
  THintWindow* window_ = nullptr;
};

}  // namespace vcl
