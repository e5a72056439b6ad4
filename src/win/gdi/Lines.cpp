// Lines and curves: LineTo, polylines, Béziers, PolyDraw, arcs, with the current position and open paths.
#include <cmath>
#include <cstdlib>

#include "win/gdi/Draw.h"
#include "win/gdi/Shapes.h"

namespace gdi {

// Whole device pixels, each coordinate rounded once, as the platform converts every point
// before it draws: a bar narrower than a pixel may vanish, a slanted run of short segments
// comes out whole.
std::vector<PointF> ToDevice(const DcState& state, const POINT* pts, std::size_t count) {
  const Matrix m = DeviceMatrix(state);
  std::vector<PointF> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(RoundToPixel(m.Apply(pts[i].x, pts[i].y)));
  return out;
}

PointF ToDevice(const DcState& state, POINT p) { return RoundToPixel(DeviceMatrix(state).Apply(p.x, p.y)); }

namespace {

// The platform flattens a curve by halving it in sixteenths of a pixel until each piece
// is flat, at most eight times; its pieces, rounded to whole pixels, are what it fills
// and strokes (and what a dash pattern is measured along).
constexpr int kSubPixelBits = 4;
constexpr long long kSubPixel = 1 << kSubPixelBits;
constexpr int kMaxHalvings = 8;

struct Sixteenths {
  long long x, y;
  long long& Along(bool alongX) { return alongX ? x : y; }
  long long Along(bool alongX) const { return alongX ? x : y; }
};

// Halves round up, in the platform's integer division (towards zero).
long long Half(long long a, long long b) { return (a + b + 1) / 2; }
Sixteenths Half(Sixteenths a, Sixteenths b) { return {Half(a.x, b.x), Half(a.y, b.y)}; }
// Nearest whole pixel, halves up (the shift floors).
long long ToPixel(long long v) { return (v + kSubPixel / 2) >> kSubPixelBits; }

// Flat when, along the chord's longer axis, each control point lies between the start
// and the end (one level with the start of a chord that runs backwards counts as outside),
// and across it, each lies within a pixel of the chord as the platform measures it: with
// a slope of a whole number of sixteenths per pixel of run.
bool Flat(const Sixteenths (&c)[4]) {
  const bool alongX = std::llabs(c[3].y - c[0].y) <= std::llabs(c[3].x - c[0].x);
  const long long start = c[0].Along(alongX), end = c[3].Along(alongX);
  for (int i : {1, 2}) {
    const long long v = c[i].Along(alongX);
    if (v < start ? v < end : v > end) return false;
  }
  const long long run = ToPixel(end - start);
  if (run == 0) return true;
  const long long slope = (c[3].Along(!alongX) - c[0].Along(!alongX)) / run;
  for (int i : {1, 2}) {
    const long long off = c[i].Along(!alongX) - c[0].Along(!alongX) - slope * ToPixel(c[i].Along(alongX) - start);
    if (std::llabs(off) > kSubPixel) return false;
  }
  return true;
}

void Halve(const Sixteenths (&c)[4], int halvings, std::vector<PointF>& out) {
  if (halvings == 0 || Flat(c)) {
    out.push_back({static_cast<double>(ToPixel(c[3].x)), static_cast<double>(ToPixel(c[3].y))});
    return;
  }
  const Sixteenths ab = Half(c[0], c[1]), bc = Half(c[1], c[2]), cd = Half(c[2], c[3]);
  const Sixteenths abc = Half(ab, bc), bcd = Half(bc, cd), mid = Half(abc, bcd);
  Halve({c[0], ab, abc, mid}, halvings - 1, out);
  Halve({mid, bcd, cd, c[3]}, halvings - 1, out);
}

}  // namespace

void FlattenBezier(PointF p0, PointF p1, PointF p2, PointF p3, std::vector<PointF>& out) {
  auto fixed = [](PointF p) { return Sixteenths{RoundCoord(p.x) * kSubPixel, RoundCoord(p.y) * kSubPixel}; };
  Halve({fixed(p0), fixed(p1), fixed(p2), fixed(p3)}, kMaxHalvings, out);
}

bool StrokeOrRecord(HDC dc, const std::vector<Figure>& figures) {
  Target t = Resolve(dc);
  if (!t.ok) return t.dc != nullptr;  // nothing to draw on is no failure
  return StrokeFigures(t, figures);
}

}  // namespace gdi

