// Pattern brushes and pattern pens made from a metafile's embedded DIBs and bitmaps.
#include "win/gdi/MetafilePattern.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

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

// The colours of a display's device-dependent bitmaps of 4 and 8 bits: the 16 VGA
// colours, and the default 256 (the 20 static colours at both ends, a cube between).
constexpr DWORD kVgaColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                  0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr DWORD kStaticLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                  0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
constexpr DWORD kStaticHigh[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                   0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

DWORD DefaultColor256(unsigned i) {
  if (i < 10) return kStaticLow[i];
  if (i >= 246) return kStaticHigh[i - 246];
  return (i & 7) * 0x20 << 16 | ((i >> 3) & 7) * 0x20 << 8 | ((i >> 6) & 3) * 0x40;
}

DWORD Expand5(unsigned v) { return (v & 31) << 3 | (v & 31) >> 2; }

// 0x00RRGGBB of pixel (x, y) of a bitmap deeper than one bit.
DWORD PixelOf(const Bitmap16Pattern& b, int x, int y) {
  const BYTE* row = b.bits.data() + static_cast<std::size_t>(y) * b.stride;
  const std::size_t ux = static_cast<std::size_t>(x);
  switch (b.bitsPixel) {
    case 4: return kVgaColors[(row[ux / 2] >> (ux % 2 ? 0 : 4)) & 15];
    case 8: return DefaultColor256(row[ux]);
    case 16: {
      const unsigned v = row[ux * 2] | row[ux * 2 + 1] << 8;
      return Expand5(v >> 10) << 16 | Expand5(v >> 5) << 8 | Expand5(v);
    }
    default: {
      const BYTE* px = row + ux * static_cast<std::size_t>(b.bitsPixel / 8);
      return DWORD{px[2]} << 16 | DWORD{px[1]} << 8 | px[0];
    }
  }
}

void Put32(std::vector<BYTE>& b, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A top-down BITMAPINFOHEADER of `bits` per pixel, then `colors`, as a packed DIB's head.
std::vector<BYTE> PackedHead(int width, int height, int bits, std::initializer_list<DWORD> colors, std::size_t rows) {
  std::vector<BYTE> packed(40 + colors.size() * 4 + rows);
  Put32(packed, 0, 40);
  Put32(packed, 4, static_cast<DWORD>(width));
  Put32(packed, 8, static_cast<DWORD>(-height));
  Put32(packed, 12, 1 | static_cast<DWORD>(bits) << 16);
  std::size_t at = 40;
  for (DWORD c : colors) Put32(packed, std::exchange(at, at + 4), c);
  return packed;
}

// META_CREATEPATTERNBRUSH parameters (after rdSize and rdFunction):
//    0  bmType        WORD
//    2  bmWidth       SHORT
//    4  bmHeight      SHORT
//    6  bmWidthBytes  SHORT   not used: the platform works the row length out itself
//    8  bmPlanes      BYTE
//    9  bmBitsPixel   BYTE
//   10  bmBits        DWORD   a pointer when it was recorded
//   14  reserved      18 bytes
//   32  the rows, top down
constexpr std::uint64_t kParams = 6, kRows = kParams + 32;

int RoundedDepth(int bits) {
  if (bits == 1) return 1;
  if (bits < 1 || bits > 32) return 0;  // the platform refuses these
  return bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32;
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

std::optional<Bitmap16Pattern> ParseBitmap16Pattern(const MetafileBytes& r) {
  if (!r.Has(kParams, 32) || r.U8(kParams + 8) != 1) return std::nullopt;
  Bitmap16Pattern b;
  b.width = r.I16(kParams + 2);
  b.height = r.I16(kParams + 4);
  b.bitsPixel = RoundedDepth(r.U8(kParams + 9));
  if (b.width <= 0 || b.height <= 0 || b.bitsPixel == 0) return std::nullopt;
  b.stride = (static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.bitsPixel) + 15) / 16 * 2;
  if (!r.HasArray(kRows, static_cast<std::uint64_t>(b.height), b.stride)) return std::nullopt;
  b.bits = r.Span(kRows, b.stride * static_cast<std::size_t>(b.height));
  return b;
}

HBRUSH MetafileBitmap16Brush(const Bitmap16Pattern& b) {
  const std::size_t height = static_cast<std::size_t>(b.height);
  if (b.bitsPixel == 1) {
    // The same bits as a 1-bit DIB, whose rows are padded to a DWORD instead of a WORD.
    const std::size_t dibRow = (static_cast<std::size_t>(b.width) + 31) / 32 * 4;
    std::vector<BYTE> packed = PackedHead(b.width, b.height, 1, {0x000000, 0xFFFFFF}, dibRow * height);
    for (std::size_t y = 0; y < height; ++y)
      std::copy_n(b.bits.begin() + static_cast<std::ptrdiff_t>(y * b.stride), std::min(dibRow, b.stride),
                  packed.begin() + static_cast<std::ptrdiff_t>(48 + y * dibRow));
    return MetafilePatternBrush(packed, DIB_RGB_COLORS, true);
  }
  const std::size_t dibRow = static_cast<std::size_t>(b.width) * 4;
  std::vector<BYTE> packed = PackedHead(b.width, b.height, 32, {}, dibRow * height);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      Put32(packed, 40 + static_cast<std::size_t>(y) * dibRow + static_cast<std::size_t>(x) * 4, PixelOf(b, x, y));
  return MetafilePatternBrush(packed, DIB_RGB_COLORS, false);
}

}  // namespace gdi
