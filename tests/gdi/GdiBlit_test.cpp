// Blits: ternary raster operations on known P, S and D, stretching, mirroring, DIBs, pictures and icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "GdiCanvas.h"

using gdi::test::Canvas;
using gdi::test::Rows;

namespace {

// A memory DC holding a one-pixel bitmap of the given pixel value.
struct Source {
  explicit Source(std::uint32_t pixel, int w = 1, int h = 1) {
    auto dib = std::make_shared<gdi::Dib>(w, h);
    for (std::size_t i = 0; i < dib->PixelCount(); ++i) dib->Bits()[i] = pixel;
    bitmap = gdi::CreateBitmapFromDib(dib);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
  }
  ~Source() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HBITMAP bitmap;
  HDC dc;
};

TEST(GdiRop3, NamedOperationsOnKnownPatternSourceAndDestination) {
  // Per channel: P = 0xF0, S = 0xCC, D = 0xAA, so each result byte is the operation's index.
  struct Case {
    DWORD rop;
    std::uint8_t expected;
  };
  const Case cases[] = {{SRCCOPY, 0xCC},    {SRCPAINT, 0xEE},   {SRCAND, 0x88},      {SRCINVERT, 0x66},
                        {SRCERASE, 0x44},   {NOTSRCCOPY, 0x33}, {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0},
                        {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0},    {PATPAINT, 0xFB},    {PATINVERT, 0x5A},
                        {DSTINVERT, 0x55},  {BLACKNESS, 0x00},  {WHITENESS, 0xFF},   {0x00B8074A, 0xB8}};
  for (const Case& k : cases) {
    Canvas c(1, 1, 0xFFAAAAAA);
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    SelectObject(c.dc(), brush);
    Source s(0xFFCCCCCC);
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 1, 1, s.dc, 0, 0, k.rop));
    const std::uint32_t e = k.expected;
    EXPECT_EQ(c.At(0, 0), (e << 16) | (e << 8) | e) << std::hex << k.rop;
    DeleteObject(brush);
  }
}

TEST(GdiRop3, EveryIndexIsItsOwnTruthTable) {
  for (int index = 0; index < 256; ++index) {
    Canvas c(1, 1, 0xFFAAAAAA);
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    SelectObject(c.dc(), brush);
    Source s(0xFFCCCCCC);
    BitBlt(c.dc(), 0, 0, 1, 1, s.dc, 0, 0, static_cast<DWORD>(index) << 16);
    EXPECT_EQ(c.At(0, 0) & 0xFF, static_cast<std::uint32_t>(index));
    DeleteObject(brush);
  }
}

TEST(GdiBlit, PatBltRefusesOperationsThatNeedASource) {
  Canvas c(4, 4);
  EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 4, 4, SRCCOPY));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(c.dc(), 1, 1, 2, 2, PATCOPY));
  EXPECT_EQ(c.Count(0), 4);
  EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 4, 4, DSTINVERT));
  EXPECT_EQ(c.Count(0), 12);
}

// A 4 x 1 source, pixels r g b black, stretched, shrunk and mirrored.
TEST(GdiBlit, StretchIsNearestNeighbourAndNegativeExtentsMirror) {
  auto dib = std::make_shared<gdi::Dib>(4, 1);
  const std::uint32_t px[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};
  std::memcpy(dib->Bits(), px, sizeof px);
  HBITMAP bm = gdi::CreateBitmapFromDib(dib);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, bm);
  struct Case {
    int x, w, sx, sw;
    const char* row;
  };
  const Case cases[] = {
      {0, 8, 0, 4, "rrggbb##"},
      {0, 2, 0, 4, "g#......"},  // a shrunk row keeps the last pixel of each pair
      {0, 4, 0, 4, "rgb#...."},
      // A negative extent from v covers [v + extent + 1, v + 1), as Windows GDI's blits
      // take it under Wine: these two reach one pixel past the source's own four.
      {4, -4, 0, 4, ".#bgr..."},
      {0, 4, 4, -4, ".#bg...."},
      {3, -4, 0, 4, "#bgr...."},  // destination [0, 4) mirrored
      {0, 4, 3, -4, "#bgr...."},  // source [0, 4) mirrored
      {0, 4, 1, 2, "ggbb...."},
  };
  for (const Case& k : cases) {
    Canvas c(8, 1);
    SetStretchBltMode(c.dc(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(c.dc(), k.x, 0, k.w, 1, src, k.sx, 0, k.sw, 1, SRCCOPY));
    EXPECT_EQ(c.Picture(), std::string(k.row) + "\n") << k.x << " " << k.w << " " << k.sx << " " << k.sw;
  }
  DeleteDC(src);
  DeleteObject(bm);
}