using namespace gdi;

namespace {

bool Valid(const void* pts, long long count, long long minimum) {
  return pts && count >= minimum && static_cast<std::size_t>(count) <= kMaxPoints;
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  DcState& s = d->state;
  const PointF from = ToDevice(s, s.current), to = ToDevice(s, POINT{x, y});
  if (PathOpen(s)) {
    PathLineTo(s, to);
    s.current = {x, y};
    return TRUE;
  }
  s.current = {x, y};
  return StrokeOrRecord(dc, {Figure{{from, to}, false}}) ? TRUE : FALSE;
}

BOOL Polyline(HDC dc, const POINT* pts, int count) {
  auto d = LookupDC(dc);
  if (!d || !Valid(pts, count, 2)) return FALSE;
  DcState& s = d->state;
  std::vector<PointF> dev = ToDevice(s, pts, static_cast<std::size_t>(count));
  if (PathOpen(s)) {
    PathMoveTo(s, dev[0]);
    for (std::size_t i = 1; i < dev.size(); ++i) PathLineTo(s, dev[i]);
    return TRUE;
  }
  return StrokeOrRecord(dc, {Figure{std::move(dev), false}}) ? TRUE : FALSE;
}

BOOL PolylineTo(HDC dc, const POINT* pts, DWORD count) {
  auto d = LookupDC(dc);
  if (!d || !Valid(pts, count, 1)) return FALSE;
  DcState& s = d->state;
  std::vector<PointF> dev = ToDevice(s, pts, count);
  const PointF from = ToDevice(s, s.current);
  if (PathOpen(s)) {
    for (const PointF& p : dev) PathLineTo(s, p);
    s.current = pts[count - 1];
    return TRUE;
  }
  s.current = pts[count - 1];
  dev.insert(dev.begin(), from);
  return StrokeOrRecord(dc, {Figure{std::move(dev), false}}) ? TRUE : FALSE;
}

BOOL PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD polyCount) {
  auto d = LookupDC(dc);
  if (!d || !pts || !counts || polyCount == 0) return FALSE;
  std::vector<Figure> figures;
  std::size_t offset = 0;
  for (DWORD i = 0; i < polyCount; ++i) {
    if (counts[i] < 2 || offset + counts[i] > kMaxPoints) return FALSE;
    figures.push_back({ToDevice(d->state, pts + offset, counts[i]), false});
    offset += counts[i];
  }
  if (PathOpen(d->state)) {
    for (const Figure& f : figures) {
      PathMoveTo(d->state, f.points[0]);
      for (std::size_t k = 1; k < f.points.size(); ++k) PathLineTo(d->state, f.points[k]);
    }
    return TRUE;
  }
  return StrokeOrRecord(dc, figures) ? TRUE : FALSE;
}

namespace {

BOOL Beziers(HDC dc, const POINT* pts, DWORD count, bool fromCurrent) {
  auto d = LookupDC(dc);
  if (!d || !pts || count > kMaxPoints) return FALSE;
  DcState& s = d->state;
  std::vector<PointF> dev = ToDevice(s, pts, count);
  if (!fromCurrent) {
    if (count < 1 || (count - 1) % 3 != 0) return FALSE;
  } else {
    if (count % 3 != 0) return FALSE;
    dev.insert(dev.begin(), ToDevice(s, s.current));
  }
  if (PathOpen(s)) {
    if (!fromCurrent) PathMoveTo(s, dev[0]);
    for (std::size_t i = 1; i + 2 < dev.size(); i += 3) PathBezierTo(s, dev[i], dev[i + 1], dev[i + 2]);
    if (fromCurrent && count) s.current = pts[count - 1];
    return TRUE;
  }
  // Drawn straight away, a curve is flattened in logical units and its points mapped,
  // where a path's is flattened on the device.
  std::vector<PointF> logical;
  if (fromCurrent) logical.push_back({static_cast<double>(s.current.x), static_cast<double>(s.current.y)});
  for (DWORD i = 0; i < count; ++i) logical.push_back({static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)});
  if (fromCurrent && count) s.current = pts[count - 1];
  std::vector<PointF> flat{logical[0]};
  for (std::size_t i = 1; i + 2 < logical.size(); i += 3) {
    FlattenBezier(flat.back(), logical[i], logical[i + 1], logical[i + 2], flat);
    if (flat.size() > kMaxPoints) return FALSE;
  }
  const Matrix m = DeviceMatrix(s);
  Figure f;
  for (const PointF& p : flat) f.points.push_back(RoundToPixel(m.Apply(p.x, p.y)));
  return StrokeOrRecord(dc, {f}) ? TRUE : FALSE;
}

}  // namespace

