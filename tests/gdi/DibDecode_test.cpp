// DIB header checks, pixel formats, RLE expansion and chunked reading of the decoder.
#include "win/gdi/DibDecode.h"

#include <gtest/gtest.h>

// Headers below are written with designated initialisers naming only what matters.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace gdi {
namespace {

using Bytes = std::vector<BYTE>;

void PutWord(Bytes& b, std::size_t at, WORD v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}
void PutDword(Bytes& b, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A header of `size` bytes (40-byte layout), then masks and colours as given.
struct Header {
  DWORD size = 40;
  LONG width = 2;
  LONG height = 2;
  WORD planes = 1;
  WORD bitCount = 8;
  DWORD compression = BI_RGB;
  DWORD sizeImage = 0;
  DWORD clrUsed = 0;
  std::vector<DWORD> masks;   // after a 40-byte header, or inside a longer one
  std::vector<DWORD> colors;  // 0x00RRGGBB, as RGBQUADs

  Bytes Build() const {
    Bytes b(size, 0);
    PutDword(b, 0, size);
    if (size == 12) {
      PutWord(b, 4, static_cast<WORD>(width));
      PutWord(b, 6, static_cast<WORD>(height));
      PutWord(b, 8, planes);
      PutWord(b, 10, bitCount);
      for (DWORD c : colors) b.insert(b.end(), {BYTE(c), BYTE(c >> 8), BYTE(c >> 16)});
      return b;
    }
    Bytes full(std::max<std::size_t>(size, 40), 0);
    PutDword(full, 0, size);
    PutDword(full, 4, static_cast<DWORD>(width));
    PutDword(full, 8, static_cast<DWORD>(height));
    PutWord(full, 12, planes);
    PutWord(full, 14, bitCount);
    PutDword(full, 16, compression);
    PutDword(full, 20, sizeImage);
    PutDword(full, 32, clrUsed);
    full.resize(size);
    if (size == 40) {
      for (DWORD m : masks) full.insert(full.end(), {BYTE(m), BYTE(m >> 8), BYTE(m >> 16), BYTE(m >> 24)});
    } else {
      for (std::size_t i = 0; i < masks.size(); ++i) PutDword(full, 40 + 4 * i, masks[i]);
    }
    for (DWORD c : colors) full.insert(full.end(), {BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0});
    return full;
  }
};

DibStatus Parse(const Header& h, DibInfo* info = nullptr) {
  const Bytes b = h.Build();
  DibInfo local;
  return ParseDibInfo(b.data(), b.size(), DIB_RGB_COLORS, {}, info ? *info : local);
}

Dib Decode(const Header& h, const Bytes& bits, DibStatus expect = DibStatus::Ok) {
  Dib out;
  EXPECT_EQ(DecodeDib(h.Build(), bits, DIB_RGB_COLORS, {}, out), expect);
  return out;
}

std::uint32_t Px(const Dib& d, int x, int y) { return d.Row(y)[x] | (d.HasAlpha() ? 0 : 0xFF000000u); }

TEST(DibDecodeHeader, RefusesWhatGdiDoesNotDraw) {
  struct Case {
    const char* what;
    Header header;
    DibStatus expect;
  };
  const Case cases[] = {
      {"header size 11", {.size = 11}, DibStatus::Invalid},
      {"header size 41", {.size = 41}, DibStatus::Invalid},
      {"header size 66", {.size = 66}, DibStatus::Invalid},
      {"header size 200", {.size = 200}, DibStatus::Invalid},
      {"two planes", {.planes = 2}, DibStatus::Invalid},
      {"bit count 3", {.bitCount = 3}, DibStatus::Invalid},
      {"bit count 0", {.bitCount = 0}, DibStatus::Invalid},
      {"bit count 64", {.bitCount = 64}, DibStatus::Invalid},
      {"zero width", {.width = 0}, DibStatus::Invalid},
      {"negative width", {.width = -2}, DibStatus::Invalid},
      {"zero height", {.height = 0}, DibStatus::Invalid},
      {"most negative height", {.height = INT32_MIN}, DibStatus::Invalid},
      {"BI_JPEG", {.bitCount = 24, .compression = BI_JPEG}, DibStatus::Invalid},
      {"BI_PNG", {.bitCount = 24, .compression = BI_PNG}, DibStatus::Invalid},
      {"unknown compression", {.compression = 7}, DibStatus::Invalid},
      {"OS/2 Huffman 1D", {.size = 64, .bitCount = 1, .compression = 3}, DibStatus::Invalid},
      {"OS/2 RLE24", {.size = 64, .bitCount = 24, .compression = 4}, DibStatus::Invalid},
      {"RLE8 at 4 bits", {.bitCount = 4, .compression = BI_RLE8}, DibStatus::Invalid},
      {"RLE4 at 8 bits", {.bitCount = 8, .compression = BI_RLE4}, DibStatus::Invalid},
      {"top-down RLE8", {.height = -2, .compression = BI_RLE8}, DibStatus::Invalid},
      {"bit fields at 24 bits",
       {.bitCount = 24, .compression = BI_BITFIELDS, .masks = {0xFF0000, 0xFF00, 0xFF}},
       DibStatus::Invalid},
      {"overlapping masks",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x0FE0, 0x1F}},
       DibStatus::Invalid},
      {"split mask",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF801, 0x07E0, 0x1E}},
       DibStatus::Invalid},
      {"zero mask", {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xFF00, 0xFF, 0}}, DibStatus::Invalid},
      {"mask past 16 bits",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0x1F0000, 0x07E0, 0x1F}},
       DibStatus::Invalid},
      {"masks missing", {.bitCount = 16, .compression = BI_BITFIELDS}, DibStatus::Truncated},
      {"colour table missing", {.bitCount = 8, .clrUsed = 4, .colors = {1, 2}}, DibStatus::Truncated},
      {"too large", {.width = 1 << 30, .height = 1 << 20, .bitCount = 1}, DibStatus::TooLarge},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.header), c.expect) << c.what;

  // A header that stops before its own size says it is.
  const Bytes b = Header{.bitCount = 24}.Build();
  DibInfo info;
  EXPECT_EQ(ParseDibInfo(b.data(), 39, DIB_RGB_COLORS, {}, info), DibStatus::Truncated);
  EXPECT_EQ(ParseDibInfo(b.data(), 3, DIB_RGB_COLORS, {}, info), DibStatus::Truncated);
}

