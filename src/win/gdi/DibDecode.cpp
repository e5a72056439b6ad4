// Header parsing, row conversion and RLE expansion of device-independent bitmaps.
#include "win/gdi/DibDecode.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "win/WorkPool.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace gdi {

namespace {
std::uint64_t DefaultLimit() {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  const std::uint64_t physical = (pages > 0 && pageSize > 0)
                                     ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                     : 1024 * kMiB;
  return std::clamp<std::uint64_t>(physical / 4, 64 * kMiB, 4096 * kMiB);
}

std::atomic<std::uint64_t> limitOverride{0};
}  // namespace

std::uint64_t PictureMemoryLimit() {
  static const std::uint64_t defaultLimit = DefaultLimit();
  const std::uint64_t set = limitOverride.load(std::memory_order_relaxed);
  return set ? set : defaultLimit;
}

void SetPictureMemoryLimit(std::uint64_t bytes) { limitOverride.store(bytes, std::memory_order_relaxed); }

namespace {
std::atomic<std::uint64_t> heldBytes{0};
}

std::uint64_t PictureMemoryAvailable() {
  const std::uint64_t limit = PictureMemoryLimit(), held = heldBytes.load(std::memory_order_relaxed);
  return held < limit ? limit - held : 0;
}

HeldPictureMemory::HeldPictureMemory(std::uint64_t bytes) : bytes_(bytes) {
  heldBytes.fetch_add(bytes_, std::memory_order_relaxed);
}

HeldPictureMemory::~HeldPictureMemory() { heldBytes.fetch_sub(bytes_, std::memory_order_relaxed); }

void DibMemorySource::Read(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset > bytes_.size() || count > bytes_.size() - offset) throw std::out_of_range("DIB bits");
  std::memcpy(buffer, bytes_.data() + offset, count);
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Pixel words are read straight from file bytes in places.
static_assert(std::endian::native == std::endian::little);

bool Contiguous(DWORD mask) {
  if (mask == 0) return false;
  const DWORD shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

bool ValidMasks(const DibInfo& info) {
  const DWORD pixelBits = info.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  const DWORD masks[] = {info.redMask, info.greenMask, info.blueMask};
  DWORD seen = 0;
  for (DWORD m : masks) {
    if (!Contiguous(m) || (m & ~pixelBits) || (m & seen)) return false;
    seen |= m;
  }
  if (info.alphaMask && (!Contiguous(info.alphaMask) || (info.alphaMask & ~pixelBits) || (info.alphaMask & seen)))
    return false;
  return true;
}

// The fixed fields. Fields past an OS/2 2.x header's end read as zero.
DibStatus ReadFields(const BYTE* data, DWORD hs, DibInfo& info) {
  std::int64_t width = 0;
  std::int64_t height = 0;
  WORD planes = 0;
  if (info.coreHeader) {
    width = ReadLeWord(data + 4);
    height = ReadLeWord(data + 6);
    planes = ReadLeWord(data + 8);
    info.bitCount = ReadLeWord(data + 10);
  } else {
    BYTE fields[40] = {};
    std::memcpy(fields, data, std::min<std::size_t>(hs, sizeof fields));
    width = ReadLeLong(fields + 4);
    height = ReadLeLong(fields + 8);
    planes = ReadLeWord(fields + 12);
    info.bitCount = ReadLeWord(fields + 14);
    info.compression = ReadLeDword(fields + 16);
    info.sizeImage = ReadLeDword(fields + 20);
    info.clrUsed = ReadLeDword(fields + 32);
  }
  if (planes != 1) return DibStatus::Invalid;
  if (height < 0) {
    info.topDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0 || height > INT_MAX) return DibStatus::Invalid;
  if (width > INT_MAX) return DibStatus::TooLarge;
  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height);
  return DibStatus::Ok;
}

// Bit count and compression together, as GDI accepts them.
bool ValidScheme(const DibInfo& info, bool windows) {
  const WORD bpp = info.bitCount;
  const DWORD comp = info.compression;
  if (info.coreHeader) return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24;
  if (comp == BI_RGB) return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
  if (comp == BI_RLE8 || comp == BI_RLE4) return bpp == (comp == BI_RLE8 ? 8 : 4) && !info.topDown;
  if (windows && (comp == BI_BITFIELDS || comp == BI_ALPHABITFIELDS)) return bpp == 16 || bpp == 32;
  return false;  // JPEG, PNG, Huffman 1D, RLE24 and unknown schemes
}

