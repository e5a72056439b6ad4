// Enhanced-metafile bitmap records: DIBs stretched or blitted with a raster operation.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "win/gdi/EmfPlayer.h"
#include "win/gdi/GdiObject.h"
#include "win/gdi/MetafileBlit.h"
#include "win/gdi/Transform.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// The source DIB of a blit record, named by (offBmi, cbBmi, offBits, cbBits) at `at`.
std::shared_ptr<const Dib> SourceDib(R r, std::uint64_t at, UINT usage) {
  return DecodeMetafileDib(r.Span(r.U32(at), r.U32(at + 4)), r.Span(r.U32(at + 8), r.U32(at + 12)), usage);
}

using SourceDc = MetafileSourceDc;

// xformSrc: how the recording DC took the source's logical units to the bitmap's pixels.
// One the platform would refuse to set (singular, or not finite) leaves them as they are.
struct SourceTransform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  static SourceTransform Read(R r, std::uint64_t at) {
    SourceTransform t{r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20)};
    const double det = t.m11 * t.m22 - t.m12 * t.m21;
    for (double v : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, det})
      if (!std::isfinite(v)) return {};
    return det == 0 ? SourceTransform{} : t;
  }
  bool Turns() const { return m12 != 0 || m21 != 0; }
  double X(double x, double y) const { return m11 * x + m21 * y + dx; }
  double Y(double x, double y) const { return m12 * x + m22 * y + dy; }
};

LONG Pixel(double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9))); }

// The common head of EMR_BITBLT and its relatives: rclBounds, xDest, yDest, cxDest,
// cyDest, dwRop, xSrc, ySrc, xformSrc, crBkColorSrc, iUsageSrc, offBmiSrc, cbBmiSrc,
// offBitsSrc, cbBitsSrc; EMR_STRETCHBLT and later add cxSrc, cySrc at 100.
// crBkColorSrc would only turn colour sources into monochrome ones, and every target
// here has colour: a 1-bit source draws its own two colours.
struct Blt {
  int x, y, cx, cy;
  DWORD rop;
  int xSrc, ySrc, cxSrc, cySrc;
  UINT usage;
  static Blt Read(R r, bool stretch) {
    Blt b{r.I32(24), r.I32(28), r.I32(32), r.I32(36), r.U32(40), r.I32(44), r.I32(48), 0, 0, r.U32(80)};
    b.cxSrc = stretch ? r.I32(100) : b.cx;
    b.cySrc = stretch ? r.I32(104) : b.cy;
    return b;
  }
  // The source rectangle taken through xformSrc to the bitmap's pixels (its corners,
  // so a mirroring transform gives negative extents). A rotation or shear makes the
  // blit fail, as it does on the platform.
  bool MapSource(R r) {
    const SourceTransform t = SourceTransform::Read(r, 52);
    if (t.Turns()) return false;
    const double right = static_cast<double>(xSrc) + cxSrc, bottom = static_cast<double>(ySrc) + cySrc;
    const LONG left = Pixel(t.X(xSrc, ySrc)), top = Pixel(t.Y(xSrc, ySrc));
    cxSrc = ClampToInt(Pixel(t.X(right, bottom)) - static_cast<long long>(left));
    cySrc = ClampToInt(Pixel(t.Y(right, bottom)) - static_cast<long long>(top));
    xSrc = left;
    ySrc = top;
    return true;
  }
};

template <bool stretch>
void BltRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, stretch);
  if (b.cx == 0 || b.cy == 0) return;
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib) {
    // Without a source only the pattern and the destination take part.
    if (r.U32(88) == 0) PatBlt(p.Dc(), b.x, b.y, b.cx, b.cy, b.rop);
    return;
  }
  if (!b.MapSource(r)) return;
  SourceDc source(p.Dc(), dib);
  if (source.Get()) StretchBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop);
}

// A MaskBlt copies its source at the destination's size: a source that xformSrc scales
// is first stretched to that size, as the platform does. Larger copies than this keep
// the source at its own size.
constexpr std::int64_t kMaxStretchedMaskSource = 1 << 22;