TEST(DibDecodeHeader, AcceptsEveryHeaderFamily) {
  for (DWORD size : {12u, 16u, 20u, 36u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    Header h{.size = size, .bitCount = 8, .colors = std::vector<DWORD>(256, 0x123456)};
    DibInfo info;
    ASSERT_EQ(Parse(h, &info), DibStatus::Ok) << size;
    EXPECT_EQ(info.colorCount, 256u) << size;
    EXPECT_EQ(info.colors[255], 0x123456u) << size;
    EXPECT_EQ(info.coreHeader, size == 12) << size;
  }
}

TEST(DibDecodeHeader, ColourTableLengthAndPlacement) {
  DibInfo info;
  // A short table: the rest reads black; the bits of a packed DIB follow the table.
  ASSERT_EQ(Parse({.bitCount = 8, .clrUsed = 2, .colors = {0xFF0000, 0x00FF00}}, &info), DibStatus::Ok);
  EXPECT_EQ(info.colorCount, 2u);
  EXPECT_EQ(info.colors[2], 0u);
  EXPECT_EQ(info.infoBytes, 48u);
  EXPECT_FALSE(info.colorCountImplied);
  // More colours recorded than 8 bits address: only 256 are part of the DIB.
  ASSERT_EQ(Parse({.bitCount = 1, .clrUsed = 300, .colors = {1, 2}}, &info), DibStatus::Ok);
  EXPECT_EQ(info.infoBytes, 48u);
  // Above 8 bits a recorded table is skipped, but counts for where the bits begin.
  ASSERT_EQ(Parse({.bitCount = 24, .clrUsed = 3}, &info), DibStatus::Ok);
  EXPECT_EQ(info.infoBytes, 52u);
  EXPECT_EQ(info.colorCount, 0u);
  // An implied table may be cut where the caller says the bits begin.
  const Bytes b = Header{.bitCount = 4, .colors = std::vector<DWORD>(16, 7)}.Build();
  ASSERT_EQ(ParseDibInfo(b.data(), 40 + 4 * 5, DIB_RGB_COLORS, {}, info, true), DibStatus::Ok);
  EXPECT_EQ(info.colorCount, 5u);
  EXPECT_EQ(ParseDibInfo(b.data(), 40 + 4 * 5, DIB_RGB_COLORS, {}, info, false), DibStatus::Truncated);
}

TEST(DibDecodeHeader, PaletteIndicesResolveThroughThePalette) {
  Header h{.bitCount = 1, .clrUsed = 2};
  Bytes b = h.Build();
  b.insert(b.end(), {1, 0, 5, 0});  // WORD indices 1 and 5
  const COLORREF palette[] = {RGB(1, 2, 3), RGB(10, 20, 30), RGB(7, 8, 9)};
  DibInfo info;
  ASSERT_EQ(ParseDibInfo(b.data(), b.size(), DIB_PAL_COLORS, palette, info), DibStatus::Ok);
  EXPECT_EQ(info.colors[0], 0x0A141Eu);
  EXPECT_EQ(info.colors[1], 0x070809u);  // 5 wraps to 2
  EXPECT_EQ(info.infoBytes, 44u);
}

TEST(DibDecodePixels, PalettedDepthsAndRowOrder) {
  const std::vector<DWORD> colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const std::uint32_t argb[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  struct Case {
    WORD bitCount;
    Bytes bits;     // 3 x 2, the file's first row is the picture's bottom row
    int bottom[3];  // colour indices expected there; the top row is 1, 0, 1
  };
  const Case cases[] = {
      {1, {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}, {0, 1, 0}},
      {2, {0b00011000, 0, 0, 0, 0b01000100, 0, 0, 0}, {0, 1, 2}},
      {4, {0x01, 0x20, 0, 0, 0x10, 0x10, 0, 0}, {0, 1, 2}},
      {8, {0, 1, 2, 0, 1, 0, 1, 0}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    const DWORD count = c.bitCount == 1 ? 2 : 4;
    const Dib d = Decode({.width = 3,
                          .height = 2,
                          .bitCount = c.bitCount,
                          .clrUsed = count,
                          .colors = std::vector<DWORD>(colors.begin(), colors.begin() + count)},
                         c.bits);
    ASSERT_EQ(d.Width(), 3);
    ASSERT_EQ(d.Height(), 2);
    EXPECT_FALSE(d.HasAlpha());
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Px(d, x, 1), argb[c.bottom[x]]) << x;
      EXPECT_EQ(Px(d, x, 0), argb[x == 1 ? 0 : 1]) << x;
    }
  }
}

TEST(DibDecodePixels, IndexBeyondTheTableIsBlackAndTopDownKeepsOrder) {
  const Dib d = Decode({.width = 2, .height = -2, .bitCount = 8, .clrUsed = 1, .colors = {0x808080}},
                       {0, 200, 0, 0, 200, 0, 0, 0});
  EXPECT_EQ(Px(d, 0, 0), 0xFF808080u);
  EXPECT_EQ(Px(d, 1, 0), 0xFF000000u);
  EXPECT_EQ(Px(d, 0, 1), 0xFF000000u);
}

TEST(DibDecodePixels, DirectColourLayouts) {
  struct Case {
    const char* what;
    Header header;
    Bytes pixel;  // one pixel, padded to 4 bytes
    std::uint32_t expect;
    bool alpha;
  };
  const Case cases[] = {
      {"16-bit default 5-5-5", {.width = 1, .height = 1, .bitCount = 16}, {0x1F, 0x7C, 0, 0}, 0xFFFF00FF, false},
      {"5-6-5",
       {.width = 1, .height = 1, .bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x07E0, 0x1F}},
       {0x20, 0x00, 0, 0},
       0xFF000400,
       false},
      {"2-3-1 rounds to nearest",
       {.width = 1, .height = 1, .bitCount = 16, .compression = BI_BITFIELDS, .masks = {0x30, 0xE, 0x1}},
       {0x15, 0, 0, 0},
       0xFF5549FF,
       false},
      {"24-bit", {.width = 1, .height = 1, .bitCount = 24}, {0x01, 0x02, 0x03, 0}, 0xFF030201, false},
      {"32-bit ignores its spare byte", {.width = 1, .height = 1, .bitCount = 32}, {1, 2, 3, 0x40}, 0xFF030201, false},
      {"32-bit alpha mask in a V3 header",
       {.size = 56,
        .width = 1,
        .height = 1,
        .bitCount = 32,
        .compression = BI_BITFIELDS,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {1, 2, 3, 0x40},
       0x40030201,
       true},
      {"32-bit alpha bit fields",
       {.width = 1,
        .height = 1,
        .bitCount = 32,
        .compression = BI_ALPHABITFIELDS,
        .masks = {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}},
       {0x00, 0x02, 0xF0, 0xFF},
       0xFFFF0080,
       true},
      {"52-byte header has no alpha field",
       {.size = 52,
        .width = 1,
        .height = 1,
        .bitCount = 32,
        .compression = BI_ALPHABITFIELDS,
        .masks = {0xFF0000, 0xFF00, 0xFF}},
       {1, 2, 3, 0x40},
       0xFF030201,
       false},
      {"alpha all zero is opaque",
       {.size = 124,
        .width = 1,
        .height = 1,
        .bitCount = 32,
        .compression = BI_BITFIELDS,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {1, 2, 3, 0},
       0xFF030201,
       false},
      {"V5 alpha with BI_RGB",
       {.size = 124, .width = 1, .height = 1, .bitCount = 32, .masks = {0, 0, 0, 0xFF000000}},
       {1, 2, 3, 0x80},
       0x80030201,
       true},
      {"alpha mask on 16 bits is ignored",
       {.size = 124,
        .width = 1,
        .height = 1,
        .bitCount = 16,
        .compression = BI_BITFIELDS,
        .masks = {0xF00, 0xF0, 0xF, 0xF000}},
       {0x00, 0x1F, 0, 0},
       0xFFFF0000,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dib d = Decode(c.header, c.pixel);
    ASSERT_EQ(d.Width(), 1);
    EXPECT_EQ(d.HasAlpha(), c.alpha);
    EXPECT_EQ(d.Row(0)[0] | (c.alpha ? 0 : 0xFF000000u), c.expect);
    EXPECT_EQ(d.Row(0)[0] >> 24, c.expect >> 24);  // opaque pictures carry 0xFF too
  }
}

TEST(DibDecodePixels, ShortBits) {
  const Header h{.width = 3, .height = 2, .bitCount = 24};
  Bytes bits(12 + 9, 0x11);
  Decode(h, bits);  // the last row's padding may be missing
  bits.pop_back();
  Decode(h, bits, DibStatus::Truncated);
  Header announced = h;
  announced.sizeImage = 100;  // more than there is: advisory for uncompressed bits
  Decode(announced, Bytes(24, 0));
  // Compressed bits: the recorded size is the data's, and must be there.
  const Header rle{.width = 2, .height = 1, .bitCount = 8, .compression = BI_RLE8, .sizeImage = 100};
  Decode(rle, Bytes{2, 0, 0, 1}, DibStatus::Truncated);
}

// Bits handed out in pieces, recording the largest read.
class PieceSource : public DibBitsSource {
 public:
  explicit PieceSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, void* buffer, std::size_t count) override {
    ASSERT_LE(offset + count, bytes_.size());
    largest = std::max(largest, count);
    std::memcpy(buffer, bytes_.data() + offset, count);
  }
  std::size_t largest = 0;

 private:
  Bytes bytes_;
};

TEST(DibDecodeSource, ChunkedReadsMatchInMemoryDecoding) {
  // 24 and 32 bits (the latter read straight into the pixels), bottom-up, bigger than a chunk.
  for (WORD bitCount : {WORD{8}, WORD{24}, WORD{32}}) {
    SCOPED_TRACE(bitCount);
    Header h{.width = 701, .height = 500, .bitCount = bitCount};
    if (bitCount == 8) {
      h.clrUsed = 256;
      for (DWORD i = 0; i < 256; ++i) h.colors.push_back(i * 0x010203u);
    }
    const Bytes hb = h.Build();
    DibInfo info;
    ASSERT_EQ(ParseDibInfo(hb.data(), hb.size(), DIB_RGB_COLORS, {}, info), DibStatus::Ok);
    Bytes bits(static_cast<std::size_t>(info.UncompressedSize()));
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 7 + i / 13);
    Dib memory;
    Dib pieces;
    ASSERT_EQ(DecodeDib(hb, bits, DIB_RGB_COLORS, {}, memory), DibStatus::Ok);
    PieceSource source(bits);
    ASSERT_EQ(DecodeDibBits(info, source, pieces), DibStatus::Ok);
    EXPECT_EQ(std::memcmp(memory.Bits(), pieces.Bits(), memory.PixelCount() * 4), 0);
    EXPECT_LE(source.largest, std::size_t{512} << 10);  // never the whole file at once
    EXPECT_EQ(memory.Row(0)[0] & 0xFFFFFF,
              bitCount == 8
                  ? info.colors[bits[info.stride * 499]]
                  : (bits[info.stride * 499 + 2] << 16 | bits[info.stride * 499 + 1] << 8 | bits[info.stride * 499]));
  }
}

// Bits read by position from several threads at once, never handed over in one piece.
class SharedSource : public DibBitsSource {
 public:
  explicit SharedSource(const Bytes& bytes, std::uint64_t failAt = UINT64_MAX) : bytes_(bytes), failAt_(failAt) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, void* buffer, std::size_t count) override {
    if (offset + count > failAt_ && offset <= failAt_) throw std::runtime_error("read failed");
    std::memcpy(buffer, bytes_.data() + offset, count);
  }

 private:
  const Bytes& bytes_;
  std::uint64_t failAt_;
};

