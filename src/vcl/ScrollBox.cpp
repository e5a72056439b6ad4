// TScrollBox: ranges from the children, bars shown exactly when needed, scrolling by moving children.
#include "vcl/ScrollBox.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {
constexpr int kMinThumb96 = 8;
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;
}  // namespace

int TScrollBox::BarSize() { return kBarSize * UiPictureScale(); }

TScrollBox::TScrollBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

TScrollBox::~TScrollBox() {
  MarkDestroying();
  if (repeatTimer_ && Application) Application->KillTimer(repeatTimer_);
}

void TScrollBox::SetBorderSingle(bool v) {
  if (v == borderSingle_) return;
  borderSingle_ = v;
  UpdateScrollBars();
  Realign();
  Invalidate();
}

int TScrollBox::BorderWidthPx() const { return borderSingle_ ? SunkenFrameWidth(Ctl3D()) : 0; }

TPoint TScrollBox::ClientOffset() const { return {BorderWidthPx(), BorderWidthPx()}; }

TRect TScrollBox::ClientRect() const {
  int b = BorderWidthPx();
  int w = Width() - 2 * b - (showV_ ? BarSize() : 0);
  int h = Height() - 2 * b - (showH_ ? BarSize() : 0);
  return {0, 0, std::max(w, 0), std::max(h, 0)};
}

int TScrollBox::Page(TScrollBarKind kind) const {
  return kind == sbHorizontal ? ClientRect().Width() : ClientRect().Height();
}

void TScrollBox::AlignedChildren() {
  UpdateScrollBars();
  if (realignAgain_) {
    realignAgain_ = false;
    Realign();
  }
}

void TScrollBox::ChildChanged(TControl* child) {
  TCustomControl::ChildChanged(child);
  if (!scrolling_) UpdateScrollBars();
}

void TScrollBox::BoundsChanged() {
  TCustomControl::BoundsChanged();
  UpdateScrollBars();
}

void TScrollBox::UpdateScrollBars() {
  if (updating_ || IsDestroying()) return;
  updating_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{updating_};
  int rx = 0, ry = 0;
  for (TControl* c : ControlsList()) {
    if (!c->Visible() || c->Align() != alNone) continue;
    rx = std::max(rx, posX_ + c->Left() + c->Width());
    ry = std::max(ry, posY_ + c->Top() + c->Height());
  }
  int b = BorderWidthPx();
  int w = Width() - 2 * b, h = Height() - 2 * b;
  // A bar in one direction narrows the other, which may then need its own bar.
  bool needH = rx > w, needV = ry > h;
  if (needH && !needV) needV = ry > h - BarSize();
  if (needV && !needH) needH = rx > w - BarSize();
  bool changed = needH != showH_ || needV != showV_ || rx != rangeX_ || ry != rangeY_;
  rangeX_ = rx;
  rangeY_ = ry;
  bool barsChanged = needH != showH_ || needV != showV_;
  showH_ = needH;
  showV_ = needV;
  // When the extent shrinks, the position comes back so no space is wasted.
  int maxX = showH_ ? std::max(0, rangeX_ - Page(sbHorizontal)) : 0;
  int maxY = showV_ ? std::max(0, rangeY_ - Page(sbVertical)) : 0;
  int newX = std::clamp(posX_, 0, maxX), newY = std::clamp(posY_, 0, maxY);
  if (newX != posX_ || newY != posY_) ScrollBy(posX_ - newX, posY_ - newY);
  posX_ = newX;
  posY_ = newY;
  if (barsChanged) {
    if (Realigning()) realignAgain_ = true;
    else Realign();
  }
  if (changed) Invalidate();
}

void TScrollBox::ScrollBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  scrolling_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{scrolling_};
  for (TControl* c : std::vector<TControl*>(ControlsList()))
    if (c->Align() == alNone) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  Invalidate();
}

void TScrollBox::SetPosition(TScrollBarKind kind, int position) {
  bool horizontal = kind == sbHorizontal;
  if (horizontal ? !showH_ : !showV_) position = 0;
  int max = std::max(0, (horizontal ? rangeX_ : rangeY_) - Page(kind));
  position = std::clamp(position, 0, max);
  int& pos = horizontal ? posX_ : posY_;
  if (position == pos) return;
  int delta = pos - position;
  pos = position;
  ScrollBy(horizontal ? delta : 0, horizontal ? 0 : delta);
}

void TScrollBox::ScrollInView(TControl* control) {
  if (!control || control->Parent() != this) return;
  TRect client = ClientRect();
  if (control->Left() < 0) SetPosition(sbHorizontal, posX_ + control->Left());
  else if (control->Left() + control->Width() > client.right)
    SetPosition(sbHorizontal, posX_ + std::min(control->Left(), control->Left() + control->Width() - client.right));
  if (control->Top() < 0) SetPosition(sbVertical, posY_ + control->Top());
  else if (control->Top() + control->Height() > client.bottom)
    SetPosition(sbVertical, posY_ + std::min(control->Top(), control->Top() + control->Height() - client.bottom));
}