// The masks, from the header or right after a 40-byte one; `offset` moves past the latter.
DibStatus ReadMasks(const BYTE* data, std::size_t size, bool windows, DibInfo& info, std::size_t& offset) {
  const DWORD hs = info.headerSize;
  const WORD bpp = info.bitCount;
  if (info.compression == BI_BITFIELDS || info.compression == BI_ALPHABITFIELDS) {
    const bool withAlpha = info.compression == BI_ALPHABITFIELDS;
    if (hs == BITMAPINFOHEADER_SIZE) {
      const std::size_t maskBytes = withAlpha ? 16 : 12;
      if (size < offset + maskBytes) return DibStatus::Truncated;
      offset += maskBytes;
    }
    info.redMask = ReadLeDword(data + 40);
    info.greenMask = ReadLeDword(data + 44);
    info.blueMask = ReadLeDword(data + 48);
    if ((withAlpha && hs == BITMAPINFOHEADER_SIZE) || hs >= BITMAPV3INFOHEADER_SIZE)
      info.alphaMask = ReadLeDword(data + 52);
    if (bpp != 32) info.alphaMask = 0;  // alpha is honoured for 32-bit pictures only
    if (!ValidMasks(info)) return DibStatus::Invalid;
    info.compression = BI_BITFIELDS;
  } else if (bpp == 16) {
    info.redMask = 0x7C00;
    info.greenMask = 0x03E0;
    info.blueMask = 0x001F;
  } else if (bpp == 32) {
    info.redMask = 0xFF0000;
    info.greenMask = 0xFF00;
    info.blueMask = 0xFF;
    // A V3 to V5 header may declare the spare byte as alpha even without bit fields.
    if (windows && hs >= BITMAPV3INFOHEADER_SIZE && ReadLeDword(data + 52) == 0xFF000000u) info.alphaMask = 0xFF000000u;
  }
  return DibStatus::Ok;
}

DibStatus ReadColorTable(const BYTE* data, std::size_t size, std::size_t offset, UINT usage,
                         std::span<const COLORREF> palette, bool shortTableEnds, DibInfo& info) {
  info.colorTableOffset = offset;
  const std::size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : info.coreHeader ? 3 : 4;
  std::uint64_t recorded = info.clrUsed;
  std::uint32_t used = 0;
  if (info.bitCount <= 8) {
    const std::uint32_t most = 1u << info.bitCount;
    info.colorCountImplied = recorded == 0;
    used = recorded == 0 ? most : static_cast<std::uint32_t>(std::min<std::uint64_t>(recorded, most));
    recorded = used;
  }
  info.infoBytes = offset + recorded * entryBytes;
  const std::size_t available = size >= offset ? (size - offset) / entryBytes : 0;
  if (available < used) {
    if (!(shortTableEnds && info.colorCountImplied) || available == 0) return DibStatus::Truncated;
    used = static_cast<std::uint32_t>(available);
  }
  info.colorCount = used;
  for (std::uint32_t i = 0; i < used; ++i) {
    const BYTE* e = data + offset + i * entryBytes;
    if (usage == DIB_PAL_COLORS) {
      const COLORREF c = palette.empty() ? 0 : palette[ReadLeWord(e) % palette.size()];
      info.colors[i] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    } else {
      info.colors[i] = (static_cast<std::uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
    }
  }
  info.parsedBytes = offset + used * entryBytes;
  return DibStatus::Ok;
}

}  // namespace

