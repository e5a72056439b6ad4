// Mapping modes, window and viewport, the world transform, and conversion between logical and device points.
#include "win/gdi/Transform.h"

#include <algorithm>
#include <climits>

namespace gdi {

// Keeps the coordinate settings of a device context and turns them into matrices that convert
// points. Setters change the context's DcState, and nothing derived is cached here: each LPtoDP or
// DPtoLP call rebuilds DeviceMatrix from the current settings, then applies it or its inverse. The
// order of calls matters, because extents can be changed just in MM_ISOTROPIC and MM_ANISOTROPIC,
// and the world transform just in GM_ADVANCED. Setters refuse zero extents and singular
// transforms, which would break the division in PageMatrix or the inversion in DPtoLP.
bool Matrix::Invert(Matrix& out) const {
  const double det = Determinant();
  // On failure out is left untouched. It must be a different object from this one, since m11 is
  // still read after out.m11 is written.
  if (det == 0 || !std::isfinite(det)) return false;
  out.m11 = m22 / det;
  out.m12 = -m12 / det;
  out.m21 = -m21 / det;
  out.m22 = m11 / det;
  // The offset is negated and run through the inverted linear part. With scale 2 on both axes and
  // dx 10, det is 4 and out.dx is -20 / 4 = -5, so 7 maps to 24 and back to 7.
  out.dx = (m21 * dy - m22 * dx) / det;
  out.dy = (m12 * dx - m11 * dy) / det;
  return true;
}

// Order matters: a shift by 3 followed by a scale of 2 ends with dx 6, the other way round with dx
// 3.
Matrix Matrix::Then(const Matrix& n) const {
  Matrix r;
  r.m11 = m11 * n.m11 + m12 * n.m21;
  r.m12 = m11 * n.m12 + m12 * n.m22;
  r.m21 = m21 * n.m11 + m22 * n.m21;
  r.m22 = m21 * n.m12 + m22 * n.m22;
  r.dx = dx * n.m11 + dy * n.m21 + n.dx;
  r.dy = dx * n.m12 + dy * n.m22 + n.dy;
  return r;
}

Matrix FromXform(const XFORM& x) { return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy}; }

XFORM ToXform(const Matrix& m) {
  return {static_cast<FLOAT>(m.m11), static_cast<FLOAT>(m.m12), static_cast<FLOAT>(m.m21),
          static_cast<FLOAT>(m.m22), static_cast<FLOAT>(m.dx),  static_cast<FLOAT>(m.dy)};
}

// Computes (logical - window origin) * viewport extent / window extent + viewport origin, per
// axis. Window extents must be nonzero.
Matrix PageMatrix(const DcState& s) {
  Matrix m;
  // The cast comes before the division, otherwise 96 / 254 would be cut to 0.
  m.m11 = static_cast<double>(s.viewportExt.cx) / s.windowExt.cx;
  m.m22 = static_cast<double>(s.viewportExt.cy) / s.windowExt.cy;
  m.dx = s.viewportOrg.x + s.viewportOrgFractionX - s.windowOrg.x * m.m11;
  m.dy = s.viewportOrg.y + s.viewportOrgFractionY - s.windowOrg.y * m.m22;
  return m;
}

Matrix DeviceMatrix(const DcState& s) {
  if (s.graphicsMode != GM_ADVANCED) return PageMatrix(s);
  return FromXform(s.world).Then(PageMatrix(s));
}

// The length of the transformed unit vector, so rotation does not change it: m11 = 3, m12 = 4
// gives 5.
double ScaleX(const Matrix& m) { return std::hypot(m.m11, m.m12); }
double ScaleY(const Matrix& m) { return std::hypot(m.m21, m.m22); }

int RoundCoord(double v) {
  // Far beyond any surface, yet with room for offsets and widths.
  constexpr double kLimit = 1 << 28;
  // The negated comparison is also true for NaN, which therefore becomes the lower limit and never
  // reaches the cast.
  if (!(v > -kLimit)) return -(1 << 28);
  if (!(v < kLimit)) return 1 << 28;
  // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
  return static_cast<int>(std::floor(v + 0.5));
}

PointF RoundToPixel(PointF p) { return {static_cast<double>(RoundCoord(p.x)), static_cast<double>(RoundCoord(p.y))}; }