BOOL PolyBezier(HDC dc, const POINT* pts, DWORD count) { return Beziers(dc, pts, count, false); }
BOOL PolyBezierTo(HDC dc, const POINT* pts, DWORD count) { return Beziers(dc, pts, count, true); }

BOOL PolyDraw(HDC dc, const POINT* pts, const BYTE* types, int count) {
  auto d = LookupDC(dc);
  if (!d || !pts || !types || count < 0 || static_cast<std::size_t>(count) > kMaxPoints) return FALSE;
  // Checked first: the platform draws nothing of an invalid sequence.
  for (int i = 0; i < count; ++i) {
    const BYTE t = types[i] & ~PT_CLOSEFIGURE;
    if (t == PT_BEZIERTO) {
      if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
          (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
        return FALSE;
      i += 2;
    } else if (t != PT_MOVETO && t != PT_LINETO) {
      return FALSE;
    }
  }
  DcState& s = d->state;
  std::vector<Figure> figures;
  Figure current{{ToDevice(s, s.current)}, false};
  PointF start = current.points[0];
  const bool recording = PathOpen(s);
  auto flush = [&](bool closed) {
    if (current.points.size() > 1) figures.push_back({current.points, closed});
    current.points = {current.points.back()};
  };
  for (int i = 0; i < count; ++i) {
    const BYTE t = types[i] & ~PT_CLOSEFIGURE;
    const PointF p = ToDevice(s, pts[i]);
    if (t == PT_MOVETO) {
      flush(false);
      current.points = {p};
      start = p;
      if (recording) PathMoveTo(s, p);
    } else if (t == PT_LINETO) {
      current.points.push_back(p);
      if (recording) PathLineTo(s, p);
    } else if (recording) {
      PathBezierTo(s, p, ToDevice(s, pts[i + 1]), ToDevice(s, pts[i + 2]));
      i += 2;
    } else {
      // As PolyBezierTo draws it: flattened in logical units from the current position.
      auto logical = [](POINT q) { return PointF{static_cast<double>(q.x), static_cast<double>(q.y)}; };
      std::vector<PointF> flat;
      FlattenBezier(logical(s.current), logical(pts[i]), logical(pts[i + 1]), logical(pts[i + 2]), flat);
      const Matrix m = DeviceMatrix(s);
      for (const PointF& q : flat) current.points.push_back(RoundToPixel(m.Apply(q.x, q.y)));
      i += 2;
    }
    s.current = pts[i];
    if (types[i] & PT_CLOSEFIGURE) {
      if (recording) PathClose(s);
      current.points.push_back(start);
      flush(false);
    }
  }
  flush(false);
  if (recording) return TRUE;
  return StrokeOrRecord(dc, figures) ? TRUE : FALSE;
}

namespace {

BOOL ArcCommon(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, bool moveCurrent) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  DcState& s = d->state;
  std::vector<PointF> pts;
  PointF centre;
  // A radial pair too close for any pixel between them still ends ArcTo where it should.
  const bool exact = ExactArcPoints(s, l, t, r, b, xs, ys, xe, ye, pts, centre) && !pts.empty();
  if (!exact && !ArcPoints(s, l, t, r, b, xs, ys, xe, ye, pts)) return TRUE;  // empty box: nothing drawn
  POINT end = s.current;
  if (moveCurrent) {
    // ArcTo draws a line from the current position to the arc's start, and ends at its end.
    pts.insert(pts.begin(), ToDevice(s, s.current));
    Matrix inverse;
    if (DeviceMatrix(s).Invert(inverse)) {
      const PointF e = inverse.Apply(pts.back());
      end = {RoundCoord(e.x), RoundCoord(e.y)};
    }
  }
  if (PathOpen(s)) {
    if (!moveCurrent) PathMoveTo(s, pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) PathLineTo(s, pts[i]);
    s.current = end;
    return TRUE;
  }
  s.current = end;
  return StrokeOrRecord(dc, {Figure{std::move(pts), false}}) ? TRUE : FALSE;
}

}  // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcCommon(dc, l, t, r, b, xs, ys, xe, ye, false);
}

BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcCommon(dc, l, t, r, b, xs, ys, xe, ye, true);
}

namespace {
// A thin-pen AngleArc of at most a full turn, on the pixels of its circle (2r across).
bool ExactAngleArc(const DcState& s, int x, int y, DWORD radius, double startDeg, double sweepDeg,
                   std::vector<PointF>& out) {
  if (s.graphicsMode != GM_COMPATIBLE || sweepDeg == 0 || std::fabs(sweepDeg) > 360 || radius < 1 ||
      radius >= static_cast<DWORD>(kExactArcMax / 2))
    return false;
  const long long limit = 0x7FFFFFFFLL - 2LL * radius - 1;
  if (std::llabs(static_cast<long long>(x)) > limit || std::llabs(static_cast<long long>(y)) > limit) return false;
  const double rr = static_cast<double>(radius);
  const double rad = 3.14159265358979323846 / 180, a0 = startDeg * rad, a1 = (startDeg + sweepDeg) * rad;
  // The radials run through the arc's ends rounded to whole pixels, so a start or end
  // that rounds off its angle tilts the radial with it.
  const int xs = x + static_cast<int>(std::lround(rr * std::cos(a0)));
  const int ys = y - static_cast<int>(std::lround(rr * std::sin(a0)));
  // A full turn ends on its start even where the two angles round apart.
  const bool turnFull = std::fabs(sweepDeg) == 360;
  const int xe = turnFull ? xs : x + static_cast<int>(std::lround(rr * std::cos(a1)));
  const int ye = turnFull ? ys : y - static_cast<int>(std::lround(rr * std::sin(a1)));
  DcState turn = s;
  turn.arcDirection = sweepDeg > 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
  PointF centre;
  const int r = static_cast<int>(radius);
  return ExactArcPoints(turn, x - r, y - r, x + r, y + r, xs, ys, xe, ye, out, centre) && !out.empty();
}
}  // namespace

BOOL AngleArc(HDC dc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle) {
  auto d = LookupDC(dc);
  if (!d || radius > 0x7FFFFFF || !std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return FALSE;
  DcState& s = d->state;
  const Matrix m = DeviceMatrix(s);
  const double rad = 3.14159265358979323846 / 180;
  const double sweep = std::clamp<double>(sweepAngle, -3600, 3600);
  const int steps = ClampCount(std::fabs(sweep) / 360 * std::max(8.0, radius * ScaleX(m) * 2), 2, 4096);
  std::vector<PointF> pts{m.Apply(s.current.x, s.current.y)};
  for (int i = 0; i <= steps; ++i) {
    const double a = (startAngle + sweep * i / steps) * rad;
    // Counter-clockwise with y growing downwards: the angle subtracts on y.
    pts.push_back(m.Apply(x + radius * std::cos(a), y - radius * std::sin(a)));
  }
  std::vector<PointF> exact;
  if (ExactAngleArc(s, x, y, radius, startAngle, sweep, exact)) {
    pts.resize(1);
    pts.insert(pts.end(), exact.begin(), exact.end());
  }
  const double endA = (startAngle + sweep) * rad;
  const POINT end{RoundCoord(x + radius * std::cos(endA)), RoundCoord(y - radius * std::sin(endA))};
  if (PathOpen(s)) {
    for (std::size_t i = 1; i < pts.size(); ++i) PathLineTo(s, pts[i]);
    s.current = end;
    return TRUE;
  }
  s.current = end;
  return StrokeOrRecord(dc, {Figure{std::move(pts), false}}) ? TRUE : FALSE;
}