// Pictures big enough to be read in bands on several threads come out as one read would
// make them, in every direct-colour layout; a read that fails in any band fails the load.
TEST(DibDecodeSource, BandsOnThreadsMatchOneRead) {
  struct Case {
    WORD bitCount;
    DWORD compression;
    std::vector<DWORD> masks;
    LONG height;
  } cases[] = {
      {24, BI_RGB, {}, 1700},
      {24, BI_RGB, {}, -1700},  // top-down
      {32, BI_RGB, {}, 1700},
      {32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, 1700},
      {32, BI_BITFIELDS, {0x3FF00000, 0xFFC00, 0x3FF}, 1700},
      {16, BI_RGB, {}, 3400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitCount << " bits, height " << c.height);
    Header h{.width = 2611, .height = c.height, .bitCount = c.bitCount, .compression = c.compression, .masks = c.masks};
    const Bytes hb = h.Build();
    DibInfo info;
    ASSERT_EQ(ParseDibInfo(hb.data(), hb.size(), DIB_RGB_COLORS, {}, info), DibStatus::Ok);
    Bytes bits(static_cast<std::size_t>(info.UncompressedSize()));
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 7 + i / 4099);
    Dib memory;
    ASSERT_EQ(DecodeDib(hb, bits, DIB_RGB_COLORS, {}, memory), DibStatus::Ok);
    SharedSource source(bits);
    Dib bands;
    ASSERT_EQ(DecodeDibBits(info, source, bands), DibStatus::Ok);
    ASSERT_EQ(bands.PixelCount(), memory.PixelCount());
    EXPECT_EQ(std::memcmp(memory.Bits(), bands.Bits(), memory.PixelCount() * 4), 0);
    for (std::uint64_t failAt : {info.stride * 3, bits.size() / 2, bits.size() - 10}) {
      SharedSource failing(bits, failAt);
      Dib out;
      EXPECT_THROW(DecodeDibBits(info, failing, out), std::runtime_error) << failAt;
      EXPECT_TRUE(out.Empty());
    }
  }
}

