// Playback of metafile pattern pens, pattern brushes and regions that draw with their real pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "MetafileTestBuilder.h"
#include "win/gdi/EmfPlayer.h"
#include "win/gdi/Metafile.h"

using metafiletest::EmfBuilder;
using metafiletest::WmfBuilder;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

std::uint32_t At(const gdi::Dib& dib, int x, int y) { return dib.Row(y)[x] & 0xFFFFFF; }

// 100 x 100 reference pixels played 1:1 into a white 100 x 100 DIB.
gdi::Dib Play(EmfBuilder& b) {
  std::shared_ptr<const gdi::EmfFile> emf;
  EXPECT_EQ(gdi::EmfFile::FromBits(b.Finish(), emf), gdi::MetafileStatus::Ok);
  gdi::Dib target(100, 100);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  RECT rect{0, 0, 100, 100};
  EXPECT_TRUE(gdi::PlayEnhMetaFile(dc, *emf, &rect));
  DeleteDC(dc);
  return target;
}

EmfBuilder Builder() { return EmfBuilder({0, 0, 2500, 2500}, {1000, 1000}, {250, 250}); }

// A 1-bit 8 x 8 DIB (BITMAPINFOHEADER, two colours) whose left four columns are bit 0
// and right four bit 1, as DWORDs: header and table, then the rows.
std::vector<DWORD> OneBitInfo(COLORREF zero, COLORREF one) {
  auto quad = [](COLORREF c) { return DWORD{GetBValue(c)} | DWORD{GetGValue(c)} << 8 | DWORD{GetRValue(c)} << 16; };
  return {40, 8, 8, 1 | (1u << 16), 0, 32, 0, 0, 2, 0, quad(zero), quad(one)};
}
std::vector<DWORD> OneBitRows() { return std::vector<DWORD>(8, 0x0F); }  // 0x0F: bits 00001111

// A record of fixed DWORDs followed by the DIB's header and bits.
std::vector<DWORD> WithDib(std::vector<DWORD> head, const std::vector<DWORD>& info, const std::vector<DWORD>& bits) {
  head.insert(head.end(), info.begin(), info.end());
  head.insert(head.end(), bits.begin(), bits.end());
  return head;
}

TEST(MetafileGaps, MonoBrushTakesTheTextAndBackgroundColoursWhenItDraws) {
  EmfBuilder b = Builder();
  // EMR_CREATEMONOBRUSH: ihBrush, iUsage, offBmi, cbBmi, offBits, cbBits (record offsets).
  b.Raw(EMR_CREATEMONOBRUSH, WithDib({1, DIB_RGB_COLORS, 32, 48, 80, 32}, OneBitInfo(0, 0xFFFFFF), OneBitRows()))
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | NULL_PEN})
      .Record(EMR_SETTEXTCOLOR, {RGB(255, 0, 0)})
      .Record(EMR_SETBKCOLOR, {RGB(0, 0, 255)})
      .Record(EMR_RECTANGLE, {0, 0, 50, 51})
      .Record(EMR_SETTEXTCOLOR, {RGB(0, 255, 0)})  // colours at drawing time, not at creation
      .Record(EMR_RECTANGLE, {50, 0, 100, 51});
  gdi::Dib out = Play(b);
  EXPECT_EQ(At(out, 1, 10), kRed);   // bit 0: text colour
  EXPECT_EQ(At(out, 5, 10), kBlue);  // bit 1: background colour
  EXPECT_EQ(At(out, 57, 10), kGreen);
  EXPECT_EQ(At(out, 61, 10), kBlue);
  EXPECT_EQ(At(out, 5, 70), kWhite);
}

TEST(MetafileGaps, MonoBrushIgnoresItsOwnColourTable) {
  EmfBuilder b = Builder();
  // The table says green and red; a mono brush still draws text and background colours.
  b.Raw(EMR_CREATEMONOBRUSH,
        WithDib({1, DIB_RGB_COLORS, 32, 48, 80, 32}, OneBitInfo(RGB(0, 255, 0), RGB(255, 0, 0)), OneBitRows()))
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | NULL_PEN})
      .Record(EMR_SETTEXTCOLOR, {RGB(0, 0, 255)})
      .Record(EMR_SETBKCOLOR, {RGB(255, 255, 255)})
      .Record(EMR_RECTANGLE, {0, 0, 101, 101});
  gdi::Dib out = Play(b);
  EXPECT_EQ(At(out, 2, 2), kBlue);
  EXPECT_EQ(At(out, 6, 2), kWhite);
}

