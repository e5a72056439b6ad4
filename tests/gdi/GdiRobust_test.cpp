// Robustness: stale and wrong-kind handles, huge coordinates, degenerate shapes and oversized inputs.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "GdiCanvas.h"

using gdi::test::Canvas;

namespace {

// Pushes the GDI calls to and past their limits: dead or mistyped handles, coordinates at both
// ends of int, shapes of no size, huge point counts and source rows that do not exist. A test
// usually draws through the DC of a white Canvas and reads pixels back with Count, At or Picture.
// Where only return values are checked, finishing without a hang or crash is part of the pass.
// Canvas reads give 0xRRGGBB, the reverse byte order of a COLORREF, so RGB(255, 0, 0) is expected
// as 0xFF0000. The tests share no state of their own.
TEST(GdiHandles, StaleAndWrongKindHandlesFailHarmlessly) {
  Canvas c;
  // Once deleted, the pen is a handle value with nothing behind it: selecting it must give null,
  // and deleting it a second time must fail.
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  ASSERT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(c.dc(), pen), nullptr);
  EXPECT_FALSE(DeleteObject(pen));
  HBRUSH brush = CreateSolidBrush(0);
  RECT r{0, 0, 4, 4};
  // A region handle where a brush is wanted: the kind has to be checked as well as the handle's
  // existence, and 0 is FillRect's failure value.
  EXPECT_EQ(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(CreateRectRgn(0, 0, 1, 1))), 0);
  EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(brush), nullptr, nullptr, RGN_OR), ERROR);
  // Both arguments are bad here: a brush in place of the DC, and the pen deleted above.
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(brush), pen), nullptr);
  HDC bogus = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0xDEADBEEF));
  EXPECT_FALSE(LineTo(bogus, 1, 1));
  EXPECT_EQ(GetPixel(bogus, 0, 0), CLR_INVALID);
  EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 1, 1, bogus, 0, 0, SRCCOPY));
  EXPECT_EQ(SaveDC(nullptr), 0);
  // With a working canvas the condition is false, so it is the brush handle that reaches DeleteDC.
  // The refusal must leave the brush alone, as DeleteObject comes next.
  EXPECT_FALSE(DeleteDC(c.dc() == nullptr ? bogus : reinterpret_cast<HDC>(brush)));
  DeleteObject(brush);
  // All 256 pixels of the default canvas must still be white, so a call that reported failure but
  // drew something is caught too.
  EXPECT_EQ(c.Count(0xFFFFFF), 256);
}

// Raster operations that read the pattern, with a hollow brush selected, leave the
// pattern's part to the destination and never reach for a tile that is not there.
TEST(GdiHandles, HollowBrushInBlitsLeavesThePattern) {
  Canvas c;
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  for (DWORD rop : {PATCOPY, PATINVERT, DWORD{0x00A000C9} /* PDa */}) {
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 8, 8, rop)) << rop;
    EXPECT_EQ(c.Count(0xFFFFFF), 256) << rop;
  }
}

// Deleting a brush while a DC has it selected succeeds, and the DC goes on painting with it. The
// probe at (1, 1) lies inside the one-pixel outline of the 4 by 4 rectangle, so it shows the brush
// and not the pen.
TEST(GdiHandles, SelectedObjectsOutliveDeletion) {
  Canvas c;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), red);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(Rectangle(c.dc(), 0, 0, 4, 4));
  EXPECT_EQ(c.At(1, 1), 0xFF0000u);
  // Stock objects are never deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  // The delete above reports success, yet the handle must still name a pen: other users of the
  // stock object rely on it.
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(GdiHandles, GetObjectDescribesEachKind) {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  LOGPEN lp;
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  LOGBRUSH lb;
  GetObjectA(hatch, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_CROSS));
  HBITMAP bm = gdi::CreateDibBitmap(7, 3);
  BITMAP info;
  GetObjectA(bm, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 3);
  // Hatch styles run from HS_HORIZONTAL (0) to HS_DIAGCROSS (5), so 6 is the first invalid one.
  EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
  const DWORD dashes[] = {2, 2};
  LOGBRUSH solid{BS_SOLID, 0, 0};
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 2, &solid, 2, dashes), nullptr);  // cosmetic pens are 1 wide
  // Same call as the rejected one except for the width, which shows that the width of 2 was the
  // reason for the null.
  HPEN user = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &solid, 2, dashes);
  EXPECT_NE(user, nullptr);
  EXPECT_EQ(GetObjectType(user), static_cast<DWORD>(OBJ_EXTPEN));
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(bm), static_cast<HGDIOBJ>(user)})
    DeleteObject(o);
}