// Header families, told apart by their size:
//   12        BITMAPCOREHEADER (OS/2 1.x): WORD width, height, planes, bit count; RGBTRIPLEs
//   40,52,56  BITMAPINFOHEADER, + RGB masks, + alpha mask
//   108, 124  BITMAPV4HEADER, BITMAPV5HEADER (masks at 40..55)
//   16..64    OS/2 2.x, any even length: the 40-byte layout cut short; 3 = Huffman 1D, 4 = RLE24
// A 40-byte header with BI_BITFIELDS is followed by three masks, with BI_ALPHABITFIELDS
// by four. Then the colour table: RGBQUADs (RGBTRIPLEs for core headers) or, with
// DIB_PAL_COLORS, WORD palette indices.
DibStatus ParseDibInfo(const BYTE* data, std::size_t size, UINT usage, std::span<const COLORREF> palette, DibInfo& out,
                       bool shortTableEnds) {
  if (size < 4) return DibStatus::Truncated;
  DibInfo info;
  info.headerSize = ReadLeDword(data);
  const DWORD hs = info.headerSize;
  const bool windows = hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124;
  const bool os2v2 = !windows && hs >= BITMAPCOREHEADER2_MIN_SIZE && hs <= BITMAPCOREHEADER2_SIZE && hs % 2 == 0;
  info.coreHeader = hs == BITMAPCOREHEADER_SIZE;
  if (!windows && !os2v2 && !info.coreHeader) return DibStatus::Invalid;
  if (size < hs) return DibStatus::Truncated;
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return DibStatus::Invalid;

  DibStatus status = ReadFields(data, hs, info);
  if (status != DibStatus::Ok) return status;
  if (!ValidScheme(info, windows)) return DibStatus::Invalid;
  const std::uint64_t pixelBytes = static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) * 4;
  if (!FitsPictureLimit(pixelBytes)) return DibStatus::TooLarge;
  info.stride = (static_cast<std::uint64_t>(info.width) * info.bitCount + 31) / 32 * 4;

  std::size_t offset = hs;
  status = ReadMasks(data, size, windows, info, offset);
  if (status == DibStatus::Ok) status = ReadColorTable(data, size, offset, usage, palette, shortTableEnds, info);
  if (status == DibStatus::Ok) out = info;
  return status;
}

namespace {

// One bit-field channel scaled to 8 bits by rounding (v * 255 / max).
struct Channel {
  int shift = 0;
  int bits = 0;
  std::vector<BYTE> table;  // for channels up to 12 bits

  explicit Channel(DWORD mask) {
    if (!mask) return;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
    if (bits <= 12) {
      const std::uint32_t max = (1u << bits) - 1;
      table.resize(max + 1);
      for (std::uint32_t v = 0; v <= max; ++v) table[v] = static_cast<BYTE>((v * 255 + max / 2) / max);
    }
  }
  std::uint32_t operator()(std::uint32_t pixel) const {
    if (!bits) return 0;
    const std::uint32_t v = (pixel >> shift) & static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1);
    if (!table.empty()) return table[v];
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    return static_cast<std::uint32_t>((v * std::uint64_t{255} + max / 2) / max);
  }
};

// Turns one row of file bits into 0xAARRGGBB pixels.
class RowConverter {
 public:
  explicit RowConverter(const DibInfo& info)
      : info_(info), red_(info.redMask), green_(info.greenMask), blue_(info.blueMask), alpha_(info.alphaMask) {
    for (int i = 0; i < 256; ++i) lut_[i] = info.colors[i] | kOpaque;
    if (info.bitCount == 16) {
      wide_.resize(65536);
      for (std::uint32_t p = 0; p < 65536; ++p) wide_[p] = kOpaque | (red_(p) << 16) | (green_(p) << 8) | blue_(p);
    }
    plain32_ = info.redMask == 0xFF0000 && info.greenMask == 0xFF00 && info.blueMask == 0xFF &&
               (info.alphaMask == 0 || info.alphaMask == 0xFF000000u);
    if (info.bitCount < 8) {
      // Every byte's pixels at once: one copy per byte instead of a shift per pixel.
      const int perByte = 8 / info.bitCount;
      const int mask = (1 << info.bitCount) - 1;
      expand_.resize(256 * static_cast<std::size_t>(perByte));
      for (int b = 0; b < 256; ++b)
        for (int i = 0; i < perByte; ++i) expand_[b * perByte + i] = lut_[(b >> (8 - info.bitCount * (i + 1))) & mask];
    }
  }

  bool PlainThirtyTwo() const { return info_.bitCount == 32 && plain32_; }
  std::uint32_t AlphaSeen() const { return alphaSeen_; }

