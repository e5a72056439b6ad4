// The icon file reader: directory checks, entry choice, DIB entries with their AND masks, PNG entries.
#include "formats/Ico.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

#include "formats/FileReader.h"
#include "formats/Png.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace formats {

namespace {

const char* const kInvalid = "Icon image is not valid";
[[noreturn]] void Invalid() { throw rtl::EInvalidGraphic(kInvalid); }

// Layout:
//   ICONDIR, 6 bytes:  WORD idReserved (0), WORD idType (1 = icon), WORD idCount
//   ICONDIRENTRY x idCount, 16 bytes each: BYTE bWidth, BYTE bHeight (0 = 256),
//     BYTE bColorCount, BYTE bReserved, WORD wPlanes, WORD wBitCount,
//     DWORD dwBytesInRes, DWORD dwImageOffset (from the start of the file)
// Each image is a PNG stream, or a DIB: a 40-byte (or 12-byte) header recording twice
// the icon's height, the colour table, the XOR bits (the colour image), then the AND
// mask, one bit per pixel in DWORD-aligned rows; both bottom-up.
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconDirEntrySize = 16;

struct Entry {
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
  bool png = false;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  gdi::DibInfo dib;  // DIB entries: the colour image alone
  std::uint64_t maskOffset = 0;
  std::uint64_t maskStride = 0;
  bool maskComplete = false;
};

void CheckSize(std::uint64_t bytes) {
  if (!gdi::FitsPictureLimit(bytes)) throw rtl::EOutOfMemory();
}

// The platform decodes a PNG entry whole, in one piece at its own size, however small the
// entry the directory records: as a 32-bit program it cannot get that much memory at
// once. Measured under 32-bit Wine, an entry of 12000 x 12000 draws and one of
// 13000 x 13000 (or 20000 x 20000 in a 32 x 32 entry) is refused for want of memory.
constexpr std::uint64_t kPngEntryLimit = std::uint64_t{576} << 20;

void ParsePng(const FileReader& file, Entry& e) {
  // Signature, then the IHDR chunk: length 13, "IHDR", width and height big-endian.
  if (e.bytes < 24) Invalid();
  BYTE head[24];
  file.Read(e.offset, head, sizeof head);
  if (std::memcmp(head + 12, "IHDR", 4) != 0) Invalid();
  auto be = [](const BYTE* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t w = be(head + 16);
  const std::uint32_t h = be(head + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) Invalid();
  const std::uint64_t bytes = std::uint64_t{w} * h * 4;
  if (bytes > kPngEntryLimit) throw rtl::EOutOfMemory();
  CheckSize(bytes);
  e.png = true;
  e.width = static_cast<int>(w);
  e.height = static_cast<int>(h);
  e.bitCount = 32;
}

void ParseDib(const FileReader& file, Entry& e) {
  std::vector<BYTE> head =
      file.Read(e.offset, static_cast<std::size_t>(std::min<std::uint64_t>(e.bytes, gdi::kMaxDibInfoBytes)));
  if (head.size() < 4) Invalid();
  const DWORD hs = ReadLeDword(head.data());
  if (hs != BITMAPINFOHEADER_SIZE && hs != BITMAPCOREHEADER_SIZE) Invalid();
  if (head.size() < hs) Invalid();
  // The header records XOR and AND images together: halve the height for the colour image.
  if (hs == BITMAPINFOHEADER_SIZE) {
    const LONG height = ReadLeLong(head.data() + 8);
    if (height <= 0 || height % 2 != 0 || ReadLeDword(head.data() + 16) != BI_RGB) Invalid();
    const DWORD half = static_cast<DWORD>(height / 2);
    for (int i = 0; i < 4; ++i) head[8 + i] = static_cast<BYTE>(half >> (8 * i));
  } else {
    const WORD height = ReadLeWord(head.data() + 6);
    if (height == 0 || height % 2 != 0) Invalid();
    const WORD half = height / 2;
    head[6] = static_cast<BYTE>(half);
    head[7] = static_cast<BYTE>(half >> 8);
  }
  const gdi::DibStatus status = gdi::ParseDibInfo(head.data(), head.size(), DIB_RGB_COLORS, {}, e.dib);
  CheckStatus(status, kInvalid);
  gdi::DibInfo& dib = e.dib;
  dib.sizeImage = 0;  // icon writers record XOR and AND sizes together, or nothing
  e.width = dib.width;
  e.height = dib.height;
  e.bitCount = dib.bitCount;
  e.maskStride = (static_cast<std::uint64_t>(dib.width) + 31) / 32 * 4;
  e.maskOffset = dib.infoBytes + dib.UncompressedSize();
  const std::uint64_t maskBytes = e.maskStride * static_cast<std::uint64_t>(dib.height);
  if (e.maskOffset > e.bytes) Invalid();
  e.maskComplete = maskBytes <= e.bytes - e.maskOffset;
  // Only a 32-bit image, whose alpha can stand in for it, may come without its whole mask.
  if (!e.maskComplete && dib.bitCount != 32) Invalid();
}

Entry ParseEntry(const FileReader& file, const BYTE* rec, std::uint64_t directoryEnd) {
  Entry e;
  e.bytes = ReadLeDword(rec + 8);
  e.offset = ReadLeDword(rec + 12);
  if (e.offset < directoryEnd || !file.Has(e.offset, e.bytes) || e.bytes == 0) Invalid();
  CheckSize(e.bytes);
  BYTE signature[8] = {};
  file.Read(e.offset, signature, std::min<std::uint64_t>(e.bytes, sizeof signature));
  if (IsPng(signature)) ParsePng(file, e);
  else ParseDib(file, e);
  return e;
}

// Smallest size difference to the standard size, then the depth nearest 32, first of equals.
std::size_t ChooseEntry(const std::vector<Entry>& entries) {
  std::size_t best = 0;
  std::int64_t bestSize = std::numeric_limits<std::int64_t>::max();
  int bestDepth = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const std::int64_t size =
        std::llabs(std::int64_t{e.width} - kIconSize) + std::llabs(std::int64_t{e.height} - kIconSize);
    const int depth = std::abs(e.bitCount - 32);
    if (size < bestSize || (size == bestSize && depth < bestDepth)) {
      best = i;
      bestSize = size;
      bestDepth = depth;
    }
  }
  return best;
}

void DecodeDibEntry(const FileReader& file, const Entry& e, gdi::Dib& image, std::vector<std::uint8_t>& mask) {
  const std::vector<BYTE> data = file.Read(e.offset, static_cast<std::size_t>(e.bytes));
  gdi::DibInfo dib = e.dib;
  if (dib.bitCount == 32) dib.alphaMask = 0xFF000000u;  // icons carry alpha in BI_RGB
  const std::span<const BYTE> all(data);
  gdi::DibMemorySource bits(
      all.subspan(static_cast<std::size_t>(dib.infoBytes), static_cast<std::size_t>(e.maskOffset - dib.infoBytes)));
  const gdi::DibStatus status = gdi::DecodeDibBits(dib, bits, image);
  CheckStatus(status, kInvalid);
  if (image.HasAlpha()) return;
  // Mask rows run bottom-up; rows the file leaves out keep the colour.
  const int w = e.width;
  const int h = e.height;
  mask.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    const std::uint64_t rowStart = e.maskOffset + e.maskStride * static_cast<std::uint64_t>(y);
    if (rowStart + e.maskStride > e.bytes) break;
    const BYTE* row = data.data() + rowStart;
    std::uint8_t* out = mask.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

// To the standard size as the platform stretches an entry when it loads it: with the
// default stretch mode (BLACKONWHITE), so a shrink ANDs the colours it merges, and the
// mask's bits too (a merged pixel keeps the background only where all of its pixels do).
void StretchToIconSize(IconPicture& icon, int w, int h) {
  if (w == kIconSize && h == kIconSize) return;
  gdi::Dib image = gdi::StretchBlackOnWhite(icon.image, kIconSize, kIconSize);
  std::vector<std::uint8_t> mask;
  if (!icon.mask.empty()) {
    mask.resize(kIconSize * kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
      const gdi::SourceRun rows = gdi::StretchSources(y, h, kIconSize);
      for (int x = 0; x < kIconSize; ++x) {
        const gdi::SourceRun cols = gdi::StretchSources(x, w, kIconSize);
        std::uint8_t keep = 1;
        for (std::int64_t sy = rows.first; sy < rows.last && keep; ++sy) {
          const std::uint8_t* in = icon.mask.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(w);
          for (std::int64_t sx = cols.first; sx < cols.last && keep; ++sx) keep &= in[sx];
        }
        mask[y * kIconSize + x] = keep;
      }
    }
  }
  icon.image = std::move(image);
  icon.mask = std::move(mask);
}

}  // namespace

std::uint32_t IconPicture::Compose(int x, int y, std::uint32_t background) const {
  const std::uint32_t c = image.Row(y)[x];
  if (image.HasAlpha()) {
    // The platform premultiplies the entry's colours, each rounded, then blends.
    const std::uint32_t a = c >> 24;
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
      const std::uint32_t v = (((c >> s) & 255) * a + 127) / 255 + (((background >> s) & 255) * (255 - a) + 127) / 255;
      out |= v << s;
    }
    return out;
  }
  if (!mask.empty() && mask[static_cast<std::size_t>(y) * kIconSize + x]) return (background ^ c) & 0xFFFFFF;
  return c & 0xFFFFFF;
}

