// Pattern brushes and pattern pens made from a metafile's embedded DIBs.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "win/gdi/Gdi.h"

namespace gdi {

// A brush tiling the packed DIB. A 1-bit DIB marked `monochrome` keeps only its bits:
// 0 draws in the DC's text colour and 1 in its background colour when it is used.
HBRUSH MetafilePatternBrush(std::span<const BYTE> packed, UINT usage, bool monochrome);

// A geometric pen of `style` and `width` whose strokes are filled with `pattern` (which
// the pen shares; the caller still deletes its handle). A cosmetic pen, or no pattern,
// gives a plain pen of `color`.
HPEN MetafilePatternPen(DWORD style, DWORD width, COLORREF color, HBRUSH pattern, const std::vector<DWORD>& entries);

}  // namespace gdi