TEST(GdiExtremes, HugeCoordinatesAreClippedWithoutHanging) {
  Canvas c(16, 16);
  HDC dc = c.dc();
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The width here is INT_MAX - INT_MIN = 4294967295, which does not fit in 32 bits, so any size
  // computed in plain int would overflow.
  EXPECT_TRUE(Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_TRUE(Ellipse(dc, -2000000000, -2000000000, 2000000000, 2000000000));
  MoveToEx(dc, INT_MIN, INT_MIN, nullptr);
  EXPECT_TRUE(LineTo(dc, INT_MAX, INT_MAX));
  const POINT pts[] = {{INT_MIN, 0}, {INT_MAX, 3}, {0, INT_MAX}};
  EXPECT_TRUE(Polygon(dc, pts, 3));
  EXPECT_TRUE(Pie(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 1, 1));
  HPEN wide = CreatePen(PS_SOLID, 100000000, RGB(255, 0, 0));
  SelectObject(dc, wide);
  MoveToEx(dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(dc, 1 << 30, 1 << 30));
  // The map mode comes first because extents can be set only in a scalable mode; under MM_TEXT
  // these two calls would change nothing. One logical unit then becomes INT_MAX pixels, so the
  // corners at 1000 overflow during mapping rather than in the caller's arguments.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, INT_MAX, INT_MAX, nullptr);
  EXPECT_TRUE(Rectangle(dc, -1000, -1000, 1000, 1000));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

// A point mapped past the coordinate range keeps its side: the line still runs right.
TEST(GdiExtremes, PointsPastTheRangeKeepTheirSide) {
  Canvas c(16, 16);
  HDC dc = c.dc();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  // One logical unit across is now 2^30 pixels while y stays 1:1. The line from x = 0 to x = 1
  // therefore spans the whole canvas on row 5, and an end point that wrapped to a negative value
  // would leave the row blank.
  SetViewportExtEx(dc, 1 << 30, 1, nullptr);
  MoveToEx(dc, 0, 5, nullptr);
  EXPECT_TRUE(LineTo(dc, 1, 5));
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.At(x, 5), 0u) << x;
  SetViewportExtEx(dc, -(1 << 30), 1, nullptr);
  // With the origin at 15, x = 0 maps to the last column and x = 1 to 15 - 2^30, so the line must
  // cover columns 15 down to 0.
  SetViewportOrgEx(dc, 15, 0, nullptr);
  MoveToEx(dc, 0, 9, nullptr);
  EXPECT_TRUE(LineTo(dc, 1, 9));  // and to the left
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.At(x, 9), 0u) << x;
}

