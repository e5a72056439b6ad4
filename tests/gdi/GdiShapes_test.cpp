// Pixel tests of lines, rectangles, polygons, ellipses and mix modes on small DIBs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "GdiCanvas.h"

using gdi::test::Canvas;
using gdi::test::Rows;

namespace {

// Draws small shapes on tiny DIBs and compares the pixels with hand-worked pictures, counts or
// single probes, pinning down which edge pixels belong to a shape. Each case sets its pens,
// brushes and modes on a DC, draws, and reads the result through Canvas. In pictures '.' is white,
// '#' black and 'r' red. The later cases cover pen scaling under a mapping and the flattening of
// curves, where the exact points matter. Objects made by a test are deleted at its end, in several
// cases after a stock or earlier pen has been selected back.
TEST(GdiLines, LineExcludesItsLastPixel) {
  Canvas c(8, 4);
  MoveToEx(c.dc(), 1, 1, nullptr);
  EXPECT_TRUE(LineTo(c.dc(), 5, 1));
  EXPECT_EQ(c.Picture(), Rows({"........", ".####...", "........", "........"}));
  POINT pos;
  GetCurrentPositionEx(c.dc(), &pos);
  EXPECT_EQ(pos, (POINT{5, 1}));
}

TEST(GdiLines, DiagonalAndSteepLines) {
  Canvas c(6, 6);
  MoveToEx(c.dc(), 0, 0, nullptr);
  // The end pixel (4, 4) is left out for the diagonal as well, so row 4 stays empty.
  LineTo(c.dc(), 4, 4);
  MoveToEx(c.dc(), 5, 0, nullptr);
  LineTo(c.dc(), 5, 3);
  EXPECT_EQ(c.Picture(), Rows({"#....#", ".#...#", "..#..#", "...#..", "......", "......"}));
}

TEST(GdiLines, ClosedPolylineCoversEveryCorner) {
  Canvas c(5, 5);
  // Each segment omits its end pixel, but the next one starts there. The last segment ends on (0,
  // 0), which the first has already drawn, so the closed outline has no gap.
  const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  EXPECT_TRUE(Polyline(c.dc(), pts, 5));
  EXPECT_EQ(c.Picture(), Rows({"#####", "#...#", "#...#", "#...#", "#####"}));
}

TEST(GdiLines, DottedCosmeticPenOpaqueAndTransparent) {
  Canvas c(8, 2);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.dc(), pen);
  SetBkColor(c.dc(), RGB(255, 0, 0));
  // The dot pattern is three pixels on and three off. OPAQUE paints the off pixels in the
  // background colour, and TRANSPARENT leaves them as they were.
  SetBkMode(c.dc(), OPAQUE);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 8, 0);
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 8, 1);
  EXPECT_EQ(c.Picture(), Rows({"###rrr##", "###...##"}));
  SelectObject(c.dc(), old);
  DeleteObject(pen);
}

