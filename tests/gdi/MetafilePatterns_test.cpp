// Metafile bitmap pattern brushes of every depth, and blit sources taken through xformSrc.
// Expected pixels are what Windows GDI under Wine draws for the same bitmap or blit,
// except where a comment says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "MetafileTestBuilder.h"
#include "win/gdi/EmfPlayer.h"
#include "win/gdi/Metafile.h"

using metafiletest::EmfBuilder;
using metafiletest::WmfBuilder;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

std::uint32_t At(const gdi::Dib& dib, int x, int y) { return dib.Row(y)[x] & 0xFFFFFF; }

gdi::Dib WhiteTarget() {
  gdi::Dib target(100, 100);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  return target;
}

// Bytes as the WORDs a WMF record holds, the last one padded.
std::vector<WORD> Words(const std::vector<BYTE>& bytes) {
  std::vector<WORD> out((bytes.size() + 1) / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i / 2] |= static_cast<WORD>(bytes[i] << (i % 2 * 8));
  return out;
}

// The brush record, then a rectangle over the whole picture without an outline, drawn in
// red text and blue background colours, played 1:1 into a white 100 x 100 DIB.
gdi::Dib PlayBrush(WORD function, const std::vector<WORD>& brush) {
  WmfBuilder b({0, 0, 100, 100}, 1440, 2);
  b.Raw(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0});
  b.Raw(function, brush);
  b.Record(META_SELECTOBJECT, {0}).Record(META_SELECTOBJECT, {1});
  b.Record(META_SETTEXTCOLOR, {0x00FF, 0}).Record(META_SETBKCOLOR, {0, 0x00FF});
  b.Record(META_RECTANGLE, {101, 101, 0, 0});
  std::shared_ptr<const gdi::WmfFile> wmf;
  EXPECT_EQ(gdi::WmfFile::FromBits(b.Finish(false), wmf), gdi::MetafileStatus::Ok);
  gdi::Dib target = WhiteTarget();
  if (!wmf) return target;
  HDC dc = gdi::CreateDibDC(&target);
  EXPECT_TRUE(gdi::PlayPlaceableMetaFile(dc, *wmf, {0, 0, 100, 100}, 96, {0, 0, 100, 100}));
  DeleteDC(dc);
  return target;
}

// An 8 x 8 packed DIB of `bits` per pixel (1 or 8) whose left four columns are colour 0
// and right four colour 1, with a two-entry table of RGBQUADs.
std::vector<BYTE> TwoColourDib(WORD bits, DWORD zero, DWORD one) {
  std::vector<BYTE> d(48);
  auto put = [&d](std::size_t at, DWORD v) { std::memcpy(d.data() + at, &v, 4); };
  put(0, 40), put(4, 8), put(8, 8), put(12, 1u | DWORD{bits} << 16), put(32, 2), put(40, zero), put(44, one);
  for (int y = 0; y < 8; ++y) {
    const std::vector<BYTE> row =
        bits == 1 ? std::vector<BYTE>{0x0F, 0, 0, 0} : std::vector<BYTE>{0, 0, 0, 0, 1, 1, 1, 1};
    d.insert(d.end(), row.begin(), row.end());
  }
  return d;
}

