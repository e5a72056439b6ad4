// Geometry of the box-based shapes: rectangles, ellipses, arcs, chords and pies in device coordinates.
#pragma once

#include <vector>

#include "win/gdi/Transform.h"

namespace gdi {

// The shape's box in the space where it is generated, and the map from there to device.
// Without rotation or shear the box is in device pixels with the right and bottom
// edges already excluded, as GM_COMPATIBLE draws.
struct ShapeFrame {
  Matrix toDevice;     // frame -> device
  Matrix fromLogical;  // logical -> frame
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right < left || bottom < top; }
};
ShapeFrame MakeFrame(const DcState& state, int l, int t, int r, int b);

// Outline points of the ellipse inscribed in the frame's box, in device coordinates.
std::vector<PointF> EllipsePoints(const ShapeFrame& f);
// The arc from the radial through (xs, ys) to that through (xe, ye), in the DC's arc
// direction, in device coordinates. False when the box is empty.
bool ArcPoints(const DcState& state, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
               std::vector<PointF>& out);
std::vector<PointF> RoundRectPoints(const ShapeFrame& f, double ew, double eh);

// Pixel-exact thin-pen shapes. A box of w x h pixels has its top-left pixel at (0, 0).

// Largest box side drawn pixel by pixel; a bigger shape takes the polygon path, so one
// call never walks more than a few tens of thousands of steps.
constexpr int kExactShapeMax = 1 << 15;
// Arcs measure every outline pixel's angle, so they stay exact up to a smaller box.
constexpr int kExactArcMax = 1 << 12;

// The lower-right quarter of the w x h ellipse outline as 8-connected pixels, from the
// right end of the middle row down to the bottom middle. Empty unless 3 <= w, h <= kExactShapeMax.
std::vector<POINT> EllipseQuarter(int w, int h);

// The whole w x h outline, counter-clockwise on the device (y down) from the top pixel of
// the right end of the middle row. Empty unless 3 <= w, h <= kExactShapeMax.
std::vector<POINT> EllipseLoop(int w, int h);

// For a thin solid pen in a plain device frame: the arc as the outline pixels from its
// start radial on, in drawing order, the last being its end point; and the box's centre pixel. False when the
// polygon path must draw it (paths, transforms, wide or styled pens, tiny or huge boxes).
bool ExactArcPoints(const DcState& state, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
                    std::vector<PointF>& out, PointF& centre);

// Pen and brush pixels of a shape, row by row, as sorted runs [x0, x1) in device pixels.
struct PixelRows {
  using Runs = std::vector<std::pair<int, int>>;
  int top = 0;             // device row of pen[0] and fill[0]
  std::vector<Runs> pen;   // what a one-pixel pen draws
  std::vector<Runs> fill;  // what the brush covers; the pen draws over it
};

// A device box [left, right) x [top, bottom), wide enough for any frame.
struct PixelBox {
  long long left = 0, top = 0, right = 0, bottom = 0;
};

// The ellipse in the box, only its rows and columns near `clip`; `withPen` when a pen
// draws its outline. False when the box is too large for the exact path.
bool EllipseRows(const PixelBox& box, const RECT& clip, bool withPen, PixelRows& out);
// The rounded rectangle in the box, its corners quarters of an ew x eh ellipse (cut to the box).
bool RoundRectRows(const PixelBox& box, int ew, int eh, const RECT& clip, bool withPen, PixelRows& out);

}  // namespace gdi
