// Wide pens with round joins and caps, rasterized row by row from their pieces, only in view.
#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "win/gdi/Raster.h"

namespace gdi {

// What a wide round pen covers along its figures: convex polygons (segments' bodies, and
// dots that are not drawn on the pixel grid), bodies of segments whose ends carry a dot,
// and copies of one dot, the pen square's pixels, whose top-left corners are at
// `dotOrigins`.
struct RoundPenPieces {
  std::vector<PolygonF> convex;
  // The dot's runs [x0, x1) per row, x from its left edge; row 0 at the origin's y.
  std::vector<std::vector<std::pair<int, int>>> dotRows;
  std::vector<std::pair<long long, long long>> dotOrigins;
  // The body of the segment from a to b, each end at a point whose dot is among
  // `dotOrigins` (its origin the point rounded, less half the dot's height).
  struct Body {
    PointF a, b;
    std::array<PointF, 4> quad;
  };
  std::vector<Body> bodies;
};

// Calls span(y, x0, x1) for the pixels of rows [box.top, box.bottom) and columns
// [box.left, box.right) that the pieces cover, each row's runs in order and apart: the
// pixels ScanPolygons gives the polygons with the dots' rows as squares, under WINDING.
// A row costs the pieces that reach it (dots standing side by side on a row as one), not
// the outline: a pen much wider than the view costs the rows in view.
void RoundPenRows(const RoundPenPieces& pieces, const RECT& box, const std::function<void(int, int, int)>& span);

}  // namespace gdi
