// Shared steps of the drawing calls: logical to device points, path recording, and fill-then-stroke.
#pragma once

#include <vector>

#include "win/gdi/Stroke.h"

namespace gdi {

// Device points of logical ones, on whole pixels.
std::vector<PointF> ToDevice(const DcState& state, const POINT* pts, std::size_t count);
PointF ToDevice(const DcState& state, POINT p);

// Path recording (device coordinates), used instead of drawing while a path is open.
bool PathOpen(const DcState& state);
void PathMoveTo(DcState& state, PointF p);
void PathLineTo(DcState& state, PointF p);
void PathBezierTo(DcState& state, PointF c1, PointF c2, PointF p);
void PathClose(DcState& state);
// Adds a closed figure (a shape) to the path.
void PathAddClosed(DcState& state, const std::vector<PointF>& pts);

// Cubic Bézier from p0 through the control points to p3, flattened; p0 is not appended.
void FlattenBezier(PointF p0, PointF p1, PointF p2, PointF p3, std::vector<PointF>& out);

// Fills polygons with the DC's brush (fill mode given), then strokes the outlines with its pen.
bool FillAndStroke(HDC dc, const std::vector<PolygonF>& fill, int fillMode, const std::vector<Figure>& outline,
                   bool doFill = true, bool doStroke = true);

// The pen's outline when a path is open, else strokes. `figures` in device coordinates.
bool StrokeOrRecord(HDC dc, const std::vector<Figure>& figures);

}  // namespace gdi
