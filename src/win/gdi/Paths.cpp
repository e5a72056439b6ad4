// Paths: recording in device coordinates while a path is open, then filling, stroking, widening or clipping with it.
#include <cmath>

#include "win/gdi/Draw.h"

namespace gdi {

namespace {

void Push(PathData& path, PointF p, BYTE type) {
  // A path that would outgrow the point cap stops growing; drawing it stays bounded.
  if (path.points.size() >= kMaxPoints) return;
  // Points and types grow together, one type per point; the readers below index both with the same
  // i. Rounding happens here, so whatever enters a path lies on whole pixels.
  path.points.push_back(RoundToPixel(p));
  path.types.push_back(type);
}

// The path's figures with Béziers flattened; `closed` where a figure ends with PT_CLOSEFIGURE.
std::vector<Figure> PathFigures(const PathData& path) {
  std::vector<Figure> figures;
  Figure current;
  // Empty figures are dropped. The reset is needed because the move leaves current in an
  // unspecified state.
  auto flush = [&] {
    if (!current.points.empty()) figures.push_back(std::move(current));
    current = {};
  };
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    // The close flag is combined with the point's type, so it is masked off before comparing and
    // tested on its own at the end of the loop.
    const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO) {
      flush();
      current.points.push_back(path.points[i]);
    } else if (type == PT_BEZIERTO && i + 2 < path.points.size() && !current.points.empty()) {
      // A curve takes three entries and starts at the figure's last point. Advancing i by 2 leaves
      // it on the end point, whose type is the one that carries the close flag tested below.
      FlattenBezier(current.points.back(), path.points[i], path.points[i + 1], path.points[i + 2], current.points);
      i += 2;
    } else {
      // Line points arrive here, and so do Bézier points without a full triple or a start point;
      // they are kept as plain vertices.
      current.points.push_back(path.points[i]);
    }
    if (path.types[i] & PT_CLOSEFIGURE) {
      current.closed = true;
      flush();
    }
  }
  flush();
  return figures;
}

// The gate for the calls that use a finished path: null for a bad DC, for one with no path and for
// one whose path is still open.
std::shared_ptr<DcObject> ClosedPathDc(HDC dc) {
  auto d = LookupDC(dc);
  if (!d || d->state.path.state != PathData::State::Closed) return nullptr;
  return d;
}

std::vector<PolygonF> AsPolygons(const std::vector<Figure>& figures) {
  std::vector<PolygonF> polys;
  for (const Figure& f : figures) polys.push_back(f.points);
  return polys;
}

// The figures are used twice, as polygons for the fill and with their closed flags for the stroke.
BOOL FillStroke(HDC dc, bool fill, bool stroke) {
  auto d = ClosedPathDc(dc);
  if (!d) return FALSE;
  const std::vector<Figure> figures = PathFigures(d->state.path);
  // The path is used up whether or not the painting below succeeds, so the figures must be taken
  // from it first.
  d->state.path = {};
  return FillAndStroke(dc, AsPolygons(figures), d->state.polyFillMode, figures, fill, stroke) ? TRUE : FALSE;
}

}  // namespace

bool PathOpen(const DcState& state) { return state.path.state == PathData::State::Open; }

void PathMoveTo(DcState& state, PointF p) {
  Push(state.path, p, PT_MOVETO);
  state.path.figureOpen = true;
}

void PathLineTo(DcState& state, PointF p) {
  // With no figure open, as after BeginPath or CloseFigure, the line starts from the DC's current
  // position, mapped to device space like the other points. The caller must therefore move
  // state.current only after this call.
  if (!state.path.figureOpen) PathMoveTo(state, ToDevice(state, state.current));
  Push(state.path, p, PT_LINETO);
}

void PathBezierTo(DcState& state, PointF c1, PointF c2, PointF p) {
  if (!state.path.figureOpen) PathMoveTo(state, ToDevice(state, state.current));
  // The three points go in together or not at all; Push alone could stop at the cap in the middle
  // of a triple and leave a broken curve.
  if (state.path.points.size() + 3 > kMaxPoints) return;
  Push(state.path, c1, PT_BEZIERTO);
  Push(state.path, c2, PT_BEZIERTO);
  Push(state.path, p, PT_BEZIERTO);
}

void PathClose(DcState& state) {
  // Closing adds no point, it only flags the last one. With figureOpen false, the next line or
  // curve begins a new figure.
  if (state.path.figureOpen && !state.path.types.empty()) state.path.types.back() |= PT_CLOSEFIGURE;
  state.path.figureOpen = false;
}

// Starts with a move of its own, so a figure that was still open ends there without being closed.
void PathAddClosed(DcState& state, const std::vector<PointF>& pts) {
  if (pts.empty()) return;
  PathMoveTo(state, pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i) Push(state.path, pts[i], PT_LINETO);
  PathClose(state);
}

}  // namespace gdi

using namespace gdi;

BOOL BeginPath(HDC dc) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  // An earlier path, open or finished, is discarded.
  d->state.path = {};
  d->state.path.state = PathData::State::Open;
  return TRUE;
}