// Rectangles at the ends of the int range: every sum saturates instead of wrapping.
TEST(GdiExtremes, DrawTextNearTheEndsOfTheRange) {
  Canvas c(16, 16);
  HDC dc = c.dc();
  // In turn: a 10 by 10 box against the upper end, a box whose width overflows int, and an
  // inverted one.
  const RECT rects[] = {{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
                        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                        {INT_MAX, INT_MAX, INT_MIN, INT_MIN}};
  const UINT formats[] = {DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_WORDBREAK,
                          DT_CALCRECT};
  for (RECT r0 : rects) {
    for (UINT f : formats) {
      // DT_CALCRECT writes to the rectangle, so every format starts from a fresh copy.
      RECT r = r0;
      EXPECT_GT(DrawTextA(dc, "&Open the\nlast picture", -1, &r, f), 0);
      // The text is wider and taller than the 10 units left before INT_MAX, so the measured right
      // and bottom edges must stop there instead of turning negative.
      if (f == DT_CALCRECT && r0.left == INT_MAX - 10) {
        EXPECT_EQ(r.right, INT_MAX);
        EXPECT_EQ(r.bottom, INT_MAX);
      }
    }
  }
}

TEST(GdiExtremes, DegenerateShapesDrawLittleOrNothing) {
  Canvas c(16, 16);
  HDC dc = c.dc();
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Rectangle(dc, 5, 5, 5, 5));
  EXPECT_TRUE(Ellipse(dc, 3, 3, 3, 9));
  EXPECT_TRUE(RoundRect(dc, 2, 2, 2, 2, 100, 100));
  EXPECT_TRUE(Arc(dc, 4, 4, 4, 4, 0, 0, 0, 0));
  const POINT same[] = {{3, 3}, {3, 3}, {3, 3}};
  EXPECT_TRUE(Polygon(dc, same, 3));
  // Counts too small for the shape: a polygon needs at least two points, and PolyBezier takes one
  // start point plus three for each curve, so 2 fits no curve.
  EXPECT_FALSE(Polygon(dc, same, 1));
  EXPECT_FALSE(PolyBezier(dc, same, 2));
  // The default black pen may leave a few stray pixels for shapes of no size, so the test sets a
  // ceiling and not an exact count.
  EXPECT_LE(c.Count(0), 12);
}

TEST(GdiExtremes, AMillionPointPolygonIsBoundedByItsOutput) {
  Canvas c(64, 64);
  std::vector<POINT> pts;
  for (long long i = 0; i < 1000000; ++i)
    pts.push_back({static_cast<LONG>((i * 7919) % 64), static_cast<LONG>((i * 104729) % 64)});
  // Modulo 64 the steps are 47 and 25, so the points repeat after 64 and the outline is retraced
  // 15625 times. The area stays tiny while the edge count is huge. The null pen keeps the cost to
  // the fill alone.
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  EXPECT_TRUE(Polygon(c.dc(), pts.data(), static_cast<int>(pts.size())));
  SelectObject(c.dc(), GetStockObject(WHITE_PEN));
  EXPECT_TRUE(Polyline(c.dc(), pts.data(), 100000));
  // Beyond the cap the call fails instead of growing without bound.
  std::vector<POINT> tooMany(std::size_t{1} << 22);
  // 2^22 points, all (0, 0): the shape is trivial, so it is the count that has to make the call
  // fail.
  EXPECT_FALSE(Polygon(c.dc(), tooMany.data(), static_cast<int>(tooMany.size())));
}

TEST(GdiExtremes, ATargetReallocatedSmallerIsNeverOverrun) {
  gdi::Dib surface(64, 64);
  HDC dc = gdi::CreateDibDC(&surface);
  RECT all{0, 0, 64, 64};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The DC was given the address of surface, and the assignment keeps that address while replacing
  // the pixels and size behind it. Width, height and row pointers remembered from the 64 by 64
  // surface would now be out of bounds.
  surface = gdi::Dib(4, 2);  // as a form's back buffer after its window shrank
  EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  // Column 3 of row 1 is the last pixel of the 4 by 2 surface, so the fill reached the new corner.
  // The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(surface.Row(1)[3] & 0xFFFFFF, 0xFFFFFFu);
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 4, 2}));
  DeleteDC(dc);
}