TEST(GdiRectangles, PenOutlineAndBrushInsideExcludeRightAndBottom) {
  Canvas c(7, 6);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), red);
  // Right 6 and bottom 5 are exclusive, so the shape covers columns 1 to 5 and rows 1 to 4. Inside
  // the one-pixel outline, 3 by 2 pixels remain for the brush.
  EXPECT_TRUE(Rectangle(c.dc(), 1, 1, 6, 5));
  EXPECT_EQ(c.Picture(), Rows({".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
  DeleteObject(red);
}

TEST(GdiRectangles, NullPenFillIsOnePixelSmaller) {
  Canvas c(6, 5);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // With a pen this box would cover 4 by 3 pixels. Without one the fill is 3 by 2, losing another
  // column at the right and another row at the bottom.
  Rectangle(c.dc(), 1, 1, 5, 4);
  EXPECT_EQ(c.Picture(), Rows({"......", ".###..", ".###..", "......", "......"}));
}

TEST(GdiRectangles, FillRectIgnoresMixModeAndFrameRectIsOneUnit) {
  Canvas c(6, 5);
  // R2_NOP would make an ordinary shape invisible. FillRect still paints its 4 by 3 = 12 pixels
  // because it does not go through the mix mode.
  SetROP2(c.dc(), R2_NOP);
  RECT r{1, 1, 5, 4};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Count(0x000000), 12);
  Canvas f(6, 5);
  FrameRect(f.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(f.Picture(), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST(GdiRectangles, InsideFramePenStaysInsideTheBox) {
  Canvas c(10, 10);
  // An ordinary pen 3 wide is centred on the edge and would spill outside the box. This style
  // draws the outline inward, so ink must stay within columns and rows 2 to 7.
  HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 2, 2, 8, 8);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (x < 2 || y < 2 || x >= 8 || y >= 8) {
        EXPECT_EQ(c.At(x, y), 0xFFFFFFu) << x << "," << y;
      }
  // The edges reach the box; its round joins leave the corner pixels out, as the
  // platform's do.
  EXPECT_EQ(c.At(3, 2), 0u);
  EXPECT_EQ(c.At(2, 3), 0u);
  EXPECT_EQ(c.At(6, 7), 0u);
  EXPECT_EQ(c.At(7, 6), 0u);
  EXPECT_EQ(c.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(c.At(7, 7), 0xFFFFFFu);
  DeleteObject(pen);
}

// Each mix mode on a pen of 0x0000FF (COLORREF red) over white and over black pixels.
TEST(GdiMixModes, AllSixteenOnPixelValues) {
  struct Case {
    int rop2;
    // Expected pixels without the top byte; the complements in the table are masked to 24 bits for
    // that reason.
    std::uint32_t overWhite, overBlack;
  };
  // The rows follow from the mode's formula. R2_MASKPENNOT, for example, is P & ~D: over white the
  // complement is 0, giving 0, and over black it is all ones, giving P.
  const std::uint32_t P = 0xFF0000;  // the pen as a pixel value
  const Case cases[] = {
      {R2_BLACK, 0, 0},
      {R2_NOTMERGEPEN, ~(P | 0xFFFFFF) & 0xFFFFFF, ~P & 0xFFFFFF},
      {R2_MASKNOTPEN, ~P & 0xFFFFFF, 0},
      {R2_NOTCOPYPEN, ~P & 0xFFFFFF, ~P & 0xFFFFFF},
      {R2_MASKPENNOT, 0, P},
      {R2_NOT, 0, 0xFFFFFF},
      {R2_XORPEN, ~P & 0xFFFFFF, P},
      {R2_NOTMASKPEN, ~P & 0xFFFFFF, 0xFFFFFF},
      {R2_MASKPEN, P, 0},
      {R2_NOTXORPEN, P, ~P & 0xFFFFFF},
      {R2_NOP, 0xFFFFFF, 0},
      {R2_MERGENOTPEN, 0xFFFFFF, ~P & 0xFFFFFF},
      {R2_COPYPEN, P, P},
      {R2_MERGEPENNOT, P, 0xFFFFFF},
      {R2_MERGEPEN, 0xFFFFFF, P},
      {R2_WHITE, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& k : cases) {
    Canvas c(2, 1);
    // Pixel 0 keeps the canvas white and pixel 1 becomes black, so one line shows the mode over
    // both. It runs to x = 2 because the end pixel is not drawn.
    c.dib().Row(0)[1] = 0xFF000000;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(c.dc(), pen);
    SetROP2(c.dc(), k.rop2);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 2, 0);
    EXPECT_EQ(c.At(0, 0), k.overWhite) << "R2 " << k.rop2;
    EXPECT_EQ(c.At(1, 0), k.overBlack) << "R2 " << k.rop2;
    DeleteObject(pen);
  }
}

TEST(GdiMixModes, XorTwiceRestoresAndAppliesToBrushes) {
  Canvas c(8, 8);
  // Black is zero, so XOR with this brush leaves the inside unchanged, while the white pen inverts
  // the outline. The second identical ellipse inverts the same pixels back, making all 64 white
  // again.
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SetROP2(c.dc(), R2_XORPEN);
  SelectObject(c.dc(), GetStockObject(WHITE_PEN));
  Ellipse(c.dc(), 0, 0, 8, 8);
  EXPECT_GT(c.Count(0xFFFFFF), 0);
  Ellipse(c.dc(), 0, 0, 8, 8);
  EXPECT_EQ(c.Count(0xFFFFFF), 64);
}

// A five-pointed star: the pentagon in its middle is empty under ALTERNATE, filled under WINDING.
TEST(GdiPolygons, FillModesOnASelfIntersectingStar) {
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(21, 21);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc(), mode);
    EXPECT_TRUE(Polygon(c.dc(), star, 5));
    // The outline goes round the centre twice. Two is even, so ALTERNATE leaves it empty; it is
    // not zero, so WINDING fills it.
    EXPECT_EQ(c.At(10, 10), mode == WINDING ? 0u : 0xFFFFFFu) << mode;  // the centre
    EXPECT_EQ(c.At(10, 3), 0u);                                         // a point of the star
    EXPECT_EQ(c.At(1, 15), 0xFFFFFFu);                                  // outside
  }
}

TEST(GdiPolygons, PolygonFillExcludesRightAndBottomEdges) {
  Canvas c(6, 6);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  Polygon(c.dc(), square, 4);
  // Corners at 1 and 5 fill pixels 1 to 4 each way, hence 4 by 4 = 16, and the probe at column 5
  // stays white.
  EXPECT_EQ(c.Count(0), 16);
  EXPECT_EQ(c.At(1, 1), 0u);
  EXPECT_EQ(c.At(4, 4), 0u);
  EXPECT_EQ(c.At(5, 4), 0xFFFFFFu);
}

TEST(GdiPolygons, HatchBrushHonoursBackgroundModeAndBrushOrigin) {
  Canvas c(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
  SetBkColor(c.dc(), RGB(255, 0, 0));
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 8, 4};
  FillRect(c.dc(), &r, hatch);
  SetBkMode(c.dc(), OPAQUE);
  // The hatch line sits in column 4 of its 8-pixel tile. An origin of 2 moves it to column 6, and
  // since OPAQUE is now set the gaps turn red instead of staying white.
  SetBrushOrgEx(c.dc(), 2, 0, nullptr);
  RECT r2{0, 4, 8, 8};
  FillRect(c.dc(), &r2, hatch);
  EXPECT_EQ(c.Picture(),
            Rows({"....#...", "....#...", "....#...", "....#...", "rrrrrr#r", "rrrrrr#r", "rrrrrr#r", "rrrrrr#r"}));
  DeleteObject(hatch);
}

TEST(GdiEllipses, EllipseIsSymmetricAndInsideItsBox) {
  Canvas c(12, 12);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 1, 1, 11, 11);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      if (x < 1 || y < 1 || x > 10 || y > 10) {
        EXPECT_EQ(c.At(x, y), 0xFFFFFFu) << x << "," << y;
      }
      // The box from 1 to 11 covers pixels 1 to 10, so the mirror of column x is 11 - x, and rows
      // mirror the same way. Pen and brush are both black, so outline and fill are compared
      // together.
      EXPECT_EQ(c.At(x, y), c.At(11 - x, y)) << x << "," << y;
      EXPECT_EQ(c.At(x, y), c.At(x, 11 - y)) << x << "," << y;
    }
  EXPECT_EQ(c.At(5, 5), 0u);
  EXPECT_EQ(c.At(1, 1), 0xFFFFFFu);
}

