// TCanvas over a small Dib: exact pixels of fills, frames, lines and bevels; lazy selection; pictures drawn by their
// rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Icon.h"

namespace {

using namespace vcl;

// Paints onto small in-memory surfaces and compares the result pixel by pixel. A test points a
// TCanvas at a Surface's dib, sets pen, brush or font, draws, then reads the pixels back through
// Map or At, which bypass the canvas. The canvas gets only a pointer, so the Surface is declared
// first and outlives it. Picture tests build a TBitmap or TIcon from shared Dibs and hand it to
// Draw or StretchDraw; the last test draws through a bitmap's own canvas.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0xC0C0C0;

// A surface filled with one colour; pixels compared as 0xRRGGBB.
struct Surface {
  explicit Surface(int w, int h, std::uint32_t fill = kWhite) : dib(w, h) {
    // Pixels start fully opaque; At masks the alpha byte off again, so only colour is compared.
    for (std::size_t i = 0; i < dib.PixelCount(); ++i) dib.Bits()[i] = 0xFF000000u | fill;
  }
  std::uint32_t At(int x, int y) const { return dib.Row(y)[x] & 0xFFFFFF; }
  // One character per pixel from a legend, rows top first, for readable expectations.
  std::string Map(const std::vector<std::pair<std::uint32_t, char>>& legend) const {
    std::string out;
    for (int y = 0; y < dib.Height(); ++y) {
      for (int x = 0; x < dib.Width(); ++x) {
        // A colour missing from the legend shows as '?', so an unexpected pixel stands out in the
        // failure text instead of passing for a known one.
        char c = '?';
        for (auto [color, ch] : legend)
          if (At(x, y) == color) c = ch;
        out += c;
      }
      out += '\n';
    }
    return out;
  }
  gdi::Dib dib;
};

const std::vector<std::pair<std::uint32_t, char>> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGrey, 'g'}, {0x808080, 's'}, {0x00FF00, 'G'}};

TEST(Canvas, FillRectExcludesRightAndBottomEdges) {
  Surface s(6, 4);
  TCanvas canvas(&s.dib);
  canvas.Brush().SetColor(clRed);
  // Left 1 to right 4 paints columns 1 to 3, top 1 to bottom 3 paints rows 1 and 2: six pixels.
  canvas.FillRect(RECT{1, 1, 4, 3});
  EXPECT_EQ(s.Map(kLegend),
            "......\n"
            ".rrr..\n"
            ".rrr..\n"
            "......\n");
}

TEST(Canvas, RectangleIsOutlinedWithThePenAndFilledWithTheBrush) {
  Surface s(6, 5);
  TCanvas canvas(&s.dib);
  canvas.Brush().SetColor(clBlue);
  // The right and bottom edges are excluded here too: the outline runs along columns 0 and 4 and
  // rows 0 and 3, which leaves 3 x 2 pixels for the brush. The pen is left at its default, black
  // and one pixel wide.
  canvas.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(s.Map(kLegend),
            "#####.\n"
            "#bbb#.\n"
            "#bbb#.\n"
            "#####.\n"
            "......\n");
  // A clear brush leaves the inside alone.
  Surface t(4, 4, kGrey);
  TCanvas clear(&t.dib);
  clear.Brush().SetStyle(bsClear);
  clear.Pen().SetColor(clRed);
  clear.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(t.Map(kLegend),
            "rrrr\n"
            "rggr\n"
            "rggr\n"
            "rrrr\n");
}

TEST(Canvas, LineToStopsShortOfItsEndAndMovesThePen) {
  Surface s(6, 3);
  TCanvas canvas(&s.dib);
  canvas.MoveTo(0, 1);
  // Columns 0 to 3 are painted, yet the pen rests at 4, so a following LineTo would start on the
  // pixel this one left out.
  canvas.LineTo(4, 1);
  EXPECT_EQ(canvas.PenPos().x, 4);
  EXPECT_EQ(canvas.PenPos().y, 1);
  EXPECT_EQ(s.Map(kLegend),
            "......\n"
            "####..\n"
            "......\n");
}

TEST(Canvas, PenChangesAreRealisedBeforeTheNextLine) {
  Surface s(4, 3);
  TCanvas canvas(&s.dib);
  canvas.MoveTo(0, 0);
  canvas.LineTo(4, 0);
  // The canvas has already drawn with the black pen by now; if it kept using that pen, row 1 would
  // come out black.
  canvas.Pen().SetColor(clRed);
  canvas.MoveTo(0, 1);
  canvas.LineTo(4, 1);
  canvas.Pen().SetMode(pmNot);  // inverts what is there, whatever the colour
  canvas.MoveTo(0, 2);
  // The pen is still red, so black pixels over white show that the mode decides the result and not
  // the colour.
  canvas.LineTo(2, 2);
  EXPECT_EQ(s.Map(kLegend),
            "####\n"
            "rrrr\n"
            "##..\n");
}