// The store of a picture freed before may serve the next one: nothing of it may show.
TEST(DibDecodeSource, AFreedPictureNeverShowsThroughTheNext) {
  const int w = 1024, h = 1024;  // big enough for a mapping of its own
  auto litter = [&] {
    Dib old(w, h, Dib::Fill::Uninitialized);
    std::fill(old.Bits(), old.Bits() + old.PixelCount(), 0xFF5A5A5Au);
  };
  litter();
  Dib zero(w, h, Dib::Fill::Zero);
  EXPECT_TRUE(std::all_of(zero.Bits(), zero.Bits() + zero.PixelCount(), [](std::uint32_t p) { return p == 0; }));
  // RLE that moves past pixels, ends rows early and stops before the end: colour 0 there.
  litter();
  const Header rle{
      .width = w, .height = h, .bitCount = 8, .compression = BI_RLE8, .clrUsed = 2, .colors = {0x000080, 0x00FF00}};
  const Dib out = Decode(rle, Bytes{4, 1, 0, 2, 10, 3, 2, 1, 0, 0, 0, 1});
  std::size_t green = 0, navy = 0;
  for (std::size_t i = 0; i < out.PixelCount(); ++i) {
    const std::uint32_t p = out.Bits()[i] | 0xFF000000u;
    green += p == 0xFF00FF00u;
    navy += p == 0xFF000080u;
  }
  EXPECT_EQ(green, 6u);
  EXPECT_EQ(navy, out.PixelCount() - 6);
}