TEST(GdiEllipses, PieCoversOnlyItsQuadrant) {
  Canvas c(20, 20);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
  Pie(c.dc(), 0, 0, 20, 20, 20, 10, 10, 0);
  EXPECT_EQ(c.At(14, 5), 0u);
  EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
  EXPECT_EQ(c.At(14, 14), 0xFFFFFFu);
  EXPECT_EQ(c.At(5, 14), 0xFFFFFFu);
  Canvas cw(20, 20);
  SelectObject(cw.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(cw.dc(), GetStockObject(NULL_PEN));
  // The radials stay the same but the sweep is reversed, so the pie becomes the other three
  // quarters: the upper right probe turns white and the lower left one black.
  SetArcDirection(cw.dc(), AD_CLOCKWISE);
  Pie(cw.dc(), 0, 0, 20, 20, 20, 10, 10, 0);
  EXPECT_EQ(cw.At(14, 5), 0xFFFFFFu);
  EXPECT_EQ(cw.At(5, 14), 0u);
}

TEST(GdiPixels, SetAndGetPixelWithPaletteIndex) {
  Canvas c(4, 4);
  EXPECT_EQ(SetPixel(c.dc(), 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(c.dc(), 1, 2), RGB(10, 20, 30));
  // Valid columns are 0 to 3, so x = 4 is the first one outside. Reading or writing off the
  // surface gives CLR_INVALID.
  EXPECT_EQ(GetPixel(c.dc(), 4, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc(), -1, 0, 0), CLR_INVALID);
  // Index 13 of the default palette is pure red.
  SetPixel(c.dc(), 0, 0, PALETTEINDEX(13));
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 0, 0));
}

