// Coordinate spaces: the eight mapping modes, window and viewport, isotropic correction, world transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "GdiCanvas.h"

using gdi::test::Canvas;

namespace {

// Converts a local copy of one point with LPtoDP, so a test can compare the mapping of a DC's
// current state as a plain value. The call's own result is dropped: a failed conversion shows only
// as a wrong point.
POINT Map(HDC dc, int x, int y) {
  POINT p{x, y};
  LPtoDP(dc, &p, 1);
  return p;
}

TEST(GdiMapping, FixedModesAt96PixelsPerInch) {
  struct Case {
    int mode;
    POINT logical;
    POINT device;
  };
  // y grows upwards in every metric mode.
  const Case cases[] = {
      {MM_TEXT, {10, 20}, {10, 20}},          {MM_LOMETRIC, {254, 254}, {96, -96}},  // 25.4 mm = one inch
      {MM_HIMETRIC, {2540, -2540}, {96, 96}}, {MM_LOENGLISH, {100, 50}, {96, -48}},
      {MM_HIENGLISH, {1000, 0}, {96, 0}},     {MM_TWIPS, {1440, 720}, {96, -48}},
  };
  for (const Case& k : cases) {
    // A new canvas for each row, so no mode or extent carries over from the row before.
    Canvas c;
    SetMapMode(c.dc(), k.mode);
    EXPECT_EQ(Map(c.dc(), k.logical.x, k.logical.y), k.device) << k.mode;
  }
}

TEST(GdiMapping, FixedModesIgnoreExtentsAnisotropicTakesThem) {
  Canvas c;
  SetMapMode(c.dc(), MM_LOMETRIC);
  // The call succeeds although the mode is fixed; the next line shows that the mapping still takes
  // 254 units to 96 pixels.
  EXPECT_TRUE(SetWindowExtEx(c.dc(), 1, 1, nullptr));
  EXPECT_EQ(Map(c.dc(), 254, 0), (POINT{96, 0}));
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 100, 100, nullptr);
  SetViewportExtEx(c.dc(), 200, -50, nullptr);
  SetWindowOrgEx(c.dc(), 10, 10, nullptr);
  SetViewportOrgEx(c.dc(), 5, 100, nullptr);
  // Device = (logical - window origin) * viewport extent / window extent + viewport origin. x: (20
  // - 10) * 200 / 100 + 5 = 25; y: (30 - 10) * -50 / 100 + 100 = 90.
  EXPECT_EQ(Map(c.dc(), 20, 30), (POINT{25, 90}));
  // A zero extent would be a divisor, so it is refused. The inverse mapping below still returns
  // (20, 30), which shows that the old extents stayed in force.
  EXPECT_FALSE(SetWindowExtEx(c.dc(), 0, 5, nullptr));
  POINT p{25, 90};
  DPtoLP(c.dc(), &p, 1);
  EXPECT_EQ(p, (POINT{20, 30}));
}

// The requested viewport gives 4 pixels a unit in x and 2 in y. The smaller scale wins, so cx
// drops from 400 to 200, while cy keeps its size and its negative sign. The window extent is set
// first because the correction works from it.
TEST(GdiMapping, IsotropicKeepsTheAspectByShrinkingOneViewportAxis) {
  Canvas c;
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 100, 100, nullptr);
  SetViewportExtEx(c.dc(), 400, -200, nullptr);
  SIZE vp;
  GetViewportExtEx(c.dc(), &vp);
  EXPECT_EQ(vp.cx, 200);
  EXPECT_EQ(vp.cy, -200);
  EXPECT_EQ(Map(c.dc(), 50, 50), (POINT{100, -100}));
}

TEST(GdiMapping, OffsetsAndScales) {
  Canvas c;
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 10, 10, nullptr);
  SetViewportExtEx(c.dc(), 10, 10, nullptr);
  // Multiplies, then divides, each extent: x becomes 10 * 3 / 1 = 30 and y becomes 10 * 1 / 2 = 5.
  ScaleViewportExtEx(c.dc(), 3, 1, 1, 2, nullptr);
  OffsetViewportOrgEx(c.dc(), 4, 4, nullptr);
  OffsetWindowOrgEx(c.dc(), 1, 0, nullptr);
  // x: (3 - 1) * 30 / 10 + 4 = 10; y: (4 - 0) * 5 / 10 + 4 = 6.
  EXPECT_EQ(Map(c.dc(), 3, 4), (POINT{10, 6}));
  // The second argument is the x divisor; zero must be refused.
  EXPECT_FALSE(ScaleWindowExtEx(c.dc(), 1, 0, 1, 1, nullptr));
}

