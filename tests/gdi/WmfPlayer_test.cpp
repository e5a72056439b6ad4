// Playback of placeable metafiles: the box on the rectangle, object slots, saved states.
#include "win/gdi/WmfPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MetafileTestBuilder.h"
#include "win/gdi/Metafile.h"

using metafiletest::WmfBuilder;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

std::uint32_t At(const gdi::Dib& dib, int x, int y) { return dib.Row(y)[x] & 0xFFFFFF; }

// The record stream of a placeable file (its 22-byte header dropped), played with `box`.
gdi::Dib Play(const WmfBuilder& builder, RECT box, int width, int height, RECT rect) {
  std::vector<BYTE> bytes = builder.Finish(false);
  std::shared_ptr<const gdi::WmfFile> wmf;
  EXPECT_EQ(gdi::WmfFile::FromBits(bytes, wmf), gdi::MetafileStatus::Ok);
  gdi::Dib target(width, height);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  EXPECT_TRUE(gdi::PlayPlaceableMetaFile(dc, *wmf, box, 96, rect));
  DeleteDC(dc);
  return target;
}

// META_CREATEBRUSHINDIRECT: style, COLORREF as two words, hatch.
std::vector<WORD> Brush(COLORREF c) { return {BS_SOLID, static_cast<WORD>(c), static_cast<WORD>(c >> 16), 0}; }
// META_CREATEPENINDIRECT: style, width x, width y, COLORREF.
std::vector<WORD> NullPen() { return {PS_NULL, 0, 0, 0, 0}; }

// The box gives the picture's size alone: without window records its units are screen
// pixels from the origin, as the conversion to an enhanced metafile leaves them.
TEST(WmfPlayer, TheBoxSizeMapsOntoTheRectangleFromTheOrigin) {
  WmfBuilder b({100, 0, 300, 100});
  b.Raw(META_CREATEPENINDIRECT, NullPen()).Record(META_SELECTOBJECT, {0});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0))).Record(META_SELECTOBJECT, {1});
  b.Record(META_RECTANGLE, {100, 100, 0, 0});  // bottom, right, top, left: the left half
  gdi::Dib out = Play(b, {100, 0, 300, 100}, 60, 30, {10, 5, 50, 25});
  EXPECT_EQ(At(out, 15, 15), kRed);
  EXPECT_EQ(At(out, 28, 22), kRed);
  EXPECT_EQ(At(out, 35, 15), kWhite);
  EXPECT_EQ(At(out, 5, 15), kWhite);
}

TEST(WmfPlayer, RecordsMayMoveTheWindowAndDrawingIsClippedToTheRectangle) {
  WmfBuilder b({0, 0, 100, 100});
  b.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {10, 10});  // y, x
  b.Raw(META_CREATEPENINDIRECT, NullPen()).Record(META_SELECTOBJECT, {0});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0))).Record(META_SELECTOBJECT, {1});
  b.Record(META_RECTANGLE, {20, 20, 5, 5});  // from the middle to far beyond the box
  gdi::Dib out = Play(b, {0, 0, 100, 100}, 40, 40, {0, 0, 20, 20});
  EXPECT_EQ(At(out, 15, 15), kRed);
  EXPECT_EQ(At(out, 5, 5), kWhite);
  EXPECT_EQ(At(out, 25, 25), kWhite);  // outside the rectangle
}

TEST(WmfPlayer, NewObjectsTakeTheLowestFreeSlot) {
  WmfBuilder b({0, 0, 100, 100}, 1440, 3);
  b.Raw(META_CREATEPENINDIRECT, NullPen());                // slot 0
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0)));  // slot 1
  b.Record(META_SELECTOBJECT, {0}).Record(META_DELETEOBJECT, {1});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(0, 0, 255)));  // slot 1 again
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(0, 255, 0)));  // slot 2
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(0, 0, 0)));    // table full: dropped
  b.Record(META_SELECTOBJECT, {1}).Record(META_RECTANGLE, {100, 50, 0, 0});
  b.Record(META_SELECTOBJECT, {7}).Record(META_SELECTOBJECT, {2});  // 7: no such slot
  b.Record(META_RECTANGLE, {100, 100, 0, 50});
  gdi::Dib out = Play(b, {0, 0, 100, 100}, 100, 100, {0, 0, 100, 100});
  EXPECT_EQ(At(out, 25, 50), kBlue);
  EXPECT_EQ(At(out, 75, 50), 0x00FF00u);
}

