// Filled shapes: polygons, rectangles, ellipses, chords, pies, rectangle fills, edges, pixels and flood fill.
#include <algorithm>
#include <array>
#include <cmath>

#include "win/gdi/Draw.h"
#include "win/gdi/Shapes.h"

namespace gdi {

// Turns drawing calls for shapes, rectangles and pixels into painting on the DC's surface. Shape
// calls map their points to device space and mostly end in FillAndStroke, which records the
// outline when a path is open and otherwise paints the brush as spans and then the pen over them.
// Plain round shapes may instead be painted from exact pixel rows. Rectangle fills, frames and
// edges ignore pen and path: WithRect resolves the DC and hands a device rectangle to the code
// that paints it. Pixel calls and flood fill look at the surface's rows directly.
bool FillAndStroke(HDC dc, const std::vector<PolygonF>& fill, int fillMode, const std::vector<Figure>& outline,
                   bool doFill, bool doStroke) {
  Target t = Resolve(dc);
  if (!t.dc) return false;
  DcState& s = t.dc->state;
  if (PathOpen(s)) {
    // While a path is open nothing is painted. Only the outline is recorded, so a fill polygon
    // that differs from it, as DrawBox's inset one does, plays no part here.
    for (const Figure& f : outline) PathAddClosed(s, f.points);
    return true;
  }
  // A DC that exists but has nothing to draw on counts as success; only a missing DC failed above.
  if (!t.ok) return true;
  std::size_t count = 0;
  for (const PolygonF& p : fill) count += p.size();
  // The limit is on the sum over all polygons, because they are scanned together.
  if (count > kMaxPoints) return false;
  if (doFill && s.brush) {
    const Ink ink = BrushInk(s, *s.brush);
    if (ink.Visible()) {
      SpanPainter painter(*t.surface, *t.clip, ink);
      const RECT& box = painter.ClipBox();
      // The scan is limited to the painter's clip box, so a shape reaching far outside the surface
      // costs no more rows than the clip has.
      ScanPolygons(fill, fillMode, box.top, box.bottom, box.left, box.right,
                   [&](int y, int x0, int x1) { painter.Span(y, x0, x1); });
    }
  }
  // The pen comes after the brush so that the border covers the edge of the fill.
  return doStroke ? StrokeFigures(t, outline) : true;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Shrinks the frame by half the pen so a PS_INSIDEFRAME pen stays inside the box.
void InsideFrame(const DcState& s, ShapeFrame& f) {
  // Only a visible PS_INSIDEFRAME pen moves the frame. Callers must do this before they build the
  // outline points, and after any test or exact drawing that needs the full box.
  if (!PenVisible(s) || s.pen->Style() != PS_INSIDEFRAME) return;
  const double w = PenDeviceWidth(s);
  if (w <= 1.5 || !f.toDevice.Rectilinear()) return;
  // The band of a width-w pen reaches w / 2 pixels before its line and the rest after it.
  const double before = std::floor(w / 2), after = std::floor((w - 1) / 2);
  // A pen 4 wide gives 2 before and 1 after. A frame from 0 to 9 becomes 2 to 8, and the bands
  // then cover 0 to 3 and 6 to 9, just inside the box.
  f.left += before;
  f.top += before;
  f.right -= after;
  f.bottom -= after;
  // A pen wider than the box would turn the frame inside out, so it collapses to a line instead.
  if (f.right < f.left) f.right = f.left;
  if (f.bottom < f.top) f.bottom = f.top;
}

// Shapes in a plain device frame with a thin solid pen (or none) land on the platform's pixels.
bool PixelExact(const DcState& s, const ShapeFrame& f) {
  // The exact routines paint straight to the surface, so an open path must rule them out or the
  // shape would be missing from the path. The identity test on toDevice means the frame's
  // coordinates already are device pixels.
  return !PathOpen(s) && f.toDevice.Rectilinear() && f.toDevice.m11 == 1 && f.toDevice.m22 == 1 && f.toDevice.dx == 0 &&
         f.toDevice.dy == 0 && PixelExactPen(s);
}

// The frame's pixels as a half-open device box.
PixelBox BoxOf(const ShapeFrame& f) {
  // The frame's right and bottom name the last pixel, hence the added one: left 2 and right 9
  // become [2, 10), eight pixels.
  return {static_cast<long long>(f.left), static_cast<long long>(f.top), static_cast<long long>(f.right) + 1,
          static_cast<long long>(f.bottom) + 1};
}

// Uses one set of points for both fill and outline. The points need not repeat the first one at
// the end, as the figure is marked closed.
BOOL DrawClosed(HDC dc, const std::vector<PointF>& pts) {
  return FillAndStroke(dc, {pts}, ALTERNATE, {Figure{pts, true}}) ? TRUE : FALSE;
}

}  // namespace

BOOL Polygon(HDC dc, const POINT* pts, int count) {
  auto d = LookupDC(dc);
  // The count is checked as a signed number first, so a negative one is refused before the cast
  // could make it huge.
  if (!d || !pts || count < 2 || static_cast<std::size_t>(count) > kMaxPoints) return FALSE;
  std::vector<PointF> dev = ToDevice(d->state, pts, static_cast<std::size_t>(count));
  return FillAndStroke(dc, {dev}, d->state.polyFillMode, {Figure{dev, true}}) ? TRUE : FALSE;
}

BOOL PolyPolygon(HDC dc, const POINT* pts, const INT* counts, int polyCount) {
  auto d = LookupDC(dc);
  if (!d || !pts || !counts || polyCount <= 0) return FALSE;
  std::vector<gdi::PolygonF> polys;
  std::vector<Figure> outline;
  std::size_t offset = 0;
  for (int i = 0; i < polyCount; ++i) {
    // One bad count refuses the whole call before anything is painted. The running total is
    // checked as well, since each polygon's points start where the last one's ended: counts of 3
    // and 4 read points 0 to 2 and then 3 to 6.
    if (counts[i] < 2 || offset + static_cast<std::size_t>(counts[i]) > kMaxPoints) return FALSE;
    polys.push_back(ToDevice(d->state, pts + offset, static_cast<std::size_t>(counts[i])));
    outline.push_back({polys.back(), true});
    offset += static_cast<std::size_t>(counts[i]);
  }
  // All polygons go down in one call so that the fill mode sees them together; with ALTERNATE, a
  // polygon inside another leaves a hole, which separate calls would paint over.
  return FillAndStroke(dc, polys, d->state.polyFillMode, outline) ? TRUE : FALSE;
}

namespace {

// Rectangles take their right and bottom edges in GM_ADVANCED, as the platform documents,
// and in enhanced-metafile playback, which the platform runs in that mode.
bool InclusiveBoxes(const DcState& s) { return s.graphicsMode == GM_ADVANCED || s.inclusiveRectangles; }

// Takes the frame by value, so the pen's inset stays local. Callers settle whether the right and
// bottom edges are included before they call.
BOOL DrawBox(HDC dc, DcState& s, ShapeFrame f) {
  if (f.Empty()) return TRUE;
  InsideFrame(s, f);
  auto corner = [&](double x, double y) { return f.toDevice.Apply(x, y); };
  const std::vector<PointF> outline{corner(f.left, f.top), corner(f.right, f.top), corner(f.right, f.bottom),
                                    corner(f.left, f.bottom)};
  if (f.toDevice.Rectilinear() && !PathOpen(s)) {
    // Exact pixels: a one-pixel pen owns the border, the brush only the inside.
    const bool thinPen = PenVisible(s) && PenDeviceWidth(s) <= 1.5;
    // With a thin pen and a frame from 0 to 9, the brush polygon runs from 1 to 9 while the
    // outline stays on 0 to 9. Without one there is no border to spare and the polygon starts at
    // 0.
    const double inset = thinPen ? 1 : 0;
    const gdi::PolygonF inside{
        {f.left + inset, f.top + inset}, {f.right, f.top + inset}, {f.right, f.bottom}, {f.left + inset, f.bottom}};
    return FillAndStroke(dc, {inside}, ALTERNATE, {Figure{outline, true}}) ? TRUE : FALSE;
  }
  return DrawClosed(dc, outline);
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  DcState& s = d->state;
  ShapeFrame f = MakeFrame(s, left, top, right, bottom);
  // Moving the last pixel out by one takes in the right and bottom edges. A frame that is not
  // rectilinear is left alone, because there one unit of the frame is not one device pixel.
  if (f.toDevice.Rectilinear() && InclusiveBoxes(s)) {
    ++f.right;
    ++f.bottom;
  }
  return DrawBox(dc, s, f);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  ShapeFrame f = MakeFrame(d->state, left, top, right, bottom);
  if (f.Empty()) return TRUE;
  // The corner ellipse's size is logical; in a device frame it is scaled like the box.
  double ew = std::fabs(static_cast<double>(width)), eh = std::fabs(static_cast<double>(height));
  // If the mapping doubles x, a corner width of 10 becomes 20. The absolute values keep the size
  // positive when an axis is flipped.
  if (f.toDevice.Rectilinear()) {
    ew *= std::fabs(f.fromLogical.m11);
    eh *= std::fabs(f.fromLogical.m22);
  }
  if (PixelExact(d->state, f) && ew < kExactShapeMax && eh < kExactShapeMax) {
    Target t = Resolve(dc);
    if (!t.ok) return TRUE;
    PixelRows rows;
    // When the row builder declines, control falls through to the outline route below, so both
    // routes must accept the same frame. That is why InsideFrame runs only after this attempt.
    if (RoundRectRows(BoxOf(f), RoundCoord(ew), RoundCoord(eh), t.clip->Box(), PenVisible(d->state), rows))
      return PaintPixelRows(t, rows) ? TRUE : FALSE;
  }
  InsideFrame(d->state, f);
  return DrawClosed(dc, RoundRectPoints(f, ew, eh));
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  ShapeFrame f = MakeFrame(d->state, left, top, right, bottom);
  if (f.Empty()) return TRUE;
  // Where rectangles are inclusive, an ellipse one or two pixels across is drawn as the
  // rectangle of its box, edges included, as the platform draws it there.
  if (PixelExact(d->state, f) && InclusiveBoxes(d->state) && (f.right - f.left < 2 || f.bottom - f.top < 2)) {
    // With left 3 and right 4 the ellipse is two pixels across; right becomes 5 here, just as
    // Rectangle would make it, and DrawBox does the rest.
    ++f.right;
    ++f.bottom;
    return DrawBox(dc, d->state, f);
  }
  if (PixelExact(d->state, f)) {
    Target t = Resolve(dc);
    if (!t.ok) return TRUE;
    PixelRows rows;
    if (EllipseRows(BoxOf(f), t.clip->Box(), PenVisible(d->state), rows)) return PaintPixelRows(t, rows) ? TRUE : FALSE;
  }
  InsideFrame(d->state, f);
  return DrawClosed(dc, EllipsePoints(f));
}

namespace {
// Tries the exact arc first and falls back to the general one. In both cases DrawClosed joins the
// last point to the first, and that closing line is the chord, or the second radial of a pie.
BOOL ClosedArc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool pie) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  std::vector<PointF> pts;
  PointF centre;
  if (ExactArcPoints(d->state, l, t, r, b, xs, ys, xe, ye, pts, centre)) {
    // A pie's outline runs back from the arc's end, so its radials are drawn from the start
    // to the centre and on to the end; a chord's line runs from the end to the start.
    if (pie) {
      std::reverse(pts.begin(), pts.end());
      // After the reversal the points run from end to start, then to the centre, and the closing
      // line goes from the centre to the end.
      pts.push_back(centre);
    }
    if (pts.size() < 2) return TRUE;
    return DrawClosed(dc, pts);
  }
  if (!ArcPoints(d->state, l, t, r, b, xs, ys, xe, ye, pts)) return TRUE;
  if (pie) {
    const ShapeFrame f = MakeFrame(d->state, l, t, r, b);
    // The centre is taken in the frame's own coordinates and then transformed, so it stays in the
    // middle of the ellipse under a rotating or skewing transform.
    pts.push_back(f.toDevice.Apply((f.left + f.right) / 2, (f.top + f.bottom) / 2));
  }
  return DrawClosed(dc, pts);
}
}  // namespace

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ClosedArc(dc, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ClosedArc(dc, l, t, r, b, xs, ys, xe, ye, true);
}

