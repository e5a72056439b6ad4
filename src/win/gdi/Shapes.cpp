// Box-based shapes: frames that follow the platform's edge rules, outline points, and the exact pixel rows of thin-pen
// ellipses, round rectangles and arcs.
#include "win/gdi/Shapes.h"

#include <algorithm>
#include <cmath>

#include "win/gdi/Draw.h"

namespace gdi {

namespace {
constexpr double kTwoPi = 6.28318530717958647692;

// Points for a full turn, enough that the outline looks round at its device size.
int TurnSteps(const ShapeFrame& f) {
  const PointF a = f.toDevice.ApplyVector(f.right - f.left, 0), b = f.toDevice.ApplyVector(0, f.bottom - f.top);
  const double size = std::hypot(a.x, a.y) + std::hypot(b.x, b.y);
  if (!std::isfinite(size)) return 8;
  return ClampCount(size * 1.6, 8, 8192);
}

PointF OnEllipse(const ShapeFrame& f, double t) {
  const double cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
  const double rx = (f.right - f.left) / 2, ry = (f.bottom - f.top) / 2;
  return f.toDevice.Apply(cx + rx * std::cos(t), cy + ry * std::sin(t));
}
}  // namespace

ShapeFrame MakeFrame(const DcState& state, int l, int t, int r, int b) {
  ShapeFrame f;
  const Matrix m = DeviceMatrix(state);
  if (m.Rectilinear()) {
    const PointF a = m.Apply(l, t), c = m.Apply(r, b);
    int x0 = RoundCoord(a.x), y0 = RoundCoord(a.y), x1 = RoundCoord(c.x), y1 = RoundCoord(c.y);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // The right and bottom edges stay out in either graphics mode; only Rectangle takes
    // them in GM_ADVANCED (it adds them back).
    --x1;
    --y1;
    f.left = x0;
    f.top = y0;
    f.right = x1;
    f.bottom = y1;
    f.fromLogical = m;
    return f;
  }
  f.toDevice = m;
  f.left = std::min(l, r);
  f.right = std::max(l, r);
  f.top = std::min(t, b);
  f.bottom = std::max(t, b);
  return f;
}

std::vector<PointF> EllipsePoints(const ShapeFrame& f) {
  std::vector<PointF> pts;
  const int n = TurnSteps(f);
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts.push_back(OnEllipse(f, kTwoPi * i / n));
  return pts;
}

bool ArcPoints(const DcState& state, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
               std::vector<PointF>& out) {
  const ShapeFrame f = MakeFrame(state, l, t, r, b);
  if (f.Empty()) return false;
  const double cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
  const double rx = std::max((f.right - f.left) / 2, 1e-9), ry = std::max((f.bottom - f.top) / 2, 1e-9);
  const PointF s = f.fromLogical.Apply(xs, ys), e = f.fromLogical.Apply(xe, ye);
  const double a0 = std::atan2((s.y - cy) / ry, (s.x - cx) / rx);
  const double a1 = std::atan2((e.y - cy) / ry, (e.x - cx) / rx);
  // Counter-clockwise as seen on the device, where y grows downwards: the angle falls.
  double sign = f.toDevice.Determinant() > 0 ? -1 : 1;
  if (state.arcDirection == AD_CLOCKWISE) sign = -sign;
  double sweep = sign > 0 ? std::fmod(a1 - a0 + 2 * kTwoPi, kTwoPi) : -std::fmod(a0 - a1 + 2 * kTwoPi, kTwoPi);
  if (sweep == 0) sweep = sign * kTwoPi;
  const int steps = ClampCount(TurnSteps(f) * std::fabs(sweep) / kTwoPi, 2, 8192);
  out.clear();
  for (int i = 0; i <= steps; ++i) out.push_back(OnEllipse(f, a0 + sweep * i / steps));
  return true;
}

std::vector<PointF> RoundRectPoints(const ShapeFrame& f, double ew, double eh) {
  const double rx = std::clamp(ew / 2, 0.0, (f.right - f.left) / 2);
  const double ry = std::clamp(eh / 2, 0.0, (f.bottom - f.top) / 2);
  std::vector<PointF> pts;
  const int quarter = std::clamp(TurnSteps(f) / 8, 2, 512);
  const double cxs[4] = {f.right - rx, f.left + rx, f.left + rx, f.right - rx};
  const double cys[4] = {f.top + ry, f.top + ry, f.bottom - ry, f.bottom - ry};
  for (int c = 0; c < 4; ++c) {
    // Corners in turn: top right, top left, bottom left, bottom right.
    for (int i = 0; i <= quarter; ++i) {
      const double a = -kTwoPi / 4 * (c + static_cast<double>(i) / quarter);
      pts.push_back(f.toDevice.Apply(cxs[c] + rx * std::cos(a), cys[c] + ry * std::sin(a)));
    }
  }
  return pts;
}

namespace {
using Runs = PixelRows::Runs;

// Adds [x0, x1) to sorted disjoint runs, merging what touches.
void AddRun(Runs& runs, int x0, int x1) {
  if (x0 >= x1) return;
  auto it = std::lower_bound(runs.begin(), runs.end(), std::make_pair(x0, x1));
  it = runs.insert(it, {x0, x1});
  if (it != runs.begin() && std::prev(it)->second >= it->first) {
    std::prev(it)->second = std::max(std::prev(it)->second, it->second);
    it = std::prev(runs.erase(it));
  }
  while (std::next(it) != runs.end() && std::next(it)->first <= it->second) {
    it->second = std::max(it->second, std::next(it)->second);
    runs.erase(std::next(it));
  }
}

bool Touches(const PixelBox& box, const RECT& clip) {
  return box.left < clip.right && box.right > clip.left && box.top < clip.bottom && box.bottom > clip.top;
}

void SizeRows(PixelRows& out, int top, int rowMin, int rowMax, int height) {
  const int first = std::max(top, rowMin), last = std::min(top + height, rowMax);
  out.top = first;
  const std::size_t n = last > first ? static_cast<std::size_t>(last - first) : 0;
  out.pen.assign(n, {});
  out.fill.assign(n, {});
}

// A box of one or two pixels across draws as a rectangle: its border with the pen, the
// brush only inside it; without a pen the brush loses the right column and bottom row.
void TinyBoxRows(int left, int top, int w, int h, bool withPen, PixelRows& out) {
  for (std::size_t i = 0; i < out.pen.size(); ++i) {
    const int y = out.top + static_cast<int>(i) - top;
    if (w == 1 && h == 1) continue;
    if (y == 0 || y == h - 1) AddRun(out.pen[i], left, left + w);
    else {
      AddRun(out.pen[i], left, left + 1);
      AddRun(out.pen[i], left + w - 1, left + w);
    }
    if (withPen) {
      if (y > 0 && y < h - 1) AddRun(out.fill[i], left + 1, left + w - 1);
    } else if (y < h - 1) {
      AddRun(out.fill[i], left, left + w - 1);
    }
  }
}
}  // namespace

// The walk tracks the ellipse through the pixel centres of the box, in doubled coordinates
// u = 2x - (w-1), v = 2y - (h-1) so that its centre is integral:
//   E(u, v) = b^2 u^2 + a^2 v^2 - a^2 b^2,  a = w-1, b = h-1.
// From each pixel it steps left when the point half a pixel left and one below lies outside
// (E + b^2 >= 0), and down when the point one left and half below lies inside (E + a^2 <= 0);
// both together make a diagonal step.
std::vector<POINT> EllipseQuarter(int w, int h) {
  std::vector<POINT> pts;
  if (w < 3 || h < 3 || w > kExactShapeMax || h > kExactShapeMax) return pts;
  const long long a = w - 1, b = h - 1, aa = a * a, bb = b * b;
  auto e = [&](long long u, long long v) { return bb * u * u + aa * v * v - aa * bb; };
  int x = w - 1, y = h / 2;
  pts.reserve(static_cast<std::size_t>(w / 2 + h / 2 + 2));
  while (x >= w / 2 && y < h) {
    pts.push_back({x, y});
    const long long u = 2LL * x - a, v = 2LL * y - b;
    const bool left = e(u - 1, v + 2) + bb >= 0;
    const bool down = e(u - 2, v + 1) + aa <= 0;
    if (!left && !down) break;  // cannot happen on a true ellipse; guards the loop
    if (left) --x;
    if (down) ++y;
  }
  return pts;
}

std::vector<POINT> EllipseLoop(int w, int h) {
  const std::vector<POINT> q = EllipseQuarter(w, h);
  std::vector<POINT> loop;
  if (q.empty()) return loop;
  loop.reserve(q.size() * 4);
  auto add = [&](int x, int y) {
    if (loop.empty() || loop.back().x != x || loop.back().y != y) loop.push_back({x, y});
  };
  // The quarter runs clockwise from the right middle; its mirrors complete the turn.
  for (auto it = q.begin(); it != q.end(); ++it) add(it->x, h - 1 - it->y);
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(w - 1 - it->x, h - 1 - it->y);
  for (auto it = q.begin(); it != q.end(); ++it) add(w - 1 - it->x, it->y);
  for (auto it = q.rbegin(); it != q.rend(); ++it) add(it->x, it->y);
  if (loop.size() > 1 && loop.front().x == loop.back().x && loop.front().y == loop.back().y) loop.pop_back();
  return loop;
}

bool ExactArcPoints(const DcState& state, int l, int t, int r, int b, int xs, int ys, int xe, int ye,
                    std::vector<PointF>& out, PointF& centre) {
  if (PathOpen(state) || !PixelExactPen(state)) return false;
  const Matrix m = DeviceMatrix(state);
  if (!m.Rectilinear()) return false;
  const ShapeFrame f = MakeFrame(state, l, t, r, b);
  if (f.Empty()) return false;
  const double wd = f.right - f.left + 1, hd = f.bottom - f.top + 1;
  if (wd < 3 || hd < 3 || wd > kExactArcMax || hd > kExactArcMax) return false;
  const int w = static_cast<int>(wd), h = static_cast<int>(hd);
  const std::vector<POINT> loop = EllipseLoop(w, h);
  if (loop.empty()) return false;
  // Radials leave the box's centre pixel. Each outline pixel is placed by its offset from
  // the middle of its own half, so the two middle rows (columns) of an even box both lie on
  // the axis; the loop's angles then rise from 0 to a full turn, its last pixels on the
  // positive x axis counting as the full turn.
  const int cx = w / 2, cy = h / 2;
  const std::size_t n = loop.size();
  auto offset = [&](std::size_t i, double& ox, double& oy) {
    const POINT p = loop[i % n];
    ox = p.x >= cx ? p.x - cx : p.x - (w - 1 - cx);
    oy = p.y >= cy ? cy - p.y : (h - 1 - cy) - p.y;  // y up
  };
  auto pixelAngle = [&](std::size_t i) {
    double ox, oy;
    offset(i, ox, oy);
    if (oy == 0 && ox > 0) return i % n > n / 2 ? kTwoPi : 0.0;
    const double a = std::atan2(oy, ox);
    return a < 0 ? a + kTwoPi : a;
  };
  const PointF s = m.Apply(xs, ys), e = m.Apply(xe, ye);
  const bool flip = (m.Determinant() > 0) == (state.arcDirection == AD_CLOCKWISE);
  // Counter-clockwise on the device runs from the start radial; clockwise is the same
  // arc walked from the end radial back.
  const PointF from = flip ? e : s, to = flip ? s : e;
  // A pixel exactly on a radial counts as past it: on the y axis above the centre only; on
  // the x axis, for counter-clockwise arcs in the upper half with the middle row, for
  // clockwise ones right of the centre and above the middle row.
  auto onAndTaken = [&](std::size_t i, double rx, double ry, bool ccw) {
    double ox, oy;
    offset(i, ox, oy);
    if (rx * oy - ry * ox != 0 || rx * ox + ry * oy <= 0) return false;
    if (ox == 0) return oy > 0;
    const int y = loop[i % n].y;
    return ccw ? y <= (h - 1) / 2 : ox > 0 && y < h / 2;
  };
  auto samePixel = [&](std::size_t i, std::size_t j) {
    return loop[i % n].x == loop[j % n].x && loop[i % n].y == loop[j % n].y;
  };
  // The first pixel at or past the radial through p, counter-clockwise.
  auto firstPast = [&](PointF p, bool ccw) {
    const double rx = p.x - (f.left + cx), ry = (f.top + cy) - p.y;
    double a = std::atan2(ry, rx);
    if (a < 0) a += kTwoPi;
    std::size_t lo = 0, hi = n;  // bisection over the rising angles
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (pixelAngle(mid) < a - 1e-9) lo = mid + 1;
      else hi = mid;
    }
    // Settle the pixels whose angle equals the radial's, then those from the turn's end.
    while (lo < n && pixelAngle(lo) <= a + 1e-9 && !onAndTaken(lo, rx, ry, ccw) &&
           std::fabs(pixelAngle(lo) - a) <= 1e-9)
      ++lo;
    lo %= n;
    // Never back onto the pixel that comes next (the spur at the end of a flat box's middle
    // row): the arc would start on it twice and a chord would close on the wrong pixel.
    for (std::size_t k = 0; k < n && onAndTaken(lo + n - 1, rx, ry, ccw) && !samePixel(lo + n - 1, lo + 1); ++k)
      lo = (lo + n - 1) % n;
    return lo;
  };
  const std::size_t first = firstPast(from, !flip), last = firstPast(to, !flip);
  std::size_t count = (last + n - first) % n;
  // Both radials before the same pixel make the whole turn, however close they are.
  if (count == 0) count = n;
  out.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const POINT p = loop[(first + k) % n];
    out.push_back({f.left + p.x, f.top + p.y});
  }
  if (flip) std::reverse(out.begin(), out.end());
  centre = {std::floor(f.left + w / 2), std::floor(f.top + h / 2)};
  return true;
}