TEST(WmfPlayer, SaveAndRestore) {
  WmfBuilder b({0, 0, 100, 100});
  b.Raw(META_CREATEPENINDIRECT, NullPen()).Record(META_SELECTOBJECT, {0});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0))).Record(META_SELECTOBJECT, {1});
  b.Record(META_SAVEDC, {});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(0, 0, 255))).Record(META_SELECTOBJECT, {2});
  b.Record(META_SETWINDOWEXT, {200, 200});
  b.Record(META_RESTOREDC, {static_cast<WORD>(-5)});  // more than saved: skipped
  b.Record(META_RECTANGLE, {200, 100, 0, 0});         // blue, left half in the 200 window
  b.Record(META_RESTOREDC, {static_cast<WORD>(-1)});
  b.Record(META_RECTANGLE, {100, 100, 50, 75});  // red, back in the box's window
  gdi::Dib out = Play(b, {0, 0, 100, 100}, 100, 100, {0, 0, 100, 100});
  EXPECT_EQ(At(out, 25, 25), kBlue);
  EXPECT_EQ(At(out, 60, 25), kWhite);
  EXPECT_EQ(At(out, 85, 75), kRed);
}

TEST(WmfPlayer, AnEmptyBoxDrawsNothing) {
  WmfBuilder b({10, 10, 10, 50});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0))).Record(META_SELECTOBJECT, {0});
  b.Record(META_RECTANGLE, {100, 100, 0, 0});
  gdi::Dib out = Play(b, {10, 10, 10, 50}, 10, 10, {0, 0, 10, 10});
  EXPECT_EQ(At(out, 5, 5), kWhite);
}

// Shapes land where the platform, which plays a placeable file as the enhanced metafile it
// converts it into, puts them: every box one logical unit in at its right and bottom, the
// rectangle then taking those edges, the curved shapes not. Figures from Windows GDI under
// Wine for the same records.
TEST(WmfPlayer, ShapeBoxesAsTheEnhancedConversionDrawsThem) {
  const struct {
    WORD function;
    int extent, size;  // logical box 0..extent drawn into size x size pixels
    int left, top, right, bottom, row, first, last;
  } cases[] = {
      {META_RECTANGLE, 96, 96, 24, 24, 72, 72, 48, 24, 71},
      {META_RECTANGLE, 96, 200, 24, 24, 72, 72, 100, 50, 148},
      {META_RECTANGLE, 1440, 96, 360, 360, 1080, 1080, 48, 24, 72},
      {META_RECTANGLE, 96, 96, 72, 72, 24, 24, 48, 24, 71},  // corners given the other way
      {META_ELLIPSE, 96, 96, 24, 24, 72, 60, 41, 24, 70},
      {META_ELLIPSE, 1440, 96, 360, 360, 1080, 1080, 48, 24, 71},
  };
  for (const auto& c : cases) {
    WmfBuilder b({0, 0, static_cast<LONG>(c.extent), static_cast<LONG>(c.extent)});
    b.Record(META_SETWINDOWORG, {0, 0}).Record(META_SETWINDOWEXT, {WORD(c.extent), WORD(c.extent)});
    b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(0, 0, 0))).Record(META_SELECTOBJECT, {0});
    b.Record(c.function, {WORD(c.bottom), WORD(c.right), WORD(c.top), WORD(c.left)});
    gdi::Dib out = Play(b, {0, 0, c.extent, c.extent}, c.size, c.size, {0, 0, c.size, c.size});
    int first = -1, last = -1;
    for (int x = 0; x < c.size; ++x)
      if (At(out, x, c.row) == 0) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(first, c.first) << c.function << " " << c.extent << " at " << c.size;
    EXPECT_EQ(last, c.last) << c.function << " " << c.extent << " at " << c.size;
  }
}

// Origins moved again and again stop at the ends of the range instead of wrapping round
// (70,000 moves of 32767 units would pass 2^31 half-way): what lies that far off is
// simply not drawn, and the moves back bring it home only as far as they count.
TEST(WmfPlayer, OriginsMovedPastTheRangeSaturate) {
  WmfBuilder b({0, 0, 100, 100});
  b.Raw(META_CREATEBRUSHINDIRECT, Brush(RGB(255, 0, 0))).Record(META_SELECTOBJECT, {0});
  for (int i = 0; i < 70000; ++i) b.Record(META_OFFSETWINDOWORG, {32767, 32767});
  for (int i = 0; i < 70000; ++i) b.Record(META_OFFSETVIEWPORTORG, {0x8001, 0x8001});
  b.Record(META_RECTANGLE, {100, 100, 0, 0});
  const gdi::Dib out = Play(b, {0, 0, 100, 100}, 20, 20, {0, 0, 20, 20});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(out, x, y), kWhite) << x << "," << y;
}

}  // namespace
