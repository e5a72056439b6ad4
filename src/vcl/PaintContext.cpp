// Painting plumbing: child views on one device context and the 3-D edges.
#include "vcl/PaintContext.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "vcl/Bitmap.h"
#include "vcl/Controls.h"
#include "vcl/Screen.h"

namespace vcl {

// Both bounds and parentClient are in the parent's coordinates. A child outside the client area,
// or outside the part of the device context being repainted, is skipped before any state is saved.
void PaintChild(HDC dc, TControl& control, const TRect& parentClient, const TRect& bounds) {
  TRect clip = bounds.Intersect(parentClient);
  if (clip.IsEmpty()) return;
  RECT box;
  if (GetClipBox(dc, &box) == NULLREGION || TRect(box).Intersect(clip).IsEmpty()) return;
  SaveDC(dc);
  // The clip is set before the origin moves, because its rectangle is in parent coordinates. With
  // bounds starting at (10, 20), the child's (0, 0) then lands on the parent's (10, 20).
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
  {
    // The inner block ends the canvas's life before RestoreDC, so it is gone when the saved state
    // returns.
    TCanvas canvas(dc);
    control.PaintControl(canvas);
  }
  RestoreDC(dc, -1);
}

// Leaves the brush's colour and style as it found them, so callers can fill in the middle of other
// drawing.
void FillSolid(TCanvas& canvas, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  TColor saved = canvas.Brush().Color();
  TBrushStyle savedStyle = canvas.Brush().Style();
  canvas.Brush().SetColor(color);
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(r);
  canvas.Brush().SetColor(saved);
  canvas.Brush().SetStyle(savedStyle);
}

// The figure is drawn once at one pixel per unit, then each touched pixel becomes a scale by scale
// block. With origin (10, 20) and scale 2, pixel (3, 1) fills x 16 to 18 and y 22 to 24, right and
// bottom excluded.
void DrawInBlocks(TCanvas& canvas, TPoint origin, int width, int height, int scale,
                  const std::function<void(TCanvas&)>& draw) {
  if (width <= 0 || height <= 0 || scale <= 0) return;
  // A colour no figure uses marks what the figure leaves alone.
  constexpr std::uint32_t kClear = 0x00FE01FD;
  gdi::Dib scratch(width, height);
  for (int y = 0; y < height; ++y) std::fill_n(scratch.Row(y), width, kClear);
  {
    TCanvas c(&scratch);
    draw(c);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The top byte is masked off so that only the colour decides whether a pixel still holds the
      // marker.
      const std::uint32_t p = scratch.Row(y)[x] & 0x00FFFFFF;
      if (p == kClear) continue;
      // The Dib keeps red in the high byte and TColor in the low one, so the two swap: 0x00112233
      // becomes 0x00332211.
      const TColor color = static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
      FillSolid(
          canvas,
          TRect{origin.x + x * scale, origin.y + y * scale, origin.x + (x + 1) * scale, origin.y + (y + 1) * scale},
          color);
    }
}

void FillChecker(TCanvas& canvas, const TRect& r, TColor even, TColor odd, int phase) {
  if (r.IsEmpty()) return;
  auto pixel = [](TColor color) {
    const COLORREF c = ColorToRGB(color);
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  const std::uint32_t colours[2] = {pixel(even), pixel(odd)};
  // The pixels may start uninitialised because the loops below write each one.
  auto pixels = std::make_shared<gdi::Dib>(r.Width(), r.Height(), gdi::Dib::Fill::Uninitialized);
  for (int y = 0; y < pixels->Height(); ++y) {
    std::uint32_t* row = pixels->Row(y);
    // The parity uses canvas coordinates, not offsets within r, so neighbouring rectangles with
    // the same phase join without a seam. At left 3, top 2 and phase 0 the first pixel has sum 5
    // and takes the odd colour; phase 1 swaps the two.
    for (int x = 0; x < pixels->Width(); ++x) row[x] = colours[(r.left + x + r.top + y + phase) & 1];
  }
  TBitmap picture;
  picture.SetDib(std::move(pixels));
  canvas.Draw(r.left, r.top, picture);
}

// The right or lower end is left out, so (2, 5) to (6, 5) covers x 2 to 5, and a line of no length
// draws nothing.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
  // Horizontal and vertical lines as thin fills: exact end points, no pen state.
  if (y1 == y2) FillSolid(canvas, {std::min(x1, x2), y1, std::max(x1, x2), y1 + 1}, color);
  else if (x1 == x2) FillSolid(canvas, {x1, std::min(y1, y2), x1 + 1, std::max(y1, y2)}, color);
  else {
    canvas.Pen().SetColor(color);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  }
}

void DrawEdge3D(TCanvas& canvas, TRect& r, bool raised, bool twoRings) {
  TColor outerTL = raised ? cl3DLight : clBtnShadow;
  TColor outerBR = raised ? cl3DDkShadow : clBtnHighlight;
  TColor innerTL = raised ? clBtnHighlight : cl3DDkShadow;
  TColor innerBR = raised ? clBtnShadow : cl3DLight;
  if (!twoRings) {
    outerTL = raised ? clBtnHighlight : clBtnShadow;
    outerBR = raised ? clBtnShadow : clBtnHighlight;
  }
  Frame3D(canvas, reinterpret_cast<RECT&>(r), outerTL, outerBR, 1);
  // Frame3D shrinks r by the ring it drew, so the inner ring falls just inside the outer one and
  // the caller gets back the remaining interior.
  if (twoRings) Frame3D(canvas, reinterpret_cast<RECT&>(r), innerTL, innerBR, 1);
}

void BlockFrame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int scale) {
  const int s = std::max(1, scale);
  // As Frame3D's ring: the bottom-right colour owns the two corners where they meet.
  FillSolid(canvas, {r.left, r.top, r.left + s, r.bottom - s}, topColor);
  // The top and left strips stop s short of the far corners. For a 10 by 10 rectangle at (0, 0)
  // with s 2, the top strip ends at x 8, the right strip takes 8 to 10 at full height, and r
  // becomes (2, 2, 8, 8).
  FillSolid(canvas, {r.left, r.top, r.right - s, r.top + s}, topColor);
  FillSolid(canvas, {r.right - s, r.top, r.right, r.bottom}, bottomColor);
  FillSolid(canvas, {r.left, r.bottom - s, r.right, r.bottom}, bottomColor);
  r = TRect{r.left + s, r.top + s, r.right - s, r.bottom - s};
}