TScrollBox::BarGeometry TScrollBox::Geometry(TScrollBarKind kind) const {
  BarGeometry g;
  int b = BorderWidthPx();
  TRect client = ClientRect();
  bool horizontal = kind == sbHorizontal;
  if (horizontal ? !showH_ : !showV_) return g;
  g.active = true;
  if (horizontal) g.bar = {b, b + client.Height(), b + client.Width(), b + client.Height() + BarSize()};
  else g.bar = {b + client.Width(), b, b + client.Width() + BarSize(), b + client.Height()};
  int length = horizontal ? g.bar.Width() : g.bar.Height();
  // Arrows shrink when the bar is shorter than two of them, as the platform's do.
  int arrow = std::min(BarSize(), length / 2);
  if (horizontal) {
    g.up = {g.bar.left, g.bar.top, g.bar.left + arrow, g.bar.bottom};
    g.down = {g.bar.right - arrow, g.bar.top, g.bar.right, g.bar.bottom};
  } else {
    g.up = {g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
    g.down = {g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
  }
  // Thumb size and place in 96-dpi pixels, so a dense display shows the same thumb doubled.
  const int s = UiPictureScale();
  int track = (length - 2 * arrow) / s;
  int range = horizontal ? rangeX_ : rangeY_;
  int page = Page(kind);
  if (track < kMinThumb96 || range <= 0) return g;
  int thumb = std::max(kMinThumb96, static_cast<int>(static_cast<long long>(track) * page / range));
  thumb = std::min(thumb, track);
  int maxPos = std::max(1, range - page);
  int pos = horizontal ? posX_ : posY_;
  int offset = static_cast<int>(static_cast<long long>(track - thumb) * pos / maxPos) * s;
  thumb *= s;
  if (horizontal) g.thumb = {g.up.right + offset, g.bar.top, g.up.right + offset + thumb, g.bar.bottom};
  else g.thumb = {g.bar.left, g.up.bottom + offset, g.bar.right, g.up.bottom + offset + thumb};
  return g;
}

TScrollBox::Part TScrollBox::PartAt(TScrollBarKind kind, int x, int y) const {
  BarGeometry g = Geometry(kind);
  if (!g.active || !g.bar.Contains(x, y)) return None;
  if (g.up.Contains(x, y)) return LineUp;
  if (g.down.Contains(x, y)) return LineDown;
  if (g.thumb.IsEmpty()) return None;
  if (g.thumb.Contains(x, y)) return Thumb;
  bool before = kind == sbHorizontal ? x < g.thumb.left : y < g.thumb.top;
  return before ? PageUp : PageDown;
}

void TScrollBox::DoScroll(TScrollBarKind kind, Part part) {
  int pos = Position(kind);
  int page = std::max(1, Page(kind));
  switch (part) {
    case LineUp: SetPosition(kind, pos - kIncrement); break;
    case LineDown: SetPosition(kind, pos + kIncrement); break;
    case PageUp: SetPosition(kind, pos - page); break;
    case PageDown: SetPosition(kind, pos + page); break;
    default: break;
  }
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TPoint off = ClientOffset();
  int x = X + off.x, y = Y + off.y;
  lastDownOnBar_ = false;
  if (Button == mbLeft) {
    for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
      Part part = PartAt(kind, x, y);
      if (part == None) continue;
      lastDownOnBar_ = true;
      trackKind_ = kind;
      trackPart_ = part;
      trackHot_ = true;
      if (part == Thumb) {
        BarGeometry g = Geometry(kind);
        dragOffset_ = kind == sbHorizontal ? x - g.thumb.left : y - g.thumb.top;
      } else {
        DoScroll(kind, part);
        if (Application) {
          repeatTimer_ = Application->SetTimer(kFirstRepeatMs, [this] {
            if (trackHot_) DoScroll(trackKind_, trackPart_);
            if (repeatTimer_ && Application) {
              Application->KillTimer(repeatTimer_);
              repeatTimer_ = Application->SetTimer(kRepeatMs, [this] {
                if (trackHot_) DoScroll(trackKind_, trackPart_);
              });
            }
          });
        }
      }
      Invalidate();
      return;
    }
  }
  if (Y >= 0 && X >= 0 && X < ClientWidth() && Y < ClientHeight()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y) {
  TPoint off = ClientOffset();
  int x = X + off.x, y = Y + off.y;
  if (trackPart_ == Thumb) {
    BarGeometry g = Geometry(trackKind_);
    bool horizontal = trackKind_ == sbHorizontal;
    int track = horizontal ? g.down.left - g.up.right : g.down.top - g.up.bottom;
    int thumb = horizontal ? g.thumb.Width() : g.thumb.Height();
    int start = horizontal ? x - dragOffset_ - g.up.right : y - dragOffset_ - g.up.bottom;
    int maxPos = std::max(0, Range(trackKind_) - Page(trackKind_));
    if (track > thumb)
      SetPosition(trackKind_, static_cast<int>(static_cast<long long>(start) * maxPos / (track - thumb)));
    return;
  }
  if (trackPart_ != None) {
    trackHot_ = PartAt(trackKind_, x, y) == trackPart_ ||
                (trackPart_ == PageUp || trackPart_ == PageDown ? Geometry(trackKind_).bar.Contains(x, y) : false);
    return;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (trackPart_ != None && Button == mbLeft) {
    StopTracking();
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBox::StopTracking() {
  trackPart_ = None;
  if (repeatTimer_ && Application) Application->KillTimer(repeatTimer_);
  repeatTimer_ = 0;
  Invalidate();
}

void TScrollBox::CancelMode() {
  if (trackPart_ != None) StopTracking();
  TCustomControl::CancelMode();
}

void TScrollBox::DblClick() {
  // A double click on a bar scrolls twice; only the pane itself opens anything.
  if (!lastDownOnBar_) TCustomControl::DblClick();
}

bool TScrollBox::DoMouseWheel(TShiftState shift, int delta, TPoint) {
  TScrollBarKind kind = showV_ && !shift.Contains(ssShift) ? sbVertical : sbHorizontal;
  if (!BarVisible(kind)) return false;
  SetPosition(kind, Position(kind) - delta / 120 * 3 * kIncrement);
  return true;
}

void TScrollBox::PaintNonClient(TCanvas& canvas) {
  TRect r{0, 0, Width(), Height()};
  if (borderSingle_) DrawSunkenFrame(canvas, r, Ctl3D());
  PaintBar(canvas, sbHorizontal);
  PaintBar(canvas, sbVertical);
  if (showH_ && showV_) {
    TRect client = ClientRect();
    int b = BorderWidthPx();
    FillSolid(
        canvas,
        {b + client.Width(), b + client.Height(), b + client.Width() + BarSize(), b + client.Height() + BarSize()},
        clBtnFace);
  }
}

void TScrollBox::PaintBar(TCanvas& canvas, TScrollBarKind kind) {
  BarGeometry g = Geometry(kind);
  if (!g.active) return;
  bool horizontal = kind == sbHorizontal;
  // Drawn as at 96 dpi with each pixel an s x s block.
  const int s = UiPictureScale();
  // The track: the era's 50% pattern of highlight and face, darkened while paged.
  for (int y = g.bar.top; y < g.bar.bottom; ++y) {
    for (int x = g.bar.left; x < g.bar.right; ++x) {
      bool paged = trackPart_ != None && trackKind_ == kind && trackHot_ &&
                   ((trackPart_ == PageUp && (horizontal ? x < g.thumb.left : y < g.thumb.top)) ||
                    (trackPart_ == PageDown && (horizontal ? x >= g.thumb.right : y >= g.thumb.bottom)));
      bool light = (((x - g.bar.left) / s + (y - g.bar.top) / s + g.bar.left + g.bar.top) & 1) == 0;
      canvas.SetPixels(x, y, paged ? (light ? clBlack : clBtnShadow) : (light ? clBtnHighlight : clBtnFace));
    }
  }
  auto button = [&](const TRect& rect, bool pressed) {
    if (rect.IsEmpty()) return;
    FillSolid(canvas, rect, clBtnFace);
    TRect e = rect;
    if (pressed) BlockFrame3D(canvas, e, clBtnShadow, clBtnShadow, s);
    else DrawEdge3D(canvas, e, true, true, s);
  };
  auto arrow = [&](const TRect& rect, int direction, bool pressed) {
    button(rect, pressed);
    // A solid triangle four pixels deep pointing up, down, left or right; rows in 96-dpi
    // pixels from the centre, each s screen pixels.
    int cx = rect.left + (rect.Width() / s / 2 - 1 + (pressed ? 1 : 0)) * s;
    int cy = rect.top + (rect.Height() / s / 2 - 1 + (pressed ? 1 : 0)) * s;
    auto fill = [&](int l, int t, int r, int b) {
      FillSolid(canvas, {cx + l * s, cy + t * s, cx + r * s, cy + b * s}, clBtnText);
    };
    for (int i = 0; i < 4; ++i) {
      int half = i;
      switch (direction) {
        case 0: fill(-half, -2 + i, half + 1, -1 + i); break;
        case 1: fill(-3 + i, -2 + i, 4 - i, -1 + i); break;
        case 2: fill(-2 + i, -half, -1 + i, half + 1); break;
        default: fill(-2 + i, -3 + i, -1 + i, 4 - i); break;
      }
    }
  };
  bool held = trackPart_ != None && trackKind_ == kind && trackHot_;
  arrow(g.up, horizontal ? 2 : 0, held && trackPart_ == LineUp);
  arrow(g.down, horizontal ? 3 : 1, held && trackPart_ == LineDown);
  button(g.thumb, false);
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<TScrollBox>("TScrollBox", "TWinControl")
      .Property("BorderStyle", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        TClassInfo::Cast<TScrollBox>(c).SetBorderSingle(TClassInfo::AsEnum(v, {{"bsNone", 0}, {"bsSingle", 1}}) == 1);
      });
  return true;
}();

}  // namespace

}  // namespace vcl