namespace {
// Row spans of the lower-right quarter of the w x h ellipse, indexed by row - h / 2:
// its leftmost and rightmost pixel.
std::vector<std::pair<int, int>> QuarterSpans(int w, int h) {
  std::vector<std::pair<int, int>> span(static_cast<std::size_t>(h - h / 2), {w, -1});
  for (const POINT& p : EllipseQuarter(w, h)) {
    auto& s = span[static_cast<std::size_t>(p.y - h / 2)];
    s.first = std::min<int>(s.first, p.x);
    s.second = std::max<int>(s.second, p.x);
  }
  return span;
}

// Sets up the rows near the clip; false when nothing of the box is there.
bool StartRows(const PixelBox& box, const RECT& clip, PixelRows& out, int& left, int& top, int& w, int& h) {
  out = {};
  if (box.right - box.left <= 0 || box.bottom - box.top <= 0 || !Touches(box, clip)) return false;
  // Near the clip every coordinate fits an int.
  left = static_cast<int>(box.left);
  top = static_cast<int>(box.top);
  w = static_cast<int>(box.right - box.left);
  h = static_cast<int>(box.bottom - box.top);
  SizeRows(out, top, clip.top, clip.bottom, h);
  return !out.pen.empty();
}

bool TooLarge(const PixelBox& box) {
  return box.right - box.left > kExactShapeMax || box.bottom - box.top > kExactShapeMax;
}
}  // namespace

