// Drawing packed DIBs: StretchDIBits, SetDIBitsToDevice and DIB pattern brushes, decoded with size checks.
#include <algorithm>
#include <vector>

#include "win/gdi/Blit.h"
#include "win/gdi/DibDecode.h"

namespace gdi {

namespace {

// Lists the colours that DIB_PAL_COLORS tables index. The DC's palette is used when there is one;
// a null state, as for brushes made without a DC, falls back to the default palette.
std::vector<COLORREF> PaletteColors(const DcState* state) {
  std::vector<COLORREF> colors;
  std::shared_ptr<PaletteObject> palette =
      state && state->palette ? state->palette : std::static_pointer_cast<PaletteObject>(StockObject(DEFAULT_PALETTE));
  for (const PALETTEENTRY& e : palette->entries) colors.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
  return colors;
}

// Header, masks and colour table of a DIB whose size only its header tells.
std::size_t InfoSizeOf(const BITMAPINFO* info, UINT usage) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The core header is shorter and lays out its fields differently, so after biSize nothing may be
  // read through h. It has 16-bit fields: width at byte 4, height at 6, bit count at 10.
  if (h.biSize == BITMAPCOREHEADER_SIZE) {
    const auto* core = reinterpret_cast<const BYTE*>(info);
    const WORD bits = ReadLeWord(core + 10);
    const std::size_t entry = usage == DIB_PAL_COLORS ? 2 : 3;
    // The core header has no colour count, so up to 8 bits the table is always full: 12 + 256 * 3
    // = 780 bytes at 8 bits, or 12 + 256 * 2 = 524 with palette indexes.
    return BITMAPCOREHEADER_SIZE + (bits <= 8 ? (std::size_t{1} << bits) * entry : 0);
  }
  std::size_t size = h.biSize;
  // Only the plain 40-byte header is followed by separate masks, three or four of 4 bytes each;
  // longer headers hold them inside.
  if (h.biSize == BITMAPINFOHEADER_SIZE && (h.biCompression == BI_BITFIELDS || h.biCompression == BI_ALPHABITFIELDS))
    size += h.biCompression == BI_BITFIELDS ? 12 : 16;
  std::size_t colors = h.biClrUsed;
  // A count of 0 stands for a full table at 8 bits or fewer, so 4 bits give 16 entries, and for no
  // table at greater depths.
  if (colors == 0 && h.biBitCount <= 8) colors = std::size_t{1} << h.biBitCount;
  // Capped at 256 entries, so a huge count in the header cannot inflate the size.
  return size + std::min<std::size_t>(colors, 256) * (usage == DIB_PAL_COLORS ? 2 : 4);
}

std::size_t BitsSizeOf(const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize == BITMAPCOREHEADER_SIZE) {
    const auto* core = reinterpret_cast<const BYTE*>(info);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::size_t stride = (static_cast<std::size_t>(ReadLeWord(core + 4)) * ReadLeWord(core + 10) + 31) / 32 * 4;
    return stride * ReadLeWord(core + 6);
  }
  // The length of run-length data cannot be derived from the dimensions, so the header's own
  // figure is used when it is given.
  if ((h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) && h.biSizeImage) return h.biSizeImage;
  const std::size_t stride = (static_cast<std::size_t>(std::max<LONG>(h.biWidth, 0)) * h.biBitCount + 31) / 32 * 4;
  // A negative height marks a top-down picture. It is widened before negation because the lowest
  // LONG has no positive counterpart in 32 bits.
  return stride * static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight);
}

// Decodes rows [first, first + count) of the picture (counted from its first stored row).
bool DecodeRows(const DcState& state, const BYTE* info, std::size_t infoSize, const BYTE* bits, std::size_t bitsSize,
                UINT usage, std::optional<std::pair<UINT, UINT>> scans, DibInfo& parsed, Dib& out) {
  // Null bits are accepted only with a size of 0.
  if (!info || (!bits && bitsSize)) return false;
  const std::vector<COLORREF> palette = PaletteColors(&state);
  if (ParseDibInfo(info, infoSize, usage, palette, parsed) != DibStatus::Ok) return false;
  // Only the copy is cut down to the band; parsed keeps the full height, which StretchDIBitsSized
  // needs for its source offset and result.
  DibInfo partial = parsed;
  if (scans) {
    // Compressed rows have no fixed length, so a band of them is refused.
    if (parsed.Compressed()) return false;
    // Only the count is used here. The bits are decoded from their beginning, and the caller
    // accounts for the start scan when it places the band.
    const UINT lines = std::min<UINT>(scans->second, static_cast<UINT>(parsed.height));
    if (lines == 0) return false;
    partial.height = static_cast<int>(lines);
  }
  DibMemorySource source(std::span<const BYTE>(bits, bitsSize));
  return DecodeDibBits(partial, source, out) == DibStatus::Ok;
}

int DrawDecoded(Target& t, const Dib& dib, BlitRequest& q) {
  BlitSource source;
  source.dib = &dib;
  return Blit(t, &source, q) ? 1 : 0;
}

}  // namespace

