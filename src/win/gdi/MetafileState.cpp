// Mapping modes, extents and world transforms as a metafile's records change them.
#include "win/gdi/MetafileState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "win/gdi/GdiObject.h"
#include "win/gdi/Transform.h"

namespace gdi {

XFORM Xform::ToXFORM() const {
  return {static_cast<FLOAT>(m11), static_cast<FLOAT>(m12), static_cast<FLOAT>(m21),
          static_cast<FLOAT>(m22), static_cast<FLOAT>(dx),  static_cast<FLOAT>(dy)};
}

bool Xform::Finite() const {
  return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) && std::isfinite(dx) &&
         std::isfinite(dy);
}

Xform Combine(const Xform& a, const Xform& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,      a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

void MetafileDcState::SetMapMode(int mode, SIZE px, SIZE mm) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
  mapMode = mode;
  if (px.cx <= 0 || px.cy <= 0 || mm.cx <= 0 || mm.cy <= 0) {
    px = {96, 96};  // a device without a size: 96 pixels per inch
    mm = {25, 25};
  }
  // Logical units per millimetre times the device's millimetres, as the platform
  // sets the extents of the fixed modes.
  auto metric = [&](double unitsPerMm) {
    windowExt = {static_cast<LONG>(std::lround(mm.cx * unitsPerMm)),
                 static_cast<LONG>(std::lround(mm.cy * unitsPerMm))};
    viewportExt = {px.cx, -px.cy};
  };
  switch (mode) {
    case MM_TEXT: windowExt = viewportExt = {1, 1}; break;
    case MM_LOMETRIC: metric(10); break;
    case MM_HIMETRIC: metric(100); break;
    case MM_LOENGLISH: metric(100 / 25.4); break;
    case MM_HIENGLISH: metric(1000 / 25.4); break;
    case MM_TWIPS: metric(1440 / 25.4); break;
    case MM_ISOTROPIC:
      metric(10);  // the platform starts the scalable modes from MM_LOMETRIC's extents
      FixIsotropic();
      break;
    default: break;  // MM_ANISOTROPIC keeps the extents it had
  }
}

bool MetafileDcState::SetWindowExt(int x, int y) {
  if (mapMode != MM_ISOTROPIC && mapMode != MM_ANISOTROPIC) return false;
  if (x == 0 || y == 0) return false;
  windowExt = {x, y};
  FixIsotropic();
  return true;
}

bool MetafileDcState::SetViewportExt(int x, int y) {
  if (mapMode != MM_ISOTROPIC && mapMode != MM_ANISOTROPIC) return false;
  if (x == 0 || y == 0) return false;
  viewportExt = {x, y};
  FixIsotropic();
  return true;
}

bool MetafileDcState::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  if (xDenom == 0 || yDenom == 0) return false;
  return SetWindowExt(ClampToInt(std::int64_t{windowExt.cx} * xNum / xDenom),
                      ClampToInt(std::int64_t{windowExt.cy} * yNum / yDenom));
}

bool MetafileDcState::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  if (xDenom == 0 || yDenom == 0) return false;
  return SetViewportExt(ClampToInt(std::int64_t{viewportExt.cx} * xNum / xDenom),
                        ClampToInt(std::int64_t{viewportExt.cy} * yNum / yDenom));
}

// Isotropic: the viewport shrinks in the direction whose millimetres per unit are larger,
// keeping signs, on the playback screen's pixels.
void MetafileDcState::FixIsotropic() {
  if (mapMode != MM_ISOTROPIC) return;
  const SIZE px = kPlaybackScreenPixels, mm = kPlaybackScreenMillimeters;
  const double xdim =
      std::abs(static_cast<double>(viewportExt.cx) * mm.cx / (static_cast<double>(px.cx) * windowExt.cx));
  const double ydim =
      std::abs(static_cast<double>(viewportExt.cy) * mm.cy / (static_cast<double>(px.cy) * windowExt.cy));
  if (xdim > ydim) {
    viewportExt.cx = static_cast<LONG>(std::floor(viewportExt.cx * ydim / xdim + 0.5));
  } else if (ydim > xdim) {
    viewportExt.cy = static_cast<LONG>(std::floor(viewportExt.cy * xdim / ydim + 0.5));
  }
  if (viewportExt.cx == 0) viewportExt.cx = viewportExt.cx < 0 ? -1 : 1;
  if (viewportExt.cy == 0) viewportExt.cy = 1;
}