IconPicture ReadIco(int fd) {
  const FileReader file(fd);
  BYTE dir[kIconDirSize];
  file.Read(0, dir, sizeof dir);  // "Stream read error" when shorter
  const WORD count = ReadLeWord(dir + 4);
  if (ReadLeWord(dir) != 0 || ReadLeWord(dir + 2) != 1 || count == 0) Invalid();
  const std::uint64_t directoryEnd = kIconDirSize + std::uint64_t{count} * kIconDirEntrySize;
  if (!file.Has(0, directoryEnd)) Invalid();
  const std::vector<BYTE> records = file.Read(kIconDirSize, static_cast<std::size_t>(directoryEnd - kIconDirSize));

  std::vector<Entry> entries;
  entries.reserve(count);
  for (WORD i = 0; i < count; ++i)
    entries.push_back(ParseEntry(file, records.data() + i * kIconDirEntrySize, directoryEnd));
  const Entry& chosen = entries[ChooseEntry(entries)];

  IconPicture icon;
  icon.entryWidth = chosen.width;
  icon.entryHeight = chosen.height;
  icon.entryBitCount = chosen.bitCount;
  icon.entryIsPng = chosen.png;
  if (chosen.png) {
    const std::vector<BYTE> data = file.Read(chosen.offset, static_cast<std::size_t>(chosen.bytes));
    const gdi::DibStatus status = DecodePng(data, icon.image);
    CheckStatus(status, kInvalid);
    if (icon.image.Width() != chosen.width || icon.image.Height() != chosen.height) Invalid();
  } else {
    DecodeDibEntry(file, chosen, icon.image, icon.mask);
  }
  StretchToIconSize(icon, chosen.width, chosen.height);
  return icon;
}

}  // namespace formats