// Source rows at the ends of the range: the sums that place them saturate, and nothing of
// the picture is drawn from rows it does not have.
TEST(GdiExtremes, DibSourceRowsAtTheEndsOfTheRange) {
  Canvas c(8, 8);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = 2;
  info.header.biHeight = 2;  // bottom-up: rows counted from the bottom
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  // Both palette entries are black, so any source pixel that gets drawn shows on the white canvas,
  // whichever index it has.
  info.colors[1] = {0, 0, 0, 0};
  info.colors[0] = {0, 0, 0, 0};
  const BYTE bits[8] = {0xC0, 0, 0, 0, 0xC0, 0, 0, 0};
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  // Rows wholly outside the picture, and a band of scans far from the rows asked for.
  for (int ySrc : {INT_MIN, INT_MAX})
    StretchDIBits(c.dc(), 0, 0, 8, 8, 0, ySrc, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY);
  SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, INT_MIN, 0x7FFFFFFF, 2, bits, bmi, DIB_RGB_COLORS);
  // Top-down, a band far past the rows asked for: the difference once wrapped round to row 1.
  info.header.biHeight = -2;
  // INT_MIN - 0x7FFFFFFF is -4294967295, which is 1 modulo 2^32: a wrapped difference would look
  // like a valid row of this two-row picture.
  SetDIBitsToDevice(c.dc(), 0, 0, 2, 2, 0, INT_MIN, 0x7FFFFFFF, 2, bits, bmi, DIB_RGB_COLORS);
  std::string blank;
  for (int y = 0; y < 8; ++y) blank += "........\n";
  EXPECT_EQ(c.Picture(), blank);
}

TEST(GdiExtremes, SaveDCDepthIsBounded) {
  Canvas c;
  int last = 0;
  // SaveDC returns the new depth, or 0 on failure, so the maximum over 10000 tries is the depth at
  // which saving stopped.
  for (int i = 0; i < 10000; ++i) last = std::max(last, SaveDC(c.dc()));
  EXPECT_LE(last, 4096);
  EXPECT_EQ(SaveDC(c.dc()), 0);
  // Restoring level 1 also discards every level above it, so the next save is numbered 1 again.
  EXPECT_TRUE(RestoreDC(c.dc(), 1));
  EXPECT_EQ(SaveDC(c.dc()), 1);
}

TEST(GdiExtremes, BlitsFromOutsideTheSourceLeaveTheDestination) {
  Canvas c(4, 4);
  auto dib = std::make_shared<gdi::Dib>(2, 2);
  HBITMAP bm = gdi::CreateBitmapFromDib(dib);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, bm);
  EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 4, 4, src, 1000000, -1000000, SRCCOPY));
  // The destination starts at INT_MIN and is INT_MAX wide, so it ends at -1, just short of the
  // canvas. The next call instead asks for far more source than the 2 by 2 bitmap has.
  EXPECT_TRUE(StretchBlt(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 4, 4, src, 0, 0, INT_MAX, INT_MAX, SRCCOPY));
  DeleteDC(src);
  DeleteObject(bm);
}

TEST(GdiPaths, RecordedShapesFillAndConvertToRegions) {
  Canvas c(10, 10);
  HDC dc = c.dc();
  EXPECT_FALSE(EndPath(dc));
  BeginPath(dc);
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 8, 1);
  LineTo(dc, 8, 8);
  LineTo(dc, 1, 8);
  CloseFigure(dc);
  EXPECT_EQ(c.Count(0), 0);  // nothing drawn while recording
  EndPath(dc);
  // A size of 0 asks only for the number of points. There are four, because CloseFigure marks the
  // last point with PT_CLOSEFIGURE instead of adding one.
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), 4);
  POINT pts[4];
  BYTE types[4];
  EXPECT_EQ(GetPath(dc, pts, types, 4), 4);
  EXPECT_EQ(types[0], PT_MOVETO);
  EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
  HRGN rgn = PathToRegion(dc);
  ASSERT_NE(rgn, nullptr);
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box, (RECT{1, 1, 8, 8}));
  EXPECT_EQ(PathToRegion(dc), nullptr);  // the path is used up
  BeginPath(dc);
  Ellipse(dc, 0, 0, 10, 10);
  EndPath(dc);
  // FillPath uses the brush selected when it is called, so choosing it after EndPath is early
  // enough.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(FillPath(dc));
  EXPECT_EQ(c.At(5, 5), 0u);
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  DeleteObject(rgn);
}

}  // namespace
