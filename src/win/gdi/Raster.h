// Rasterization: inks (pen and brush colours through a mix mode), clipped spans, polygon scan conversion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "win/gdi/GdiObject.h"
#include "win/gdi/Transform.h"

namespace gdi {

// A mix mode as an AND/XOR pair: result = (dest & andMask) ^ xorMask.
struct Rop2Masks {
  std::uint32_t andMask = 0;
  std::uint32_t xorMask = 0;
};
Rop2Masks MakeRop2(int rop2, std::uint32_t pen);
inline std::uint32_t ApplyRop2(const Rop2Masks& m, std::uint32_t dest) {
  return (((dest & m.andMask) ^ m.xorMask) & 0xFFFFFF) | 0xFF000000;
}

// What a fill or a line writes at each pixel.
struct Ink {
  enum class Kind { None, Solid, Pattern };
  Kind kind = Kind::None;
  int rop2 = R2_COPYPEN;
  std::uint32_t color = 0;  // 0x00RRGGBB, Solid
  // Pattern: a tile repeated from the brush origin; cells with skip set are left alone
  // (hatch background in TRANSPARENT mode).
  std::shared_ptr<const Dib> tile;
  std::vector<std::uint32_t> small;  // 8 x 8 hatch tiles
  std::vector<std::uint8_t> skip;
  int width = 0, height = 0;
  int orgX = 0, orgY = 0;
  bool monochrome = false;
  std::uint32_t fore = 0, back = 0;  // colours of a monochrome tile's 0 and 1 pixels

  bool Visible() const { return kind != Kind::None && rop2 != R2_NOP; }
  // The colour at a device pixel, or false where the pattern leaves it.
  bool At(int x, int y, std::uint32_t& out) const;
};

Ink BrushInk(const DcState& state, const BrushObject& brush);
Ink SolidInk(std::uint32_t pixel, int rop2);

// Paints spans into a surface through a clip region.
class SpanPainter {
 public:
  SpanPainter(Dib& surface, const Region& clip, const Ink& ink);
  // Rows y, x in [x0, x1), clipped.
  void Span(int y, int x0, int x1);
  void Pixel(int x, int y);
  void FillRegion(const Region& region);
  const RECT& ClipBox() const { return box_; }

 private:
  void Raw(int y, int x0, int x1);
  Dib& surface_;
  const Region& clip_;
  Ink ink_;  // a copy: callers may pass a temporary
  Rop2Masks solid_;
  RECT box_;
  bool simple_;
};

using PolygonF = std::vector<PointF>;

// Most points one fill or stroke takes; beyond it the call fails.
constexpr std::size_t kMaxPoints = std::size_t{1} << 21;

// Scan-converts polygons, sampling pixels at integer positions (a pixel is inside when
// x0 <= x < x1 on its row), for rows within [rowMin, rowMax). Calls span(y, x0, x1).
template <typename F>
void ScanPolygons(const std::vector<PolygonF>& polygons, int fillMode, int rowMin, int rowMax, int colMin, int colMax,
                  F&& span);

// Spans as vectors of (x0, x1) per row, for building regions.
void ScanPolygonsToRegion(const std::vector<PolygonF>& polygons, int fillMode, const RECT& bounds, Region& out);

// Calls f(y, x0, x1) for every span of the clip inside r, row by row, top to bottom.
template <typename F>
void ForEachClipSpan(const Region& clip, const RECT& r, F&& f) {
  for (const RegionBand& band : clip.Bands()) {
    if (band.bottom <= r.top) continue;
    if (band.top >= r.bottom) break;
    const int y0 = std::max<int>(band.top, r.top), y1 = std::min<int>(band.bottom, r.bottom);
    for (int y = y0; y < y1; ++y)
      for (std::size_t i = 0; i + 1 < band.x.size(); i += 2) {
        const int a = std::max<int>(band.x[i], r.left), b = std::min<int>(band.x[i + 1], r.right);
        if (a < b) f(y, a, b);
      }
  }
}

// The DC's surface and clip, resolved; ok false when there is nothing to draw on.
struct Target {
  std::shared_ptr<DcObject> dc;
  Dib* surface = nullptr;
  const Region* clip = nullptr;
  bool ok = false;
};
Target Resolve(HDC dc);

}  // namespace gdi

#include "win/gdi/RasterScan.inl"