TEST(GdiWorld, NeedsTheAdvancedModeAndComposes) {
  Canvas c;
  XFORM shift{1, 0, 0, 1, 5, 0};
  // A new DC is in GM_COMPATIBLE, where a world transform cannot be set.
  EXPECT_FALSE(SetWorldTransform(c.dc(), &shift));
  SetGraphicsMode(c.dc(), GM_ADVANCED);
  EXPECT_TRUE(SetWorldTransform(c.dc(), &shift));
  XFORM scale{2, 0, 0, 2, 0, 0};
  EXPECT_TRUE(ModifyWorldTransform(c.dc(), &scale, MWT_RIGHTMULTIPLY));
  EXPECT_EQ(Map(c.dc(), 1, 1), (POINT{12, 2}));  // shifted, then scaled
  // Setting replaces the whole transform, so the scale from the first half is gone before the
  // other order is tried.
  EXPECT_TRUE(SetWorldTransform(c.dc(), &shift));
  EXPECT_TRUE(ModifyWorldTransform(c.dc(), &scale, MWT_LEFTMULTIPLY));
  EXPECT_EQ(Map(c.dc(), 1, 1), (POINT{7, 2}));  // scaled, then shifted
  EXPECT_TRUE(SetWorldTransform(c.dc(), &shift));
  XFORM singular{0, 0, 0, 0, 0, 0};
  // A matrix with determinant zero has no inverse. It is refused and the shift stays, which is why
  // the mode change below fails.
  EXPECT_FALSE(SetWorldTransform(c.dc(), &singular));
  EXPECT_EQ(SetGraphicsMode(c.dc(), GM_COMPATIBLE), 0);  // refused while the transform is not the identity
  // MWT_IDENTITY ignores the matrix argument, so null is allowed here.
  ModifyWorldTransform(c.dc(), nullptr, MWT_IDENTITY);
  EXPECT_EQ(SetGraphicsMode(c.dc(), GM_COMPATIBLE), GM_ADVANCED);
}

TEST(GdiWorld, RotatedRectangleIsFilledAsAPolygon) {
  Canvas c(21, 21);
  SetGraphicsMode(c.dc(), GM_ADVANCED);
  const float a = 3.14159265f / 4;
  XFORM rotate{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 10, 10};
  SetWorldTransform(c.dc(), &rotate);
  // Without a pen the outline adds no pixels, and the area below is that of the fill alone.
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc(), -5, -5, 5, 5);
  // A diamond: the centre and the axes' ends are inside, the box's corners outside.
  EXPECT_EQ(c.At(10, 10), 0u);
  // The square's half diagonal is 5 * sqrt(2), about 7.07, so a point 7 above the centre is just
  // inside. At (5, 5) the two distances add up to 10, beyond that limit.
  EXPECT_EQ(c.At(10, 3), 0u);
  EXPECT_EQ(c.At(16, 10), 0u);
  EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
  EXPECT_EQ(c.At(15, 15), 0xFFFFFFu);
  const int area = c.Count(0);
  // The rotation keeps the area at 10 * 10 = 100; the margin allows for how pixels on the slanted
  // edges are rounded.
  EXPECT_GT(area, 85);
  EXPECT_LT(area, 115);
}

TEST(GdiWorld, ShearedEllipseStaysInsideItsParallelogram) {
  Canvas c(40, 20);
  SetGraphicsMode(c.dc(), GM_ADVANCED);
  XFORM shear{1, 0, 1, 1, 0, 0};  // x' = x + y
  SetWorldTransform(c.dc(), &shear);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 0, 0, 20, 20);
  EXPECT_EQ(c.At(20, 10), 0u);        // centre (10,10) sheared
  // Undoing the shear gives x = 2 - 17 = -15, left of the box; for (38, 2) it gives 36, right of
  // it.
  EXPECT_EQ(c.At(2, 17), 0xFFFFFFu);  // left of the sheared box
  EXPECT_EQ(c.At(38, 2), 0xFFFFFFu);
}

// The origin shift moves the filled rectangle to device [0, 10) on both axes, but the region is
// not shifted with it. Only its 2 x 2 pixels at the device corner turn black; a region read as
// logical would have left (0, 0) white.
TEST(GdiMapping, ClipRegionsStayInDeviceCoordinates) {
  Canvas c(10, 10);
  SetViewportOrgEx(c.dc(), 5, 5, nullptr);
  HRGN rgn = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(c.dc(), rgn);
  RECT r{-5, -5, 5, 5};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Count(0), 4);
  EXPECT_EQ(c.At(0, 0), 0u);
  DeleteObject(rgn);
}

TEST(GdiDeviceCaps, ReportsATrueColourDisplayAt96Dpi) {
  Canvas c(200, 100);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), HORZRES), 200);
  EXPECT_EQ(GetDeviceCaps(c.dc(), VERTRES), 100);
  EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(c.dc(), PLANES), 1);
  // 200 / 96 * 25.4 = 52.9, rounded to 53.
  EXPECT_EQ(GetDeviceCaps(c.dc(), HORZSIZE), 53);  // 200 px at 96 dpi in mm
}

}  // namespace