// One black pixel among white ones, shrunk 4:1: the AND mode keeps it, OR and deletion lose it.
TEST(GdiBlit, StretchModesCombineTheRowsAndColumnsAShrinkDrops) {
  auto dib = std::make_shared<gdi::Dib>(4, 4);
  for (std::size_t i = 0; i < 16; ++i) dib->Bits()[i] = 0xFFFFFFFF;
  dib->Row(3)[3] = 0xFF000000;
  HBITMAP bm = gdi::CreateBitmapFromDib(dib);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, bm);
  struct Case {
    int mode;
    std::uint32_t expected;
  };
  for (const Case& k : {Case{BLACKONWHITE, 0x000000}, Case{WHITEONBLACK, 0xFFFFFF}, Case{COLORONCOLOR, 0xFFFFFF}}) {
    Canvas c(1, 1, 0xFF00FF00);
    SetStretchBltMode(c.dc(), k.mode);
    StretchBlt(c.dc(), 0, 0, 1, 1, src, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), k.expected) << k.mode;
  }
  // Mirrored and shrunk in one axis: the black column lands on the left.
  Canvas m(2, 4);
  StretchBlt(m.dc(), 0, 0, 2, 4, src, 4, 0, -4, 4, SRCCOPY);
  EXPECT_EQ(m.At(0, 3), 0u);
  EXPECT_EQ(m.At(1, 3), 0xFFFFFFu);
  EXPECT_EQ(m.At(0, 2), 0xFFFFFFu);
  DeleteDC(src);
  DeleteObject(bm);
}

TEST(GdiBlit, MonochromeSourceTakesTextAndBackgroundColours) {
  const BYTE bits[] = {0xA0, 0x00};  // 1 0 1 0, rows padded to a WORD
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, mono);
  Canvas c(4, 1);
  SetTextColor(c.dc(), RGB(0, 0, 255));
  SetBkColor(c.dc(), RGB(255, 0, 0));
  BitBlt(c.dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY);
  EXPECT_EQ(c.Picture(), "rbrb\n");
  DeleteDC(src);
  DeleteObject(mono);
}

TEST(GdiBlit, DrawingIntoASharedPictureCopiesItFirst) {
  auto dib = std::make_shared<gdi::Dib>(2, 2);
  for (std::size_t i = 0; i < 4; ++i) dib->Bits()[i] = 0xFFFFFFFF;
  std::shared_ptr<const gdi::Dib> shared = dib;
  HBITMAP bm = gdi::CreateBitmapFromDib(shared);
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, bm);
  EXPECT_EQ(gdi::GetBitmapDib(bm), shared.get());
  SetPixel(mem, 0, 0, RGB(0, 0, 0));
  EXPECT_EQ(dib->Bits()[0] & 0xFFFFFF, 0xFFFFFFu);  // the picture is untouched
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0));
  EXPECT_NE(gdi::GetBitmapDib(bm), shared.get());
  DeleteDC(mem);
  DeleteObject(bm);
}

TEST(GdiPicture, DrawPictureScalesEachAxisSeparately) {
  gdi::Dib picture(2, 1);
  picture.Bits()[0] = 0xFFFF0000;
  picture.Bits()[1] = 0xFF0000FF;
  Canvas c(8, 3);
  EXPECT_TRUE(gdi::DrawPicture(c.dc(), RECT{0, 0, 6, 2}, picture));
  EXPECT_EQ(c.Picture(), Rows({"rrrbbb..", "rrrbbb..", "........"}));
}

TEST(GdiPicture, StraightAlphaBlendsOverTheDestination) {
  gdi::Dib picture(3, 1);
  picture.SetHasAlpha(true);
  picture.Bits()[0] = 0x00FF0000;  // transparent
  picture.Bits()[1] = 0xFF000000;  // opaque black
  picture.Bits()[2] = 0x80000000;  // half black
  Canvas c(3, 1);
  gdi::DrawPicture(c.dc(), RECT{0, 0, 3, 1}, picture);
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(c.At(1, 0), 0u);
  EXPECT_EQ(c.At(2, 0), 0x7F7F7Fu);
}

