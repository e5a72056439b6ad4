// Pattern brushes and pattern pens made from a metafile's embedded DIBs.
#include "win/gdi/MetafilePattern.h"

#include "win/gdi/GdiObject.h"

namespace gdi {

namespace {

// The bit count of a packed DIB's header: BITMAPCOREHEADER (12 bytes) or a later one.
int BitCountOf(std::span<const BYTE> packed) {
  if (packed.size() < 12) return 0;
  const DWORD size = packed[0] | packed[1] << 8 | packed[2] << 16 | static_cast<DWORD>(packed[3]) << 24;
  const std::size_t at = size == 12 ? 10 : 14;
  return at + 2 <= packed.size() ? packed[at] | packed[at + 1] << 8 : 0;
}

DWORD U32At(const std::vector<BYTE>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

// The packed DIB with its colours made black (bit 0) and white (bit 1), so the tile's
// pixels say which bit they came from. A table of palette indices becomes RGB colours.
std::vector<BYTE> BitsOnly(std::span<const BYTE> packed, UINT& usage) {
  const std::vector<BYTE> in(packed.begin(), packed.end());
  const std::size_t size = U32At(in, 0);
  const bool core = size == 12;
  const std::size_t used = !core && size >= 36 && in.size() >= 36 ? U32At(in, 32) : 0;
  const std::size_t entry = usage == DIB_PAL_COLORS ? 2 : core ? 3 : 4;
  const std::size_t bitsAt = size + (used ? used : 2) * entry;
  if (size > in.size() || used > 256) return {};
  std::vector<BYTE> out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(size));
  for (std::size_t i = 0; i < (used ? used : 2); ++i) {
    const BYTE v = i == 1 ? 255 : 0;
    out.insert(out.end(), {v, v, v});
    if (!core) out.push_back(0);
  }
  if (bitsAt < in.size()) out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(bitsAt), in.end());
  usage = DIB_RGB_COLORS;
  return out;
}

}  // namespace

HBRUSH MetafilePatternBrush(std::span<const BYTE> packed, UINT usage, bool monochrome) {
  monochrome = monochrome && BitCountOf(packed) == 1;
  std::vector<BYTE> bytes = monochrome ? BitsOnly(packed, usage) : std::vector<BYTE>(packed.begin(), packed.end());
  if (bytes.empty()) return nullptr;
  HBRUSH brush = CreateDIBPatternBrushSized(bytes.data(), bytes.size(), usage);
  if (auto object = LookupAs<BrushObject>(brush, ObjectKind::Brush); object && monochrome) object->monochrome = true;
  return brush;
}

HPEN MetafilePatternPen(DWORD style, DWORD width, COLORREF color, HBRUSH pattern, const std::vector<DWORD>& entries) {
  LOGBRUSH plain{BS_SOLID, color, 0};
  HPEN pen = ExtCreatePen(style, width, &plain, static_cast<DWORD>(entries.size()),
                          entries.empty() ? nullptr : entries.data());
  if ((style & PS_TYPE_MASK) != PS_GEOMETRIC || !pattern) return pen;
  auto object = LookupAs<PenObject>(pen, ObjectKind::Pen);
  if (object) object->brush = LookupAs<BrushObject>(pattern, ObjectKind::Brush);
  return pen;
}

}  // namespace gdi