TEST(Canvas, PolygonWithAClearPenFillsItsInsideOnly) {
  Surface s(6, 4);
  TCanvas canvas(&s.dib);
  canvas.Pen().SetStyle(psClear);
  canvas.Brush().SetColor(clRed);
  const POINT box[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  // The four corners are not repeated at the end; Polygon closes the shape itself. The fill covers
  // the same pixels as FillRect with {1, 1, 4, 3}.
  canvas.Polygon(box);
  EXPECT_EQ(s.Map(kLegend),
            "......\n"
            ".rrr..\n"
            ".rrr..\n"
            "......\n");
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
  Surface from(2, 1);
  from.dib.Row(0)[0] = 0xFF000000u | kRed;
  from.dib.Row(0)[1] = 0xFF000000u | kBlue;
  TCanvas source(&from.dib);
  Surface s(5, 2);
  TCanvas canvas(&s.dib);
  // Twice the size in both directions, so each source pixel becomes a 2 x 2 block; column 4 lies
  // outside the target and stays white.
  canvas.CopyRect(RECT{0, 0, 4, 2}, source, RECT{0, 0, 2, 1});
  EXPECT_EQ(s.Map(kLegend), "rrbb.\nrrbb.\n");
  // Source XOR destination: red over red is black, blue over blue black, white stays.
  canvas.SetCopyMode(cmSrcInvert);
  // This target is one row high, so row 1 still shows the plain copy and proves that the mode
  // touches nothing outside the rectangle.
  canvas.CopyRect(RECT{0, 0, 4, 1}, source, RECT{0, 0, 2, 1});
  EXPECT_EQ(s.Map(kLegend), "####.\nrrbb.\n");
}

TEST(Canvas, PixelsReadAndWrite) {
  Surface s(3, 3);
  TCanvas canvas(&s.dib);
  canvas.SetPixels(1, 2, clRed);
  // Read from the dib first: TColor keeps red in its low byte while the dib keeps it in the high
  // one, and a missing swap in both SetPixels and Pixels would cancel out in the round trip below.
  EXPECT_EQ(s.At(1, 2), kRed);
  EXPECT_EQ(canvas.Pixels(1, 2), clRed);
  EXPECT_EQ(canvas.Pixels(0, 0), clWhite);
  canvas.SetPixels(2, 0, clBtnFace);  // system colours are resolved
  EXPECT_EQ(s.At(2, 0), kGrey);
}

TEST(Canvas, ClipRectIsTheWholeSurface) {
  Surface s(7, 5);
  TCanvas canvas(&s.dib);
  RECT r = canvas.ClipRect();
  EXPECT_EQ(r, (RECT{0, 0, 7, 5}));
  TCanvas none;
  EXPECT_EQ(none.ClipRect(), (RECT{}));
  none.FillRect(RECT{0, 0, 1, 1});  // no handle: nothing happens, nothing breaks
}

TEST(Canvas, Frame3DDrawsRingsAndShrinksTheRectangle) {
  Surface s(6, 5, kGrey);
  TCanvas canvas(&s.dib);
  RECT r{0, 0, 6, 5};
  // Each of the two rings takes one pixel off every side: {0, 0, 6, 5} becomes {1, 1, 5, 4}, then
  // {2, 2, 4, 3}, leaving two grey pixels in row 2.
  Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 2);
  EXPECT_EQ(r, (RECT{2, 2, 4, 3}));
  // The bottom-right colour owns the corners where the two meet.
  EXPECT_EQ(s.Map({{kWhite, 'w'}, {0x808080, 's'}, {kGrey, 'g'}}),
            "wwwwws\n"
            "wwwwss\n"
            "wwggss\n"
            "wsssss\n"
            "ssssss\n");
}