  void Convert(const BYTE* src, std::uint32_t* dst) {
    const int w = info_.width;
    switch (info_.bitCount) {
      case 1:
      case 2:
      case 4: ConvertPacked(src, dst); break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = lut_[src[x]];
        break;
      case 16:
        for (std::size_t x = 0, n = static_cast<std::size_t>(w); x < n; ++x)
          dst[x] = wide_[src[2 * x] | (src[2 * x + 1] << 8)];
        break;
      case 24: ConvertTwentyFour(src, dst); break;
      default: ConvertThirtyTwo(src, dst);
    }
  }

 private:
  void ConvertPacked(const BYTE* src, std::uint32_t* dst) const {
    const int w = info_.width;
    const int perByte = 8 / info_.bitCount;
    const int whole = w / perByte;
    for (int i = 0; i < whole; ++i, dst += perByte)
      std::memcpy(dst, &expand_[static_cast<std::size_t>(src[i]) * perByte], sizeof(std::uint32_t) * perByte);
    for (int x = 0; x < w - whole * perByte; ++x) *dst++ = expand_[static_cast<std::size_t>(src[whole]) * perByte + x];
  }

  // Four pixels from three little-endian words at a time.
  static void ConvertTwentyFour(const BYTE* src, std::uint32_t* dst, int w) {
    int x = 0;
    for (; x + 4 <= w; x += 4, src += 12) {
      std::uint32_t a, b, c;
      std::memcpy(&a, src, 4);
      std::memcpy(&b, src + 4, 4);
      std::memcpy(&c, src + 8, 4);
      dst[x] = kOpaque | a;
      dst[x + 1] = kOpaque | (a >> 24) | (b << 8);
      dst[x + 2] = kOpaque | (b >> 16) | (c << 16);
      dst[x + 3] = kOpaque | (c >> 8);
    }
    for (; x < w; ++x, src += 3) dst[x] = kOpaque | (static_cast<std::uint32_t>(src[2]) << 16) | (src[1] << 8) | src[0];
  }
  void ConvertTwentyFour(const BYTE* src, std::uint32_t* dst) const {
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
      const int done = ConvertTwentyFourSsse3(src, dst, info_.width);
      ConvertTwentyFour(src + 3 * static_cast<std::size_t>(done), dst + done, info_.width - done);
      return;
    }
#endif
    ConvertTwentyFour(src, dst, info_.width);
  }

#if defined(__x86_64__) || defined(__i386__)
  // Sixteen pixels from 48 bytes by four byte shuffles; returns how many pixels it did.
  // The last group stops 4 bytes short of the row's end, so no load reads past it.
  __attribute__((target("ssse3"))) static int ConvertTwentyFourSsse3(const BYTE* src, std::uint32_t* dst, int w) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    int x = 0;
    for (; x + 16 <= w && 3 * std::int64_t{x} + 52 <= 3 * std::int64_t{w}; x += 16, src += 48) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 24));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 36));
      auto* out = reinterpret_cast<__m128i*>(dst + x);
      _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, spread), opaque));
      _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(b, spread), opaque));
      _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(c, spread), opaque));
      _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(d, spread), opaque));
    }
    return x;
  }
#endif

  void ConvertThirtyTwo(const BYTE* src, std::uint32_t* dst) {
    const int w = info_.width;
    if (plain32_) {
      // Also the in-place case: src may alias dst.
      std::uint32_t seen = 0;
      if (info_.alphaMask) {
        for (std::size_t x = 0, n = static_cast<std::size_t>(w); x < n; ++x) {
          std::uint32_t p;
          std::memcpy(&p, src + 4 * x, 4);
          seen |= p;
          dst[x] = p;
        }
        alphaSeen_ |= seen >> 24;
      } else {
        for (std::size_t x = 0, n = static_cast<std::size_t>(w); x < n; ++x) {
          std::uint32_t p;
          std::memcpy(&p, src + 4 * x, 4);
          dst[x] = p | kOpaque;
        }
      }
      return;
    }
    std::uint32_t seen = 0;
    for (std::size_t x = 0, n = static_cast<std::size_t>(w); x < n; ++x) {
      const std::uint32_t p = ReadLeDword(src + 4 * x);
      std::uint32_t a = 0xFF;
      if (info_.alphaMask) {
        a = alpha_(p);
        seen |= a;
      }
      dst[x] = (a << 24) | (red_(p) << 16) | (green_(p) << 8) | blue_(p);
    }
    alphaSeen_ |= seen;
  }

  const DibInfo& info_;
  Channel red_, green_, blue_, alpha_;
  std::uint32_t lut_[256];
  std::vector<std::uint32_t> wide_;
  std::vector<std::uint32_t> expand_;
  bool plain32_ = false;
  std::uint32_t alphaSeen_ = 0;
};