namespace {

// Extents of the fixed mapping modes for a 96 pixels-per-inch device.
bool FixedExtents(int mode, SIZE& window, SIZE& viewport) {
  int units = 0;
  switch (mode) {
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    // Returns before writing either size, so SetMapMode can go on with the extents it had.
    default: return false;
  }
  window = {units, units};
  // The negative height makes logical y grow upwards.
  viewport = {96, -96};
  return true;
}

// In MM_ISOTROPIC the viewport extent shrinks on one axis so both axes have one scale.
void FixIsotropic(DcState& s) {
  // Window 100x100 with viewport 200x50 gives scales 2 and 0.5, so the viewport width shrinks to
  // 100 * 0.5 = 50.
  const double xdim = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  const double ydim = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (xdim > ydim) {
    const double v = std::fabs(static_cast<double>(s.windowExt.cx)) * ydim;
    // At least 1, so a tiny scale cannot leave a zero extent and a matrix without an inverse.
    const LONG mag = static_cast<LONG>(std::clamp(std::floor(v + 0.5), 1.0, 2147483647.0));
    // The sign is kept because it holds the direction of the axis.
    s.viewportExt.cx = s.viewportExt.cx < 0 ? -mag : mag;
  } else if (ydim > xdim) {
    const double v = std::fabs(static_cast<double>(s.windowExt.cy)) * xdim;
    const LONG mag = static_cast<LONG>(std::clamp(std::floor(v + 0.5), 1.0, 2147483647.0));
    s.viewportExt.cy = s.viewportExt.cy < 0 ? -mag : mag;
  }
}

template <typename F>
BOOL WithState(HDC dc, F&& f) {
  auto d = LookupDC(dc);
  if (!d) return FALSE;
  return f(d->state) ? TRUE : FALSE;
}

LONG AddClamped(LONG a, int b) { return ClampToInt(static_cast<long long>(a) + b); }

BOOL ScaleExtent(HDC dc, SIZE DcState::*member, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) {
  return WithState(dc, [&](DcState& s) {
    // Filled before any check, so the caller gets the old extent even when the call then fails.
    if (old) *old = s.*member;
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return true;
    if (xDenom == 0 || yDenom == 0) return false;
    // Multiplied in 64 bits first, then divided with truncation towards zero: 5 * 1 / 2 gives 2,
    // while 1 * 1 / 2 gives 0 and is refused below.
    const long long cx = static_cast<long long>((s.*member).cx) * xNum / xDenom;
    const long long cy = static_cast<long long>((s.*member).cy) * yNum / yDenom;
    if (cx == 0 || cy == 0 || cx < INT_MIN || cx > INT_MAX || cy < INT_MIN || cy > INT_MAX) return false;
    (s.*member) = {static_cast<LONG>(cx), static_cast<LONG>(cy)};
    if (s.mapMode == MM_ISOTROPIC) FixIsotropic(s);
    return true;
  });
}

bool ValidXform(const XFORM& x) {
  const Matrix m = FromXform(x);
  return std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) && std::isfinite(m.m22) &&
         std::isfinite(m.dx) && std::isfinite(m.dy) && m.Determinant() != 0;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// Returns the previous mode, or 0 on failure. Origins survive a mode change, and MM_ANISOTROPIC
// keeps the extents of the mode before it.
int SetMapMode(HDC dc, int mode) {
  auto d = LookupDC(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& s = d->state;
  const int old = s.mapMode;
  if (mode == old) return old;
  s.mapMode = mode;
  if (mode == MM_TEXT) {
    s.windowExt = {1, 1};
    s.viewportExt = {1, 1};
  } else if (FixedExtents(mode, s.windowExt, s.viewportExt)) {
  } else if (mode == MM_ISOTROPIC) {
    // Starts from the current (possibly metric) scale, as the platform keeps the extents.
    if (old == MM_TEXT) {
      FixedExtents(MM_LOMETRIC, s.windowExt, s.viewportExt);
    }
    FixIsotropic(s);
  }
  return old;
}

int GetMapMode(HDC dc) {
  auto d = LookupDC(dc);
  return d ? d->state.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.windowOrg;
    s.windowOrg = {x, y};
    return true;
  });
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT org) {
  // The comma expression copies the value and yields true; a null pointer stops at the && and the
  // call returns FALSE.
  return WithState(dc, [&](DcState& s) { return org && (*org = s.windowOrg, true); });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.viewportOrg;
    s.viewportOrg = {x, y};
    return true;
  });
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT org) {
  return WithState(dc, [&](DcState& s) { return org && (*org = s.viewportOrg, true); });
}

BOOL OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.windowOrg;
    s.windowOrg = {AddClamped(s.windowOrg.x, x), AddClamped(s.windowOrg.y, y)};
    return true;
  });
}

BOOL OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.viewportOrg;
    s.viewportOrg = {AddClamped(s.viewportOrg.x, x), AddClamped(s.viewportOrg.y, y)};
    return true;
  });
}

BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.windowExt;
    // In the other modes the call succeeds without changing anything.
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return true;
    if (x == 0 || y == 0) return false;
    s.windowExt = {x, y};
    // This may shrink the viewport, and a later call does not restore it, so the window extent
    // should be set first. From 100x100 for both, viewport 200x100 shrinks back to 100x100, and
    // window 200x100 then makes it 100x50; window first ends with 200x100.
    if (s.mapMode == MM_ISOTROPIC) FixIsotropic(s);
    return true;
  });
}

BOOL GetWindowExtEx(HDC dc, LPSIZE ext) {
  return WithState(dc, [&](DcState& s) { return ext && (*ext = s.windowExt, true); });
}

BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old) {
  return WithState(dc, [&](DcState& s) {
    if (old) *old = s.viewportExt;
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return true;
    if (x == 0 || y == 0) return false;
    s.viewportExt = {x, y};
    if (s.mapMode == MM_ISOTROPIC) FixIsotropic(s);
    return true;
  });
}

BOOL GetViewportExtEx(HDC dc, LPSIZE ext) {
  return WithState(dc, [&](DcState& s) { return ext && (*ext = s.viewportExt, true); });
}

BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) {
  return ScaleExtent(dc, &DcState::windowExt, xNum, xDenom, yNum, yDenom, old);
}

BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old) {
  return ScaleExtent(dc, &DcState::viewportExt, xNum, xDenom, yNum, yDenom, old);
}

int SetGraphicsMode(HDC dc, int mode) {
  auto d = LookupDC(dc);
  if (!d || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  const int old = d->state.graphicsMode;
  // Leaving the advanced mode needs the identity transform, as on the platform.
  if (mode == GM_COMPATIBLE && old == GM_ADVANCED) {
    const Matrix w = FromXform(d->state.world);
    // The comparison is exact, so a world matrix with a small rounding residue keeps the context
    // in GM_ADVANCED.
    if (!(w.m11 == 1 && w.m12 == 0 && w.m21 == 0 && w.m22 == 1 && w.dx == 0 && w.dy == 0)) return 0;
  }
  d->state.graphicsMode = mode;
  return old;
}

int GetGraphicsMode(HDC dc) {
  auto d = LookupDC(dc);
  return d ? d->state.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC dc, const XFORM* xform) {
  return WithState(dc, [&](DcState& s) {
    if (!xform || s.graphicsMode != GM_ADVANCED || !ValidXform(*xform)) return false;
    s.world = *xform;
    return true;
  });
}

BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode) {
  return WithState(dc, [&](DcState& s) {
    if (s.graphicsMode != GM_ADVANCED) return false;
    Matrix result;
    if (mode == MWT_IDENTITY) {
      s.world = XFORM{};
      return true;
    }
    if (!xform || !ValidXform(*xform)) return false;
    const Matrix current = FromXform(s.world), given = FromXform(*xform);
    // Left applies the given transform before the current one, right after it. With a current
    // shift of 10 and a given scale of 2, x = 1 becomes 12 on the left and 22 on the right.
    if (mode == MWT_LEFTMULTIPLY) result = given.Then(current);
    else if (mode == MWT_RIGHTMULTIPLY) result = current.Then(given);
    else return false;
    const XFORM x = ToXform(result);
    // Two valid factors can still give a product that overflows FLOAT or whose determinant becomes
    // zero, so the narrowed result is checked before it is stored.
    if (!ValidXform(x)) return false;
    s.world = x;
    return true;
  });
}

BOOL GetWorldTransform(HDC dc, XFORM* xform) {
  return WithState(dc, [&](DcState& s) { return xform && (*xform = s.world, true); });
}

BOOL LPtoDP(HDC dc, LPPOINT pts, int count) {
  return WithState(dc, [&](DcState& s) {
    // A count of zero succeeds even with a null array.
    if (count < 0 || (count > 0 && !pts)) return false;
    const Matrix m = DeviceMatrix(s);
    for (int i = 0; i < count; ++i) {
      const PointF p = m.Apply(pts[i].x, pts[i].y);
      pts[i] = {RoundCoord(p.x), RoundCoord(p.y)};
    }
    return true;
  });
}

BOOL DPtoLP(HDC dc, LPPOINT pts, int count) {
  return WithState(dc, [&](DcState& s) {
    if (count < 0 || (count > 0 && !pts)) return false;
    Matrix inverse;
    // Fails before the first point is written, so the array stays unchanged.
    if (!DeviceMatrix(s).Invert(inverse)) return false;
    for (int i = 0; i < count; ++i) {
      const PointF p = inverse.Apply(pts[i].x, pts[i].y);
      // Rounding loses detail, so a round trip may not be exact: in MM_LOMETRIC with zero origins,
      // logical x = 1 is 0.38 pixels, becomes 0, and comes back as 0.
      pts[i] = {RoundCoord(p.x), RoundCoord(p.y)};
    }
    return true;
  });
}