namespace {

// A logical rectangle as device pixels [left, right) x [top, bottom).
RECT DeviceRect(const DcState& s, const RECT& r) {
  // Only two opposite corners are mapped. A mapping that flips an axis delivers them in reverse
  // order, which is why the result passes through NormalizeRect.
  const Matrix m = DeviceMatrix(s);
  const PointF a = m.Apply(r.left, r.top), b = m.Apply(r.right, r.bottom);
  return NormalizeRect({RoundCoord(a.x), RoundCoord(a.y), RoundCoord(b.x), RoundCoord(b.y)});
}

void FillDeviceRect(Target& t, const RECT& r, const Ink& ink) {
  SpanPainter painter(*t.surface, *t.clip, ink);
  RECT c;
  // Cutting the rectangle to the clip box first keeps the row loop short for huge rectangles; the
  // painter still applies the clip's exact shape.
  if (!IntersectRects(r, painter.ClipBox(), c)) return;
  for (int y = c.top; y < c.bottom; ++y) painter.Span(y, c.left, c.right);
}

// Separates the outcomes for the rectangle calls: a null rectangle or missing DC is FALSE, while a
// DC with nothing to draw on is TRUE without calling f. An early return inside f also ends as
// TRUE.
template <typename F>
BOOL WithRect(HDC dc, const RECT* rect, F&& f) {
  if (!rect) return FALSE;
  Target t = Resolve(dc);
  if (!t.dc) return FALSE;
  if (!t.ok) return TRUE;
  f(t, DeviceRect(t.dc->state, *rect));
  return TRUE;
}

Ink CopyInk(const DcState& s, const BrushObject& brush) {
  Ink ink = BrushInk(s, brush);
  ink.rop2 = R2_COPYPEN;  // rectangle fills are pattern copies, whatever the mix mode
  return ink;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto b = LookupAs<BrushObject>(brush, ObjectKind::Brush);
  if (!b) return FALSE;
  return WithRect(dc, rect, [&](Target& t, RECT r) { FillDeviceRect(t, r, CopyInk(t.dc->state, *b)); });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto b = LookupAs<BrushObject>(brush, ObjectKind::Brush);
  if (!b) return FALSE;
  return WithRect(dc, rect, [&](Target& t, RECT r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    const Ink ink = CopyInk(t.dc->state, *b);
    FillDeviceRect(t, {r.left, r.top, r.right, r.top + 1}, ink);
    FillDeviceRect(t, {r.left, r.bottom - 1, r.right, r.bottom}, ink);
    // The side strips leave out the top and bottom rows already painted. For a rectangle two rows
    // high they are empty.
    FillDeviceRect(t, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink);
    FillDeviceRect(t, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink);
  });
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  // R2_NOT flips the destination and ignores the ink's colour, so the 0 has no effect, and
  // inverting the same pixels twice restores them.
  return WithRect(dc, rect, [&](Target& t, RECT r) { FillDeviceRect(t, r, SolidInk(0, R2_NOT)); });
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  return WithRect(dc, rect, [&](Target& t, RECT r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    // XOR with white flips all 24 colour bits, so drawing the same rectangle a second time removes
    // the frame.
    const Ink ink = SolidInk(0xFFFFFF, R2_XORPEN);
    SpanPainter painter(*t.surface, *t.clip, ink);
    // Every other pixel around the rectangle, as a dotted XOR frame.
    for (int x = r.left; x < r.right; x += 2) {
      painter.Pixel(x, r.top);
      if (r.bottom - 1 > r.top) painter.Pixel(x + ((r.bottom - 1 - r.top) & 1), r.bottom - 1);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
      painter.Pixel(r.left, y);
      if (r.right - 1 > r.left) painter.Pixel(r.right - 1, y + ((r.right - 1 - r.left) & 1) - 0);
    }
  });
}

namespace {
// The classic three-dimensional colours (0x00RRGGBB).
constexpr std::uint32_t k3dHilight = 0xFFFFFF, k3dLight = 0xDFDFDF, k3dShadow = 0x808080, k3dDkShadow = 0x000000,
                        k3dFace = 0xC0C0C0;
}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  return WithRect(dc, rect, [&](Target& t, RECT r) {
    auto line = [&](RECT lr, std::uint32_t color) { FillDeviceRect(t, lr, SolidInk(color, R2_COPYPEN)); };
    // One ring: the top-left colour and the bottom-right colour; bottom-right owns the far corners.
    auto ring = [&](std::uint32_t tl, std::uint32_t br, bool draw) {
      if (!draw || r.left >= r.right || r.top >= r.bottom) return;
      // The top and left lines stop one pixel short so that the bottom-right colour keeps the two
      // corners it shares with them.
      if (flags & BF_TOP) line({r.left, r.top, r.right - 1, r.top + 1}, tl);
      if (flags & BF_LEFT) line({r.left, r.top, r.left + 1, r.bottom - 1}, tl);
      if (flags & BF_BOTTOM) line({r.left, r.bottom - 1, r.right, r.bottom}, br);
      if (flags & BF_RIGHT) line({r.right - 1, r.top, r.right, r.bottom}, br);
      // Only sides that were drawn move inwards. The next ring, the middle fill and BF_ADJUST all
      // use the shrunken r, so from 0, 0, 10, 10 two full rings leave 2, 2, 8, 8.
      if (flags & BF_LEFT) ++r.left;
      if (flags & BF_TOP) ++r.top;
      if (flags & BF_RIGHT) --r.right;
      if (flags & BF_BOTTOM) --r.bottom;
    };
    const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (flags & BF_MONO) {
      ring(k3dDkShadow, k3dDkShadow, outer || inner);
    } else if (flags & BF_FLAT) {
      ring(k3dShadow, k3dShadow, outer);
      ring(k3dFace, k3dFace, inner);
    } else {
      const bool soft = flags & BF_SOFT;
      if (outer == BDR_RAISEDOUTER) ring(soft ? k3dHilight : k3dLight, k3dDkShadow, true);
      else if (outer == BDR_SUNKENOUTER) ring(k3dShadow, soft ? k3dDkShadow : k3dHilight, true);
      else if (outer == BDR_OUTER) ring(k3dLight, k3dShadow, true);
      if (inner == BDR_RAISEDINNER) ring(soft ? k3dLight : k3dHilight, k3dShadow, true);
      else if (inner == BDR_SUNKENINNER) ring(soft ? k3dShadow : k3dDkShadow, k3dLight, true);
      else if (inner == BDR_INNER) ring(k3dShadow, k3dLight, true);
    }
    if (flags & BF_MIDDLE) line(r, (flags & BF_MONO) ? 0xFFFFFF : k3dFace);
    if (flags & BF_ADJUST) {
      // Hand the inner rectangle back in logical units (our callers use MM_TEXT).
      const RECT before = DeviceRect(t.dc->state, *rect);
      // Adds only the change made by the rings, so a side that was not drawn keeps its value.
      rect->left += r.left - before.left;
      rect->top += r.top - before.top;
      rect->right += r.right - before.right;
      rect->bottom += r.bottom - before.bottom;
    }
  });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Target t = Resolve(dc);
  if (!t.ok) return CLR_INVALID;
  const PointF p = ToDevice(t.dc->state, POINT{x, y});
  const int px = RoundCoord(p.x), py = RoundCoord(p.y);
  if (!t.clip->Contains(px, py)) return CLR_INVALID;
  const std::uint32_t pixel = ResolveColor(t.dc->state, color);
  // The top byte is set to 0xFF and the colour fills the low 24 bits; GetPixel and the flood fill
  // mask the top byte off again. The result returned is the resolved colour, which may differ from
  // the one asked for.
  t.surface->Row(py)[px] = 0xFF000000 | pixel;
  return PixelToColorRef(pixel);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC dc, int x, int y) {
  auto d = LookupDC(dc);
  if (!d) return CLR_INVALID;
  // Reads without Resolve, so it picks the surface itself: the selected bitmap for a memory DC,
  // else the DC's target. Having none gives CLR_INVALID.
  const Dib* surface = d->memory ? (d->state.bitmap ? d->state.bitmap->pixels.get() : nullptr) : d->target;
  if (!surface) return CLR_INVALID;
  const PointF p = ToDevice(d->state, POINT{x, y});
  const int px = RoundCoord(p.x), py = RoundCoord(p.y);
  if (px < 0 || py < 0 || px >= surface->Width() || py >= surface->Height()) return CLR_INVALID;
  // A pixel on the surface but outside the clip is still reported as CLR_INVALID.
  if (!d->EffectiveClip().Contains(px, py)) return CLR_INVALID;
  return PixelToColorRef(surface->Row(py)[px] & 0xFFFFFF);
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  Target t = Resolve(dc);
  if (!t.ok || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
  DcState& s = t.dc->state;
  const PointF p = ToDevice(s, POINT{x, y});
  const int sx = RoundCoord(p.x), sy = RoundCoord(p.y);
  if (!t.clip->Contains(sx, sy)) return FALSE;
  const std::uint32_t target = ResolveColor(s, color);
  const Dib& dib = *t.surface;
  auto fillable = [&](int px, int py) {
    // Compares colour only. In border mode the fill spreads over everything but the given colour;
    // in surface mode it spreads over that colour alone.
    const std::uint32_t v = dib.Row(py)[px] & 0xFFFFFF;
    return type == FLOODFILLBORDER ? v != target : v == target;
  };
  if (!fillable(sx, sy)) return FALSE;
  // Spans are found first and painted after, so the fill never reads its own pixels.
  const RECT box = t.clip->Box();
  const int w = box.right - box.left;
  // One byte for each pixel of the clip box, row by row. With the box at 10, 20 and 100 wide,
  // pixel 12, 21 is entry 102.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(box.bottom - box.top));
  auto mark = [&](int px, int py) -> std::uint8_t& {
    return seen[static_cast<std::size_t>(py - box.top) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(px - box.left)];
  };
  std::vector<std::pair<int, int>> stack{{sx, sy}};
  std::vector<std::array<int, 3>> spans;
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // A seed may have been swallowed by another span since it was pushed, so it is tested again
    // when popped.
    if (mark(px, py) || !fillable(px, py)) continue;
    int x0 = px, x1 = px + 1;
    while (x0 > box.left && !mark(x0 - 1, py) && fillable(x0 - 1, py) && t.clip->Contains(x0 - 1, py)) --x0;
    while (x1 < box.right && !mark(x1, py) && fillable(x1, py) && t.clip->Contains(x1, py)) ++x1;
    // Marking the whole span is what ends the search: the surface does not change until all spans
    // are found, so colours alone would let it go round forever.
    for (int k = x0; k < x1; ++k) mark(k, py) = 1;
    spans.push_back({py, x0, x1});
    for (int ny : {py - 1, py + 1}) {
      if (ny < box.top || ny >= box.bottom) continue;
      for (int k = x0; k < x1; ++k)
        if (!mark(k, ny) && fillable(k, ny) && t.clip->Contains(k, ny) && (k == x0 || !fillable(k - 1, ny)))
          stack.push_back({k, ny});
    }
  }
  const Ink ink = BrushInk(s, *s.brush);
  SpanPainter painter(*t.surface, *t.clip, ink);
  for (const auto& span : spans) painter.Span(span[0], span[1], span[2]);
  return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF color) { return ExtFloodFill(dc, x, y, color, FLOODFILLBORDER); }
