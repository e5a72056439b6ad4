// Box-based shapes: frames that follow the platform's edge rules, and their outline points.
#include "win/gdi/Shapes.h"

#include <algorithm>
#include <cmath>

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
    if (state.graphicsMode == GM_COMPATIBLE) {
      --x1;
      --y1;
    }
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

}  // namespace gdi
