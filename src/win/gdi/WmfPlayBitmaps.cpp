// Windows-metafile bitmap records: DIBs blitted or stretched with a raster operation.
#include "win/gdi/MetafileBlit.h"
#include "win/gdi/WmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;
constexpr std::uint64_t P = kWmfParams;

// The DIB that fills the record from `at`.
std::span<const BYTE> PackedFrom(R r, std::uint64_t at) { return r.Span(at, r.Size() - at); }

// The destination of a raster record without a bitmap is its last four words:
// height, width, y, x.
void PatBltFromTail(WmfPlayer& p, R r) {
  std::uint64_t at = r.Size() - 8;
  PatBlt(p.Dc(), r.I16(at + 6), r.I16(at + 4), r.I16(at + 2), r.I16(at), r.U32(P));
}

void Stretch(WmfPlayer& p, std::span<const BYTE> packed, UINT usage, int x, int y, int cx, int cy, int xSrc, int ySrc,
             int cxSrc, int cySrc, DWORD rop, bool sourceFromBottom) {
  if (cx == 0 || cy == 0) return;
  bool bottomUp = false;
  std::shared_ptr<const Dib> dib = DecodeMetafilePackedDib(packed, usage, &bottomUp);
  if (!dib) return;
  // DIB calls count source rows from the bottom of a bottom-up DIB.
  if (sourceFromBottom && bottomUp) ySrc = dib->Height() - ySrc - cySrc;
  MetafileSourceDc source(p.Dc(), dib);
  if (source.Get()) StretchBlt(p.Dc(), x, y, cx, cy, source.Get(), xSrc, ySrc, cxSrc, cySrc, rop);
}

// META_DIBBITBLT: rop, ySrc, xSrc, height, width, yDest, xDest, DIB.
void DibBitBltRecord(WmfPlayer& p, R r) {
  if (r.Size() == (std::uint64_t{META_DIBBITBLT >> 8} + 3) * 2) return PatBltFromTail(p, r);
  int cx = r.I16(P + 10), cy = r.I16(P + 8);
  Stretch(p, PackedFrom(r, P + 16), DIB_RGB_COLORS, r.I16(P + 14), r.I16(P + 12), cx, cy, r.I16(P + 6), r.I16(P + 4),
          cx, cy, r.U32(P), false);
}

// META_DIBSTRETCHBLT: rop, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth,
// yDest, xDest, DIB.
void DibStretchBltRecord(WmfPlayer& p, R r) {
  if (r.Size() == (std::uint64_t{META_DIBSTRETCHBLT >> 8} + 3) * 2) return PatBltFromTail(p, r);
  Stretch(p, PackedFrom(r, P + 20), DIB_RGB_COLORS, r.I16(P + 18), r.I16(P + 16), r.I16(P + 14), r.I16(P + 12),
          r.I16(P + 10), r.I16(P + 8), r.I16(P + 6), r.I16(P + 4), r.U32(P), false);
}

// META_STRETCHDIB: rop, usage, srcHeight, srcWidth, ySrc, xSrc, destHeight, destWidth,
// yDest, xDest, DIB.
void StretchDibRecord(WmfPlayer& p, R r) {
  Stretch(p, PackedFrom(r, P + 22), r.U16(P + 4), r.I16(P + 20), r.I16(P + 18), r.I16(P + 16), r.I16(P + 14),
          r.I16(P + 12), r.I16(P + 10), r.I16(P + 8), r.I16(P + 6), r.U32(P), true);
}

// META_SETDIBTODEV: usage, scan count, start scan, yDib, xDib, height, width, yDest,
// xDest, DIB. The scans given are drawn unscaled.
void SetDibToDevRecord(WmfPlayer& p, R r) {
  std::span<const BYTE> packed = PackedFrom(r, P + 18);
  int cx = r.I16(P + 12), cy = r.I16(P + 10);
  Stretch(p, packed, r.U16(P), r.I16(P + 16), r.I16(P + 14), cx, cy, r.I16(P + 8), r.I16(P + 6), cx, cy, SRCCOPY, true);
}

}  // namespace

void AddWmfBitmapHandlers(WmfHandlerTable& t) {
  t[META_DIBBITBLT] = DibBitBltRecord;
  t[META_DIBSTRETCHBLT] = DibStretchBltRecord;
  t[META_STRETCHDIB] = StretchDibRecord;
  t[META_SETDIBTODEV] = SetDibToDevRecord;
}

}  // namespace gdi
