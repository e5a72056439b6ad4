// Inks and span painting through the clip region; the AND/XOR reduction of the sixteen mix modes.
#include "win/gdi/Raster.h"

#include <algorithm>

namespace gdi {

namespace {

// 8 x 8 hatch patterns, one byte per row, most significant bit leftmost.
constexpr std::uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The % operator takes the sign of v, so -3 % 8 is -3 and becomes 5. This keeps a pattern
// continuous to the left of and above its origin.
int PositiveMod(long long v, int m) {
  const long long r = v % m;
  return static_cast<int>(r < 0 ? r + m : r);
}

}  // namespace

Rop2Masks MakeRop2(int rop2, std::uint32_t pen) {
  // f(P, D) is bit (2P + D) of rop2 - 1; per bit of P the result is D & a ^ x.
  const unsigned table = static_cast<unsigned>(std::clamp(rop2, 1, 16) - 1);
  // For R2_XORPEN, 7, the table is 6: f(0,1) and f(1,0) are 1 and the other two 0. Both AND masks
  // are then all ones, x0 is 0 and x1 all ones, so the masks come to all ones and pen: D ^ pen.
  auto f = [&](int p, int d) { return (table >> (2 * p + d)) & 1; };
  const std::uint32_t a0 = (f(0, 1) ^ f(0, 0)) ? 0xFFFFFFFF : 0, x0 = f(0, 0) ? 0xFFFFFFFF : 0;
  const std::uint32_t a1 = (f(1, 1) ^ f(1, 0)) ? 0xFFFFFFFF : 0, x1 = f(1, 0) ? 0xFFFFFFFF : 0;
  return {(pen & a1) | (~pen & a0), (pen & x1) | (~pen & x0)};
}

// Gives the ink's colour at a device pixel; false means the pixel must stay untouched, which the
// caller has to respect because out is then not set.
bool Ink::At(int x, int y, std::uint32_t& out) const {
  if (kind == Kind::Solid) {
    out = color;
    return true;
  }
  // A hollow brush, or a pattern without a tile, leaves every pixel alone.
  if (kind == Kind::None || width <= 0 || height <= 0) return false;
  // Widened before subtracting, so a far-off origin cannot overflow int.
  const int px = PositiveMod(static_cast<long long>(x) - orgX, width);
  const int py = PositiveMod(static_cast<long long>(y) - orgY, height);
  const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px);
  // Only a hatch drawn with a transparent background fills skip; when it is empty no pixel is left
  // out.
  if (!skip.empty() && skip[i]) return false;
  std::uint32_t p = tile ? tile->Bits()[i] : small[i];
  // Monochrome tiles hold no colours of their own: a pixel of 0 takes the text colour and a
  // nonzero one the background colour.
  if (monochrome) p = (p & 0xFFFFFF) ? back : fore;
  out = p & 0xFFFFFF;
  return true;
}

Ink SolidInk(std::uint32_t pixel, int rop2) {
  Ink ink;
  ink.kind = Ink::Kind::Solid;
  ink.color = pixel & 0xFFFFFF;
  ink.rop2 = rop2;
  return ink;
}

// Colours, mix mode and origin are read from the state now, so later changes to the DC do not
// affect an ink already made.
Ink BrushInk(const DcState& state, const BrushObject& brush) {
  Ink ink;
  ink.rop2 = state.rop2;
  ink.orgX = state.brushOrg.x;
  ink.orgY = state.brushOrg.y;
  switch (brush.style) {
    case BS_SOLID:
      ink.kind = Ink::Kind::Solid;
      ink.color = ResolveColor(state, brush.dcBrush ? state.dcBrushColor : brush.color);
      break;
    case BS_HATCHED: {
      ink.kind = Ink::Kind::Pattern;
      ink.width = ink.height = 8;
      const std::uint32_t fore = ResolveColor(state, brush.color), back = ResolveColor(state, state.bkColor);
      const bool opaque = state.bkMode == OPAQUE;
      ink.small.resize(64);
      if (!opaque) ink.skip.resize(64);
      const auto& rows = kHatches[std::clamp(brush.hatch, 0, 5)];
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Bit 7 is the left column: the first row of HS_FDIAGONAL, 0x80, sets only x = 0.
          const bool set = (rows[y] >> (7 - x)) & 1;
          ink.small[static_cast<std::size_t>(y * 8 + x)] = set ? fore : back;
          if (!opaque) ink.skip[static_cast<std::size_t>(y * 8 + x)] = set ? 0 : 1;
        }
      break;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
      // Without a usable tile the ink keeps its default kind, as it does for styles not listed
      // here.
      if (!brush.pattern || brush.pattern->Empty()) break;
      ink.kind = Ink::Kind::Pattern;
      ink.tile = brush.pattern;
      ink.width = brush.pattern->Width();
      ink.height = brush.pattern->Height();
      ink.monochrome = brush.monochrome;
      ink.fore = ResolveColor(state, state.textColor);
      ink.back = ResolveColor(state, state.bkColor);
      break;
    default: break;
  }
  return ink;
}

