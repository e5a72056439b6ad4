// TScrollBar: geometry, hit-testing, painting and mouse tracking with auto-repeat.
#include "vcl/ScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

// a * b / c rounded half up, as the platform's MulDiv rounds these non-negative sizes.
int MulDivRound(int a, int b, int c) {
  // A divisor of zero or less gives 0 instead of a division fault.
  if (c <= 0) return 0;
  // The product is 64-bit because range times track length can exceed an int. Adding half the
  // divisor rounds: 7 * 5 / 10 is (35 + 5) / 10 = 4.
  return static_cast<int>((static_cast<std::int64_t>(a) * b + c / 2) / c);
}

// A COLORREF holds red in its lowest byte, while the bitmap's pixel wants blue there and red in
// bits 16 to 23, so the channels are swapped; the top byte makes the pixel opaque.
std::uint32_t PixelOf(TColor color) {
  COLORREF c = ColorToRGB(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

int TScrollBar::Size() { return kSize * UiPictureScale(); }

TScrollBar::TNeeded TScrollBar::Needed(long long extentX, long long extentY, int width, int height) {
  TNeeded n{extentX > width, extentY > height};
  // A bar takes Size() from the other direction. With 16-pixel bars, content of 101 x 90 in a 100
  // x 100 view needs the horizontal bar, which leaves 84 rows for 90, so the vertical one is
  // needed too. If neither is needed at first, neither is added.
  if (n.horizontal && !n.vertical) n.vertical = extentY > height - Size();
  if (n.vertical && !n.horizontal) n.horizontal = extentX > width - Size();
  return n;
}

// The timer's callback holds this object's pointer, so it must be gone before the object is.
TScrollBar::~TScrollBar() { StopRepeat(); }

void TScrollBar::SetParams(int range, int page) {
  range_ = std::max(range, 0);
  page_ = std::max(page, 1);
  // A shrinking range pulls the position back without raising OnScroll; an owner that places
  // content by the position must read it again after this call.
  position_ = std::clamp(position_, 0, MaxPosition());
}

void TScrollBar::SetSteps(int line, int page) {
  lineStep_ = std::max(line, 1);
  // Zero is kept as the mark for "derive it from the page", which Step resolves when it is used.
  pageStep_ = std::max(page, 0);
}

bool TScrollBar::SetPosition(int position) {
  position = std::clamp(position, 0, MaxPosition());
  if (position == position_) return false;
  position_ = position;
  return true;
}

void TScrollBar::SetBounds(const TRect& bounds) {
  // A bar that vanishes while held would keep its pressed part and its repeat timer, so the
  // tracking is ended first.
  if (bounds.IsEmpty() && Tracking()) MouseUp();
  bounds_ = bounds;
}

TScrollBar::TLayout TScrollBar::Layout() const {
  TLayout l{UiPictureScale(), 0, 0, 0, 0};
  // From here on lengths are in 96-dpi pixels, the units of kSize and kMinThumb; Parts multiplies
  // them back by the scale.
  const int length = (Horizontal() ? bounds_.Width() : bounds_.Height()) / l.scale;
  // Too short for two arrows and a track: the arrows share what there is, and no thumb.
  if (length <= 2 * kSize + kMinTrack) {
    // A bar 20 long gets arrows of (20 - 4) / 2 = 8 and a track of 4; one of 4 or less is all
    // track.
    l.arrow = length > kMinTrack ? (length - kMinTrack) / 2 : 0;
    l.track = length - 2 * l.arrow;
    return l;
  }
  l.arrow = kSize;
  l.track = length - 2 * kSize;
  if (!Enabled()) return l;
  // The thumb is to the track as the page is to the range. For a bar 132 long with range 400 and
  // page 100, the track is 100 and the thumb 25. At position 150 of 300 it starts at 16 + 75 * 150
  // / 300, rounded to 16 + 38 = 54.
  const int thumb = std::max(kMinThumb, MulDivRound(l.track, page_, range_));
  // A track shorter than kMinThumb shows no thumb, though the bar still scrolls by its arrows and
  // track.
  if (thumb > l.track) return l;
  l.thumb = thumb;
  l.thumbStart = l.arrow + MulDivRound(l.track - thumb, position_, MaxPosition());
  return l;
}

TScrollBar::TParts TScrollBar::Parts() const {
  TParts p{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  if (!Visible()) return p;
  const TLayout l = Layout();
  // The last arrow is placed back from the far edge, so pixels left over when the length is no
  // multiple of the scale go to the track.
  const int a = l.arrow * l.scale, t0 = l.thumbStart * l.scale, t1 = (l.thumbStart + l.thumb) * l.scale;
  const TRect& b = bounds_;
  if (Horizontal()) {
    p.lineUp = {b.left, b.top, b.left + a, b.bottom};
    p.lineDown = {b.right - a, b.top, b.right, b.bottom};
    if (l.thumb) p.thumb = {b.left + t0, b.top, b.left + t1, b.bottom};
  } else {
    p.lineUp = {b.left, b.top, b.right, b.top + a};
    p.lineDown = {b.left, b.bottom - a, b.right, b.bottom};
    if (l.thumb) p.thumb = {b.left, b.top + t0, b.right, b.top + t1};
  }
  return p;
}

TScrollBar::TPart TScrollBar::PartAt(int x, int y) const {
  if (!bounds_.Contains(x, y)) return None;
  // The hit test uses the same layout as the drawing, so a click finds the part that is seen
  // there. The arrows are tested first, then the track before the thumb, the track after it, and
  // what remains is the thumb.
  const TLayout l = Layout();
  const int length = (Horizontal() ? bounds_.Width() : bounds_.Height()) / l.scale;
  const int along = (Horizontal() ? x - bounds_.left : y - bounds_.top) / l.scale;
  if (along < l.arrow) return LineUp;
  if (along >= length - l.arrow) return LineDown;
  // Without a thumb the whole track pages back, as the platform's does.
  if (l.thumb == 0 || along < l.thumbStart) return PageUp;
  if (along >= l.thumbStart + l.thumb) return PageDown;
  return Thumb;
}

bool TScrollBar::NearBar(int x, int y) const {
  // A dragged thumb follows the mouse this far off the bar, and springs back beyond.
  const int thick = Horizontal() ? bounds_.Height() : bounds_.Width();
  // For a bar 16 thick that is 128 pixels to either side and 32 beyond each end.
  const int across = 8 * thick, along = 2 * thick;
  TRect r = bounds_;
  if (Horizontal()) r = {r.left - along, r.top - across, r.right + along, r.bottom + across};
  else r = {r.left - across, r.top - along, r.right + across, r.bottom + along};
  return r.Contains(x, y);
}

// The inverse of the thumb placement in Layout: the thumb's free travel is mapped onto
// 0..MaxPosition. With track 100, thumb 25 and MaxPosition 300, a thumb start of 41 is 25 into a
// travel of 75, which gives position 100.
int TScrollBar::ThumbValue(const TLayout& l, int thumbStart) const {
  const int free = l.track - l.thumb;
  if (l.thumb == 0 || free <= 0) return 0;
  const int offset = std::clamp(thumbStart - l.arrow, 0, free);
  return static_cast<int>((static_cast<std::int64_t>(offset) * MaxPosition() + free / 2) / free);
}

void TScrollBar::Changed() const {
  if (OnInvalidate) OnInvalidate();
}

void TScrollBar::Moved(int position) {
  // A step against the end of the range changes nothing after clamping, so neither callback runs.
  if (!SetPosition(position)) return;
  // The owner moves its content before the repaint is requested.
  if (OnScroll) OnScroll(position_);
  Changed();
}

void TScrollBar::Step(TPart part) {
  const int page = pageStep_ > 0 ? pageStep_ : std::max(1, page_ - lineStep_);
  switch (part) {
    case LineUp: Moved(position_ - lineStep_); break;
    case LineDown: Moved(position_ + lineStep_); break;
    case PageUp: Moved(position_ - page); break;
    case PageDown: Moved(position_ + page); break;
    default: break;
  }
}

bool TScrollBar::MouseDown(int x, int y) {
  if (!Visible() || !bounds_.Contains(x, y)) return false;
  // A greyed bar takes the press, so the owner does not treat it as a click on its content, but
  // nothing is tracked.
  if (!Enabled()) return true;
  const TLayout l = Layout();
  part_ = PartAt(x, y);
  hot_ = true;
  last_ = {x, y};
  // Both values stay fixed for the whole drag; MouseMove works from them and not from the previous
  // move, so rounding errors do not add up.
  clickAt_ = (Horizontal() ? x - bounds_.left : y - bounds_.top) / l.scale;
  clickThumbStart_ = l.thumbStart;
  if (part_ != Thumb) {
    // The first step comes with the press itself, the next after kFirstRepeatMs, later ones every
    // kRepeatMs.
    Step(part_);
    StopRepeat();
    if (Application) timer_ = Application->SetTimer(kFirstRepeatMs, [this] { Repeat(); });
  }
  Changed();
  return true;
}

void TScrollBar::Repeat() {
  // The mouse is tested where it was last, against the parts as they are now: a page
  // click stops repeating once the thumb has reached the mouse.
  const bool hot = PartAt(last_.x, last_.y) == part_;
  if (hot != hot_) {
    hot_ = hot;
    Changed();
  }
  if (hot_) Step(part_);
  // OnScroll may have ended the tracking during Step; StopRepeat has then zeroed the timer and it
  // must not be set again.
  if (timer_ && Application) {
    Application->KillTimer(timer_);
    timer_ = Application->SetTimer(kRepeatMs, [this] { Repeat(); });
  }
}

void TScrollBar::MouseMove(int x, int y) {
  if (part_ == None) return;
  last_ = {x, y};
  if (part_ == Thumb) {
    const TLayout l = Layout();
    const int length = (Horizontal() ? bounds_.Width() : bounds_.Height()) / l.scale;
    // Off the bar this stays at the click, so the difference below is zero and the thumb returns
    // to where the drag began.
    int at = clickAt_;
    if (NearBar(x, y)) at = std::clamp((Horizontal() ? x - bounds_.left : y - bounds_.top) / l.scale, 0, length);
    Moved(ThumbValue(l, clickThumbStart_ + at - clickAt_));
    return;
  }
  // Leaving the held part only lifts its pressed look; part_ is kept, so coming back presses it
  // again.
  const bool hot = PartAt(x, y) == part_;
  if (hot == hot_) return;
  hot_ = hot;
  Changed();
}

void TScrollBar::MouseUp() {
  // Read before part_ is cleared, so that a release with nothing held asks for no repaint.
  const bool tracking = Tracking();
  part_ = None;
  hot_ = false;
  StopRepeat();
  if (tracking) Changed();
}

void TScrollBar::StopRepeat() {
  if (timer_ && Application) Application->KillTimer(timer_);
  timer_ = 0;
}

void TScrollBar::Paint(TCanvas& canvas) const {
  if (!Visible()) return;
  const TLayout l = Layout();
  const int s = l.scale;
  const TParts parts = Parts();
  const TPart pressed = Pressed();
  // The track: a checker of face and highlight laid from the control's origin, the part
  // held down by the mouse inverted; made as pixels and copied in one go.
  {
    const std::uint32_t face = PixelOf(clBtnFace), light = PixelOf(clBtnHighlight);
    TRect track = bounds_;
    // The track runs from arrow to arrow, beneath the thumb too, which is drawn over it at the
    // end.
    if (Horizontal()) track.left = parts.lineUp.right, track.right = parts.lineDown.left;
    else track.top = parts.lineUp.bottom, track.bottom = parts.lineDown.top;
    if (!track.IsEmpty()) {
      const int thumb0 = Horizontal() ? parts.thumb.left : parts.thumb.top;
      const int thumb1 = Horizontal() ? parts.thumb.right : parts.thumb.bottom;
      // The pixels may start uninitialized because the loops below write each one.
      auto dib = std::make_shared<gdi::Dib>(track.Width(), track.Height(), gdi::Dib::Fill::Uninitialized);
      for (int y = 0; y < dib->Height(); ++y) {
        std::uint32_t* row = dib->Row(y);
        for (int x = 0; x < dib->Width(); ++x) {
          const int cx = track.left + x, cy = track.top + y, along = Horizontal() ? cx : cy;
          // Dividing by the scale makes each checker cell an s x s block.
          std::uint32_t v = ((cx / s + cy / s) & 1) == 0 ? face : light;
          const bool inverted = !parts.thumb.IsEmpty() &&
                                ((pressed == PageUp && along < thumb0) || (pressed == PageDown && along >= thumb1));
          // Only the colour bits flip; the alpha byte stays opaque.
          row[x] = inverted ? (v ^ 0x00FFFFFFu) : v;
        }
      }
      TBitmap picture;
      picture.SetDib(std::move(dib));
      canvas.Draw(track.left, track.top, picture);
    }
  }
  auto button = [&](const TRect& rect, bool down) {
    if (rect.IsEmpty()) return;
    FillSolid(canvas, rect, clBtnFace);
    TRect e = rect;
    if (down) BlockFrame3D(canvas, e, clBtnShadow, clBtnShadow, s);
    else DrawEdge3D(canvas, e, true, true, s);
  };
  // A solid triangle four pixels deep, pointing away from the track's middle; pressed, it
  // moves a pixel right and down; with nothing to scroll it is grey over a white shadow.
  auto arrow = [&](const TRect& rect, bool forward, bool down) {
    button(rect, down);
    if (rect.IsEmpty()) return;
    // The glyph's centre, in units of the scale: a button 16 wide gives 16 / 2 - 1 = 7, or 8 when
    // pressed.
    const int cx = rect.Width() / s / 2 - 1 + (down ? 1 : 0), cy = rect.Height() / s / 2 - 1 + (down ? 1 : 0);
    auto glyph = [&](int dx, int dy, TColor ink) {
      for (int i = 0; i < 4; ++i) {
        // Each pass draws one slice, 2 * half + 1 long: a forward arrow narrows 7, 5, 3, 1 and a
        // backward one widens 1, 3, 5, 7.
        const int half = forward ? 3 - i : i, at = (forward ? -1 : -2) + i;
        TRect r = Horizontal() ? TRect{cx + at, cy - half, cx + at + 1, cy + half + 1}
                               : TRect{cx - half, cy + at, cx + half + 1, cy + at + 1};
        r = {rect.left + (r.left + dx) * s, rect.top + (r.top + dy) * s, rect.left + (r.right + dx) * s,
             rect.top + (r.bottom + dy) * s};
        // Shrunken arrow buttons can be smaller than the glyph, so each slice is cut to the
        // button.
        r = {std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
             std::min(r.bottom, rect.bottom)};
        if (!r.IsEmpty()) FillSolid(canvas, r, ink);
      }
    };
    // The highlight goes first, one pixel off, so the grey glyph covers all of it but its edge.
    if (!Enabled()) glyph(1, 1, clBtnHighlight);
    glyph(0, 0, Enabled() ? clBtnText : clBtnShadow);
  };
  arrow(parts.lineUp, false, pressed == LineUp);
  arrow(parts.lineDown, true, pressed == LineDown);
  button(parts.thumb, false);
}

}  // namespace vcl
