// Text on the DC side: alignment, background opaquing, clipping, current position, DrawText layout.
#include <gtest/gtest.h>

#include <climits>

#include "GdiCanvas.h"

using gdi::test::Canvas;

namespace {

// The bounding box of the pixels of one colour, or an empty rectangle.
RECT Ink(const Canvas& c, std::uint32_t color) {
  // Starts inside out, so the first matching pixel sets all four sides. If none matches, left is
  // still INT_MAX, which the return line turns into an empty rectangle.
  RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  // The cast only gives access to dib(), which is read here for its size; the canvas is not
  // changed.
  Canvas& m = const_cast<Canvas&>(c);
  for (int y = 0; y < m.dib().Height(); ++y)
    for (int x = 0; x < m.dib().Width(); ++x)
      if (c.At(x, y) == color) {
        // Right and bottom take x + 1 and y + 1 so that the box is half-open like other RECTs: a
        // single pixel at (3, 4) gives {3, 4, 4, 5}.
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r.left == INT_MAX ? RECT{} : r;
}

// A negative height asks for the character height and a positive one for the whole cell, including
// internal leading. The caller owns the font and has to delete it.
HFONT Arial(int height) { return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"); }

TEST(GdiText, TopLeftAlignmentPutsTheCellAtThePoint) {
  Canvas c(80, 30);
  HFONT font = Arial(-16);
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  EXPECT_TRUE(TextOutA(c.dc(), 10, 5, "Hello", 5));
  const RECT ink = Ink(c, 0);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "Hello", 5, &size);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  // Glyph ink need not match the advance width exactly, so one pixel of overhang is allowed on the
  // right.
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
  // Guards against a run that is cut short: the ink has to span more than half of the measured
  // width.
  EXPECT_GT(ink.right - ink.left, size.cx / 2);
  DeleteObject(font);
}

TEST(GdiText, RightAndBaselineAlignmentMoveTheRun) {
  Canvas left(100, 40), right(100, 40);
  HFONT font = Arial(-16);
  for (Canvas* c : {&left, &right}) {
    SelectObject(c->dc(), font);
    SetBkMode(c->dc(), TRANSPARENT);
  }
  // Both runs use the same point, (50, 30). One must begin at x = 50 and the other end there, with
  // 51 leaving a pixel for overhang, while the shared baseline makes their bottoms equal.
  SetTextAlign(left.dc(), TA_LEFT | TA_BASELINE);
  SetTextAlign(right.dc(), TA_RIGHT | TA_BASELINE);
  TextOutA(left.dc(), 50, 30, "Ab", 2);
  TextOutA(right.dc(), 50, 30, "Ab", 2);
  const RECT a = Ink(left, 0), b = Ink(right, 0);
  EXPECT_GE(a.left, 50);
  EXPECT_LE(b.right, 51);
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_LE(a.bottom, 31);  // no descenders: the ink ends on the baseline
  DeleteObject(font);
}

TEST(GdiText, OpaqueBackgroundFillsTheCellAndEtoClippedCuts) {
  Canvas c(80, 30);
  HFONT font = Arial(-16);
  SelectObject(c.dc(), font);
  SetBkColor(c.dc(), RGB(255, 0, 0));
  SetBkMode(c.dc(), OPAQUE);
  TextOutA(c.dc(), 0, 0, "Wide", 4);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "Wide", 4, &size);
  // Red is the background colour, so this box is the opaque cell and not the glyphs. It has to
  // match the measured extent exactly, with the top left corner at the reference point.
  const RECT cell = Ink(c, 0xFF0000);
  EXPECT_EQ(cell.left, 0);
  EXPECT_EQ(cell.top, 0);
  EXPECT_EQ(cell.right, size.cx);
  EXPECT_EQ(cell.bottom, size.cy);
  Canvas clipped(80, 30);
  SelectObject(clipped.dc(), font);
  SetBkMode(clipped.dc(), TRANSPARENT);
  RECT box{0, 0, 10, 30};
  // ETO_OPAQUE fills the box with the default white background, which does not count as black ink.
  // Only the clipping to 10 columns is measured.
  ExtTextOutA(clipped.dc(), 0, 0, ETO_CLIPPED | ETO_OPAQUE, &box, "Wide", 4, nullptr);
  EXPECT_LE(Ink(clipped, 0).right, 10);
  DeleteObject(font);
}

TEST(GdiText, UpdateCpAdvancesTheCurrentPosition) {
  Canvas c(100, 30);
  HFONT font = Arial(-12);
  SelectObject(c.dc(), font);
  SetTextAlign(c.dc(), TA_UPDATECP);
  MoveToEx(c.dc(), 5, 5, nullptr);
  // Under TA_UPDATECP the coordinates passed here are ignored and the text starts at the current
  // position, (5, 5), which then moves right by the text's width while y stays.
  TextOutA(c.dc(), 0, 0, "abc", 3);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "abc", 3, &size);
  POINT pos;
  GetCurrentPositionEx(c.dc(), &pos);
  EXPECT_EQ(pos.x, 5 + size.cx);
  EXPECT_EQ(pos.y, 5);
  DeleteObject(font);
}

