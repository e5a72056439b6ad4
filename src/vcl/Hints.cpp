// Tool tips: the tip's look and the timing of showing and hiding it.
#include "vcl/Hints.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

THintManager* instance = nullptr;

constexpr int kPadX = 4, kPadY = 2;  // text inside the tip's line

}  // namespace

THintWindow::THintWindow(TForm& owner) : popup_(owner, TPopupKind::Tip, [this](TCanvas& c) { Paint(c); }) {
  font_.SetName("MS Sans Serif");
  // The system's tip font: it grows with the display as the platform's does.
  font_.SetHeight(-UiTextScale(11));
  font_.SetColor(clInfoText);
}

THintWindow::~THintWindow() = default;

TRect THintWindow::CalcHintRect(const std::string& text) const {
  gdi::Dib scratch(1, 1);
  TCanvas canvas(&scratch);
  canvas.SetFont(font_);
  SIZE ext = canvas.TextExtent(text);
  return {0, 0, ext.cx + 2 * UiTextScale(kPadX), ext.cy + 2 * UiTextScale(kPadY)};
}

void THintWindow::ActivateHint(TPoint pointer, const std::string& text) {
  text_ = text;
  TRect size = CalcHintRect(text);
  popup_.Popup({pointer.x, pointer.y, pointer.x + 1, pointer.y + THintManager::kCursorMargin}, size.Width(),
               size.Height());
}

void THintWindow::Paint(TCanvas& c) {
  TRect r = CalcHintRect(text_);
  // Its line is a picture: a whole multiple thick.
  BlockFrame3D(c, r, clWindowFrame, clWindowFrame, UiPictureScale());
  FillSolid(c, r, clInfoBk);
  c.SetFont(font_);
  c.Brush().SetStyle(bsClear);
  c.TextOut(UiTextScale(kPadX), UiTextScale(kPadY), text_);
  c.Brush().SetStyle(bsSolid);
}

THintManager::THintManager(TComponent* AOwner) : TComponent(AOwner) {}

THintManager::~THintManager() {
  // The application's timers are gone by now, and so is every form with its tip.
  if (instance == this) instance = nullptr;
}

THintManager* THintManager::Get() {
  if (!instance && Application && !Application->IsDestroying()) instance = new THintManager(Application);
  return instance;
}

THintManager* THintManager::Current() { return instance; }

bool THintManager::ShowsHint(const TControl* control) {
  if (!control || control->Hint().empty()) return false;
  const TControl* c = control;
  while (c->ParentShowHint() && c->Parent()) c = c->Parent();
  return c->ShowHint();
}

bool THintManager::Showing() const { return window_ && window_->Visible(); }

std::string THintManager::ShownText() const { return Showing() ? window_->Caption() : std::string(); }

void THintManager::MouseEntered(TControl* control) {
  if (!ShowsHint(control) || !control->Enabled()) {
    Cancel();
    return;
  }
  if (control == control_) return;
  bool wasActive = active_;
  HideTip();
  control_ = control;
  pointer_ = control->ClientToWindow({0, control->Height()});
  StartTimer(wasActive ? kHintShortPause : kHintPause, true);
}

void THintManager::MouseMoved(TControl* control, TPoint windowPos) {
  if (control != control_) {
    MouseEntered(control);
    if (control != control_) return;
  }
  // The tip comes up where the pointer rests, not where it came in.
  if (!Showing()) pointer_ = windowPos;
}

void THintManager::MouseLeft(TControl* control) {
  if (control != control_) return;
  StopTimer();
  HideTip();
  control_ = nullptr;
  // The form names the control the pointer went to before the old one hears of it: a
  // tipped neighbour keeps the quick pause, anything else ends it.
  TForm* form = control->GetParentForm();
  TControl* next = form ? form->MouseControl() : nullptr;
  if (!next || next == control || !ShowsHint(next) || !next->Enabled()) active_ = false;
}

void THintManager::Cancel() {
  StopTimer();
  HideTip();
  control_ = nullptr;
  active_ = false;
}

void THintManager::ControlGone(TControl* control) {
  if (control == control_) Cancel();
}

void THintManager::FormGone(TForm* form) {
  if (window_ && &window_->Owner() == form) {
    if (control_ && control_->GetParentForm() == form) Cancel();
    window_.reset();
  }
}

void THintManager::StartTimer(int ms, bool show) {
  StopTimer();
  if (!Application) return;
  timer_ = Application->SetTimer(ms, [this, show] {
    StopTimer();
    if (show) {
      if (!control_ || !control_->IsShowing() || !control_->Enabled()) return;
      ShowTip();
      active_ = true;
      StartTimer(kHintHidePause, false);
    } else {
      HideTip();  // the control keeps its turn: no tip again until the pointer leaves
    }
  });
}

void THintManager::StopTimer() {
  if (timer_ && Application) Application->KillTimer(timer_);
  timer_ = 0;
}

void THintManager::ShowTip() {
  TForm* form = control_->GetParentForm();
  if (!form) return;
  if (window_ && &window_->Owner() != form) window_.reset();
  if (!window_) window_ = std::make_unique<THintWindow>(*form);
  window_->ActivateHint(pointer_, control_->Hint());
}

void THintManager::HideTip() {
  if (window_ && window_->Visible()) window_->Hide();
}

}  // namespace vcl
