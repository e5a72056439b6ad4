// TFileCtrlScrollBar: geometry, painting and mouse tracking with auto-repeat.
#include "vcl/FileCtrlScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {
// Draws a scroll bar within its owner's window and turns presses and drags into positions. Layout
// derives the arrows and thumb from the bar, range, page and position; painting, hit testing and
// dragging all use it, so they agree on where things are. Presses and timer ticks go through Step,
// drags go straight to Moved, and Moved raises OnScroll only if the clamped position changed.
// part_ holds what was pressed until MouseUp, while hot_ tells whether the press is currently in
// effect.
constexpr int kMinThumb96 = 8;

// A colour as a pixel of a gdi::Dib.
std::uint32_t PixelOf(TColor color) {
  // A COLORREF keeps red in its low byte, the pixel in bits 16 to 23, so the channels are swapped:
  // red 255, green 128, blue 0 becomes 0xFFFF8000.
  COLORREF c = ColorToRGB(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;
}  // namespace

TFileCtrlScrollBar::~TFileCtrlScrollBar() { StopRepeat(); }

void TFileCtrlScrollBar::SetParams(int range, int page, int line) {
  range_ = std::max(range, 0);
  page_ = std::max(page, 1);
  line_ = std::max(line, 1);
  // A shrinking range can pull the position back without OnScroll: at 95, a range of 100 with a
  // page of 10 gives 90.
  position_ = std::clamp(position_, 0, MaxPosition());
}

bool TFileCtrlScrollBar::SetPosition(int position) {
  position = std::clamp(position, 0, MaxPosition());
  if (position == position_) return false;
  position_ = position;
  return true;
}

int TFileCtrlScrollBar::Size() { return kSize * UiPictureScale(); }

TFileCtrlScrollBar::Geometry TFileCtrlScrollBar::Layout() const {
  Geometry g;
  const int s = UiPictureScale();
  int length = horizontal_ ? bar_.Width() : bar_.Height();
  // Arrows shrink when the bar is shorter than two of them.
  int arrow = std::min(Size(), length / 2);
  if (horizontal_) {
    g.up = {bar_.left, bar_.top, bar_.left + arrow, bar_.bottom};
    g.down = {bar_.right - arrow, bar_.top, bar_.right, bar_.bottom};
  } else {
    g.up = {bar_.left, bar_.top, bar_.right, bar_.top + arrow};
    g.down = {bar_.left, bar_.bottom - arrow, bar_.right, bar_.bottom};
  }
  g.thumb = {0, 0, 0, 0};
  // Thumb size and place in 96-dpi pixels, so a dense display shows the same thumb doubled.
  int track = (length - 2 * arrow) / s;
  // No thumb when everything fits or the track is too short. This also keeps the clamp's lower
  // bound from exceeding its upper one.
  if (track < kMinThumb96 || range_ <= page_) return g;
  int thumb = std::clamp(static_cast<int>(static_cast<long long>(track) * page_ / range_), kMinThumb96, track);
  // At scale 1, a bar 200 long has a track of 168. With range 100, page 10 and position 45, the
  // thumb is 16 long and starts 152 * 45 / 90 = 76 past the arrow.
  int offset = static_cast<int>(static_cast<long long>(track - thumb) * position_ / std::max(1, MaxPosition())) * s;
  thumb *= s;
  if (horizontal_) g.thumb = {g.up.right + offset, bar_.top, g.up.right + offset + thumb, bar_.bottom};
  else g.thumb = {bar_.left, g.up.bottom + offset, bar_.right, g.up.bottom + offset + thumb};
  return g;
}

TFileCtrlScrollBar::Part TFileCtrlScrollBar::PartAt(int x, int y) const {
  if (!bar_.Contains(x, y)) return None;
  Geometry g = Layout();
  if (g.up.Contains(x, y)) return LineUp;
  if (g.down.Contains(x, y)) return LineDown;
  if (g.thumb.IsEmpty()) return None;
  if (g.thumb.Contains(x, y)) return Thumb;
  return (horizontal_ ? x < g.thumb.left : y < g.thumb.top) ? PageUp : PageDown;
}

void TFileCtrlScrollBar::Moved(int position) {
  if (SetPosition(position) && OnScroll) OnScroll(position_);
}

void TFileCtrlScrollBar::Step(Part part) {
  // Paging keeps one line of the old page in view: a page of 10 with a line of 1 moves by 9.
  int page = std::max(1, page_ - line_);
  switch (part) {
    case LineUp: Moved(position_ - line_); break;
    case LineDown: Moved(position_ + line_); break;
    case PageUp: Moved(position_ - page); break;
    case PageDown: Moved(position_ + page); break;
    default: break;
  }
}

bool TFileCtrlScrollBar::MouseDown(int x, int y) {
  Part part = PartAt(x, y);
  // With nothing to scroll, a press on the bare track is reported as taken but starts no tracking.
  if (part == None) return bar_.Contains(x, y);
  part_ = part;
  hot_ = true;
  if (part == Thumb) {
    Geometry g = Layout();
    // Where on the thumb it was gripped, so that it doesn't jump to the pointer on the first move.
    grab_ = horizontal_ ? x - g.thumb.left : y - g.thumb.top;
    return true;
  }
  Step(part);
  if (Application) {
    timer_ = Application->SetTimer(kFirstRepeatMs, [this] {
      if (hot_) Step(part_);
      // Step may reach an OnScroll handler that cancels the tracking. timer_ is then 0 and the
      // faster timer must not be started.
      if (timer_ && Application) {
        Application->KillTimer(timer_);
        timer_ = Application->SetTimer(kRepeatMs, [this] {
          if (hot_) Step(part_);
        });
      }
    });
  }
  return true;
}

void TFileCtrlScrollBar::MouseMove(int x, int y) {
  if (part_ == Thumb) {
    Geometry g = Layout();
    int track = horizontal_ ? g.down.left - g.up.right : g.down.top - g.up.bottom;
    int thumb = horizontal_ ? g.thumb.Width() : g.thumb.Height();
    int start = (horizontal_ ? x - g.up.right : y - g.up.bottom) - grab_;
    // The inverse of Layout: 76 pixels of 152 free ones with a maximum of 90 gives 45. Dragging
    // beyond either end is clamped in SetPosition, and the test avoids a division by zero.
    if (track > thumb) Moved(static_cast<int>(static_cast<long long>(start) * MaxPosition() / (track - thumb)));
    return;
  }
  // An arrow pauses when the pointer leaves it. Paging goes on anywhere in the bar, since the
  // thumb itself may move under the pointer.
  if (part_ != None) hot_ = PartAt(x, y) == part_ || ((part_ == PageUp || part_ == PageDown) && bar_.Contains(x, y));
}

void TFileCtrlScrollBar::MouseUp() {
  part_ = None;
  StopRepeat();
}

void TFileCtrlScrollBar::StopRepeat() {
  if (timer_ && Application) Application->KillTimer(timer_);
  timer_ = 0;
}

void TFileCtrlScrollBar::Paint(TCanvas& canvas) const {
  if (!Visible()) return;
  Geometry g = Layout();
  // Drawn as at 96 dpi with each pixel an s x s block.
  const int s = UiPictureScale();
  // The track: the era's checker of highlight and face, made as pixels and copied in one
  // go; set a pixel at a time through the canvas it was most of a list's first paint.
  {
    const std::uint32_t light = PixelOf(clBtnHighlight), face = PixelOf(clBtnFace);
    // The loop below writes every pixel, so clearing them first would be wasted.
    auto track = std::make_shared<gdi::Dib>(bar_.Width(), bar_.Height(), gdi::Dib::Fill::Uninitialized);
    for (int y = 0; y < track->Height(); ++y) {
      std::uint32_t* row = track->Row(y);
      for (int x = 0; x < track->Width(); ++x)
        row[x] = ((x / s + y / s + bar_.left + bar_.top) & 1) == 0 ? light : face;
    }
    TBitmap picture;
    picture.SetDib(std::move(track));
    canvas.Draw(bar_.left, bar_.top, picture);
  }
  auto button = [&](const TRect& rect, bool pressed) {
    if (rect.IsEmpty()) return;
    FillSolid(canvas, rect, clBtnFace);
    TRect e = rect;
    if (pressed) BlockFrame3D(canvas, e, clBtnShadow, clBtnShadow, s);
    else DrawEdge3D(canvas, e, true, true, s);
  };
  auto arrow = [&](const TRect& rect, bool forward, bool pressed) {
    button(rect, pressed);
    // A solid triangle four pixels deep; the greyed look when there is nothing to scroll.
    TColor ink = range_ > page_ ? clBtnText : clGrayText;
    // Dividing by s before halving keeps the triangle on whole blocks. A 16-pixel button at scale
    // 1 puts cx 7 from the left, or 8 when pressed.
    int cx = rect.left + (rect.Width() / s / 2 - 1 + (pressed ? 1 : 0)) * s;
    int cy = rect.top + (rect.Height() / s / 2 - 1 + (pressed ? 1 : 0)) * s;
    for (int i = 0; i < 4; ++i) {
      // Each slice is 2d + 1 blocks wide: 7, 5, 3, 1 when pointing forward, the reverse when
      // pointing back.
      int d = forward ? 3 - i : i;
      if (horizontal_) FillSolid(canvas, {cx + (i - 1) * s, cy - d * s, cx + i * s, cy + (d + 1) * s}, ink);
      else FillSolid(canvas, {cx - d * s, cy + (i - 1) * s, cx + (d + 1) * s, cy + i * s}, ink);
    }
  };
  arrow(g.up, false, part_ == LineUp && hot_);
  arrow(g.down, true, part_ == LineDown && hot_);
  button(g.thumb, false);
}

}  // namespace vcl
