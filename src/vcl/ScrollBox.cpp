// TScrollBox: ranges from the children, bars shown exactly when needed, scrolling by moving children.
#include "vcl/ScrollBox.h"

#include <algorithm>
#include <utility>

#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

TScrollBox::TScrollBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  // Mouse input on a bar comes back through these callbacks: a new position moves the children, a
  // new look repaints the box.
  for (TScrollBar* bar : {&hbar_, &vbar_}) {
    bar->OnScroll = [this](int) { FollowBars(); };
    bar->OnInvalidate = [this] { Invalidate(); };
  }
}

// Marked first, so that UpdateScrollBars ignores changes that arrive while the box is being torn
// down.
TScrollBox::~TScrollBox() { MarkDestroying(); }

void TScrollBox::SetBorderSingle(bool v) {
  if (v == borderSingle_) return;
  borderSingle_ = v;
  // The border's width changes the room inside, so the bars are settled before the aligned
  // children are laid out in what is left.
  UpdateScrollBars();
  Realign();
  Invalidate();
}

int TScrollBox::BorderWidthPx() const { return borderSingle_ ? SunkenFrameWidth(Ctl3D()) : 0; }

// Only the border shifts the client origin; the bars lie at the right and bottom.
TPoint TScrollBox::ClientOffset() const { return {BorderWidthPx(), BorderWidthPx()}; }

