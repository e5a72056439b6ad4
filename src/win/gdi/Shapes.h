// Geometry of the box-based shapes: rectangles, ellipses, arcs, chords and pies in device coordinates.
#pragma once

#include <vector>

#include "win/gdi/Transform.h"

namespace gdi {

// The shape's box in the space where it is generated, and the map from there to device.
// Without rotation or shear the box is in device pixels with the right and bottom
// edges already excluded, as GM_COMPATIBLE draws.
struct ShapeFrame {
  Matrix toDevice;    // frame -> device
  Matrix fromLogical; // logical -> frame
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

}  // namespace gdi