TEST(GdiText, ExtentScalesWithTheMapping) {
  Canvas c;
  HFONT font = Arial(-20);
  SelectObject(c.dc(), font);
  SIZE plain, mapped;
  GetTextExtentPoint32A(c.dc(), "Text", 4, &plain);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(c.dc(), 2, 2, nullptr);
  GetTextExtentPoint32A(c.dc(), "Text", 4, &mapped);
  // The font is realized twice as large on the device, so in logical units it stays near its size.
  EXPECT_NEAR(mapped.cx, plain.cx, plain.cx / 5 + 1);
  DeleteObject(font);
}

// A scaled font's height comes to whole device pixels towards zero: 2.75 pixels ask for 2.
// The cell heights are what Windows GDI under Wine reports for these fonts.
TEST(GdiText, ScaledFontsTakeWholePixelsTowardsZero) {
  struct Case {
    int logical, viewport;  // lfHeight, and the viewport extent over a window of 1000
    // The result is converted back to logical units. At 250 over 1000, heights -9 and -11 are 2.25
    // and 2.75 pixels, both become 2, and the cell of 2 pixels reads as 2 / 0.25 = 8 for both.
    LONG cellHeight;        // tmHeight, in logical units
  };
  const Case cases[] = {{-3, 500, 2},   {-5, 500, 4},   {-7, 500, 8},   {-5, 250, 4},   {-7, 250, 4},
                        {-9, 250, 8},   {-11, 250, 8},  {-13, 250, 16}, {-15, 250, 16}, {-13, 500, 12},
                        {-19, 500, 20}, {-21, 500, 22}, {5, 500, 4},    {11, 250, 8}};
  for (const Case& k : cases) {
    Canvas c(40, 20);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c.dc(), 1000, 1000, nullptr);
    SetViewportExtEx(c.dc(), k.viewport, k.viewport, nullptr);
    HFONT font = Arial(k.logical);
    HGDIOBJ old = SelectObject(c.dc(), font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, k.cellHeight) << k.logical << " at " << k.viewport;
    SelectObject(c.dc(), old);
    DeleteObject(font);
  }
}

TEST(GdiDrawText, CalcRectWordBreakAndPrefix) {
  Canvas c(200, 100);
  HFONT font = Arial(-12);
  SelectObject(c.dc(), font);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  RECT r{0, 0, 60, 0};
  const int h = DrawTextA(c.dc(), "one two three four", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  // The text does not fit in 60 units, so it must wrap to two lines or more. DT_CALCRECT returns
  // that height without drawing, as the count of white pixels confirms.
  EXPECT_GE(h, 2 * tm.tmHeight);
  EXPECT_LE(r.right, 60);
  EXPECT_EQ(c.Count(0xFFFFFF), 200 * 100);  // measuring draws nothing
  RECT single{0, 0, 200, 0};
  DrawTextA(c.dc(), "&File", -1, &single, DT_SINGLELINE | DT_CALCRECT);
  RECT plain{0, 0, 200, 0};
  DrawTextA(c.dc(), "File", -1, &plain, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(single.right, plain.right);  // the mark takes no room
  SetBkMode(c.dc(), TRANSPARENT);
  RECT draw{0, 0, 200, 40};
  DrawTextA(c.dc(), "&File", -1, &draw, DT_SINGLELINE);
  Canvas noPrefix(200, 100);
  SelectObject(noPrefix.dc(), font);
  SetBkMode(noPrefix.dc(), TRANSPARENT);
  // Both calls can use the same rectangle because DrawText changes it only when measuring.
  DrawTextA(noPrefix.dc(), "File", -1, &draw, DT_SINGLELINE);
  // The underline adds ink below the baseline.
  EXPECT_GT(Ink(c, 0).bottom, Ink(noPrefix, 0).bottom);
  DeleteObject(font);
}

TEST(GdiDrawText, CentredSingleLine) {
  Canvas c(100, 40);
  HFONT font = Arial(-12);
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 100, 40};
  DrawTextA(c.dc(), "mid", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const RECT ink = Ink(c, 0);
  // The layout centres the text cell, not the ink. "mid" has no descenders, so its ink sits a
  // little off the cell's middle, which the tolerances allow for.
  EXPECT_NEAR((ink.left + ink.right) / 2, 50, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 20, 4);
  DeleteObject(font);
}

}  // namespace
