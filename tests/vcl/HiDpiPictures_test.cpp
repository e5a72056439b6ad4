// Pictures of the user interface on a dense display: whole multiples, nearest neighbour.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/ButtonsGlyph.h"
#include "vcl/Canvas.h"
#include "vcl/Screen.h"

using namespace vcl;

TEST(HiDpiPictures, ScaleIsTheWholeRatioToNinetySix) {
  struct Case {
    int ppi, scale;
  } cases[] = {{0, 1}, {-96, 1}, {72, 1}, {96, 1}, {120, 1}, {144, 1}, {191, 1},
               {192, 2}, {240, 2}, {288, 3}, {384, 4}, {1 << 30, 8}};
  for (const Case& c : cases) EXPECT_EQ(TScreen::PictureScaleFor(c.ppi), c.scale) << c.ppi;
  EXPECT_EQ(UiPictureScale(), 1);  // no screen yet
}

TEST(HiDpiPictures, EachPixelBecomesASquareBlock) {
  gdi::Dib picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x);
  picture.SetHasAlpha(true);
  for (int factor : {1, 2, 3}) {
    gdi::Dib out = ScaleUpPicture(picture, factor);
    ASSERT_EQ(out.Width(), 3 * factor);
    ASSERT_EQ(out.Height(), 2 * factor);
    EXPECT_TRUE(out.HasAlpha());
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x)
        ASSERT_EQ(out.Row(y)[x], picture.Row(y / factor)[x / factor]) << factor << " at " << x << "," << y;
  }
  EXPECT_EQ(ScaleUpPicture(picture, 0).Width(), 3);
  EXPECT_TRUE(ScaleUpPicture(gdi::Dib(), 2).Empty());
}

namespace {

// A 4 x 3 glyph on olive (the see-through colour, from the bottom-left pixel) with one
// black pixel at (1, 1) and one red at (2, 0).
TBitmap Glyph() {
  TBitmap strip;
  strip.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) strip.Canvas().SetPixels(x, y, clOlive);
  strip.Canvas().SetPixels(1, 1, clBlack);
  strip.Canvas().SetPixels(2, 0, clRed);
  return strip;
}

// The glyph drawn in one state onto white, as it shows on the screen.
TBitmap Drawn(const TButtonGlyph& glyph, TButtonState state) {
  TBitmap target;
  target.SetSize(12, 12);
  target.Canvas().Brush().SetColor(clWhite);
  target.Canvas().FillRect({0, 0, 12, 12});
  glyph.Draw(target.Canvas(), {0, 0}, state);
  return target;
}

}  // namespace

// At 192 dpi a glyph's pixel is a 2 x 2 block, the see-through colour stays see-through,
// and the disabled image's white dot sits one glyph pixel (two screen pixels) off.
TEST(HiDpiPictures, ButtonGlyphDoublesAt192) {
  struct Case {
    int ppi, scale;
  } cases[] = {{96, 1}, {120, 1}, {192, 2}};
  for (const Case& c : cases) {
    StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, c.ppi));
    TButtonGlyph glyph;
    glyph.SetGlyph(Glyph());
    const int s = c.scale;
    EXPECT_EQ(glyph.ImageSize().cx, 4 * s) << c.ppi;
    EXPECT_EQ(glyph.ImageSize().cy, 3 * s) << c.ppi;
    TBitmap up = Drawn(glyph, bsUp);
    for (int dy = 0; dy < s; ++dy)
      for (int dx = 0; dx < s; ++dx) {
        EXPECT_EQ(up.Canvas().Pixels(1 * s + dx, 1 * s + dy), clBlack) << c.ppi;
        EXPECT_EQ(up.Canvas().Pixels(2 * s + dx, 0 * s + dy), clRed) << c.ppi;
        EXPECT_EQ(up.Canvas().Pixels(0 * s + dx, 0 * s + dy), clWhite) << c.ppi;
      }
    EXPECT_EQ(up.Canvas().Pixels(1 * s + s, 1 * s), clWhite) << c.ppi;  // the block ends there
    EXPECT_EQ(up.Canvas().Pixels(4 * s, 0), clWhite) << c.ppi;          // nothing past the glyph
    TBitmap disabled = Drawn(glyph, bsDisabled);
    EXPECT_EQ(disabled.Canvas().Pixels(2 * s, 2 * s), ColorToRGB(clBtnHighlight)) << c.ppi;
    EXPECT_EQ(disabled.Canvas().Pixels(2 * s + s - 1, 2 * s + s - 1), ColorToRGB(clBtnHighlight)) << c.ppi;
    EXPECT_EQ(disabled.Canvas().Pixels(1 * s + s - 1, 1 * s), ColorToRGB(clBtnShadow)) << c.ppi;
    EndApplication();
  }
}
