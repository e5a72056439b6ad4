// Pattern brushes and pattern pens made from a metafile's embedded DIBs and bitmaps.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "win/gdi/Gdi.h"
#include "win/gdi/MetafileBytes.h"

namespace gdi {

// A brush tiling the packed DIB. A 1-bit DIB marked `monochrome` keeps only its bits:
// 0 draws in the DC's text colour and 1 in its background colour when it is used.
HBRUSH MetafilePatternBrush(std::span<const BYTE> packed, UINT usage, bool monochrome);

// A geometric pen of `style` and `width` whose strokes are filled with `pattern` (which
// the pen shares; the caller still deletes its handle). A cosmetic pen, or no pattern,
// gives a plain pen of `color`.
HPEN MetafilePatternPen(DWORD style, DWORD width, COLORREF color, HBRUSH pattern, const std::vector<DWORD>& entries);

// The device-dependent bitmap of a META_CREATEPATTERNBRUSH record, as the platform's
// CreateBitmap takes it: one plane; a depth of 1 to 32 bits, rounded up to 1, 4, 8, 16,
// 24 or 32; rows top down of ((width * depth + 15) / 16) * 2 bytes, whatever the
// header's bytes-per-row says.
struct Bitmap16Pattern {
  int width = 0;
  int height = 0;
  int bitsPixel = 0;  // rounded
  std::size_t stride = 0;
  std::span<const BYTE> bits;  // height * stride bytes
};
// nullopt when the platform makes no bitmap of it, or the record lacks some of its rows.
std::optional<Bitmap16Pattern> ParseBitmap16Pattern(const MetafileBytes& record);

// The brush the platform makes of such a bitmap: a 1-bit one takes the DC's text and
// background colours; 4 and 8 bits index the display's default 16 and 256 colours;
// 16 bits are 5-5-5; 24 and 32 bits blue, green, red.
HBRUSH MetafileBitmap16Brush(const Bitmap16Pattern& pattern);

}  // namespace gdi