int StretchDIBitsSized(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                       const BYTE* info, std::size_t infoSize, const BYTE* bits, std::size_t bitsSize, UINT usage,
                       DWORD rop) {
  // Two levels of failure: without t.dc the call fails, while with t.dc but not t.ok the arguments
  // are still processed and success is reported without drawing.
  Target t = Resolve(dc);
  if (!t.dc) return 0;
  BlitRequest q;
  q.rop = rop;
  q.stretchMode = t.dc->state.stretchMode;
  DeviceBox(t.dc->state, x, y, width, height, q);
  // The third byte of rop selects the ternary operation. When that needs no source, info and bits
  // are not looked at and may be null.
  if (!RopUsesSource(static_cast<std::uint8_t>(rop >> 16))) {
    if (!t.ok) return height;
    // A negative height is a valid mirrored box, but the result must stay positive to mean
    // success, hence 1.
    return Blit(t, nullptr, q) ? (height < 0 ? 1 : height) : 0;
  }
  DibInfo parsed;
  Dib dib;
  if (!DecodeRows(t.dc->state, info, infoSize, bits, bitsSize, usage, std::nullopt, parsed, dib)) return 0;
  // For a bottom-up picture the source rectangle is measured from its bottom row.
  q.sx = xSrc;
  // The decoded Dib is top-down. In a bottom-up picture of 100 rows, ySrc 10 and hSrc 20 give row
  // 100 - 10 - 20 = 70. The sum is made in 64 bits and clamped, so extreme arguments do not wrap.
  q.sy = parsed.topDown ? ySrc : ClampToInt(static_cast<long long>(parsed.height) - ySrc - hSrc);
  q.sw = wSrc;
  q.sh = hSrc;
  if (!t.ok) return parsed.height;
  return DrawDecoded(t, dib, q) ? parsed.height : 0;
}

int SetDIBitsToDeviceSized(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                           UINT scanLines, const BYTE* info, std::size_t infoSize, const BYTE* bits,
                           std::size_t bitsSize, UINT usage) {
  Target t = Resolve(dc);
  // Larger values would not survive the casts to int below.
  if (!t.dc || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;
  DibInfo parsed;
  Dib dib;
  if (!DecodeRows(t.dc->state, info, infoSize, bits, bitsSize, usage, std::pair{startScan, scanLines}, parsed, dib))
    return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  BlitRequest q;
  // One device pixel per picture pixel, whatever the mapping; only the origin maps.
  DeviceBox(t.dc->state, x, y, 0, 0, q);
  // Set after DeviceBox so that the unmapped size stands.
  q.width = w;
  q.height = h;
  q.sx = xSrc;
  q.sw = w;
  q.sh = h;
  // Rows really decoded, perhaps fewer than scanLines. With startScan 20, 30 lines, ySrc 0 and
  // height 100, a bottom-up band gets sy = 20 + 30 - 0 - 100 = -50, which puts it at rows 50 to 79
  // of the destination; a top-down one gets -20 and lands at rows 20 to 49.
  const long long lines = dib.Height();
  // Rows of the band decoded: bottom-up pictures count start and source rows from the bottom.
  q.sy = parsed.topDown ? ClampToInt(ySrc - static_cast<long long>(startScan))
                        : ClampToInt(static_cast<long long>(startScan) + lines - ySrc - h);
  if (!t.ok) return static_cast<int>(lines);
  return DrawDecoded(t, dib, q) ? static_cast<int>(lines) : 0;
}

// Decodes the picture at once, so the brush keeps no pointer to the packed data. With
// DIB_PAL_COLORS the indexes refer to the default palette, as there is no DC to ask.
HBRUSH CreateDIBPatternBrushSized(const BYTE* packed, std::size_t size, UINT usage) {
  if (!packed || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
  const std::vector<COLORREF> palette = PaletteColors(nullptr);
  auto dib = std::make_shared<Dib>();
  if (DecodePackedDib(std::span<const BYTE>(packed, size), usage, palette, *dib) != DibStatus::Ok) return nullptr;
  // A brush needs at least one pixel to repeat.
  if (dib->Empty()) return nullptr;
  auto brush = std::make_shared<BrushObject>();
  brush->style = BS_DIBPATTERN;
  brush->pattern = std::move(dib);
  return static_cast<HBRUSH>(Register(std::move(brush)));
}

}  // namespace gdi

using namespace gdi;

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  // The header is required even for operations without a source, because both sizes are computed
  // from it before rop is examined.
  if (!info) return 0;
  return StretchDIBitsSized(dc, x, y, width, height, xSrc, ySrc, wSrc, hSrc, reinterpret_cast<const BYTE*>(info),
                            InfoSizeOf(info, usage), static_cast<const BYTE*>(bits), bits ? BitsSizeOf(info) : 0, usage,
                            rop);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info) return 0;
  return SetDIBitsToDeviceSized(dc, x, y, width, height, xSrc, ySrc, startScan, scanLines,
                                reinterpret_cast<const BYTE*>(info), InfoSizeOf(info, usage),
                                static_cast<const BYTE*>(bits), bits ? BitsSizeOf(info) : 0, usage);
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
  if (!packedDib) return nullptr;
  const auto* info = static_cast<const BITMAPINFO*>(packedDib);
  // In a packed DIB the pixels directly follow the header and colour table, so the total is the
  // sum of both. The caller's memory must really hold that many bytes, since the header is the
  // only evidence of its length.
  return CreateDIBPatternBrushSized(static_cast<const BYTE*>(packedDib), InfoSizeOf(info, usage) + BitsSizeOf(info),
                                    usage);
}