bool EllipseRows(const PixelBox& box, const RECT& clip, bool withPen, PixelRows& out) {
  if (TooLarge(box)) return false;
  int left, top, w, h;
  if (!StartRows(box, clip, out, left, top, w, h)) return true;
  if (w <= 2 || h <= 2) {
    TinyBoxRows(left, top, w, h, withPen, out);
    return true;
  }
  // Each row of the lower half holds one run of the quarter; the upper half mirrors it.
  const auto span = QuarterSpans(w, h);
  for (std::size_t i = 0; i < out.pen.size(); ++i) {
    const int y = out.top + static_cast<int>(i) - top;
    const auto [x0, x1] = span[static_cast<std::size_t>((y >= h / 2 ? y : h - 1 - y) - h / 2)];
    if (x1 < 0) continue;
    AddRun(out.pen[i], left + x0, left + x1 + 1);
    AddRun(out.pen[i], left + w - 1 - x1, left + w - x0);
    AddRun(out.fill[i], left + w - 1 - x1, left + x1 + 1);
  }
  return true;
}

// The corners are the ellipse's quarters pushed out to the box's corners; between them the
// sides run straight, the top and bottom rows joining the corners' end runs.
bool RoundRectRows(const PixelBox& box, int ew, int eh, const RECT& clip, bool withPen, PixelRows& out) {
  if (TooLarge(box)) return false;
  int left, top, w, h;
  if (!StartRows(box, clip, out, left, top, w, h)) return true;
  ew = std::min(std::max(ew, 0), w);
  eh = std::min(std::max(eh, 0), h);
  if (w <= 2 || h <= 2 || ew <= 2 || eh <= 2) {
    TinyBoxRows(left, top, w, h, withPen, out);
    return true;
  }
  const auto span = QuarterSpans(ew, eh);
  const int shiftX = w - ew, shiftY = h - eh;
  // A narrow corner's walk can stop short of its last row; the straight edge then runs
  // along the last row it reached.
  int edge = eh - 1;
  while (edge > eh / 2 && span[static_cast<std::size_t>(edge - eh / 2)].second < 0) --edge;
  for (std::size_t i = 0; i < out.pen.size(); ++i) {
    const int y = out.top + static_cast<int>(i) - top;
    int qy = -1;  // the row of the corner ellipse's lower half this row takes
    if (y >= shiftY + eh / 2) qy = y - shiftY;
    else if (y <= eh - 1 - eh / 2) qy = eh - 1 - y;
    if (qy < 0) {
      AddRun(out.pen[i], left, left + 1);
      AddRun(out.pen[i], left + w - 1, left + w);
      AddRun(out.fill[i], left, left + w);
      continue;
    }
    const auto [x0, x1] = span[static_cast<std::size_t>(qy - eh / 2)];
    if (x1 < 0) continue;
    const int inner = ew - 1 - x0, outer = ew - 1 - x1;  // the left corner's run
    if (qy == edge) AddRun(out.pen[i], left + outer, left + x1 + shiftX + 1);
    else {
      AddRun(out.pen[i], left + outer, left + inner + 1);
      AddRun(out.pen[i], left + x0 + shiftX, left + x1 + shiftX + 1);
    }
    AddRun(out.fill[i], left + outer, left + x1 + shiftX + 1);
  }
  return true;
}

}  // namespace gdi
