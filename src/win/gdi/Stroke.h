// Stroking with the selected pen: cosmetic lines pixel by pixel, geometric pens as filled outlines.
#pragma once

#include <vector>

#include "win/gdi/Raster.h"
#include "win/gdi/Shapes.h"

namespace gdi {

// A figure in device coordinates.
struct Figure {
  std::vector<PointF> points;
  bool closed = false;
};

// Strokes the figures with the DC's pen and mix mode. False when they are too complex.
bool StrokeFigures(Target& target, const std::vector<Figure>& figures);

// Paints pixel-exact rows: the brush, then the pen over it.
bool PaintPixelRows(Target& target, const PixelRows& rows);

// The device width of the selected pen (at least 1), and whether it draws at all.
double PenDeviceWidth(const DcState& state);
bool PenVisible(const DcState& state);
// What the selected pen writes: its colour through the DC's mix mode.
Ink PenInk(const DcState& state);
// Whether the pen draws as single pixels along the platform's own curve walks: none, or a
// solid cosmetic pen one pixel wide.
bool PixelExactPen(const DcState& state);

// The outline of a wide pen along the figures, as polygons to fill with WINDING.
bool WidenFigures(const DcState& state, const std::vector<Figure>& figures, double width, std::vector<PolygonF>& out);

}  // namespace gdi