Xform MetafileDcState::PageToDevice() const {
  // In single precision, as the platform's player derives it from the extents.
  const float sx = static_cast<float>(viewportExt.cx) / static_cast<float>(windowExt.cx);
  const float sy = static_cast<float>(viewportExt.cy) / static_cast<float>(windowExt.cy);
  const float dx = static_cast<float>(viewportOrg.x) - sx * static_cast<float>(windowOrg.x);
  const float dy = static_cast<float>(viewportOrg.y) - sy * static_cast<float>(windowOrg.y);
  return {sx, 0, 0, sy, dx, dy};
}

namespace {

void SetViewportOrgFraction(HDC dc, double x, double y) {
  if (auto d = LookupDC(dc)) {
    d->state.viewportOrgFractionX = x;
    d->state.viewportOrgFractionY = y;
  }
}

}  // namespace

// The platform keeps each transform as an XFORM of single-precision numbers and maps a
// point in double from those, so a point that falls near a pixel's edge rounds as there.
Xform Single(const Xform& x) {
  auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  return {f(x.m11), f(x.m12), f(x.m21), f(x.m22), f(x.dx), f(x.dy)};
}

bool ApplyMetafileTransform(HDC dc, const MetafileDcState& state, const Xform& placement) {
  Xform page = Single(Combine(Single(state.PageToDevice()), Single(placement)));
  bool identityWorld = state.world.m11 == 1 && state.world.m12 == 0 && state.world.m21 == 0 && state.world.m22 == 1 &&
                       state.world.dx == 0 && state.world.dy == 0;
  if (identityWorld) {
    // Without a world transform the DC runs in GM_COMPATIBLE, so text and arcs keep
    // the platform's compatible behaviour under flipped axes. The extents carry a common
    // factor and the origin its fraction, so the mapping is exact.
    if (!page.Finite() || page.m11 == 0 || page.m22 == 0) return false;
    double largest = std::max(std::abs(page.m11), std::abs(page.m22));
    double factor = std::clamp(std::round(double{1 << 29} / largest), 1.0, double{1 << 30});
    double vx = std::round(page.m11 * factor), vy = std::round(page.m22 * factor);
    if (vx == 0 || vy == 0 || std::abs(vx) > 2e9 || std::abs(vy) > 2e9) return false;
    if (std::abs(page.dx) > 2e9 || std::abs(page.dy) > 2e9) return false;
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetGraphicsMode(dc, GM_COMPATIBLE);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, static_cast<int>(factor), static_cast<int>(factor), nullptr);
    const double ox = std::floor(page.dx), oy = std::floor(page.dy);
    SetViewportOrgEx(dc, static_cast<int>(ox), static_cast<int>(oy), nullptr);
    SetViewportExtEx(dc, static_cast<int>(vx), static_cast<int>(vy), nullptr);
    SetViewportOrgFraction(dc, page.dx - ox, page.dy - oy);
    return true;
  }
  Xform total = Single(Combine(Single(state.world), page));
  if (!total.Finite() || total.Determinant() == 0) return false;
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgFraction(dc, 0, 0);
  SetGraphicsMode(dc, GM_ADVANCED);
  XFORM x = total.ToXFORM();
  return SetWorldTransform(dc, &x) != FALSE;
}

namespace {

// A fresh DC's attributes, so that nothing of the caller's drawing leaks into the picture.
void ResetAttributes(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  SetROP2(dc, R2_COPYPEN);
  SetPolyFillMode(dc, ALTERNATE);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetStretchBltMode(dc, BLACKONWHITE);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  SetMiterLimit(dc, 10, nullptr);
  SetTextCharacterExtra(dc, 0);
  MoveToEx(dc, 0, 0, nullptr);
}

}  // namespace

// The caller's rectangle becomes device pixels and its clip the metafile's meta region;
// from there the players set the transform through ApplyMetafileTransform.
bool BeginMetafilePlayback(HDC dc, const RECT& rect, RECT& device, int& savedDc) {
  savedDc = SaveDC(dc);
  if (savedDc == 0) return false;
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  LPtoDP(dc, corners, 2);
  device = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  SetMetaRgn(dc);
  SetGraphicsMode(dc, GM_ADVANCED);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  ResetAttributes(dc);
  // The platform plays every picture as an enhanced metafile, whose rectangles take their
  // right and bottom edges. Part of the DC's state: saves within the picture keep it, and
  // the caller's own state comes back without it.
  if (auto d = LookupDC(dc)) d->state.inclusiveRectangles = true;
  return true;
}

}  // namespace gdi