// Rows are read in chunks about this large, so the file's bits stay in cache while
// they are converted and are never held whole.
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;

// Uncompressed bits need every row; the last row's padding may be missing.
std::uint64_t LeastUncompressedSize(const DibInfo& info) {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(info.width) * info.bitCount + 7) / 8;
  return info.stride * (static_cast<std::uint64_t>(info.height) - 1) + rowBytes;
}

// Rows [first, end) of the file, converted into their places in the picture.
void DecodeRows(const DibInfo& info, DibBitsSource& source, RowConverter& convert, int first, int end, Dib& dib) {
  const std::uint64_t stride = info.stride;
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(info.width) * info.bitCount + 7) / 8;
  const int h = info.height;
  auto target = [&](int fileRow) { return dib.Row(info.topDown ? fileRow : h - 1 - fileRow); };

  if (const BYTE* bits = source.Contiguous()) {
    for (int y = first; y < end; ++y) convert.Convert(bits + stride * static_cast<std::uint64_t>(y), target(y));
  } else if (convert.PlainThirtyTwo()) {
    // Straight into the pixels: no copy through a scratch buffer.
    for (int y = first; y < end; ++y) {
      std::uint32_t* row = target(y);
      source.Read(stride * static_cast<std::uint64_t>(y), row, static_cast<std::size_t>(rowBytes));
      convert.Convert(reinterpret_cast<const BYTE*>(row), row);
    }
  } else {
    const std::uint64_t rowsPerChunk = std::max<std::uint64_t>(1, kChunkBytes / stride);
    // Cache-line aligned, so the copies out of it run at full speed.
    const std::size_t scratchBytes = static_cast<std::size_t>((rowsPerChunk * stride + 63) / 64 * 64);
    std::unique_ptr<BYTE, decltype(&std::free)> scratch(static_cast<BYTE*>(std::aligned_alloc(64, scratchBytes)),
                                                        &std::free);
    if (!scratch) throw std::bad_alloc();
    for (int y = first; y < end;) {
      const int rows = static_cast<int>(std::min<std::uint64_t>(rowsPerChunk, static_cast<std::uint64_t>(end - y)));
      const std::uint64_t offset = stride * static_cast<std::uint64_t>(y);
      source.Read(offset, scratch.get(), static_cast<std::size_t>(std::min(stride * rows, source.Size() - offset)));
      for (int r = 0; r < rows; ++r) convert.Convert(scratch.get() + stride * r, target(y + r));
      y += rows;
    }
  }
}

// A big picture is read in bands on up to eight threads: the kernel's first touch of the fresh
// pixel pages, the copy out of the page cache and the conversion all run side by side,
// each band in its own part of memory. Below this many bytes of pixels a band a thread
// costs more than it gains.
constexpr std::uint64_t kBandBytes = std::uint64_t{8} << 20;

unsigned BandCount(const DibInfo& info, const DibBitsSource& source) {
  if (source.Contiguous()) return 1;
  const std::uint64_t bytes = static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) * 4;
  return static_cast<unsigned>(std::clamp<std::uint64_t>(
      std::min<std::uint64_t>({bytes / kBandBytes, win::MostParts(), static_cast<std::uint64_t>(info.height)}), 1,
      win::MostParts()));
}