TEST(MetafileGaps, DibPatternBrushKeepsItsColours) {
  EmfBuilder b = Builder();
  b.Raw(EMR_CREATEDIBPATTERNBRUSHPT,
        WithDib({1, DIB_RGB_COLORS, 32, 48, 80, 32}, OneBitInfo(RGB(0, 255, 0), RGB(255, 0, 0)), OneBitRows()))
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | NULL_PEN})
      .Record(EMR_SETTEXTCOLOR, {RGB(0, 0, 255)})
      .Record(EMR_RECTANGLE, {0, 0, 101, 101});
  gdi::Dib out = Play(b);
  EXPECT_EQ(At(out, 2, 2), kGreen);
  EXPECT_EQ(At(out, 6, 2), kRed);
}

// EMR_EXTCREATEPEN with a geometric pen 20 wide drawing a horizontal line at y = 50.
struct PenCase {
  const char* name;
  std::vector<DWORD> record;
  std::uint32_t left, right;  // colours at x = 1 and x = 5 of a pattern column pair
};

TEST(MetafileGaps, PatternPensStrokeWithTheirBrush) {
  constexpr DWORD kStyle = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT;
  // ihPen, offBmi, cbBmi, offBits, cbBits, style, width, brush style, colour, hatch, count.
  const PenCase cases[] = {
      {"dib pattern",
       WithDib({1, 52, 48, 100, 32, kStyle, 20, BS_DIBPATTERNPT, DIB_RGB_COLORS, 0, 0},
               OneBitInfo(RGB(0, 255, 0), RGB(255, 0, 0)), OneBitRows()),
       kGreen, kRed},
      {"solid", {1, 0, 0, 0, 0, kStyle, 20, BS_SOLID, RGB(0, 0, 255), 0, 0}, kBlue, kBlue},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b = Builder();
    b.Raw(EMR_EXTCREATEPEN, c.record)
        .Record(EMR_SELECTOBJECT, {1})
        .Record(EMR_SETBKCOLOR, {RGB(255, 255, 255)})
        .Record(EMR_MOVETOEX, {0, 50})
        .Record(EMR_LINETO, {100, 50});
    gdi::Dib out = Play(b);
    EXPECT_EQ(At(out, 41, 50), c.left);
    EXPECT_EQ(At(out, 45, 50), c.right);
    EXPECT_EQ(At(out, 45, 20), kWhite);  // outside the stroke
  }
}

TEST(MetafileGaps, HatchedPenDrawsItsHatchNotAFlatStroke) {
  EmfBuilder b = Builder();
  b.Record(EMR_EXTCREATEPEN,
           {1, 0, 0, 0, 0, PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 20, BS_HATCHED, RGB(255, 0, 0), HS_VERTICAL, 0})
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_SETBKMODE, {TRANSPARENT})
      .Record(EMR_MOVETOEX, {0, 50})
      .Record(EMR_LINETO, {100, 50});
  gdi::Dib out = Play(b);
  int red = 0, white = 0;
  for (int x = 16; x < 80; ++x) {
    red += At(out, x, 50) == kRed;
    white += At(out, x, 50) == kWhite;
  }
  EXPECT_EQ(red, 8);  // one hatch column in eight, the rest left as it was
  EXPECT_EQ(white, 56);
}

TEST(MetafileGaps, PatternPenWithBrokenDibStillLoadsAndDrawsBlack) {
  EmfBuilder b = Builder();
  std::vector<DWORD> info = OneBitInfo(RGB(0, 255, 0), RGB(255, 0, 0));
  info[3] = 1 | (7u << 16);  // 7 bits per pixel: no such DIB
  b.Raw(EMR_EXTCREATEPEN,
        WithDib({1, 52, 48, 100, 32, PS_GEOMETRIC | PS_ENDCAP_FLAT, 20, BS_DIBPATTERNPT, DIB_RGB_COLORS, 0, 0}, info,
                OneBitRows()))
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_MOVETOEX, {0, 50})
      .Record(EMR_LINETO, {100, 50});
  gdi::Dib out = Play(b);
  EXPECT_EQ(At(out, 45, 50), 0u);
}

gdi::Dib PlayWmf(const WmfBuilder& builder) {
  std::shared_ptr<const gdi::WmfFile> wmf;
  EXPECT_EQ(gdi::WmfFile::FromBits(builder.Finish(false), wmf), gdi::MetafileStatus::Ok);
  gdi::Dib target(100, 100);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  EXPECT_TRUE(gdi::PlayPlaceableMetaFile(dc, *wmf, {0, 0, 100, 100}, 96, {0, 0, 100, 100}));
  DeleteDC(dc);
  return target;
}