// Picks the same ring colours as the unscaled overload, so a change to either belongs in both.
void DrawEdge3D(TCanvas& canvas, TRect& r, bool raised, bool twoRings, int scale) {
  if (scale <= 1) return DrawEdge3D(canvas, r, raised, twoRings);
  TColor outerTL = raised ? cl3DLight : clBtnShadow;
  TColor outerBR = raised ? cl3DDkShadow : clBtnHighlight;
  if (!twoRings) {
    outerTL = raised ? clBtnHighlight : clBtnShadow;
    outerBR = raised ? clBtnShadow : clBtnHighlight;
  }
  BlockFrame3D(canvas, r, outerTL, outerBR, scale);
  if (twoRings)
    BlockFrame3D(canvas, r, raised ? clBtnHighlight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight, scale);
}

// Has to match the inset DrawSunkenFrame leaves on each side: at scale 2 that is 4 with ctl3d and
// 2 without.
int SunkenFrameWidth(bool ctl3d) { return (ctl3d ? 2 : 1) * UiPictureScale(); }

void DrawSunkenFrame(TCanvas& canvas, TRect& r, bool ctl3d) {
  const int s = UiPictureScale();
  if (ctl3d) DrawEdge3D(canvas, r, false, true, s);
  else if (s > 1) BlockFrame3D(canvas, r, clWindowFrame, clWindowFrame, s);
  else Frame3D(canvas, reinterpret_cast<RECT&>(r), clWindowFrame, clWindowFrame, 1);
}

// Adds up the same advance per character as DrawScreenBold, so the measured and drawn widths
// agree: three characters 6 wide at scale 1 give 21.
int ScreenBoldWidth(TCanvas& canvas, std::string_view text, int scale) {
  int width = 0;
  for (char c : text) width += canvas.TextWidth(std::string_view(&c, 1)) + scale;
  return width;
}

void DrawScreenBold(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text, int scale) {
  TBrushStyle saved = canvas.Brush().Style();
  // A clear brush keeps each shifted strike from painting its background over the one before.
  canvas.Brush().SetStyle(bsClear);
  for (char c : text) {
    if (x >= clip.right) break;
    std::string_view one(&c, 1);
    // One strike more than scale, each a pixel further right, thickens the stems by scale pixels;
    // the advance below grows by the same amount to make room.
    for (int strike = 0; strike <= scale; ++strike) canvas.TextRect(clip, x + strike, y, one);
    x += canvas.TextWidth(one) + scale;
  }
  canvas.Brush().SetStyle(saved);
}

}  // namespace vcl
