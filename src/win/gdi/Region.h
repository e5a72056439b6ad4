// Regions as y-x banded lists of half-open spans: the clip and fill shape of the drawing layer.
#pragma once

#include <cstdint>
#include <vector>

#include "win/WinDef.h"

namespace gdi {

// Rows [top, bottom) share the sorted, disjoint spans x[0]..x[1), x[2]..x[3), ...
// Bands are sorted, do not overlap, and adjacent bands never hold equal spans.
struct RegionBand {
  int top = 0;
  int bottom = 0;
  std::vector<int> x;
  bool operator==(const RegionBand&) const = default;
};

class Region {
 public:
  // More rectangles than this make an operation fail rather than eat memory.
  static constexpr std::size_t kMaxRects = std::size_t{1} << 22;

  Region() = default;
  explicit Region(const RECT& rect);

  bool Empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  RECT Box() const;
  std::size_t RectCount() const;
  std::vector<RECT> Rects() const;
  const std::vector<RegionBand>& Bands() const { return bands_; }

  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  // Moves by (dx, dy), coordinates saturating at the int range.
  void Offset(int dx, int dy);
  void Clear() {
    bands_.clear();
    rects_ = 0;
  }

  // a op b for RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; false (out untouched) when the
  // result would exceed kMaxRects.
  static bool Combine(const Region& a, const Region& b, int mode, Region& out);
  bool Intersect(const RECT& rect);
  // This region op `rect`, in place, for RGN_AND and RGN_DIFF (other modes go through
  // Combine): only the bands that `rect`'s rows cross are rebuilt, so a long run of clip
  // records costs each what it touches, not what the region has become. False (the
  // region untouched) when the result would exceed kMaxRects.
  bool CombineRect(const RECT& rect, int mode);

  bool operator==(const Region& other) const { return bands_ == other.bands_; }

  // Appends rows [top, bottom) with spans `x`, below every band so far; merges with
  // the last band when it continues it with equal spans.
  bool AppendBand(int top, int bottom, const std::vector<int>& x);

 private:
  // Drops the empty bands of [begin, end) and merges neighbours there that continue each
  // other with equal spans.
  void NormalizeBands(std::size_t begin, std::size_t end);

  std::vector<RegionBand> bands_;
  std::size_t rects_ = 0;
};

// Normalizes a rectangle so left <= right and top <= bottom.
RECT NormalizeRect(RECT r);
bool IntersectRects(const RECT& a, const RECT& b, RECT& out);

}  // namespace gdi
