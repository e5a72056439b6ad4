// Enhanced-metafile bitmap records: DIBs stretched or blitted with a raster operation.
#include <memory>

#include "win/gdi/EmfPlayer.h"
#include "win/gdi/MetafileBlit.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

// The source DIB of a blit record, named by (offBmi, cbBmi, offBits, cbBits) at `at`.
std::shared_ptr<const Dib> SourceDib(R r, std::uint64_t at, UINT usage) {
  return DecodeMetafileDib(r.Span(r.U32(at), r.U32(at + 4)), r.Span(r.U32(at + 8), r.U32(at + 12)), usage);
}

using SourceDc = MetafileSourceDc;

// The common head of EMR_BITBLT and its relatives: rclBounds, xDest, yDest, cxDest,
// cyDest, dwRop, xSrc, ySrc, xformSrc, crBkColorSrc, iUsageSrc, offBmiSrc, cbBmiSrc,
// offBitsSrc, cbBitsSrc; EMR_STRETCHBLT and later add cxSrc, cySrc at 100.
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
  SourceDc source(p.Dc(), dib);
  if (source.Get())
    StretchBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop);
}

// EMR_MASKBLT: the EMR_BITBLT head, then xMask, yMask, iUsageMask and the mask DIB.
void MaskBltRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, false);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0) return;
  SourceDc source(p.Dc(), dib);
  if (!source.Get()) return;
  std::shared_ptr<const Dib> mask = SourceDib(r, 112, r.U32(108));
  HBITMAP maskBitmap = mask ? CreateBitmapFromDib(mask) : nullptr;
  if (maskBitmap) {
    MaskBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, maskBitmap, r.I32(100), r.I32(104), b.rop);
    DeleteObject(maskBitmap);
  } else {
    BitBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.rop & 0x00FFFFFF);
  }
}

// EMR_ALPHABLEND: the EMR_STRETCHBLT layout with a BLENDFUNCTION in dwRop.
void AlphaBlendRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, true);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0) return;
  SourceDc source(p.Dc(), dib);
  BLENDFUNCTION blend{static_cast<BYTE>(b.rop), static_cast<BYTE>(b.rop >> 8), static_cast<BYTE>(b.rop >> 16),
                      static_cast<BYTE>(b.rop >> 24)};
  if (source.Get())
    AlphaBlend(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, blend);
}

// EMR_TRANSPARENTBLT: the EMR_STRETCHBLT layout with the transparent colour in dwRop.
void TransparentBltRecord(EmfPlayer& p, R r) {
  Blt b = Blt::Read(r, true);
  std::shared_ptr<const Dib> dib = SourceDib(r, 84, b.usage);
  if (!dib || b.cx == 0 || b.cy == 0) return;
  SourceDc source(p.Dc(), dib);
  if (source.Get())
    TransparentBlt(p.Dc(), b.x, b.y, b.cx, b.cy, source.Get(), b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop);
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
  SetDIBitsToDeviceSized(p.Dc(), r.I32(24), r.I32(28), r.U32(40), r.U32(44), r.I32(32), r.I32(36), r.U32(68),
                         r.U32(72), r.Data() + r.U32(48), cbBmi, cbBits ? r.Data() + r.U32(56) : nullptr, cbBits,
                         r.U32(64));
}

}  // namespace

void AddEmfBitmapHandlers(EmfHandlerTable& t) {
  t[EMR_BITBLT] = BltRecord<false>;
  t[EMR_STRETCHBLT] = BltRecord<true>;
  t[EMR_MASKBLT] = MaskBltRecord;
  t[EMR_ALPHABLEND] = AlphaBlendRecord;
  t[EMR_TRANSPARENTBLT] = TransparentBltRecord;
  t[EMR_STRETCHDIBITS] = StretchDIBitsRecord;
  t[EMR_SETDIBITSTODEVICE] = SetDIBitsToDeviceRecord;
}

}  // namespace gdi