TEST(GdiPixels, FloodFillStopsAtTheBorder) {
  Canvas c(8, 8);
  // The hollow brush keeps the inside white, so the black outline is the only barrier for the
  // fill.
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 1, 1, 7, 7);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), red);
  EXPECT_TRUE(FloodFill(c.dc(), 3, 3, RGB(0, 0, 0)));
  // The outline occupies columns and rows 1 to 6, which leaves 2 to 5 inside: 4 by 4 = 16 pixels.
  // Ink that leaked past the border would raise the count.
  EXPECT_EQ(c.Count(0xFF0000), 16);
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  DeleteObject(red);
}

TEST(GdiPens, WideGeometricPenScalesWithTheMapping) {
  Canvas c(40, 20);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), 5, 5, nullptr);
  LineTo(c.dc(), 15, 5);
  int column = 0;
  // Counting black pixels down one column crosses the horizontal line and so measures its
  // thickness.
  for (int y = 0; y < 20; ++y) column += c.At(10, y) == 0;
  EXPECT_EQ(column, 3);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 2, 2, nullptr);
  // At two pixels a unit the line runs from (20, 14) to (36, 14). Column 30 crosses it well clear
  // of the first line, which ended near 15, so the 6 counted are all from the scaled pen, 3 * 2.
  MoveToEx(c.dc(), 10, 7, nullptr);
  LineTo(c.dc(), 18, 7);
  column = 0;
  for (int y = 0; y < 20; ++y) column += c.At(30, y) == 0;
  EXPECT_EQ(column, 6);
  DeleteObject(pen);
}

TEST(GdiPens, WidthOneScalesButWidthZeroDoesNot) {
  Canvas c(20, 20);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 4, 4, nullptr);
  // A width of 1 is still a logical width and grows to 4 pixels under this mapping. The stock
  // black pen, which stays one pixel wide, is covered by the cosmetic pen test below.
  HPEN one = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  SelectObject(c.dc(), one);
  MoveToEx(c.dc(), 0, 2, nullptr);
  LineTo(c.dc(), 4, 2);
  int column = 0;
  for (int y = 0; y < 20; ++y) column += c.At(8, y) == 0;
  EXPECT_EQ(column, 4);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(one);
}

