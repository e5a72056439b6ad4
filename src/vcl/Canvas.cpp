// TCanvas: the drawing calls, with pen, brush and font selected lazily and re-realised after a change.
#include "vcl/Canvas.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "vcl/Graphic.h"

namespace vcl {

// Drawing goes through a device context whose pen, brush and font are selected only when a call
// needs them. A change to one of them puts a stock object in its place and clears its valid flag;
// the next drawing method then calls the matching Require method, which selects the new handle and
// sets the flag. The object first displaced from the DC is remembered, and Deselect puts it back
// before the canvas lets go of that DC. Without a DC the drawing methods do nothing and the
// queries return empty values. Frame3D builds bevels from these calls.
TCanvas::TCanvas() {
  // A change must drop the old object from the DC before the object frees its handle.
  pen_.SetOnChange([this](TObject*) {
    if (penValid_ && dc_) SelectObject(dc_, GetStockObject(BLACK_PEN));
    penValid_ = false;
  });
  brush_.SetOnChange([this](TObject*) {
    if (brushValid_ && dc_) SelectObject(dc_, GetStockObject(NULL_BRUSH));
    brushValid_ = false;
  });
  font_.SetOnChange([this](TObject*) {
    if (fontValid_ && dc_) SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    fontValid_ = false;
  });
}

// Delegating installs the change callbacks first. ownsDc_ stays false, so the destructor restores
// the DC's objects but does not delete it.
TCanvas::TCanvas(HDC dc) : TCanvas() { dc_ = dc; }

TCanvas::TCanvas(gdi::Dib* target) : TCanvas() { SetTarget(target); }

// Runs while the pen, brush and font members still exist, so their handles leave the DC before
// those members are destroyed.
TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::Deselect() {
  if (!dc_) return;
  if (oldPen_) SelectObject(dc_, oldPen_);
  if (oldBrush_) SelectObject(dc_, oldBrush_);
  if (oldFont_) SelectObject(dc_, oldFont_);
  // Forgetting the old objects lets the next DC record its own originals.
  oldPen_ = oldBrush_ = oldFont_ = nullptr;
  penValid_ = brushValid_ = fontValid_ = false;
}

// Setting the same handle again changes nothing, ownership included. Otherwise the old DC must be
// restored before it is deleted, and both must happen before dc_ is overwritten.
void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  Deselect();
  if (ownsDc_ && dc_) DeleteDC(dc_);
  dc_ = dc;
  ownsDc_ = false;
  target_ = nullptr;
}

void TCanvas::SetTarget(gdi::Dib* target) {
  SetHandle(nullptr);
  if (!target) return;
  dc_ = gdi::CreateDibDC(target);
  // Set after SetHandle, which clears the flag; only a DC that was really created is later
  // deleted.
  ownsDc_ = dc_ != nullptr;
  target_ = target;
}

void TCanvas::RequirePen() {
  if (!dc_ || penValid_) return;
  HGDIOBJ old = SelectObject(dc_, pen_.Handle());
  // Only the first selection sees the DC's original pen. After a change the displaced object is
  // the stock pen from the callback, and saving that would make Deselect restore the wrong one.
  if (!oldPen_) oldPen_ = old;
  // The mix mode belongs to the DC, not to the pen handle, so it is applied along with each
  // selection.
  SetROP2(dc_, PenModeToRop2(pen_.Mode()));
  penValid_ = true;
}

void TCanvas::RequireBrush() {
  if (!dc_ || brushValid_) return;
  HGDIOBJ old = SelectObject(dc_, brush_.Handle());
  if (!oldBrush_) oldBrush_ = old;
  // Hatches draw on what is there; a solid brush also fills behind text and dashes.
  if (brush_.Style() == bsSolid) {
    SetBkColor(dc_, ColorToRGB(brush_.Color()));
    SetBkMode(dc_, OPAQUE);
  } else {
    // The background becomes the inverse of the brush colour, and the mask keeps the top byte
    // zero: red 0x0000FF gives 0xFFFF00.
    SetBkColor(dc_, ~ColorToRGB(brush_.Color()) & 0xFFFFFF);
    SetBkMode(dc_, TRANSPARENT);
  }
  brushValid_ = true;
}

void TCanvas::RequireFont() {
  if (!dc_ || fontValid_) return;
  HGDIOBJ old = SelectObject(dc_, font_.Handle());
  if (!oldFont_) oldFont_ = old;
  SetTextColor(dc_, ColorToRGB(font_.Color()));
  fontValid_ = true;
}

POINT TCanvas::PenPos() const {
  POINT p{};
  if (dc_) GetCurrentPositionEx(dc_, &p);
  return p;
}

void TCanvas::MoveTo(int x, int y) {
  if (dc_) MoveToEx(dc_, x, y, nullptr);
}

// The brush is realised too because it sets the background mode and colour that a dashed line's
// gaps use.
void TCanvas::LineTo(int x, int y) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::LineTo(dc_, x, y);
}

void TCanvas::Polyline(std::span<const POINT> points) {
  if (!dc_ || points.empty()) return;
  RequirePen();
  RequireBrush();
  ::Polyline(dc_, points.data(), static_cast<int>(std::min<std::size_t>(points.size(), INT_MAX)));
}