DibStatus DecodeUncompressed(const DibInfo& info, DibBitsSource& source, Dib& dib) {
  RowConverter convert(info);
  const unsigned bands = BandCount(info, source);
  std::uint32_t alphaSeen = 0;
  if (bands <= 1) {
    DecodeRows(info, source, convert, 0, info.height, dib);
    alphaSeen = convert.AlphaSeen();
  } else {
    std::vector<RowConverter> converters(bands, convert);
    win::RunParts(bands, [&](std::size_t b) {
      const int first = static_cast<int>(static_cast<std::uint64_t>(info.height) * b / bands);
      const int end = static_cast<int>(static_cast<std::uint64_t>(info.height) * (b + 1) / bands);
      DecodeRows(info, source, converters[b], first, end, dib);
    });
    for (auto& c : converters) alphaSeen |= c.AlphaSeen();
  }
  if (info.alphaMask) {
    if (alphaSeen) {
      dib.SetHasAlpha(true);
    } else {
      std::uint32_t* p = dib.Bits();
      for (std::size_t i = 0, n = dib.PixelCount(); i < n; ++i) p[i] |= kOpaque;
    }
  }
  return DibStatus::Ok;
}

// Bytes of RLE data in order, refilled from the source in chunks.
class ByteStream {
 public:
  ByteStream(DibBitsSource& source, std::uint64_t end) : source_(source), end_(end) {
    if (const BYTE* bits = source.Contiguous()) {
      cur_ = bits;
      lim_ = bits + end;
      pos_ = end;
    }
  }
  bool Next(BYTE& b) {
    if (cur_ == lim_ && !Refill()) return false;
    b = *cur_++;
    return true;
  }

 private:
  bool Refill() {
    if (pos_ >= end_) return false;
    if (buffer_.empty()) buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, end_)));
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), end_ - pos_));
    source_.Read(pos_, buffer_.data(), n);
    pos_ += n;
    cur_ = buffer_.data();
    lim_ = cur_ + n;
    return true;
  }

  DibBitsSource& source_;
  std::uint64_t end_;
  std::uint64_t pos_ = 0;
  std::vector<BYTE> buffer_;
  const BYTE* cur_ = nullptr;
  const BYTE* lim_ = nullptr;
};

// RLE8 / RLE4, bottom-up. A pair (n > 0, c) is a run of n pixels (RLE4: the two nibbles
// of c alternate); (0, 0) ends a row, (0, 1) the bitmap, (0, 2, dx, dy) moves right and
// up; (0, n >= 3) is followed by n absolute pixels padded to a 16-bit boundary. Pixels
// past a row's end are dropped; the data may end without (0, 1).
// Writes RLE output in one pass: every pixel is written once, by the data or, where the
// data skips it, with colour 0.
class RleWriter {
 public:
  RleWriter(const DibInfo& info, Dib& dib) : dib_(dib), w_(info.width), h_(info.height) {
    for (int i = 0; i < 256; ++i) lut_[i] = info.colors[i] | kOpaque;
    row_ = dib_.Row(h_ - 1);
  }
  bool Done() const { return y_ >= h_; }
  std::uint32_t* Room(int& n) {
    n = std::min(n, w_ - x_);
    std::uint32_t* at = row_ + x_;
    x_ += n;
    return at;
  }
  std::uint32_t Colour(BYTE index) const { return lut_[index]; }
  void Put(BYTE index) {
    if (x_ < w_) row_[x_++] = lut_[index];
  }
  void EndOfLine() { MoveTo(0, y_ + 1); }
  void Delta(int dx, int dy) { MoveTo(x_ + dx, y_ + dy); }
  void Finish() { MoveTo(0, h_); }

 private:
  // Fills what lies between here and (x, y) in decoding order.
  void MoveTo(int x, int y) {
    x = std::min(x, w_);
    y = std::min(y, h_);
    if (y == y_) {
      if (x > x_) std::fill(row_ + x_, row_ + x, lut_[0]);
      x_ = std::max(x_, x);
      return;
    }
    std::fill(row_ + x_, row_ + w_, lut_[0]);
    for (int r = y_ + 1; r < y; ++r) std::fill_n(dib_.Row(h_ - 1 - r), w_, lut_[0]);
    y_ = y;
    x_ = 0;
    if (y_ >= h_) return;
    row_ = dib_.Row(h_ - 1 - y_);
    std::fill_n(row_, x, lut_[0]);
    x_ = x;
  }

  Dib& dib_;
  const int w_;
  const int h_;
  int x_ = 0;
  int y_ = 0;  // counted from the bottom row
  std::uint32_t* row_ = nullptr;
  std::uint32_t lut_[256];
};