TEST(GdiPens, GeometricPenWithAHatchBrush) {
  Canvas c(16, 16);
  LOGBRUSH hatch{BS_HATCHED, RGB(0, 0, 0), HS_VERTICAL};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 8, &hatch, 0, nullptr);
  ASSERT_NE(pen, nullptr);
  SelectObject(c.dc(), pen);
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 8, nullptr);
  LineTo(c.dc(), 16, 8);
  // Vertical hatch lines every 8 pixels, only inside the 8-pixel band.
  EXPECT_EQ(c.At(4, 8), 0u);
  EXPECT_EQ(c.At(5, 8), 0xFFFFFFu);
  EXPECT_EQ(c.At(4, 1), 0xFFFFFFu);
  // Columns 4 and 12 carry the hatch lines, and the pen's band is 8 rows high, so 2 * 8 = 16. The
  // flat end caps matter, since round or square ones would reach beyond the segment's ends.
  EXPECT_EQ(c.Count(0), 16);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiPens, CosmeticPenStaysOnePixelWhenScaled) {
  Canvas c(20, 20);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 4, 4, nullptr);
  MoveToEx(c.dc(), 0, 2, nullptr);
  LineTo(c.dc(), 4, 2);
  // The default pen draws 4 units, 16 pixels long, and stays one pixel thick; had it scaled, the
  // count would be about four times as large.
  EXPECT_EQ(c.Count(0), 16);
}

// A user style's zero entries: zero-length gaps draw the line solid, and zero-length
// dashes draw nothing more than it; repeated points and zero-length segments change nothing.
TEST(GdiPens, UserStylesWithZeroEntries) {
  // Draws one fixed polyline with the given dash lengths and returns its picture, so styles can be
  // compared as strings. An empty style means a plain solid pen, the reference for the others.
  auto draw = [](const std::vector<DWORD>& style) {
    Canvas c(32, 16);
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD kind = style.empty() ? PS_SOLID : PS_USERSTYLE;
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | kind | PS_ENDCAP_FLAT, 4, &black, static_cast<DWORD>(style.size()),
                            style.empty() ? nullptr : style.data());
    EXPECT_NE(pen, nullptr);
    SelectObject(c.dc(), pen);
    const POINT pts[] = {{2, 8}, {2, 8}, {10, 8}, {10, 8}, {30, 8}};
    EXPECT_TRUE(Polyline(c.dc(), pts, 5));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    return c.Picture();
  };
  const std::string solid = draw({});
  // The path runs from x = 2 to x = 30 with a pen 4 wide, so 28 * 4 pixels. A repeated point that
  // drew a cap or a join of its own would upset this.
  EXPECT_EQ(std::count(solid.begin(), solid.end(), '#'), 28 * 4);
  EXPECT_EQ(draw({4, 0}), solid);
  const std::string dots = draw({0, 4});
  EXPECT_LE(std::count(dots.begin(), dots.end(), '#'), 28 * 4);
}