void TCanvas::Polygon(std::span<const POINT> points) {
  if (!dc_ || points.empty()) return;
  RequirePen();
  RequireBrush();
  ::Polygon(dc_, points.data(), static_cast<int>(std::min<std::size_t>(points.size(), INT_MAX)));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::Rectangle(dc_, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::RoundRect(dc_, x1, y1, x2, y2, x3, y3);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::Ellipse(dc_, x1, y1, x2, y2);
}

void TCanvas::FillRect(const RECT& r) {
  if (!dc_) return;
  RequireBrush();
  ::FillRect(dc_, &r, brush_.Handle());
}

void TCanvas::FrameRect(const RECT& r) {
  if (!dc_) return;
  RequireBrush();
  ::FrameRect(dc_, &r, brush_.Handle());
}

void TCanvas::DrawFocusRect(const RECT& r) {
  if (!dc_) return;
  RequireBrush();
  ::DrawFocusRect(dc_, &r);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!dc_) return;
  RequireFont();
  RequireBrush();
  int count = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  ::TextOutA(dc_, x, y, text.data(), count);
  // The pen ends after the text, so runs can follow one another.
  SIZE size{};
  ::GetTextExtentPoint32A(dc_, text.data(), count, &size);
  // The extent is measured with the font still selected: text 35 wide drawn at x = 10 leaves the
  // pen at x = 45, on the same y.
  MoveTo(x + size.cx, y);
}

void TCanvas::TextRect(const RECT& r, int x, int y, std::string_view text) {
  if (!dc_) return;
  RequireFont();
  RequireBrush();
  UINT options = ETO_CLIPPED;
  // ETO_OPAQUE fills r with the DC's background colour, which is why RequireBrush has to run
  // first.
  if (brush_.Style() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOutA(dc_, x, y, options, &r, text.data(), static_cast<UINT>(std::min<std::size_t>(text.size(), INT_MAX)),
                nullptr);
}

SIZE TCanvas::TextExtent(std::string_view text) {
  SIZE size{};
  if (!dc_) return size;
  RequireFont();
  ::GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)), &size);
  return size;
}

// The graphic paints itself into a rectangle whose right and bottom are exclusive: a 16 x 16
// picture at (10, 20) gets {10, 20, 26, 36}.
void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  RECT r{x, y, x + graphic.Width(), y + graphic.Height()};
  graphic.Draw(*this, r);
}

void TCanvas::StretchDraw(const RECT& r, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  graphic.Draw(*this, r);
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& srcRect) {
  if (!dc_ || !source.dc_) return;
  // Copy modes such as cmPatCopy mix in the destination's brush, so it must be selected before the
  // blit.
  RequireBrush();
  ::StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.dc_, srcRect.left,
               srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top, copyMode_);
}

TColor TCanvas::Pixels(int x, int y) {
  if (!dc_) return clNone;
  COLORREF c = ::GetPixel(dc_, x, y);
  // GetPixel reports a point outside the clipping region as CLR_INVALID, which callers see as
  // clNone.
  return c == CLR_INVALID ? clNone : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  if (dc_) ::SetPixel(dc_, x, y, ColorToRGB(color));
}

RECT TCanvas::ClipRect() {
  RECT r{};
  if (dc_) ::GetClipBox(dc_, &r);
  return r;
}

// rect is both input and result: width 2 turns {0, 0, 10, 10} into {2, 2, 8, 8}. The pen is left
// solid, one wide and, once a ring is drawn, in bottomColor; a caller that needs its old pen must
// save it.
void Frame3D(TCanvas& canvas, RECT& rect, TColor topColor, TColor bottomColor, int width) {
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  // Borrows the canvas's brush for one rectangle and puts its colour and style back.
  auto fill = [&](LONG left, LONG top, LONG right, LONG bottom, TColor color) {
    const TColor savedColor = canvas.Brush().Color();
    const TBrushStyle savedStyle = canvas.Brush().Style();
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(RECT{left, top, right, bottom});
    canvas.Brush().SetColor(savedColor);
    canvas.Brush().SetStyle(savedStyle);
  };
  for (int i = 0; i < width; ++i) {
    // The ring's last column and row; each colour's polyline stops short of its end, so
    // the bottom-right lines own the two corners where the colours meet.
    int right = rect.right - 1, bottom = rect.bottom - 1;
    canvas.Pen().SetColor(topColor);
    // Needs a ring at least two pixels wide and high. For {0, 0, 10, 10}, right and bottom are 9:
    // topColor gets x 0 to 8 of row 0 and y 1 to 8 of column 0, bottomColor gets all of column 9
    // and x 0 to 8 of row 9.
    if (right > rect.left && bottom > rect.top) {
      // The same pixels as the polylines below, as four fills: every frame of every control
      // is drawn this way, and a line through the stroker costs a hundred times more.
      fill(rect.left, rect.top, right, rect.top + 1, topColor);
      fill(rect.left, rect.top + 1, rect.left + 1, bottom, topColor);
      // The fills do not use the pen; this leaves it in the same colour as the polyline branch
      // does.
      canvas.Pen().SetColor(bottomColor);
      fill(right, rect.top, right + 1, bottom + 1, bottomColor);
      fill(rect.left, bottom, right, bottom + 1, bottomColor);
    } else {
      const POINT topLeft[] = {{rect.left, bottom}, {rect.left, rect.top}, {right, rect.top}};
      canvas.Polyline(topLeft);
      canvas.Pen().SetColor(bottomColor);
      // A polyline leaves out its last point, so the line runs on to rect.left - 1 in order to
      // paint column rect.left.
      const POINT bottomRight[] = {{right, rect.top}, {right, bottom}, {rect.left - 1, bottom}};
      canvas.Polyline(bottomRight);
    }
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
  }
}

}  // namespace vcl