TEST(MetafilePatterns, WmfDibPatternBrushOfABitmapStyle) {
  constexpr DWORD kGreenQuad = 0x00FF00, kRedQuad = 0xFF0000;
  struct {
    const char* name;
    WORD style, usage, bits;
    std::uint32_t left, right;
  } cases[] = {
      // A recorded monochrome bitmap: text and background colours, not its table's (Wine
      // draws the table; the record keeps BS_PATTERN for exactly this difference).
      {"BS_PATTERN, 1 bit", BS_PATTERN, DIB_RGB_COLORS, 1, kRed, kBlue},
      {"BS_PATTERN, 8 bits: its colours", BS_PATTERN, DIB_RGB_COLORS, 8, kGreen, kRed},
      // The usage is DIB_RGB_COLORS whatever the record says (Wine takes palette indices).
      {"BS_PATTERN, palette usage read as RGB", BS_PATTERN, DIB_PAL_COLORS, 8, kGreen, kRed},
      {"BS_DIBPATTERNPT, 1 bit: its colours", BS_DIBPATTERNPT, DIB_RGB_COLORS, 1, kGreen, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WORD> record{c.style, c.usage};
    for (WORD w : Words(TwoColourDib(c.bits, kGreenQuad, kRedQuad))) record.push_back(w);
    gdi::Dib out = PlayBrush(META_DIBCREATEPATTERNBRUSH, record);
    EXPECT_EQ(At(out, 1, 10), c.left);
    EXPECT_EQ(At(out, 5, 10), c.right);
    EXPECT_EQ(At(out, 9, 90), c.left);  // tiled
  }
}

TEST(MetafilePatterns, WmfBitmapStyleDibCountsAgainstTheMemoryLimit) {
  std::vector<BYTE> dib = TwoColourDib(8, 0, 0);
  const DWORD width = 1u << 30, height = 1u << 20;
  std::memcpy(dib.data() + 4, &width, 4);
  std::memcpy(dib.data() + 8, &height, 4);
  dib.resize(48 + 64);
  std::vector<WORD> record{BS_PATTERN, DIB_RGB_COLORS};
  for (WORD w : Words(dib)) record.push_back(w);
  WmfBuilder b({0, 0, 100, 100}, 1440, 2);
  b.Raw(META_DIBCREATEPATTERNBRUSH, record);
  std::shared_ptr<const gdi::WmfFile> wmf;
  EXPECT_EQ(gdi::WmfFile::FromBits(b.Finish(false), wmf), gdi::MetafileStatus::TooLarge);
}

// META_CREATEPATTERNBRUSH: BITMAP16 (type, width, height, bytes per row, planes and bits
// per pixel, bits pointer), 18 reserved bytes, the rows.
std::vector<WORD> Bitmap16(WORD width, WORD height, WORD rowBytes, BYTE planes, BYTE bits,
                           const std::vector<BYTE>& rows) {
  std::vector<WORD> params{0, width, height, rowBytes, static_cast<WORD>(planes | bits << 8), 0, 0};
  params.resize(params.size() + 9);
  for (WORD w : Words(rows)) params.push_back(w);
  return params;
}

std::vector<BYTE> Repeat(std::vector<BYTE> row, int times) {
  std::vector<BYTE> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), row.begin(), row.end());
  return out;
}

std::vector<BYTE> Le16(std::initializer_list<WORD> values) {
  std::vector<BYTE> out;
  for (WORD v : values) out.insert(out.end(), {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)});
  return out;
}

