// Regions and clipping: combination, queries, bounds-checked region data, clip selection and saved DCs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GdiCanvas.h"
#include "win/gdi/Region.h"

using gdi::test::Canvas;
using gdi::test::Rows;

namespace {

// Each square covers 16 pixels and the overlap 4, so OR gives 16 + 16 - 4 = 28, XOR 28 - 4 = 24
// and DIFF 16 - 4 = 12. The DIFF box is still that of a, since the L shape left over touches all
// four of its sides.
TEST(GdiRegionOps, CombineModesOnTwoOverlappingSquares) {
  struct Case {
    int mode;
    int kind;
    RECT box;
    int area;
  };
  // a = [0,4)x[0,4), b = [2,6)x[2,6), overlapping in a 2 x 2 square.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, 4},
      {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, 28},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, 24},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, 12},
  };
  for (const Case& k : cases) {
    // CombineRgn writes into a region that already exists, so out starts as an empty one.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, k.mode), k.kind) << k.mode;
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_EQ(box, k.box) << k.mode;
    int area = 0;
    // Probes one pixel beyond the joint box on each side, so a result that spills over its edges
    // also spoils the count. The sum relies on PtInRegion returning exactly 1 for a hit.
    for (int y = -1; y < 7; ++y)
      for (int x = -1; x < 7; ++x) area += PtInRegion(out, x, y);
    EXPECT_EQ(area, k.area) << k.mode;
    for (HRGN r : {a, b, out}) DeleteObject(r);
  }
}

TEST(GdiRegionOps, EmptyResultsAndEquality) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(10, 10, 12, 12), out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
  // The same handle serves as both sources; a region minus itself is empty.
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  HRGN c = CreateRectRgn(4, 4, 0, 0);  // corners given the other way round
  EXPECT_TRUE(EqualRgn(a, c));
  EXPECT_EQ(OffsetRgn(c, 1, 0), SIMPLEREGION);
  EXPECT_FALSE(EqualRgn(a, c));
  // Shares just the pixel (3, 3) with a, which is enough for a hit.
  RECT probe{3, 3, 10, 10};
  EXPECT_TRUE(RectInRegion(a, &probe));
  // Starts at x = 4, the right edge of a. That edge is exclusive, so the two touch without
  // overlapping.
  RECT outside{4, 0, 8, 4};
  EXPECT_FALSE(RectInRegion(a, &outside));
  for (HRGN r : {a, b, out, c}) DeleteObject(r);
}

TEST(GdiRegionOps, OffsetSaturatesInsteadOfOverflowing) {
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  EXPECT_NE(OffsetRgn(r, 0x7FFFFFF0, 0x7FFFFFF0), ERROR);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_LE(box.left, box.right);
  DeleteObject(r);
}

// In-place rectangle operations must give what the general sweep gives, band for band,
// whatever the region has become: long random runs of cuts and intersections, with
// rectangles that meet bands at their edges, split them, cover them and miss them.
TEST(GdiRegionOps, InPlaceRectangleOperationsEqualTheGeneralSweep) {
  // A fixed seed makes each failure repeatable from the run and step it prints.
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat after short
    // periods, so the next line drops eight of them.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int run = 0; run < 40; ++run) {
    // Both regions start equal and take the same rectangles: one is changed in place, the other is
    // rebuilt by Combine at each step.
    gdi::Region inPlace(RECT{0, 0, 64, 48});
    gdi::Region swept = inPlace;
    for (int step = 0; step < 200; ++step) {
      // About one step in twelve intersects. Neither mode can add area, and an intersection may
      // remove nearly all of it, so frequent ones would leave little to cut.
      const int mode = next(12) == 0 ? RGN_AND : RGN_DIFF;
      // On a coarse grid, so cuts often leave a band equal to the one above or below it.
      const int grid = run % 2 ? 1 : 4;
      // Positions start at -8 and run past 64 and 48, so rectangles also hang over the region's
      // edges or miss it. With grid 4, x goes from -8 to 68 in steps of 4.
      const int x = grid * next(80 / grid) - 8, y = grid * next(64 / grid) - 8;
      // Sizes may be zero, which gives an empty rectangle. A cut on grid 4 is 0 to 12 wide and 0
      // to 8 high, while an intersection spans up to 68 by 60 so that it often keeps much of the
      // region.
      RECT r{x, y, x + grid * next((mode == RGN_AND ? 70 : 12) / grid + 1),
             y + grid * next((mode == RGN_AND ? 60 : 10) / grid + 1)};
      // Reversed edges go to both sides as they are, so CombineRect and the Region constructor
      // must read such a rectangle alike.
      if (next(4) == 0) std::swap(r.left, r.right);  // unnormalised, or empty
      ASSERT_TRUE(inPlace.CombineRect(r, mode));
      gdi::Region result;
      // The result goes to a separate region, so Combine does not write over the operand it is
      // reading.
      ASSERT_TRUE(gdi::Region::Combine(swept, gdi::Region(r), mode, result));
      swept = result;
      // Compares the band lists, not just the covered pixels: an in-place cut that leaves two
      // equal neighbouring bands unmerged fails here. ASSERT stops at the first difference, as
      // later steps would only inherit it.
      ASSERT_EQ(inPlace.Bands(), swept.Bands()) << "run " << run << ", step " << step;
      ASSERT_EQ(inPlace.RectCount(), swept.RectCount());
      ASSERT_EQ(inPlace.Kind(), swept.Kind());
    }
  }
}