// EMR_MASKBLT: the EMR_BITBLT head, then xMask, yMask, iUsageMask and the mask DIB.
void MaskBltRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, false);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0 || !b.MapSource(r)) return;
  SourceDc source(p.Dc(), dib);
  if (!source.Get()) return;
  std::shared_ptr<const Dib> mask = SourceDib(r, 112, r.U32(108));
  HBITMAP maskBitmap = mask ? CreateBitmapFromDib(mask) : nullptr;
  if (!maskBitmap) {
    StretchBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop & 0x00FFFFFF);
    return;
  }
  HDC from = source.Get();
  int xFrom = b.xSrc, yFrom = b.ySrc;
  HBITMAP stretched = nullptr;
  HDC stretchedDc = nullptr;
  if ((b.cxSrc != b.cx || b.cySrc != b.cy) && b.cx > 0 && b.cy > 0 &&
      std::int64_t{b.cx} * b.cy <= kMaxStretchedMaskSource && (stretched = CreateDibBitmap(b.cx, b.cy)) &&
      (stretchedDc = CreateCompatibleDC(p.Dc()))) {
    SelectObject(stretchedDc, stretched);
    StretchBlt(stretchedDc, 0, 0, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, SRCCOPY);
    from = stretchedDc;
    xFrom = yFrom = 0;
  }
  MaskBlt(p.Dc(), b.x, b.y, b.cx, b.cy, from, xFrom, yFrom, maskBitmap, r.I32(100), r.I32(104), b.rop);
  if (stretchedDc) DeleteDC(stretchedDc);
  if (stretched) DeleteObject(stretched);
  DeleteObject(maskBitmap);
}

// EMR_ALPHABLEND: the EMR_STRETCHBLT layout with a BLENDFUNCTION in dwRop.
void AlphaBlendRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, true);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0) return;
  if (!b.MapSource(r)) return;
  SourceDc source(p.Dc(), dib);
  BLENDFUNCTION blend{static_cast<BYTE>(b.rop), static_cast<BYTE>(b.rop >> 8), static_cast<BYTE>(b.rop >> 16),
                      static_cast<BYTE>(b.rop >> 24)};
  if (source.Get()) AlphaBlend(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, blend);
}

// EMR_TRANSPARENTBLT: the EMR_STRETCHBLT layout with the transparent colour in dwRop.
void TransparentBltRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, true);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0 || !b.MapSource(r)) return;
  SourceDc source(p.Dc(), dib);
  if (source.Get()) TransparentBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop);
}

// EMR_STRETCHDIBITS: rclBounds, xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmiSrc,
// cbBmiSrc, offBitsSrc, cbBitsSrc, iUsageSrc, dwRop, cxDest, cyDest.
void StretchDIBitsRecord(EmfPlayer& p, R r) {
  int cxDest = r.I32(72), cyDest = r.I32(76);
  DWORD rop = r.U32(68), cbBmi = r.U32(52), cbBits = r.U32(60);
  if (cxDest == 0 || cyDest == 0) return;
  if (cbBmi == 0) {
    PatBlt(p.Dc(), r.I32(24), r.I32(28), cxDest, cyDest, rop);
    return;
  }
  StretchDIBitsSized(p.Dc(), r.I32(24), r.I32(28), cxDest, cyDest, r.I32(32), r.I32(36), r.I32(40), r.I32(44),
                     r.Data() + r.U32(48), cbBmi, cbBits ? r.Data() + r.U32(56) : nullptr, cbBits, r.U32(64), rop);
}

// EMR_SETDIBITSTODEVICE: rclBounds, xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmiSrc,
// cbBmiSrc, offBitsSrc, cbBitsSrc, iUsageSrc, iStartScan, cScans.
void SetDIBitsToDeviceRecord(EmfPlayer& p, R r) {
  DWORD cbBmi = r.U32(52), cbBits = r.U32(60);
  if (cbBmi == 0) return;
  SetDIBitsToDeviceSized(p.Dc(), r.I32(24), r.I32(28), r.U32(40), r.U32(44), r.I32(32), r.I32(36), r.U32(68), r.U32(72),
                         r.Data() + r.U32(48), cbBmi, cbBits ? r.Data() + r.U32(56) : nullptr, cbBits, r.U32(64));
}