BOOL EndPath(HDC dc) {
  auto d = LookupDC(dc);
  if (!d || !PathOpen(d->state)) return FALSE;
  d->state.path.state = PathData::State::Closed;
  // Ends recording without setting PT_CLOSEFIGURE, so a figure the caller did not close stays open
  // for stroking.
  d->state.path.figureOpen = false;
  return TRUE;
}

BOOL AbortPath(HDC dc) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  d->state.path = {};
  return TRUE;
}

BOOL CloseFigure(HDC dc) {
  auto d = LookupDC(dc);
  if (!d || !PathOpen(d->state)) return FALSE;
  PathClose(d->state);
  return TRUE;
}

BOOL FillPath(HDC dc) { return FillStroke(dc, true, false); }
BOOL StrokePath(HDC dc) { return FillStroke(dc, false, true); }
BOOL StrokeAndFillPath(HDC dc) { return FillStroke(dc, true, true); }

BOOL FlattenPath(HDC dc) {
  auto d = ClosedPathDc(dc);
  if (!d) return FALSE;
  const std::vector<Figure> figures = PathFigures(d->state.path);
  PathData flat;
  // The replacement must be marked Closed too, or the filling, stroking and clipping calls would
  // refuse it afterwards.
  flat.state = PathData::State::Closed;
  for (const Figure& f : figures) {
    // A figure becomes one move and then lines. The close flag, which PathFigures had turned into
    // a bool, goes back on the last point.
    for (std::size_t i = 0; i < f.points.size(); ++i) Push(flat, f.points[i], i == 0 ? PT_MOVETO : PT_LINETO);
    if (f.closed && !flat.types.empty()) flat.types.back() |= PT_CLOSEFIGURE;
  }
  d->state.path = std::move(flat);
  return TRUE;
}

BOOL WidenPath(HDC dc) {
  auto d = ClosedPathDc(dc);
  if (!d) return FALSE;
  DcState& s = d->state;
  // This failure and the next one leave the path as it was; it is replaced only once the outline
  // is complete.
  if (!PenVisible(s)) return FALSE;
  std::vector<PolygonF> outline;
  if (!WidenFigures(s, PathFigures(s.path), PenDeviceWidth(s), outline)) return FALSE;
  PathData wide;
  wide.state = PathData::State::Closed;
  for (const PolygonF& p : outline) {
    // The outline's polygons become closed figures, so filling the path afterwards paints the area
    // the pen would have covered.
    for (std::size_t i = 0; i < p.size(); ++i) Push(wide, p[i], i == 0 ? PT_MOVETO : PT_LINETO);
    if (!wide.types.empty()) wide.types.back() |= PT_CLOSEFIGURE;
  }
  s.path = std::move(wide);
  return TRUE;
}

namespace {
bool PathRegion(DcObject& d, Region& out) {
  const std::vector<Figure> figures = PathFigures(d.state.path);
  // Both callers use the path up, so the DC has none afterwards.
  d.state.path = {};
  // Regions from paths are bounded like those from polygons.
  const RECT bounds{-(1 << 15), -(1 << 15), 1 << 15, 1 << 15};
  ScanPolygonsToRegion(AsPolygons(figures), d.state.polyFillMode, bounds, out);
  return true;
}
}  // namespace

// The region is in device coordinates, because the path's points were stored that way.
HRGN PathToRegion(HDC dc) {
  auto d = ClosedPathDc(dc);
  if (!d) return nullptr;
  auto rgn = std::make_shared<RegionObject>();
  PathRegion(*d, rgn->region);
  return static_cast<HRGN>(Register(std::move(rgn)));
}

BOOL SelectClipPath(HDC dc, int mode) {
  auto d = ClosedPathDc(dc);
  // The mode is checked before PathRegion runs, so a bad mode does not cost the caller the path.
  if (!d || mode < RGN_AND || mode > RGN_COPY) return FALSE;
  Region r;
  PathRegion(*d, r);
  return SelectClip(*d, &r, mode) != ERROR ? TRUE : FALSE;
}

int GetPath(HDC dc, LPPOINT pts, LPBYTE types, int count) {
  auto d = ClosedPathDc(dc);
  if (!d) return -1;
  const PathData& path = d->state.path;
  const int n = static_cast<int>(path.points.size());
  // A count of 0 asks for the size and needs no buffers. Otherwise a buffer that is too small gets
  // -1 and nothing is written.
  if (count == 0) return n;
  if (count < n || !pts || !types) return -1;
  Matrix inverse;
  // Points are stored in device space and converted back with the transform in force now. If it
  // changed since recording, the results differ from the coordinates first given; one that cannot
  // be inverted fails the call.
  if (!DeviceMatrix(d->state).Invert(inverse)) return -1;
  for (int i = 0; i < n; ++i) {
    const PointF p = inverse.Apply(path.points[static_cast<std::size_t>(i)]);
    pts[i] = {RoundCoord(p.x), RoundCoord(p.y)};
    types[i] = path.types[static_cast<std::size_t>(i)];
  }
  return n;
}
