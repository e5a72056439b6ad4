// Logical-to-device transforms: the world transform followed by the window-to-viewport mapping.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

#include "win/gdi/GdiObject.h"

namespace gdi {

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy, as XFORM.
struct Matrix {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  PointF Apply(double x, double y) const { return {m11 * x + m21 * y + dx, m12 * x + m22 * y + dy}; }
  PointF Apply(PointF p) const { return Apply(p.x, p.y); }
  PointF ApplyVector(double x, double y) const { return {m11 * x + m21 * y, m12 * x + m22 * y}; }
  double Determinant() const { return m11 * m22 - m12 * m21; }
  bool Invert(Matrix& out) const;
  // Axis-aligned with no rotation or shear.
  bool Rectilinear() const { return m12 == 0 && m21 == 0; }
  // this, then next.
  Matrix Then(const Matrix& next) const;
};

Matrix FromXform(const XFORM& x);
XFORM ToXform(const Matrix& m);
Matrix PageMatrix(const DcState& state);
// World (in GM_ADVANCED) then page.
Matrix DeviceMatrix(const DcState& state);

// Device pixels for a logical length along x and y (absolute).
double ScaleX(const Matrix& m);
double ScaleY(const Matrix& m);

// Rounds a device coordinate to the pixel grid, clamped so later arithmetic cannot overflow.
int RoundCoord(double v);
// A device point on the whole pixel the platform rounds it to.
PointF RoundToPixel(PointF p);

// A count from a double that may be huge or not a number, within [lo, hi].
inline int ClampCount(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

// A 64-bit sum or difference of coordinates back in int: saturated, never wrapped.
inline int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace gdi
