// Tool tips: the tip's look and the timing of showing and hiding it.
#include "vcl/Hints.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/PaintContext.h"

namespace vcl {

namespace {

THintManager* instance = nullptr;

constexpr int kPadX = 4, kPadY = 2;  // text inside the tip's line

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetEnabled(false);
  SetParentFont(false);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  Font().SetColor(clInfoText);
  SetColor(clInfoBk);
}

THintWindow::~THintWindow() {
  if (instance) instance->WindowGone(this);
}

TRect THintWindow::CalcHintRect(const std::string& text) {
  gdi::Dib scratch(1, 1);
  TCanvas canvas(&scratch);
  canvas.SetFont(Font());
  SIZE ext = canvas.TextExtent(text);
  return {0, 0, ext.cx + 2 * kPadX, ext.cy + 2 * kPadY};
}

void THintWindow::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
  FillSolid(c, r, clInfoBk);
  c.SetFont(Font());
  c.Brush().SetStyle(bsClear);
  c.TextOut(kPadX, kPadY, Caption());
  c.Brush().SetStyle(bsSolid);
}

THintManager::THintManager(TComponent* AOwner) : TComponent(AOwner) {}

THintManager::~THintManager() {
  // The application's timers are gone by now; the tip belongs to its form.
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

void THintManager::WindowGone(THintWindow* window) {
  if (window == window_) window_ = nullptr;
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
  if (window_ && window_->Parent() != form) delete window_;  // WindowGone forgets it
  if (!window_) {
    window_ = new THintWindow(nullptr);
    window_->SetParent(form);
  }
  const std::string& text = control_->Hint();
  window_->SetCaption(text);
  TRect size = window_->CalcHintRect(text);
  TPoint at = form->WindowToClient({pointer_.x, pointer_.y + kCursorMargin});
  int clientWidth = form->ClientWidth(), clientHeight = form->ClientHeight();
  at.x = std::max(0, std::min<int>(at.x, clientWidth - size.Width()));
  if (at.y + size.Height() > clientHeight) at.y = std::max<int>(0, at.y - kCursorMargin - size.Height() - 2);
  window_->SetBounds(at.x, at.y, size.Width(), size.Height());
  window_->BringToFront();
  window_->Show();
}

void THintManager::HideTip() {
  if (window_ && window_->Visible()) window_->Hide();
}

}  // namespace vcl