TEST(GdiRegionData, RoundTripAndRefusesCountsBeyondTheBuffer) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  CombineRgn(a, a, b, RGN_OR);
  // With no buffer the call returns the number of bytes needed, which sizes the vector below.
  const DWORD size = GetRegionData(a, 0, nullptr);
  ASSERT_GT(size, sizeof(RGNDATAHEADER));
  std::vector<BYTE> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  ASSERT_EQ(GetRegionData(a, size, data), size);
  HRGN copy = ExtCreateRegion(nullptr, size, data);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(EqualRgn(a, copy));
  // A count larger than the bytes given is refused, not read.
  RGNDATAHEADER header;
  // The header is edited in a copy and written back, while size stays the same. The data then
  // claims 1000 more rectangles than its bytes hold.
  std::memcpy(&header, buffer.data(), sizeof header);
  header.nCount += 1000;
  std::memcpy(buffer.data(), &header, sizeof header);
  EXPECT_EQ(ExtCreateRegion(nullptr, size, data), nullptr);
  EXPECT_EQ(ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) - 1, data), nullptr);
  for (HRGN r : {a, b, copy}) DeleteObject(r);
}

// The five points are joined in star order, so the edges go round the middle twice and round each
// tip once. ALTERNATE leaves out the middle because two is even; WINDING keeps it because two is
// not zero. The tip at (10, 3) is inside under either rule.
TEST(GdiRegionShapes, PolygonRegionFollowsTheFillMode) {
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE), wind = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 10, 10));
  EXPECT_TRUE(PtInRegion(wind, 10, 10));
  EXPECT_TRUE(PtInRegion(alt, 10, 3));
  HRGN ellipse = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(ellipse, 5, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  for (HRGN r : {alt, wind, ellipse}) DeleteObject(r);
}

TEST(GdiClipping, DrawingStaysInsideTheClipRegion) {
  Canvas c(8, 6);
  HRGN clip = CreateRectRgn(2, 1, 6, 5);
  HRGN hole = CreateRectRgn(3, 2, 5, 4);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  // The returned kind is complex because of the hole. The DC keeps its own copy of the region, so
  // both handles remain the test's to delete.
  EXPECT_EQ(SelectClipRgn(c.dc(), clip), COMPLEXREGION);
  RECT all{0, 0, 8, 6};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"........", "..####..", "..#..#..", "..#..#..", "..####..", "........"}));
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  // The box encloses the whole ring and says nothing of the hole.
  EXPECT_EQ(box, (RECT{2, 1, 6, 5}));
  DeleteObject(clip);
  DeleteObject(hole);
}

TEST(GdiClipping, IntersectExcludeAndSaveRestore) {
  Canvas c(8, 4);
  // Saved before any clipping, so the restore below brings back a DC whose fill reaches all 8 * 4
  // = 32 pixels.
  const int saved = SaveDC(c.dc());
  IntersectClipRect(c.dc(), 1, 0, 7, 4);
  // Works on the clip the previous call left: columns 1 to 6 lose 3 and 4, leaving 1, 2, 5 and 6.
  ExcludeClipRect(c.dc(), 3, 0, 5, 4);
  RECT all{0, 0, 8, 4};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({".##..##.", ".##..##.", ".##..##.", ".##..##."}));
  EXPECT_TRUE(RestoreDC(c.dc(), saved));
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Count(0), 32);
}

TEST(GdiClipping, MetaRegionStaysWhenTheClipIsReset) {
  Canvas c(8, 2);
  IntersectClipRect(c.dc(), 0, 0, 4, 2);
  // Moves the current clip into the meta region. Resetting the clip on the next line no longer
  // lifts the limit, so the fill stops after column 3.
  SetMetaRgn(c.dc());
  SelectClipRgn(c.dc(), nullptr);
  RECT all{0, 0, 8, 2};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"####....", "####...."}));
}

TEST(GdiClipping, ClipPathCutsToTheShape) {
  Canvas c(10, 10);
  BeginPath(c.dc());
  // Between BeginPath and EndPath the rectangle is recorded, not drawn. The path must be ended
  // before SelectClipPath can take it.
  Rectangle(c.dc(), 2, 2, 8, 8);
  EndPath(c.dc());
  EXPECT_TRUE(SelectClipPath(c.dc(), RGN_COPY));
  RECT all{0, 0, 10, 10};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(c.At(4, 4), 0u);
  EXPECT_EQ(c.At(8, 8), 0xFFFFFFu);
}

TEST(GdiSaveDC, RestoresEveryAttributeAndRelativeLevels) {
  Canvas c;
  HDC dc = c.dc();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(9, 9, 9));
  SetBkMode(dc, TRANSPARENT);
  SetROP2(dc, R2_XORPEN);
  SetMapMode(dc, MM_LOMETRIC);
  SetWindowOrgEx(dc, 5, 5, nullptr);
  MoveToEx(dc, 7, 7, nullptr);
  SelectObject(dc, pen);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(1, 1, 1));
  // A negative level counts back from the newest save, so -1 undoes only the second one; the
  // colour set after the first save returns.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  // A positive level is the number SaveDC returned. Going back to 1 restores the new DC's defaults
  // and uses up that save, so the three restores at the end have nothing to return to.
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  POINT org, pos;
  GetWindowOrgEx(dc, &org);
  GetCurrentPositionEx(dc, &pos);
  EXPECT_EQ(org, (POINT{0, 0}));
  EXPECT_EQ(pos, (POINT{0, 0}));
  // The restore also selects the stock pen again, so the test's own pen is out of the DC before it
  // is deleted.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  // Restoring what was never saved fails and changes nothing.
  SetTextColor(dc, RGB(4, 4, 4));
  EXPECT_FALSE(RestoreDC(dc, 1));
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_FALSE(RestoreDC(dc, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(4, 4, 4));
  DeleteObject(pen);
}

}  // namespace