// EMR_PLGBLT: rclBounds, aptlDest[3] (upper-left, upper-right, lower-left corners of the
// parallelogram), xSrc, ySrc, cxSrc, cySrc, xformSrc, crBkColorSrc, iUsageSrc, offBmiSrc,
// cbBmiSrc, offBitsSrc, cbBitsSrc, xMask, yMask, iUsageMask, offBmiMask, cbBmiMask,
// offBitsMask, cbBitsMask. Each device pixel whose centre falls in the parallelogram
// takes the source point there, through xformSrc to the nearest pixel of the bitmap,
// where the mask (if any) is 1; at most the surface is visited.
void PlgBltRecord(EmfPlayer& p, R r) {
  std::shared_ptr<const Dib> dib = SourceDib(r, 96, r.U32(92));
  const LONG xSrc = r.I32(48), ySrc = r.I32(52), cxSrc = r.I32(56), cySrc = r.I32(60);
  if (!dib || cxSrc <= 0 || cySrc <= 0) return;
  std::shared_ptr<const Dib> mask = SourceDib(r, 124, r.U32(120));
  const LONG xMask = r.I32(112), yMask = r.I32(116);
  const SourceTransform xform = SourceTransform::Read(r, 64);
  auto dc = LookupDC(p.Dc());
  Dib* surface = dc ? dc->Surface() : nullptr;
  if (!surface || surface->Empty()) return;
  POINT corner[3];
  for (int i = 0; i < 3; ++i) corner[i] = {r.I32(24 + i * 8), r.I32(28 + i * 8)};
  LPtoDP(p.Dc(), corner, 3);
  const double ax = corner[1].x - corner[0].x, ay = corner[1].y - corner[0].y;
  const double bx = corner[2].x - corner[0].x, by = corner[2].y - corner[0].y;
  const double det = ax * by - ay * bx;
  if (det == 0) return;
  const double fx = corner[0].x + ax + bx, fy = corner[0].y + ay + by;  // the fourth corner
  // The corners' box, kept within LONG: the fourth corner may lie beyond it.
  auto edge = [](double v) { return static_cast<LONG>(std::clamp(v, -1e9, 1e9)); };
  const RECT box{edge(std::floor(std::min({double(corner[0].x), double(corner[1].x), double(corner[2].x), fx}))),
                 edge(std::floor(std::min({double(corner[0].y), double(corner[1].y), double(corner[2].y), fy}))),
                 edge(std::ceil(std::max({double(corner[0].x), double(corner[1].x), double(corner[2].x), fx}))),
                 edge(std::ceil(std::max({double(corner[0].y), double(corner[1].y), double(corner[2].y), fy})))};
  for (const RECT& clip : dc->EffectiveClip().Rects()) {
    const LONG left = std::max({box.left, clip.left, LONG{0}}),
               right = std::min({box.right, clip.right, LONG(surface->Width())});
    const LONG top = std::max({box.top, clip.top, LONG{0}}),
               bottom = std::min({box.bottom, clip.bottom, LONG(surface->Height())});
    for (LONG y = top; y < bottom; ++y) {
      std::uint32_t* row = surface->Row(y);
      for (LONG x = left; x < right; ++x) {
        const double dx = x + 0.5 - corner[0].x, dy = y + 0.5 - corner[0].y;
        const double u = (dx * by - dy * bx) / det * cxSrc, v = (ax * dy - ay * dx) / det * cySrc;
        if (u < 0 || v < 0 || u >= cxSrc || v >= cySrc) continue;
        const double px = std::floor(xform.X(xSrc + u, ySrc + v)), py = std::floor(xform.Y(xSrc + u, ySrc + v));
        if (!(px >= 0 && py >= 0 && px < dib->Width() && py < dib->Height())) continue;
        const int sx = static_cast<int>(px), sy = static_cast<int>(py);
        if (mask) {
          const long long mx = xMask + static_cast<long long>(u), my = yMask + static_cast<long long>(v);
          if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()) continue;
          if ((mask->Row(static_cast<int>(my))[mx] & 0xFFFFFF) == 0) continue;
        }
        row[x] = (row[x] & 0xFF000000u) | (dib->Row(sy)[sx] & 0xFFFFFFu);
      }
    }
  }
}

}  // namespace

void AddEmfBitmapHandlers(EmfHandlerTable& t) {
  t[EMR_BITBLT] = BltRecord<false>;
  t[EMR_STRETCHBLT] = BltRecord<true>;
  t[EMR_MASKBLT] = MaskBltRecord;
  t[EMR_PLGBLT] = PlgBltRecord;
  t[EMR_ALPHABLEND] = AlphaBlendRecord;
  t[EMR_TRANSPARENTBLT] = TransparentBltRecord;
  t[EMR_STRETCHDIBITS] = StretchDIBitsRecord;
  t[EMR_SETDIBITSTODEVICE] = SetDIBitsToDeviceRecord;
}

}  // namespace gdi