// An L-shaped region: rows 0-30 across 0-60, rows 30-60 across 0-20, in `scans` scans
// (more than two claims scans the record does not hold).
std::vector<WORD> LRegion(WORD scans) {
  return {0, 6, 0,  0, 0,  scans, 2, 0,  0,  60, 60,  // header and bounding box
          2, 0, 30, 0, 60, 2,     2, 30, 60, 0,  20, 2};
}

TEST(MetafileGaps, WmfRegionIsBuiltFromItsScans) {
  struct {
    const char* name;
    WORD scans;
    std::uint32_t cutOut;  // inside the box, outside the L
  } cases[] = {{"whole", 2, kWhite}, {"scan count past the record: its box", 3, kRed}, {"no scans: its box", 0, kRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WmfBuilder b({0, 0, 100, 100}, 1440, 2);
    b.Raw(META_CREATEREGION, LRegion(c.scans));
    b.Raw(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0, 0});
    b.Record(META_FILLREGION, {0, 1});
    gdi::Dib out = PlayWmf(b);
    EXPECT_EQ(At(out, 50, 10), kRed);
    EXPECT_EQ(At(out, 10, 50), kRed);
    EXPECT_EQ(At(out, 50, 50), c.cutOut);
    EXPECT_EQ(At(out, 70, 70), kWhite);
  }
}

// EMR_PLGBLT of a 2 x 2 32-bit DIB (red, green over blue, black) onto the parallelogram of
// upper-left, upper-right and lower-left corners; with a mask whose only 1 is top left.
std::vector<DWORD> PlgBlt(std::initializer_list<DWORD> corners, bool masked) {
  std::vector<DWORD> v{0, 0, 0, 0};
  v.insert(v.end(), corners);
  v.insert(v.end(), {0,
                     0,
                     2,
                     2,
                     0x3F800000,
                     0,
                     0,
                     0x3F800000,
                     0,
                     0,
                     0,
                     DIB_RGB_COLORS,
                     140,
                     40,
                     180,
                     16,
                     0,
                     0,
                     DIB_RGB_COLORS,
                     masked ? 196u : 0u,
                     masked ? 48u : 0u,
                     masked ? 244u : 0u,
                     masked ? 8u : 0u});
  v.insert(v.end(), {40, 2, 2, 1 | (32u << 16), 0, 16, 0, 0, 0, 0});
  v.insert(v.end(), {0x0000FF, 0x000000, 0xFF0000, 0x00FF00});  // bottom row first
  if (masked) v.insert(v.end(), {40, 2, 2, 1 | (1u << 16), 0, 8, 0, 0, 2, 0, 0x000000, 0xFFFFFF, 0x00, 0x80});
  return v;
}

TEST(MetafileGaps, PlgBltMapsTheSourceOntoTheParallelogram) {
  constexpr std::uint32_t kBlack = 0;
  struct Probe {
    int x, y;
    std::uint32_t color;
  };
  struct {
    const char* name;
    std::vector<DWORD> record;
    std::vector<Probe> probes;
  } cases[] = {
      {"scaled",
       PlgBlt({20, 20, 60, 20, 20, 60}, false),
       {{30, 30, kRed}, {50, 30, kGreen}, {30, 50, kBlue}, {50, 50, kBlack}, {10, 10, kWhite}, {65, 30, kWhite}}},
      {"turned a quarter",
       PlgBlt({60, 20, 60, 60, 20, 20}, false),
       {{55, 25, kRed}, {55, 55, kGreen}, {25, 25, kBlue}, {25, 55, kBlack}, {70, 40, kWhite}}},
      {"sheared",
       PlgBlt({20, 20, 60, 20, 40, 60}, false),
       {{25, 22, kRed}, {45, 58, kBlue}, {22, 58, kWhite}, {75, 58, kBlack}, {78, 22, kWhite}}},
      {"masked",
       PlgBlt({20, 20, 60, 20, 20, 60}, true),
       {{30, 30, kRed}, {50, 30, kWhite}, {30, 50, kWhite}, {50, 50, kWhite}}},
      {"flat: nothing", PlgBlt({20, 20, 60, 20, 40, 20}, false), {{30, 20, kWhite}, {40, 20, kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b = Builder();
    b.Raw(EMR_PLGBLT, c.record);
    gdi::Dib out = Play(b);
    for (const Probe& probe : c.probes) EXPECT_EQ(At(out, probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
  }
}

}  // namespace