TEST(DibDecodeRle, Rle8Codes) {
  const std::vector<DWORD> colors = {0x111111, 0x220000, 0x003300, 0x000044};
  const std::uint32_t c0 = 0xFF111111, c1 = 0xFF220000, c2 = 0xFF003300, c3 = 0xFF000044;
  const Header h{.width = 5, .height = 3, .bitCount = 8, .compression = BI_RLE8, .clrUsed = 4, .colors = colors};
  // Bottom row: run of 2 x 1, absolute 3 pixels (2, 3, 2) padded; end of line.
  // Middle row: delta right 3 and up 1 -> top row, x 3; run of 9 x 3, clipped at the row's end.
  // Then the data ends without an end-of-bitmap code.
  const Dib d = Decode(h, {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 3, 1, 9, 3});
  const std::uint32_t expect[3][5] = {{c0, c0, c0, c3, c3}, {c0, c0, c0, c0, c0}, {c1, c1, c2, c3, c2}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(d, x, y), expect[y][x]) << x << "," << y;

  // End of bitmap stops decoding; what follows is ignored.
  const Dib e = Decode(h, {1, 2, 0, 1, 5, 3});
  EXPECT_EQ(Px(e, 0, 2), c2);
  EXPECT_EQ(Px(e, 1, 2), c0);
  // The compressed size bounds the data read.
  Header bounded = h;
  bounded.sizeImage = 2;
  const Dib f = Decode(bounded, {1, 2, 1, 3});
  EXPECT_EQ(Px(f, 1, 2), c0);
}

