// Small files where Windows GDI under Wine is not the platform (tests/data/wine-limits): we
// draw what the formats say, and Wine's drawing of each, kept beside it, shows how Wine
// differs. The corpus rows that differ for these reasons name the file here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "formats/Png.h"
#include "vcl/Canvas.h"
#include "vcl/Picture.h"
#include "win/gdi/Dib.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFiles = fs::path(LUMORA_TEST_DATA) / "wine-limits";

gdi::Dib Ours(const std::string& name, int width, int height, std::uint32_t background) {
  vcl::TPicture picture;
  picture.LoadFromFile((kFiles / name).string());
  gdi::Dib out(width, height);
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFF000000u | background);
  vcl::TCanvas canvas(&out);
  canvas.StretchDraw(RECT{0, 0, width, height}, *picture.Graphic());
  return out;
}

gdi::Dib Wines(const std::string& stem) {
  std::ifstream in(kFiles / (stem + ".png"), std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gdi::Dib out;
  EXPECT_EQ(formats::DecodePng(bytes, out), gdi::DibStatus::Ok) << stem;
  return out;
}

std::uint32_t At(const gdi::Dib& d, int x, int y) { return d.Row(y)[x] & 0xFFFFFF; }

// The box of the pixels of one colour.
RECT BoxOf(const gdi::Dib& d, std::uint32_t colour) {
  RECT r{d.Width(), d.Height(), 0, 0};
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      if (At(d, x, y) == colour)
        r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
             std::max<LONG>(r.bottom, y + 1)};
  return r;
}

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A PNG icon entry without alpha, its left half red and its right half blue, as RGB samples
// or palette indices: Wine swaps red and blue (image-rs lenient-bpp.ico, png_rgb8.ico).
TEST(WineLimits, PngIconEntriesWithoutAlphaKeepTheirChannels) {
  for (const char* stem : {"png-rgb-entry", "png-palette-entry"}) {
    const gdi::Dib ours = Ours(std::string(stem) + ".ico", 32, 32, 0xC0C0C0), wine = Wines(stem);
    EXPECT_EQ(At(ours, 4, 4), kRed) << stem;
    EXPECT_EQ(At(ours, 28, 4), kBlue) << stem;
    EXPECT_EQ(At(wine, 4, 4), kBlue) << stem;
    EXPECT_EQ(At(wine, 28, 4), kRed) << stem;
  }
}

// MM_LOMETRIC on a reference device of 47 pixels per millimetre: the rectangle covers 1 to 20
// cm of a 29.7 cm frame across and 1 to 15 of 21 cm down. Wine takes the metric units from
// the screen it plays on (3.8 pixels per millimetre), so it draws a twelfth of the size
// (libUEMF test_mm_hienglish, himetric, loenglish, lometric and twips, which Wine leaves
// blank: their drawing falls outside the frame).
TEST(WineLimits, MetricModesReferToTheMetafilesOwnDevice) {
  const gdi::Dib ours = Ours("metric-mode.emf", 300, 200, 0xFFFFFF), wine = Wines("metric-mode");
  const RECT r = BoxOf(ours, kRed);  // the brush, inside its outline
  EXPECT_NEAR(r.left, 10, 1);
  EXPECT_NEAR(r.right, 202, 1);
  EXPECT_NEAR(r.top, 10, 1);
  EXPECT_NEAR(r.bottom, 143, 1);
  const RECT w = BoxOf(wine, kRed);
  EXPECT_LT(w.right - w.left, 30);
  EXPECT_LT(w.bottom - w.top, 20);
}

// EMR_FILLRGN and EMR_FRAMERGN naming stock brushes, as libUEMF writes them: a grey box and a
// black frame. Wine looks the index up in the handle table and draws neither
// (test_libuemf_ref.emf and test_libuemf_ref30.emf).
TEST(WineLimits, RegionRecordsTakeStockBrushes) {
  const gdi::Dib ours = Ours("region-stock-brush.emf", 300, 200, 0xFFFFFF), wine = Wines("region-stock-brush");
  EXPECT_EQ(At(ours, 140, 60), 0x808080u);   // inside the filled box
  EXPECT_EQ(At(ours, 41, 181), 0u);          // on the frame
  EXPECT_EQ(At(ours, 140, 150), 0xFFFFFFu);  // inside the frame
  EXPECT_EQ(At(wine, 140, 60), 0xFFFFFFu);
  EXPECT_EQ(At(wine, 41, 181), 0xFFFFFFu);
}

// EMR_EXTCREATEPEN with a DIB pattern: a line 12 units wide (12 pixels: a pen's width is
// measured along x) in the pattern's four colours, across the middle.
// Wine cannot make the pen and draws with the one before, one black pixel wide (libemf2svg
// test-039.emf, test-040.emf; test_libuemf_ref.emf and _ref30.emf).
TEST(WineLimits, PensTakeTheirDibPattern) {
  const gdi::Dib ours = Ours("dib-pattern-pen.emf", 300, 200, 0xFFFFFF), wine = Wines("dib-pattern-pen");
  std::set<std::uint32_t> colours;
  for (int y = 95; y < 105; ++y)
    for (int x = 40; x < 260; ++x) colours.insert(At(ours, x, y));
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0xFF0000, 0x00A000, 0x0000FF, 0xFFFF00}));
  EXPECT_EQ(BoxOf(ours, 0xFF0000).bottom - BoxOf(ours, 0xFF0000).top, 12);
  EXPECT_EQ(At(wine, 150, 100), 0u);
  EXPECT_EQ(At(wine, 150, 97), 0xFFFFFFu);
}

// The Symbol face, as formula editors use it: "abg" in SYMBOL_CHARSET and the private-use
// codes U+F061, U+F062, U+F067 both draw alpha, beta, gamma, so the two lines have the same
// ink. Wine has no Symbol face: Latin letters for the first line, empty boxes for the second
// (libwmf formula1.wmf, formula3.wmf; libemf2svg test-109.emf).
TEST(WineLimits, SymbolTextDrawsTheSymbolFace) {
  // The ink of a band of rows, moved to its own top-left corner.
  auto ink = [](const gdi::Dib& d, int top, int bottom) {
    std::set<std::pair<int, int>> out;
    int left = d.Width(), high = bottom;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < d.Width(); ++x)
        if (At(d, x, y) == 0) left = std::min(left, x), high = std::min(high, y);
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < d.Width(); ++x)
        if (At(d, x, y) == 0) out.insert({x - left, y - high});
    return out;
  };
  const gdi::Dib ours = Ours("symbol-face.emf", 300, 200, 0xFFFFFF), wine = Wines("symbol-face");
  EXPECT_FALSE(ink(ours, 0, 88).empty());
  EXPECT_EQ(ink(ours, 0, 88), ink(ours, 88, 200));
  EXPECT_NE(ink(wine, 0, 88), ink(wine, 88, 200));
}

}  // namespace