TEST(Canvas, TextUsesTheFontColourAndTheBrushBehindIt) {
  Surface s(40, 20, kGrey);
  TCanvas canvas(&s.dib);
  canvas.Font().SetColor(clRed);
  canvas.Brush().SetColor(clBlue);
  SIZE extent = canvas.TextExtent("Hi");
  // An empty extent would leave no pixel inside the text box, so the test stops here.
  ASSERT_GT(extent.cx, 0);
  ASSERT_GT(extent.cy, 0);
  EXPECT_EQ(canvas.TextWidth("HiHi"), 2 * extent.cx);
  canvas.TextOut(0, 0, "Hi");
  EXPECT_EQ(canvas.PenPos().x, extent.cx);
  int red = 0, blue = 0, grey = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inside = x < extent.cx && y < extent.cy;
      std::uint32_t p = s.At(x, y);
      if (p == kRed) ++red;
      if (p == kBlue) ++blue;
      if (p == kGrey) ++grey;
      if (!inside) EXPECT_EQ(p, kGrey) << x << "," << y;
      else EXPECT_TRUE(p == kRed || p == kBlue) << x << "," << y;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  // A font change is realised before the next text; a clear brush draws no background.
  canvas.Font().SetColor(clLime);
  canvas.Brush().SetStyle(bsClear);
  // Column 20 has to lie clear of the first text: were "Hi" wider than 20 pixels, the blue of the
  // first box would fail the check below.
  canvas.TextOut(20, 0, "Hi");
  int green = 0;
  for (int y = 0; y < extent.cy; ++y)
    for (int x = 20; x < 20 + extent.cx; ++x) {
      EXPECT_TRUE(s.At(x, y) == 0x00FF00 || s.At(x, y) == kGrey);
      green += s.At(x, y) == 0x00FF00;
    }
  EXPECT_GT(green, 0);
}

TEST(Canvas, TextRectClipsAndFills) {
  Surface s(30, 20, kGrey);
  TCanvas canvas(&s.dib);
  canvas.Brush().SetColor(clWhite);
  // The text is meant to be larger than the 6 x 4 rectangle. Grey outside shows that it was
  // clipped, no grey inside shows that the brush filled what the letters leave open.
  canvas.TextRect(RECT{2, 2, 8, 6}, 2, 2, "WWWWWW");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      bool inside = x >= 2 && x < 8 && y >= 2 && y < 6;
      if (!inside) EXPECT_EQ(s.At(x, y), kGrey) << x << "," << y;
      else EXPECT_NE(s.At(x, y), kGrey) << x << "," << y;
    }
}

TBitmap MakeBitmap(int w, int h, const std::vector<std::uint32_t>& rgb, bool alpha = false) {
  auto dib = std::make_shared<gdi::Dib>(w, h);
  // Without alpha the values are 0xRRGGBB and are made opaque here; with alpha they are 0xAARRGGBB
  // and taken as they are. They run row by row from the top, and there must be no more than w * h
  // of them.
  for (std::size_t i = 0; i < rgb.size(); ++i) dib->Bits()[i] = alpha ? rgb[i] : 0xFF000000u | rgb[i];
  dib->SetHasAlpha(alpha);
  TBitmap bitmap;
  bitmap.SetDib(dib);
  return bitmap;
}

TEST(CanvasDraw, BitmapStretchesByNearestNeighbour) {
  TBitmap bitmap = MakeBitmap(2, 2, {kRed, kBlue, kBlack, 0x00FF00});
  Surface s(6, 7);
  TCanvas canvas(&s.dib);
  // The target is 4 x 6, so each source pixel becomes a block 2 wide and 3 high; columns 0 and 5
  // and row 6 are left alone.
  canvas.StretchDraw(RECT{1, 0, 5, 6}, bitmap);
  EXPECT_EQ(s.Map(kLegend),
            ".rrbb.\n"
            ".rrbb.\n"
            ".rrbb.\n"
            ".##GG.\n"
            ".##GG.\n"
            ".##GG.\n"
            "......\n");
  Surface n(4, 3);
  TCanvas natural(&n.dib);
  natural.Draw(1, 1, bitmap);
  EXPECT_EQ(n.Map(kLegend),
            "....\n"
            ".rb.\n"
            ".#G.\n");
}

TEST(CanvasDraw, BitmapWithAlphaIsBlendedOverTheBackground) {
  // The first pixel is red with alpha 0: if alpha were ignored, it would cover the blue.
  TBitmap bitmap = MakeBitmap(2, 1, {0x00FF0000u, 0xFFFF0000u}, true);
  Surface s(2, 1, kBlue);
  TCanvas canvas(&s.dib);
  canvas.Draw(0, 0, bitmap);
  EXPECT_EQ(s.At(0, 0), kBlue);  // fully transparent
  EXPECT_EQ(s.At(1, 0), kRed);   // opaque
}

TEST(CanvasDraw, TransparentGlyphLeavesItsBottomLeftColour) {
  // Olive marks the transparent pixels, as in the tool bar glyphs.
  const std::uint32_t olive = 0x808000;
  TBitmap glyph = MakeBitmap(2, 2, {kRed, olive, olive, kBlue});
  // Nothing has set this colour: it comes from the bottom left pixel, the third value in the list.
  EXPECT_EQ(glyph.TransparentColor(), clOlive);
  glyph.SetTransparent(true);
  Surface s(2, 2, kGrey);
  TCanvas canvas(&s.dib);
  canvas.Draw(0, 0, glyph);
  EXPECT_EQ(s.Map(kLegend), "rg\ngb\n");
}