TEST(MetafilePatterns, WmfBitmapPatternBrushOfEachDepth) {
  std::vector<BYTE> indices256(256);
  for (int i = 0; i < 256; ++i) indices256[i] = static_cast<BYTE>(i);
  const std::vector<BYTE> nibbles{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const std::vector<WORD> none;
  struct Probe {
    int x, y;
    std::uint32_t color;
  };
  struct {
    const char* name;
    std::vector<WORD> record;
    std::vector<Probe> probes;
  } cases[] = {
      {"1 bit: text and background colours",
       Bitmap16(8, 8, 2, 1, 1, Repeat({0x0F, 0}, 8)),
       {{1, 3, kRed}, {5, 3, kBlue}, {9, 11, kRed}}},
      {"1 bit: the bytes-per-row field is not used",
       Bitmap16(8, 8, 4, 1, 1, Repeat({0x0F, 0}, 8)),
       {{1, 7, kRed}, {5, 7, kBlue}}},
      {"4 bits: the 16 VGA colours",
       Bitmap16(16, 2, 8, 1, 4, Repeat(nibbles, 2)),
       {{0, 0, 0x000000},
        {1, 0, 0x800000},
        {2, 1, 0x008000},
        {3, 0, 0x808000},
        {4, 0, 0x000080},
        {5, 0, 0x800080},
        {6, 0, 0x008080},
        {7, 0, 0x808080},
        {8, 0, 0xC0C0C0},
        {9, 0, 0xFF0000},
        {10, 0, 0x00FF00},
        {11, 0, 0xFFFF00},
        {12, 0, 0x0000FF},
        {13, 0, 0xFF00FF},
        {14, 0, 0x00FFFF},
        {15, 1, 0xFFFFFF}}},
      {"2 bits: read as 4",
       Bitmap16(16, 1, 4, 1, 2, {0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B}),
       {{0, 0, 0x800000}, {1, 0, 0xFFFF00}, {14, 0, 0x800000}}},
      {"8 bits: the default 256 colours",
       Bitmap16(16, 16, 16, 1, 8, indices256),
       {{0, 0, 0x000000},
        {7, 0, 0xC0C0C0},
        {8, 0, 0xC0DCC0},
        {9, 0, 0xA6CAF0},
        {10, 0, 0x402000},
        {4, 6, 0x808040},
        {5, 15, 0xA0C0C0},
        {6, 15, 0xFFFBF0},
        {7, 15, 0xA0A0A4},
        {8, 15, 0x808080},
        {9, 15, 0xFF0000},
        {12, 15, 0x0000FF},
        {15, 15, 0xFFFFFF},
        {16, 16, 0x000000}}},
      {"5 bits: read as 8", Bitmap16(8, 1, 8, 1, 5, {0, 1, 2, 3, 4, 5, 6, 7}), {{1, 0, 0x800000}, {7, 0, 0xC0C0C0}}},
      {"16 bits: 5-5-5",
       Bitmap16(8, 1, 16, 1, 16, Le16({0x7C00, 0x03E0, 0x001F, 0x7FFF, 0xF800, 0x07E0, 0x8000, 0x0421})),
       {{0, 0, 0xFF0000},
        {1, 0, 0x00FF00},
        {2, 0, 0x0000FF},
        {3, 0, 0xFFFFFF},
        {4, 0, 0xF70000},
        {5, 0, 0x08FF00},
        {6, 0, 0x000000},
        {7, 0, 0x080808}}},
      {"15 bits: read as 16", Bitmap16(2, 1, 4, 1, 15, Le16({0x7C00, 0x0421})), {{0, 0, 0xFF0000}, {1, 0, 0x080808}}},
      {"24 bits",
       Bitmap16(5, 2, 16, 1, 24,
                Repeat({0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0x12, 0x34, 0x56, 0}, 2)),
       {{0, 0, 0x302010}, {1, 1, 0x0000FF}, {2, 0, 0x00FF00}, {3, 0, 0xFF0000}, {4, 1, 0x563412}, {5, 0, 0x302010}}},
      {"32 bits",
       Bitmap16(4, 1, 16, 1, 32, {0x10, 0x20, 0x30, 0x40, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}),
       {{0, 0, 0x302010}, {1, 0, 0x0000FF}, {2, 0, 0x00FF00}, {3, 0, 0xFF0000}}},
      // What the platform makes no bitmap of, and rows the record lacks, draw nothing.
      {"4 planes: hollow", Bitmap16(16, 1, 2, 4, 1, Repeat({0x55, 0x55}, 4)), {{0, 0, kWhite}, {1, 0, kWhite}}},
      {"0 bits: hollow", Bitmap16(8, 1, 4, 1, 0, {1, 2, 3, 4}), {{0, 0, kWhite}, {3, 0, kWhite}}},
      {"33 bits: hollow", Bitmap16(1, 1, 6, 1, 33, {1, 2, 3, 4, 5, 6}), {{0, 0, kWhite}}},
      {"8 bits, a row short: hollow", Bitmap16(16, 2, 16, 1, 8, std::vector<BYTE>(16, 9)), {{0, 0, kWhite}}},
      {"no width: hollow", Bitmap16(0, 8, 2, 1, 1, Repeat({0x0F, 0}, 8)), {{1, 1, kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gdi::Dib out = PlayBrush(META_CREATEPATTERNBRUSH, c.record);
    for (const Probe& probe : c.probes) EXPECT_EQ(At(out, probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
  }
}

// --- EMF blits through xformSrc -------------------------------------------------------

// A 4 x 4 32-bit DIB whose pixel (x, y) is red (x + 1) * 16, green (y + 1) * 16, blue 128.
std::vector<DWORD> Source4() {
  std::vector<DWORD> v{40, 4, 4, 1 | (32u << 16), 0, 64, 0, 0, 0, 0};
  for (int y = 3; y >= 0; --y)
    for (int x = 0; x < 4; ++x) v.push_back(DWORD((x + 1) * 0x10) << 16 | DWORD((y + 1) * 0x10) << 8 | 0x80);
  return v;
}
constexpr std::uint32_t Src(int x, int y) {
  return std::uint32_t((x + 1) * 0x10) << 16 | std::uint32_t((y + 1) * 0x10) << 8 | 0x80;
}

struct Xform {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};
std::vector<DWORD> Floats(const Xform& t) {
  std::vector<DWORD> out;
  for (float f : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    out.push_back(d);
  }
  return out;
}

// EMR_STRETCHBLT of Source4's (0, 0, cx, cy) through `t` onto (20, 20, 40, 40).
std::vector<DWORD> StretchBltRecord(const Xform& t, int cx, int cy) {
  std::vector<DWORD> v{0, 0, 99, 99, 20, 20, 40, 40, SRCCOPY, 0, 0};
  for (DWORD d : Floats(t)) v.push_back(d);
  v.insert(v.end(), {0, DIB_RGB_COLORS, 108, 40, 148, 64, DWORD(cx), DWORD(cy)});
  for (DWORD d : Source4()) v.push_back(d);
  return v;
}
// EMR_BITBLT of Source4 through `t` onto (20, 20, 4, 4).
std::vector<DWORD> BitBltRecord(const Xform& t) {
  std::vector<DWORD> v{0, 0, 99, 99, 20, 20, 4, 4, SRCCOPY, 0, 0};
  for (DWORD d : Floats(t)) v.push_back(d);
  v.insert(v.end(), {0, DIB_RGB_COLORS, 100, 40, 140, 64});
  for (DWORD d : Source4()) v.push_back(d);
  return v;
}
// EMR_PLGBLT of Source4's (0, 0, cx, cy) through `t` onto the square (20, 20)-(60, 60).
std::vector<DWORD> PlgBltRecord(const Xform& t, int cx, int cy) {
  std::vector<DWORD> v{0, 0, 99, 99, 20, 20, 60, 20, 20, 60, 0, 0, DWORD(cx), DWORD(cy)};
  for (DWORD d : Floats(t)) v.push_back(d);
  v.insert(v.end(), {0, DIB_RGB_COLORS, 140, 40, 180, 64, 0, 0, DIB_RGB_COLORS, 0, 0, 0, 0});
  for (DWORD d : Source4()) v.push_back(d);
  return v;
}

gdi::Dib PlayEmf(DWORD type, const std::vector<DWORD>& record) {
  EmfBuilder b({0, 0, 2500, 2500}, {1000, 1000}, {250, 250});
  b.Raw(type, record);
  std::shared_ptr<const gdi::EmfFile> emf;
  EXPECT_EQ(gdi::EmfFile::FromBits(b.Finish(), emf), gdi::MetafileStatus::Ok);
  gdi::Dib target = WhiteTarget();
  if (!emf) return target;
  HDC dc = gdi::CreateDibDC(&target);
  RECT rect{0, 0, 100, 100};
  EXPECT_TRUE(gdi::PlayEnhMetaFile(dc, *emf, &rect));
  DeleteDC(dc);
  return target;
}

struct Probe {
  int x, y;
  std::uint32_t color;
};
struct BlitCase {
  const char* name;
  DWORD type;
  std::vector<DWORD> record;
  std::vector<Probe> probes;
};

void Check(const BlitCase& c) {
  SCOPED_TRACE(c.name);
  gdi::Dib out = PlayEmf(c.type, c.record);
  for (const Probe& probe : c.probes) EXPECT_EQ(At(out, probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
}

TEST(MetafilePatterns, StretchBltAndBitBltTakeTheSourceThroughXformSrc) {
  const BlitCase cases[] = {
      {"identity",
       EMR_STRETCHBLT,
       StretchBltRecord({}, 4, 4),
       {{24, 24, Src(0, 0)}, {55, 55, Src(3, 3)}, {65, 30, kWhite}}},
      {"scaled up: 2 x 2 units are the whole bitmap",
       EMR_STRETCHBLT,
       StretchBltRecord({2, 0, 0, 2}, 2, 2),
       {{24, 24, Src(0, 0)}, {34, 44, Src(1, 2)}, {55, 55, Src(3, 3)}}},
      {"scaled down",
       EMR_STRETCHBLT,
       StretchBltRecord({0.5f, 0, 0, 0.5f}, 8, 8),
       {{24, 24, Src(0, 0)}, {44, 34, Src(2, 1)}, {55, 55, Src(3, 3)}}},
      {"scaled in x only",
       EMR_STRETCHBLT,
       StretchBltRecord({2, 0, 0, 1}, 2, 4),
       {{24, 24, Src(0, 0)}, {55, 55, Src(3, 3)}}},
      {"moved",
       EMR_STRETCHBLT,
       StretchBltRecord({1, 0, 0, 1, 2, 2}, 2, 2),
       {{24, 24, Src(2, 2)}, {55, 24, Src(3, 2)}, {55, 55, Src(3, 3)}}},
      // Mirrored: a negative source width from x covers [x + width + 1, x + 1), so the
      // first column falls past the bitmap and is left alone, as Windows GDI draws it.
      {"mirrored",
       EMR_STRETCHBLT,
       StretchBltRecord({-1, 0, 0, 1, 4, 0}, 4, 4),
       {{24, 24, kWhite}, {34, 24, Src(3, 0)}, {44, 24, Src(2, 0)}, {55, 55, Src(1, 3)}}},
      {"singular: not set, so none",
       EMR_STRETCHBLT,
       StretchBltRecord({0, 0, 0, 0}, 4, 4),
       {{24, 24, Src(0, 0)}, {55, 55, Src(3, 3)}}},
      {"not finite: none",
       EMR_STRETCHBLT,
       StretchBltRecord({1, 0, 0, 1, std::numeric_limits<float>::infinity(), 0}, 4, 4),
       {{24, 24, Src(0, 0)}}},
      // A rotation or shear of the source fails the blit on the platform (Wine maps the
      // rectangle's corners instead).
      {"turned: nothing",
       EMR_STRETCHBLT,
       StretchBltRecord({0, 1, -1, 0, 4, 0}, 4, 4),
       {{24, 24, kWhite}, {55, 55, kWhite}}},
      {"sheared: nothing", EMR_STRETCHBLT, StretchBltRecord({1, 0.5f, 0, 1}, 4, 4), {{24, 24, kWhite}}},
      {"bit blt moved",
       EMR_BITBLT,
       BitBltRecord({1, 0, 0, 1, 1, 2}),
       {{20, 20, Src(1, 2)}, {22, 21, Src(3, 3)}, {23, 20, kWhite}, {20, 22, kWhite}}},
      // A scaling source turns the copy into a stretch: the destination keeps its size.
      {"bit blt scaled",
       EMR_BITBLT,
       BitBltRecord({0.5f, 0, 0, 0.5f}),
       {{20, 20, Src(0, 0)}, {21, 21, Src(0, 0)}, {23, 23, Src(1, 1)}, {24, 24, kWhite}}},
  };
  for (const BlitCase& c : cases) Check(c);
}

TEST(MetafilePatterns, PlgBltTakesTheSourceThroughXformSrc) {
  const BlitCase cases[] = {
      {"identity", EMR_PLGBLT, PlgBltRecord({}, 4, 4), {{24, 24, Src(0, 0)}, {34, 44, Src(1, 2)}, {59, 59, Src(3, 3)}}},
      {"moved",
       EMR_PLGBLT,
       PlgBltRecord({1, 0, 0, 1, 2, 1}, 2, 2),
       {{24, 24, Src(2, 1)}, {45, 24, Src(3, 1)}, {24, 45, Src(2, 2)}, {59, 59, Src(3, 2)}, {61, 40, kWhite}}},
      // Scaled and turned sources: the parallelogram's points go through the transform
      // (Wine's PlgBlt applies it to the destination instead).
      {"scaled up",
       EMR_PLGBLT,
       PlgBltRecord({2, 0, 0, 2}, 2, 2),
       {{24, 24, Src(0, 0)}, {34, 44, Src(1, 2)}, {59, 59, Src(3, 3)}}},
      {"scaled down", EMR_PLGBLT, PlgBltRecord({0.5f, 0, 0, 0.5f}, 8, 8), {{24, 24, Src(0, 0)}, {59, 59, Src(3, 3)}}},
      {"turned a quarter",
       EMR_PLGBLT,
       PlgBltRecord({0, 1, -1, 0, 4, 0}, 4, 4),
       {{24, 24, Src(3, 0)}, {55, 24, Src(3, 3)}, {24, 55, Src(0, 0)}, {34, 44, Src(1, 1)}}},
      {"moved off the bitmap: nothing",
       EMR_PLGBLT,
       PlgBltRecord({1, 0, 0, 1, 4, 0}, 4, 4),
       {{24, 24, kWhite}, {55, 55, kWhite}}},
  };
  for (const BlitCase& c : cases) Check(c);
}

// EMR_MASKBLT of an 8 x 8 source (coloured as Source4) through `t` onto (20, 20, 6, 4),
// with a 16 x 8 mask of alternate columns: 1 copies the source, 0 keeps the destination.
std::vector<DWORD> MaskBltRecord(const Xform& t) {
  std::vector<DWORD> v{0, 0, 99, 99, 20, 20, 6, 4, 0xAACC0020, 0, 0};
  for (DWORD d : Floats(t)) v.push_back(d);
  v.insert(v.end(), {0, DIB_RGB_COLORS, 128, 40, 168, 256, 0, 0, DIB_RGB_COLORS, 424, 48, 472, 32});
  v.insert(v.end(), {40, 8, 8, 1 | (32u << 16), 0, 256, 0, 0, 0, 0});
  for (int y = 7; y >= 0; --y)
    for (int x = 0; x < 8; ++x) v.push_back(Src(x, y));
  v.insert(v.end(), {40, 16, 8, 1 | (1u << 16), 0, 32, 0, 0, 2, 0, 0x000000, 0xFFFFFF});
  v.insert(v.end(), 8, 0xAAAA);
  return v;
}

TEST(MetafilePatterns, MaskBltTakesTheSourceThroughXformSrc) {
  const BlitCase cases[] = {
      {"identity",
       EMR_MASKBLT,
       MaskBltRecord({}),
       {{20, 20, Src(0, 0)},
        {21, 20, kWhite},
        {22, 21, Src(2, 1)},
        {24, 23, Src(4, 3)},
        {26, 20, kWhite},
        {20, 24, kWhite}}},
      {"moved",
       EMR_MASKBLT,
       MaskBltRecord({1, 0, 0, 1, 1, 2}),
       {{20, 20, Src(1, 2)}, {21, 20, kWhite}, {24, 23, Src(5, 5)}}},
      // The source is stretched to the destination's size; the mask stays at that size.
      {"scaled down",
       EMR_MASKBLT,
       MaskBltRecord({0.5f, 0, 0, 0.5f}),
       {{20, 20, Src(0, 0)}, {21, 20, kWhite}, {22, 21, Src(1, 0)}, {24, 23, Src(2, 1)}, {23, 22, kWhite}}},
      {"turned: nothing", EMR_MASKBLT, MaskBltRecord({0, 1, -1, 0, 4, 0}), {{20, 20, kWhite}, {22, 21, kWhite}}},
  };
  for (const BlitCase& c : cases) Check(c);
}

}  // namespace