TEST(DibDecodeRle, Rle4Codes) {
  const std::vector<DWORD> colors = {0x000000, 0x010101, 0x020202, 0x030303};
  const Header h{.width = 7, .height = 1, .bitCount = 4, .compression = BI_RLE4, .clrUsed = 4, .colors = colors};
  // Run of 3 alternating 1, 2; absolute 3 nibbles 3, 1, 2 (2 bytes, even); run of 5 x 3 clipped.
  const Dib d = Decode(h, {3, 0x12, 0, 3, 0x31, 0x20, 5, 0x33, 0, 1});
  const std::uint32_t expect[7] = {1, 2, 1, 3, 1, 2, 3};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(Px(d, x, 0), 0xFF000000u | (expect[x] * 0x010101u)) << x;
  // Absolute mode with an odd byte count is padded: 5 nibbles = 3 bytes + 1 pad.
  const Header w{.width = 6, .height = 1, .bitCount = 4, .compression = BI_RLE4, .clrUsed = 4, .colors = colors};
  const Dib e = Decode(w, {0, 5, 0x12, 0x31, 0x20, 0xFF, 1, 0x30});
  const std::uint32_t expect2[6] = {1, 2, 3, 1, 2, 3};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(e, x, 0), 0xFF000000u | (expect2[x] * 0x010101u)) << x;
}

TEST(DibDecodePacked, BitsFollowTheRecordedTable) {
  Header h{.width = 1, .height = 1, .bitCount = 24, .clrUsed = 2, .colors = {0xABCDEF, 0x123456}};
  Bytes packed = h.Build();
  packed.insert(packed.end(), {0x10, 0x20, 0x30, 0});
  Dib d;
  ASSERT_EQ(DecodePackedDib(packed, DIB_RGB_COLORS, {}, d), DibStatus::Ok);
  EXPECT_EQ(Px(d, 0, 0), 0xFF302010u);
  packed.resize(packed.size() - 2);
  EXPECT_EQ(DecodePackedDib(packed, DIB_RGB_COLORS, {}, d), DibStatus::Truncated);
  EXPECT_EQ(d.Width(), 1);  // a failure leaves the output alone
}

TEST(DibDecodeLimit, DerivedFromPhysicalMemory) {
  const std::uint64_t limit = PictureMemoryLimit();
  EXPECT_GE(limit, std::uint64_t{64} << 20);
  EXPECT_LE(limit, std::uint64_t{4096} << 20);
  EXPECT_TRUE(FitsPictureLimit(limit));
  EXPECT_FALSE(FitsPictureLimit(limit + 1));
}

}  // namespace
}  // namespace gdi