DibStatus DecodeRle(const DibInfo& info, DibBitsSource& source, Dib& dib) {
  std::uint64_t end = source.Size();
  if (info.sizeImage) end = std::min<std::uint64_t>(end, info.sizeImage);
  const bool four = info.compression == BI_RLE4;
  RleWriter out(info, dib);
  ByteStream in(source, end);
  BYTE a = 0;
  BYTE b = 0;
  while (!out.Done() && in.Next(a) && in.Next(b)) {
    if (a > 0) {
      int n = a;
      std::uint32_t* at = out.Room(n);
      if (!four) {
        std::fill_n(at, n, out.Colour(b));
      } else {
        const std::uint32_t even = out.Colour(b >> 4);
        const std::uint32_t odd = out.Colour(b & 15);
        for (int i = 0; i < n; ++i) at[i] = (i & 1) ? odd : even;
      }
    } else if (b == 0) {
      out.EndOfLine();
    } else if (b == 1) {
      break;
    } else if (b == 2) {
      BYTE dx = 0;
      BYTE dy = 0;
      if (!in.Next(dx) || !in.Next(dy)) break;
      out.Delta(dx, dy);
    } else {
      const int bytes = four ? (b + 1) / 2 : b;
      bool ended = false;
      for (int i = 0; i < bytes && !ended; ++i) {
        BYTE c = 0;
        ended = !in.Next(c);
        if (ended) break;
        if (four) {
          out.Put(c >> 4);
          if (2 * i + 1 < b) out.Put(c & 15);
        } else {
          out.Put(c);
        }
      }
      if (ended) break;
      if (bytes & 1) in.Next(a);
    }
  }
  out.Finish();
  return DibStatus::Ok;
}

}  // namespace

DibStatus DecodeDibBits(const DibInfo& info, DibBitsSource& source, Dib& out) {
  // The info may have been adjusted by its caller: what the decoder relies on is re-checked.
  const WORD bpp = info.bitCount;
  if (info.width <= 0 || info.height <= 0 ||
      (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) ||
      info.stride != (static_cast<std::uint64_t>(info.width) * bpp + 31) / 32 * 4 ||
      (info.compression == BI_RLE8 && bpp != 8) || (info.compression == BI_RLE4 && bpp != 4))
    return DibStatus::Invalid;
  if (!FitsPictureLimit(static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) * 4))
    return DibStatus::TooLarge;
  // For uncompressed bits biSizeImage is advisory, as on the platform: a short final row's
  // padding may be missing from a file without any pixel being lost.
  if (info.Compressed() && info.sizeImage && info.sizeImage > source.Size()) return DibStatus::Truncated;
  // Uncompressed bits are checked before the pixels are allocated, so a short file
  // never costs a big allocation.
  if (!info.Compressed() && source.Size() < LeastUncompressedSize(info)) return DibStatus::Truncated;
  try {
    Dib dib(info.width, info.height, Dib::Fill::Uninitialized);
    const DibStatus status = info.Compressed() ? DecodeRle(info, source, dib) : DecodeUncompressed(info, source, dib);
    if (status == DibStatus::Ok) out = std::move(dib);
    return status;
  } catch (const std::bad_alloc&) {
    return DibStatus::TooLarge;
  }
}

DibStatus DecodeDib(std::span<const BYTE> header, std::span<const BYTE> bits, UINT usage,
                    std::span<const COLORREF> palette, Dib& out) {
  DibInfo info;
  const DibStatus status = ParseDibInfo(header.data(), header.size(), usage, palette, info);
  if (status != DibStatus::Ok) return status;
  DibMemorySource source(bits);
  return DecodeDibBits(info, source, out);
}

DibStatus DecodePackedDib(std::span<const BYTE> packed, UINT usage, std::span<const COLORREF> palette, Dib& out) {
  DibInfo info;
  const DibStatus status = ParseDibInfo(packed.data(), packed.size(), usage, palette, info);
  if (status != DibStatus::Ok) return status;
  if (info.infoBytes > packed.size()) return DibStatus::Truncated;
  DibMemorySource source(packed.subspan(static_cast<std::size_t>(info.infoBytes)));
  return DecodeDibBits(info, source, out);
}

}  // namespace gdi