SpanPainter::SpanPainter(Dib& surface, const Region& clip, const Ink& ink)
    : surface_(surface), clip_(clip), ink_(ink), box_(clip.Box()), simple_(clip.Kind() != COMPLEXREGION) {
  // A solid ink has one pen value, so its masks are worked out once; a pattern's change from pixel
  // to pixel and are made in Raw.
  if (ink.kind == Ink::Kind::Solid) solid_ = MakeRop2(ink.rop2, ink.color);
}

// Does no clipping: the callers must pass a row and a half-open range x0 to x1 already inside the
// clip.
void SpanPainter::Raw(int y, int x0, int x1) {
  std::uint32_t* row = surface_.Row(y);
  if (ink_.kind == Ink::Kind::Solid) {
    if (ink_.rop2 == R2_COPYPEN) {
      // Copying does not depend on the old pixel, so the row is simply filled. The top byte, which
      // SolidInk strips from its colour, is written as 0xFF.
      std::fill(row + x0, row + x1, ink_.color | 0xFF000000);
    } else {
      for (int x = x0; x < x1; ++x) row[x] = ApplyRop2(solid_, row[x]);
    }
    return;
  }
  std::uint32_t p;
  for (int x = x0; x < x1; ++x)
    if (ink_.At(x, y, p)) row[x] = ApplyRop2(MakeRop2(ink_.rop2, p), row[x]);
}

void SpanPainter::Span(int y, int x0, int x1) {
  if (!ink_.Visible() || y < box_.top || y >= box_.bottom) return;
  x0 = std::max(x0, static_cast<int>(box_.left));
  x1 = std::min(x1, static_cast<int>(box_.right));
  if (x0 >= x1) return;
  // A region that is not complex is its own bounding box, so the cuts above are all the clipping
  // it needs.
  if (simple_) {
    Raw(y, x0, x1);
    return;
  }
  const auto& bands = clip_.Bands();
  // Finds the first band that ends below y; the bands must be sorted from top to bottom. With
  // bands 0 to 10 and 20 to 30, y = 10 finds the second, whose top of 20 shows that y lies in the
  // gap.
  auto it = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const RegionBand& b) { return v < b.bottom; });
  if (it == bands.end() || y < it->top) return;
  // x holds left and right edges in pairs. With 2, 5, 9, 12, a span from 4 to 10 paints 4 to 5 and
  // 9 to 10.
  for (std::size_t i = 0; i + 1 < it->x.size(); i += 2) {
    const int a = std::max(x0, it->x[i]), b = std::min(x1, it->x[i + 1]);
    if (a < b) Raw(y, a, b);
  }
}

void SpanPainter::Pixel(int x, int y) {
  if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) return;
  if (!simple_ && !clip_.Contains(x, y)) return;
  if (ink_.Visible()) Raw(y, x, x + 1);
}

void SpanPainter::FillRegion(const Region& region) {
  Region clipped;
  // Intersecting with the clip first means the bands can go straight to Raw without the tests Span
  // makes.
  if (!Region::Combine(region, clip_, RGN_AND, clipped)) return;
  for (const RegionBand& band : clipped.Bands())
    for (int y = band.top; y < band.bottom; ++y)
      for (std::size_t i = 0; i + 1 < band.x.size(); i += 2) Raw(y, band.x[i], band.x[i + 1]);
}

// Builds the region one row at a time: spans collects the edges of the current row, and flush
// turns them into a band one pixel high.
void ScanPolygonsToRegion(const std::vector<PolygonF>& polygons, int fillMode, const RECT& bounds, Region& out) {
  out.Clear();
  int row = bounds.top;
  std::vector<int> spans;
  bool failed = false;
  auto flush = [&](int nextRow) {
    // After one failed append no more are tried, and the region is emptied at the end, so the
    // caller never gets part of the shape.
    if (!failed && !spans.empty()) failed = !out.AppendBand(row, row + 1, spans);
    spans.clear();
    row = nextRow;
  };
  ScanPolygons(polygons, fillMode, bounds.top, bounds.bottom, bounds.left, bounds.right, [&](int y, int x0, int x1) {
    // A new y means the previous row is complete, so this relies on the spans of a row arriving
    // together.
    if (y != row) flush(y);
    // Spans of one row arrive sorted; winding fills may touch, so merge.
    if (!spans.empty() && spans.back() >= x0) spans.back() = std::max(spans.back(), x1);
    else {
      // Reached only when the span begins past the last edge, so pairs stay apart: 3 to 7 and 9 to
      // 12 give 3, 7, 9, 12, while 3 to 7 and 7 to 9 merge into 3, 9.
      spans.push_back(x0);
      spans.push_back(x1);
    }
  });
  // Rows are written only when the next one begins, so the last one needs this call.
  flush(row);
  if (failed) out.Clear();
}

// Callers must test ok: dc and surface may already be set when the lookup stops early, but clip is
// set only on success.
Target Resolve(HDC dc) {
  Target t;
  t.dc = LookupDC(dc);
  if (!t.dc) return t;
  t.surface = t.dc->Surface();
  if (!t.surface || t.surface->Empty()) return t;
  t.clip = &t.dc->EffectiveClip();
  t.ok = true;
  return t;
}

}  // namespace gdi