TEST(GdiPicture, IconMaskAndsThenColourXors) {
  gdi::Dib color(4, 1), mask(4, 1);
  const std::uint32_t colors[] = {0xFFFF0000, 0xFF000000, 0xFF0000FF, 0xFFFFFFFF};
  const std::uint32_t masks[] = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  std::memcpy(color.Bits(), colors, sizeof colors);
  std::memcpy(mask.Bits(), masks, sizeof masks);
  Canvas c(6, 1, 0xFF00FF00);
  EXPECT_TRUE(gdi::DrawIcon(c.dc(), 1, 0, color, &mask));
  // Opaque red; transparent; screen XOR blue (green ^ blue = cyan); screen inverted (magenta).
  EXPECT_EQ(c.At(1, 0), 0xFF0000u);
  EXPECT_EQ(c.At(2, 0), 0x00FF00u);
  EXPECT_EQ(c.At(3, 0), 0x00FFFFu);
  EXPECT_EQ(c.At(4, 0), 0xFF00FFu);
  EXPECT_EQ(c.At(0, 0), 0x00FF00u);
}

TEST(GdiPicture, IconDrawnAtAGivenSize) {
  gdi::Dib color(2, 2), mask(2, 2);
  for (std::size_t i = 0; i < 4; ++i) {
    color.Bits()[i] = 0xFF000000;
    mask.Bits()[i] = 0xFF000000;
  }
  mask.Row(0)[1] = 0xFFFFFFFF;  // top right transparent
  Canvas c(5, 4);
  EXPECT_TRUE(gdi::DrawIcon(c.dc(), 0, 0, color, &mask, 4, 4));
  EXPECT_EQ(c.Picture(), Rows({"##...", "##...", "####.", "####."}));
}

// A 2 x 2 bottom-up 24-bit DIB: bottom row red, blue; top row green, black.
std::vector<BYTE> SmallDib() {
  std::vector<BYTE> info(40, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&info[at], &v, 4); };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);
  info[12] = 1;
  info[14] = 24;
  return info;
}
const BYTE kSmallBits[] = {0, 0,   255, 255, 0, 0, 0, 0,   // bottom: red, blue, pad
                           0, 255, 0,   0,   0, 0, 0, 0};  // top: green, black, pad