TRect TScrollBox::ClientRect() const {
  int b = BorderWidthPx();
  // The result depends on which bars are visible, which is why a bar that comes or goes calls for
  // a new alignment.
  int w = Width() - 2 * b - (vbar_.Visible() ? TScrollBar::Size() : 0);
  int h = Height() - 2 * b - (hbar_.Visible() ? TScrollBar::Size() : 0);
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

void TScrollBox::AlignedChildren() {
  UpdateScrollBars();
  if (realignAgain_) {
    // Cleared before the call, because the new pass ends here again and may set it anew.
    realignAgain_ = false;
    Realign();
  }
}

void TScrollBox::ChildChanged(TControl* child) {
  TCustomControl::ChildChanged(child);
  // While FollowBars moves the children one by one, some are at the new offset and some at the
  // old, and a range taken then would be wrong.
  if (!scrolling_) UpdateScrollBars();
}

void TScrollBox::BoundsChanged() {
  TCustomControl::BoundsChanged();
  UpdateScrollBars();
}

void TScrollBox::UpdateScrollBars() {
  // Moving or aligning children below leads back here; the flag stops that recursion.
  if (updating_ || IsDestroying()) return;
  updating_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{updating_};
  int rx = 0, ry = 0;
  for (TControl* c : ControlsList()) {
    // Aligned children are fitted to the client area, so they add nothing to scroll to.
    if (!c->Visible() || c->Align() != alNone) continue;
    // A child's place already includes the scrolling, so the shown offset is added back: Left -30
    // with 30 scrolled and width 200 ends at 200.
    rx = std::max(rx, shownX_ + c->Left() + c->Width());
    ry = std::max(ry, shownY_ + c->Top() + c->Height());
  }
  const int b = BorderWidthPx(), size = TScrollBar::Size();
  const TScrollBar::TNeeded need = TScrollBar::Needed(rx, ry, Width() - 2 * b, Height() - 2 * b);
  // Compared before the bounds are set below, since a bar's visibility is just its bounds not
  // being empty.
  const bool barsChanged = need.horizontal != hbar_.Visible() || need.vertical != vbar_.Visible();
  const bool changed = barsChanged || rx != hbar_.Range() || ry != vbar_.Range();
  const int w = std::max(0, Width() - 2 * b - (need.vertical ? size : 0));
  const int h = std::max(0, Height() - 2 * b - (need.horizontal ? size : 0));
  // The bars are placed in the control's own coordinates, inside the border; an empty rectangle
  // hides one.
  hbar_.SetBounds(need.horizontal ? TRect{b, b + h, b + w, b + h + size} : TRect{0, 0, 0, 0});
  vbar_.SetBounds(need.vertical ? TRect{b + w, b, b + w + size, b + h} : TRect{0, 0, 0, 0});
  // A page click moves by the whole visible extent. When the extent shrinks, the
  // position comes back so no space is wasted.
  hbar_.SetParams(rx, std::max(1, w));
  hbar_.SetSteps(kIncrement, std::max(1, w));
  vbar_.SetParams(ry, std::max(1, h));
  vbar_.SetSteps(kIncrement, std::max(1, h));
  // SetParams may have pulled a position back, and it raises no OnScroll, so the children are
  // brought along here.
  FollowBars();
  if (barsChanged) {
    // During an alignment pass a second one is only noted; AlignedChildren runs it when the pass
    // is done.
    if (Realigning()) realignAgain_ = true;
    else Realign();
  }
  if (changed) Invalidate();
}

void TScrollBox::FollowBars() {
  // Children move against the bar: from 0 to position 24, dx is -24 and they go 24 pixels left.
  const int dx = shownX_ - hbar_.Position(), dy = shownY_ - vbar_.Position();
  shownX_ = hbar_.Position();
  shownY_ = vbar_.Position();
  if (dx == 0 && dy == 0) return;
  scrolling_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{scrolling_};
  // Walks a copy of the list, so a change to the children during SetBounds cannot upset the loop.
  for (TControl* c : std::vector<TControl*>(ControlsList()))
    if (c->Align() == alNone) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  Invalidate();
}

void TScrollBox::SetPosition(TScrollBarKind kind, int position) {
  // The bar's own SetPosition raises no OnScroll, so the children are moved from here.
  if (Bar(kind).SetPosition(position)) FollowBars();
}

void TScrollBox::ScrollInView(TControl* control) {
  if (!control || control->Parent() != this) return;
  TRect client = ClientRect();
  const int x = Position(sbHorizontal), y = Position(sbVertical);
  // With a client width of 200, a child at 150 and 100 wide needs min(150, 50) = 50 to show its
  // right edge. One 300 wide at 20 needs min(20, 120) = 20: too wide to fit, it stops with its
  // left edge in view.
  if (control->Left() < 0) SetPosition(sbHorizontal, x + control->Left());
  else if (control->Left() + control->Width() > client.right)
    SetPosition(sbHorizontal, x + std::min(control->Left(), control->Left() + control->Width() - client.right));
  if (control->Top() < 0) SetPosition(sbVertical, y + control->Top());
  else if (control->Top() + control->Height() > client.bottom)
    SetPosition(sbVertical, y + std::min(control->Top(), control->Top() + control->Height() - client.bottom));
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TPoint off = ClientOffset();
  lastDownOnBar_ = false;
  if (Button == mbLeft) {
    // The mouse comes in client coordinates and the bars lie in the control's, so the border
    // offset is added.
    for (TScrollBar* bar : {&vbar_, &hbar_}) {
      if (!bar->MouseDown(X + off.x, Y + off.y)) continue;
      lastDownOnBar_ = true;
      if (bar->Tracking()) tracking_ = bar;
      return;
    }
  }
  // Presses outside the client area, such as on the border or the corner between the bars, are not
  // passed on.
  if (Y >= 0 && X >= 0 && X < ClientWidth() && Y < ClientHeight()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y) {
  // Once a bar is held it gets every move, even far outside it, so a thumb can be dragged loosely.
  if (tracking_) {
    TPoint off = ClientOffset();
    tracking_->MouseMove(X + off.x, Y + off.y);
    return;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (tracking_ && Button == mbLeft) {
    // tracking_ is cleared before the bar's callbacks run, so they find the box no longer
    // tracking.
    std::exchange(tracking_, nullptr)->MouseUp();
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBox::CancelMode() {
  if (tracking_) std::exchange(tracking_, nullptr)->Cancel();
  TCustomControl::CancelMode();
}

void TScrollBox::DblClick() {
  // A double click on a bar scrolls twice; only the pane itself opens anything.
  if (!lastDownOnBar_) TCustomControl::DblClick();
}

bool TScrollBox::DoMouseWheel(TShiftState shift, int delta, TPoint) {
  // The wheel turns the vertical bar when there is one; Shift, or its absence, selects the
  // horizontal.
  TScrollBarKind kind = vbar_.Visible() && !shift.Contains(ssShift) ? sbVertical : sbHorizontal;
  if (!BarVisible(kind)) return false;
  // One notch of 120 moves three arrow clicks, 3 * 8 = 24 pixels, towards the start; -240 moves 48
  // towards the end.
  SetPosition(kind, Position(kind) - delta / 120 * 3 * kIncrement);
  return true;
}

void TScrollBox::PaintNonClient(TCanvas& canvas) {
  TRect r{0, 0, Width(), Height()};
  if (borderSingle_) DrawSunkenFrame(canvas, r, Ctl3D());
  hbar_.Paint(canvas);
  vbar_.Paint(canvas);
  // Neither bar covers the square where they meet, so it is filled separately.
  if (hbar_.Visible() && vbar_.Visible())
    FillSolid(canvas, {vbar_.Bounds().left, hbar_.Bounds().top, vbar_.Bounds().right, hbar_.Bounds().bottom},
              clBtnFace);
}

namespace {

// The initializer runs during static initialization, so the class is registered without an
// explicit call.
const bool registered = [] {
  TClassRegistry::Register<TScrollBox>("TScrollBox", "TWinControl")
      .Property("BorderStyle", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        TClassInfo::Cast<TScrollBox>(c).SetBorderSingle(TClassInfo::AsEnum(v, {{"bsNone", 0}, {"bsSingle", 1}}) == 1);
      });
  return true;
}();

}  // namespace

}  // namespace vcl