// Curves are halved in sixteenths of a pixel until each piece is flat, as the platform
// flattens them: the points are Windows GDI's for the same curves (32-bit, under Wine),
// a control point level with a piece's start and pieces that turn back included.
TEST(GdiCurves, FlattenedAsThePlatformHalvesThem) {
  struct Case {
    POINT curve[4];
    // The expected points include repeats, so equal neighbours must not be merged by the
    // flattening.
    std::vector<POINT> flat;
  };
  const Case cases[] = {
      {{{-2, -8}, {9, -3}, {-8, -2}, {-7, 4}},
       {{-2, -8}, {1, -6}, {2, -5}, {1, -3}, {-1, -2}, {-5, 0}, {-6, 2}, {-7, 4}}},
      {{{7, -6}, {-5, 5}, {3, 0}, {-1, -1}}, {{7, -6}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {-1, -1}}},
      {{{-20, -31}, {-14, 24}, {23, 30}, {-12, 17}},
       {{-20, -31},
        {-16, -12},
        {-11, 2},
        {-1, 19},
        {3, 22},
        {3, 23},
        {3, 23},
        {3, 23},
        {3, 23},
        {3, 23},
        {2, 23},
        {-12, 17}}},
      {{{0, 0}, {40, 0}, {60, 20}, {60, 60}},
       {{0, 0}, {14, 1}, {26, 4}, {37, 8}, {45, 15}, {52, 23}, {56, 34}, {59, 46}, {60, 60}}},
  };
  for (const Case& k : cases) {
    Canvas c;
    // MoveToEx and PolyBezierTo only record between BeginPath and EndPath, and FlattenPath then
    // replaces the curve by line segments. It needs a finished path, so EndPath must come before
    // it.
    BeginPath(c.dc());
    MoveToEx(c.dc(), k.curve[0].x, k.curve[0].y, nullptr);
    PolyBezierTo(c.dc(), k.curve + 1, 3);
    EndPath(c.dc());
    ASSERT_TRUE(FlattenPath(c.dc()));
    std::vector<POINT> pts(64);
    std::vector<BYTE> types(64);
    // The room for 64 points is well above the longest expected list of 12. Should a path outgrow
    // it, GetPath returns -1 and the assertion below stops the test before the resize.
    const int n = GetPath(c.dc(), pts.data(), types.data(), 64);
    ASSERT_GT(n, 0);
    pts.resize(static_cast<std::size_t>(n));
    // This has to be an assertion: the loop below indexes the expected points by the size of the
    // actual ones. The x of the first control point differs from case to case and tells which one
    // failed.
    ASSERT_EQ(pts.size(), k.flat.size()) << k.curve[1].x;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].x, k.flat[i].x) << k.curve[1].x << " point " << i;
      EXPECT_EQ(pts[i].y, k.flat[i].y) << k.curve[1].x << " point " << i;
    }
  }
}

// Drawn straight away (PolyBezier or PolyDraw), a curve is flattened in logical units and
// its points mapped: at four pixels a unit it draws as the polyline through its logical
// points scaled.
TEST(GdiCurves, DrawnStraightAwayFlattenedInLogicalUnits) {
  enum class Way { PolyBezier, PolyDraw, Polyline };
  auto draw = [](Way way) {
    Canvas c(250, 250);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    // Flattening after mapping would halve a curve four times as large, giving more and finer
    // pieces and so a different picture. The far corner (60, 60) maps to (240, 240), which fits
    // the canvas.
    SetViewportExtEx(c.dc(), 4, 4, nullptr);
    const POINT bezier[] = {{0, 0}, {40, 0}, {60, 20}, {60, 60}};
    const BYTE types[] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
    // These are the points expected for the same curve in the last case of the flattening test
    // above; the two lists must be changed together.
    const POINT flat[] = {{0, 0}, {14, 1}, {26, 4}, {37, 8}, {45, 15}, {52, 23}, {56, 34}, {59, 46}, {60, 60}};
    switch (way) {
      case Way::PolyBezier: EXPECT_TRUE(PolyBezier(c.dc(), bezier, 4)); break;
      case Way::PolyDraw: EXPECT_TRUE(PolyDraw(c.dc(), bezier, types, 4)); break;
      case Way::Polyline: EXPECT_TRUE(Polyline(c.dc(), flat, 9)); break;
    }
    return c.Picture();
  };
  const std::string expected = draw(Way::Polyline);
  EXPECT_EQ(draw(Way::PolyBezier), expected);
  EXPECT_EQ(draw(Way::PolyDraw), expected);
}

// Control points at the ends of the coordinate range: each curve stays within its
// halvings (at most 256 pieces), drawn or recorded.
TEST(GdiCurves, HugeControlPointsStayBounded) {
  Canvas c;
  const POINT curve[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
  // Sums and differences of these control points exceed 32 bits, so the halving has to work in a
  // wider range or saturate, and its depth needs a limit for the call to return.
  EXPECT_TRUE(PolyBezier(c.dc(), curve, 4));
  BeginPath(c.dc());
  PolyBezier(c.dc(), curve, 4);
  EndPath(c.dc());
  ASSERT_TRUE(FlattenPath(c.dc()));
  // 256 pieces share their end points, so together with the start there are at most 257.
  EXPECT_LE(GetPath(c.dc(), nullptr, nullptr, 0), 257);
}

}  // namespace