TEST(GdiDib, StretchDIBitsSizedDrawsAndMeasuresSourceFromTheBottom) {
  const std::vector<BYTE> info = SmallDib();
  Canvas c(4, 2);
  EXPECT_EQ(gdi::StretchDIBitsSized(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, info.data(), info.size(), kSmallBits,
                                    sizeof kSmallBits, DIB_RGB_COLORS, SRCCOPY),
            2);
  EXPECT_EQ(c.Picture(), Rows({"g#..", "rb.."}));
  // The bottom row alone: ySrc 0 is the picture's last row.
  Canvas d(4, 1);
  gdi::StretchDIBitsSized(d.dc(), 0, 0, 2, 1, 0, 0, 2, 1, info.data(), info.size(), kSmallBits, sizeof kSmallBits,
                          DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(d.Picture(), "rb..\n");
}

TEST(GdiDib, TruncatedBitsAndHeadersDrawNothingAndFail) {
  const std::vector<BYTE> info = SmallDib();
  Canvas c(4, 2);
  EXPECT_EQ(gdi::StretchDIBitsSized(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, info.data(), info.size(), kSmallBits, 9,
                                    DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(gdi::StretchDIBitsSized(c.dc(), 0, 0, 2, 2, 0, 0, 2, 2, info.data(), 20, kSmallBits, sizeof kSmallBits,
                                    DIB_RGB_COLORS, SRCCOPY),
            0);
  EXPECT_EQ(c.Count(0xFFFFFF), 8);
}

TEST(GdiDib, SetDIBitsToDeviceCopiesOnePixelPerPixel) {
  const std::vector<BYTE> info = SmallDib();
  Canvas c(4, 4);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 2, 2, nullptr);  // the origin maps, the size does not
  EXPECT_EQ(gdi::SetDIBitsToDeviceSized(c.dc(), 1, 1, 2, 2, 0, 0, 0, 2, info.data(), info.size(), kSmallBits,
                                        sizeof kSmallBits, DIB_RGB_COLORS),
            2);
  EXPECT_EQ(c.Picture(), Rows({"....", "....", "..g#", "..rb"}));
}

TEST(GdiDib, DibPatternBrushTilesFromTheBrushOrigin) {
  std::vector<BYTE> packed = SmallDib();
  packed.insert(packed.end(), std::begin(kSmallBits), std::end(kSmallBits));
  HBRUSH brush = gdi::CreateDIBPatternBrushSized(packed.data(), packed.size(), DIB_RGB_COLORS);
  ASSERT_NE(brush, nullptr);
  Canvas c(4, 2);
  RECT r{0, 0, 4, 2};
  FillRect(c.dc(), &r, brush);
  EXPECT_EQ(c.Picture(), Rows({"g#g#", "rbrb"}));
  EXPECT_EQ(gdi::CreateDIBPatternBrushSized(packed.data(), packed.size() - 4, DIB_RGB_COLORS), nullptr);
  DeleteObject(brush);
}

// A blit's pattern follows each span of a complex clip from the brush origin, as the
// brush fills the same region: hatches opaque and transparent, a monochrome pattern in
// the DC's colours, a colour DIB pattern, from an origin left of and above the surface.
TEST(GdiBlit, PatternBlitsTileAsTheBrushFills) {
  const BYTE monoBits[] = {0x5A, 0, 0x3C, 0, 0x81, 0, 0xF0, 0, 0x0F, 0, 0x66, 0, 0x99, 0, 0x24, 0};
  HBITMAP monoTile = CreateBitmap(8, 8, 1, 1, monoBits);
  std::vector<BYTE> packed = SmallDib();
  packed.insert(packed.end(), std::begin(kSmallBits), std::end(kSmallBits));
  struct Case {
    const char* name;
    HBRUSH brush;
    int bkMode;
  };
  const Case cases[] = {
      {"hatch, opaque", CreateHatchBrush(HS_DIAGCROSS, RGB(200, 40, 10)), OPAQUE},
      {"hatch, transparent", CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)), TRANSPARENT},
      {"monochrome pattern", CreatePatternBrush(monoTile), OPAQUE},
      {"DIB pattern", gdi::CreateDIBPatternBrushSized(packed.data(), packed.size(), DIB_RGB_COLORS), OPAQUE},
  };
  for (const Case& k : cases) {
    ASSERT_NE(k.brush, nullptr) << k.name;
    auto draw = [&](bool blit) {
      Canvas c(23, 17, 0xFF808080);
      SetTextColor(c.dc(), RGB(0, 128, 0));
      SetBkColor(c.dc(), RGB(255, 255, 0));
      SetBkMode(c.dc(), k.bkMode);
      SetBrushOrgEx(c.dc(), -3, -5, nullptr);
      HRGN clip = CreateRectRgn(1, 2, 9, 15);
      HRGN second = CreateRectRgn(12, 0, 21, 11);
      CombineRgn(clip, clip, second, RGN_OR);
      SelectClipRgn(c.dc(), clip);
      SelectObject(c.dc(), k.brush);
      if (blit) {
        EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 23, 17, PATCOPY));
      } else {
        EXPECT_TRUE(PaintRgn(c.dc(), clip));
      }
      SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
      DeleteObject(clip);
      DeleteObject(second);
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) pixels.push_back(c.At(x, y));
      return pixels;
    };
    const std::vector<std::uint32_t> filled = draw(false);
    EXPECT_EQ(draw(true), filled) << k.name;
    EXPECT_NE(std::count(filled.begin(), filled.end(), 0x808080u), 23 * 17) << k.name;
    DeleteObject(k.brush);
  }
  DeleteObject(monoTile);
}

TEST(GdiBlit, MaskBltTakesTheForegroundOperationWhereTheMaskIsSet) {
  Source s(0xFF0000FF, 4, 1);
  const BYTE maskBits[] = {0x50, 0x00};  // 0 1 0 1
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
  Canvas c(4, 1);
  // Foreground: copy the source; background: leave the destination (0xAA).
  EXPECT_TRUE(MaskBlt(c.dc(), 0, 0, 4, 1, s.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(c.Picture(), ".b.b\n");
  DeleteObject(mask);
}

TEST(GdiBlit, TransparentBltSkipsTheKeyColour) {
  Source s(0xFFFF0000, 2, 1);
  gdi::Dib* pixels = const_cast<gdi::Dib*>(gdi::GetBitmapDib(s.bitmap));
  pixels->Bits()[1] = 0xFF00FF00;
  Canvas c(4, 1);
  EXPECT_TRUE(TransparentBlt(c.dc(), 0, 0, 4, 1, s.dc, 0, 0, 2, 1, RGB(0, 255, 0)));
  EXPECT_EQ(c.Picture(), "rr..\n");
}

TEST(GdiBlit, AlphaBlendUsesPremultipliedSourceAndConstantAlpha) {
  Source s(0xFF000000);
  Canvas c(1, 1);
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(c.dc(), 0, 0, 1, 1, s.dc, 0, 0, 1, 1, half));
  EXPECT_EQ(c.At(0, 0), 0x7F7F7Fu);
}

}  // namespace