TEST(CanvasDraw, IconStaysAtTheStandardSizeAtTheTopLeft) {
  // A 16 x 16 entry: left half opaque red, right half transparent.
  auto color = std::make_shared<gdi::Dib>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) color->Row(y)[x] = x < 8 ? 0xFFFF0000u : 0x00000000u;
  color->SetHasAlpha(true);
  TIcon icon;
  // There is no mask, so the alpha of the colour image alone decides what shows.
  icon.SetIconImage({color, nullptr});
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  Surface s(100, 60, kGrey);
  TCanvas canvas(&s.dib);
  canvas.StretchDraw(RECT{10, 5, 100, 60}, icon);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      // The rectangle is 90 x 55, but the icon is drawn at 32 x 32 from its corner. The 16 x 16
      // image is doubled, so its 8 red columns cover x from 10 to 25, and its 16 rows y from 5 to
      // 36.
      bool red = x >= 10 && x < 26 && y >= 5 && y < 37;
      ASSERT_EQ(s.At(x, y), red ? kRed : kGrey) << x << "," << y;
    }
}

TEST(CanvasDraw, IconMaskKeepsOrInvertsTheBackground) {
  // AND/XOR: mask 0 shows the colour, mask 1 with black keeps the background, mask 1
  // with white inverts it.
  auto color = std::make_shared<gdi::Dib>(32, 32);
  auto mask = std::make_shared<gdi::Dib>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      color->Row(y)[x] = x == 0 ? 0xFFFF0000u : x == 1 ? 0xFF000000u : 0xFFFFFFFFu;
      mask->Row(y)[x] = x == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
  TIcon icon;
  icon.SetIconImage({color, mask});
  // Three pixels are enough, one for each case; the rest of the icon falls outside the surface.
  Surface s(3, 1, kBlue);
  TCanvas canvas(&s.dib);
  canvas.Draw(0, 0, icon);
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(1, 0), kBlue);
  // Inverted blue: 0x0000FF XOR 0xFFFFFF is 0xFFFF00.
  EXPECT_EQ(s.At(2, 0), 0xFFFF00u);
}

TEST(Canvas, BrushBitmapTilesFromTheOrigin) {
  TBitmap pattern = MakeBitmap(2, 2, {kRed, kBlue, kBlue, kRed});
  Surface s(5, 3);
  TCanvas canvas(&s.dib);
  canvas.Brush().SetBitmap(&pattern);
  // Pixel (x, y) takes pattern pixel (x % 2, y % 2). The odd size also checks the tiles cut off at
  // the right and bottom: (4, 2) is red like (0, 0).
  canvas.FillRect(RECT{0, 0, 5, 3});
  EXPECT_EQ(s.Map(kLegend), "rbrbr\nbrbrb\nrbrbr\n");
  // Without the bitmap the brush is its colour again.
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(RECT{0, 0, 1, 1});
  EXPECT_EQ(s.At(0, 0), kBlack);
}

TEST(BitmapCanvas, DrawingOnACopyLeavesTheOriginal) {
  TBitmap original = MakeBitmap(2, 2, {kWhite, kWhite, kWhite, kWhite});
  TBitmap copy(original);
  copy.Canvas().SetPixels(0, 0, clRed);
  EXPECT_EQ(copy.Dib().Row(0)[0] & 0xFFFFFF, kRed);
  EXPECT_EQ(original.Dib().Row(0)[0] & 0xFFFFFF, kWhite);
  // Growing keeps what fits and clears the rest to white; the canvas follows.
  copy.SetSize(3, 1);
  EXPECT_EQ(copy.Dib().Row(0)[0] & 0xFFFFFF, kRed);
  EXPECT_EQ(copy.Dib().Row(0)[2] & 0xFFFFFF, kWhite);
  TCanvas& canvas = copy.Canvas();
  canvas.SetPixels(2, 0, clBlue);
  EXPECT_EQ(copy.Dib().Row(0)[2] & 0xFFFFFF, kBlue);
  // Assigned pixels are shared, yet the canvas already held draws on this bitmap's own.
  copy = original;
  // The bitmap is 2 x 2 again. A canvas still tied to the 3 x 1 pixels would have no row 1 to
  // paint, and one that painted the shared pixels directly would turn the original red.
  canvas.SetPixels(1, 1, clRed);
  EXPECT_EQ(copy.Dib().Row(1)[1] & 0xFFFFFF, kRed);
  EXPECT_EQ(original.Dib().Row(1)[1] & 0xFFFFFF, kWhite);
}

}  // namespace
