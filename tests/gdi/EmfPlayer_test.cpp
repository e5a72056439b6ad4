// Playback of enhanced metafiles: placement in the rectangle, objects, saved states, mapping.
#include "win/gdi/EmfPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "MetafileTestBuilder.h"
#include "win/gdi/Metafile.h"

using metafiletest::EmfBuilder;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
constexpr DWORD kStock = ENHMETA_STOCK_OBJECT;

// Frames of 100 x 100 reference pixels: 1000 pixels on 250 mm, frame 25 mm.
EmfBuilder Builder() { return EmfBuilder({0, 0, 2500, 2500}, {1000, 1000}, {250, 250}); }

std::uint32_t At(const gdi::Dib& dib, int x, int y) { return dib.Row(y)[x] & 0xFFFFFF; }

gdi::Dib Play(const std::vector<BYTE>& bytes, int width, int height, RECT rect) {
  std::shared_ptr<const gdi::EmfFile> emf;
  EXPECT_EQ(gdi::EmfFile::FromBits(bytes, emf), gdi::MetafileStatus::Ok);
  gdi::Dib target(width, height);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  EXPECT_TRUE(gdi::PlayEnhMetaFile(dc, *emf, &rect));
  DeleteDC(dc);
  return target;
}

// A solid brush at index 1 with no outline, selected.
EmfBuilder& RedBrush(EmfBuilder& b) {
  return b.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(255, 0, 0), 0})
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_SELECTOBJECT, {kStock | NULL_PEN});
}

TEST(EmfPlayer, FrameMapsOntoTheRectangleScaledPerAxisAndClipped) {
  EmfBuilder b = Builder();
  // The left half of the frame, and a rectangle far outside it that must be clipped.
  RedBrush(b).Record(EMR_RECTANGLE, {0, 0, 50, 100}).Record(EMR_RECTANGLE, {90, 0, 400, 400});
  gdi::Dib out = Play(b.Finish(), 60, 40, {10, 5, 50, 25});  // 40 x 20: x scaled by 0.4, y by 0.2
  EXPECT_EQ(At(out, 12, 10), kRed);
  EXPECT_EQ(At(out, 28, 22), kRed);
  EXPECT_EQ(At(out, 32, 10), kWhite);  // right of the half
  EXPECT_EQ(At(out, 49, 24), kRed);    // the second rectangle inside the rectangle...
  EXPECT_EQ(At(out, 52, 10), kWhite);  // ...and clipped at its edge
  EXPECT_EQ(At(out, 49, 27), kWhite);
  EXPECT_EQ(At(out, 5, 10), kWhite);
}

TEST(EmfPlayer, AFileWithoutHandleSlotsPlaysWithStockObjectsAndSkipsTheOthers) {
  for (WORD slots : {0, 1}) {
    EmfBuilder b({0, 0, 2500, 2500}, {1000, 1000}, {250, 250}, slots);
    // Index 1 is past a table of the reserved slot alone: created and selected, it is skipped.
    b.Record(EMR_SELECTOBJECT, {kStock | NULL_PEN})
        .Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(0, 0, 255), 0})
        .Record(EMR_SELECTOBJECT, {1})
        .Record(EMR_RECTANGLE, {0, 0, 50, 100})
        .Record(EMR_SELECTOBJECT, {kStock | BLACK_BRUSH})
        .Record(EMR_RECTANGLE, {50, 0, 100, 100});
    const gdi::Dib out = Play(b.Finish(), 100, 100, {0, 0, 100, 100});
    EXPECT_EQ(At(out, 25, 50), kWhite) << slots;  // the stock white brush still selected
    EXPECT_EQ(At(out, 75, 50), 0u) << slots;
  }
}

TEST(EmfPlayer, RecordsThatCannotActAreSkipped) {
  EmfBuilder b = Builder();
  RedBrush(b)
      .Record(EMR_SAVEDC, {})
      .Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0})
      .Record(EMR_SELECTOBJECT, {2})
      .Record(EMR_RESTOREDC, {static_cast<DWORD>(-2)})  // one save only
      .Record(EMR_RESTOREDC, {2})
      .Record(EMR_SELECTOBJECT, {3})                                       // empty entry
      .Record(EMR_SELECTOBJECT, {99})                                      // beyond the table
      .Record(EMR_SELECTOBJECT, {kStock | 999})                            // no such stock object
      .Record(EMR_CREATEBRUSHINDIRECT, {0, BS_SOLID, RGB(0, 255, 0), 0})   // index 0 is reserved
      .Record(EMR_CREATEBRUSHINDIRECT, {77, BS_SOLID, RGB(0, 255, 0), 0})  // beyond the table
      .Record(EMR_SELECTOBJECT, {0})
      .Record(EMR_DELETEOBJECT, {55})
      .Record(EMR_SETWINDOWEXTEX, {0, 0})
      .Record(EMR_SETWORLDTRANSFORM, {0, 0, 0, 0, 0, 0})  // singular
      .Record(EMR_GDICOMMENT, {4, 0x2B464D45})
      .Record(999, {1, 2})
      .Record(EMR_RECTANGLE, {0, 0, 100, 100});
  gdi::Dib out = Play(b.Finish(), 20, 20, {0, 0, 20, 20});
  EXPECT_EQ(At(out, 10, 10), kBlue);
}

TEST(EmfPlayer, SavedStatesComeBackAndDeletedSelectedObjectsStillDraw) {
  EmfBuilder b = Builder();
  RedBrush(b)
      .Record(EMR_SAVEDC, {})
      .Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0})
      .Record(EMR_SELECTOBJECT, {2})
      .Record(EMR_SETMAPMODE, {MM_ANISOTROPIC})
      .Record(EMR_SETWINDOWEXTEX, {10, 10})
      .Record(EMR_SETVIEWPORTEXTEX, {100, 100})
      .Record(EMR_RECTANGLE, {0, 0, 5, 10})  // blue left half, through the mapping
      .Record(EMR_RESTOREDC, {static_cast<DWORD>(-1)})
      .Record(EMR_DELETEOBJECT, {1})               // still selected: it goes on drawing
      .Record(EMR_RECTANGLE, {50, 50, 100, 100});  // red, back in MM_TEXT
  gdi::Dib out = Play(b.Finish(), 100, 100, {0, 0, 100, 100});
  EXPECT_EQ(At(out, 25, 25), kBlue);
  EXPECT_EQ(At(out, 75, 25), kWhite);
  EXPECT_EQ(At(out, 75, 75), kRed);
}

TEST(EmfPlayer, MappingModesAndWorldTransform) {
  struct {
    const char* name;
    std::vector<std::pair<DWORD, std::vector<DWORD>>> records;
    POINT inside, outside;
  } cases[] = {
      // Isotropic: a 10 x 10 window into a 100 x 50 viewport keeps squares square.
      {"isotropic",
       {{EMR_SETMAPMODE, {MM_ISOTROPIC}},
        {EMR_SETWINDOWEXTEX, {10, 10}},
        {EMR_SETVIEWPORTEXTEX, {100, 50}},
        {EMR_RECTANGLE, {0, 0, 10, 10}}},
       {45, 45},
       {60, 20}},
      // Anisotropic with origins: window (5, 5) lands on viewport (50, 50).
      {"origins",
       {{EMR_SETMAPMODE, {MM_ANISOTROPIC}},
        {EMR_SETWINDOWORGEX, {5, 5}},
        {EMR_SETVIEWPORTORGEX, {50, 50}},
        {EMR_SETWINDOWEXTEX, {10, 10}},
        {EMR_SETVIEWPORTEXTEX, {100, 100}},
        {EMR_RECTANGLE, {5, 5, 10, 10}}},
       {70, 70},
       {30, 30}},
      // World transform: scale by 2 then move right by 50.
      {"world",
       {{EMR_SETWORLDTRANSFORM, {0x40000000, 0, 0, 0x40000000, 0x42480000, 0}}, {EMR_RECTANGLE, {0, 0, 20, 20}}},
       {80, 30},
       {30, 30}},
      // Left-multiplied onto a translation: scaled first, then moved (50..90).
      {"left-multiply",
       {{EMR_SETWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0x42480000, 0}},
        {EMR_MODIFYWORLDTRANSFORM, {0x40000000, 0, 0, 0x40000000, 0, 0, MWT_LEFTMULTIPLY}},
        {EMR_RECTANGLE, {0, 0, 20, 20}}},
       {70, 30},
       {30, 30}},
      // Right-multiplied onto a translation: moved first, then scaled (20..60).
      {"right-multiply",
       {{EMR_SETWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0x41200000, 0}},
        {EMR_MODIFYWORLDTRANSFORM, {0x40000000, 0, 0, 0x40000000, 0, 0, MWT_RIGHTMULTIPLY}},
        {EMR_RECTANGLE, {0, 0, 20, 20}}},
       {50, 30},
       {15, 30}},
      // MM_LOMETRIC: 0.1 mm units, y upwards; 4 reference pixels per mm.
      {"lometric",
       {{EMR_SETMAPMODE, {MM_LOMETRIC}}, {EMR_RECTANGLE, {0, static_cast<DWORD>(-100), 100, static_cast<DWORD>(-250)}}},
       {20, 70},
       {20, 20}},
  };
  for (const auto& c : cases) {
    EmfBuilder b = Builder();
    RedBrush(b);
    for (const auto& [type, params] : c.records) b.Raw(type, params);
    gdi::Dib out = Play(b.Finish(), 100, 100, {0, 0, 100, 100});
    EXPECT_EQ(At(out, c.inside.x, c.inside.y), kRed) << c.name;
    EXPECT_EQ(At(out, c.outside.x, c.outside.y), kWhite) << c.name;
  }
}

TEST(EmfPlayer, ClipRegionsAreInReferenceDeviceUnits) {
  EmfBuilder b = Builder();
  // RGNDATA: header (32 bytes, one rectangle), then the rectangle 0..50 x 0..100.
  RedBrush(b)
      .Record(EMR_EXTSELECTCLIPRGN, {48, RGN_COPY, 32, RDH_RECTANGLES, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100})
      .Record(EMR_RECTANGLE, {0, 0, 100, 100})
      .Record(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY})  // back to the whole rectangle
      .Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 255, 0), 0})
      .Record(EMR_SELECTOBJECT, {2})
      .Record(EMR_RECTANGLE, {0, 80, 100, 100});
  gdi::Dib out = Play(b.Finish(), 50, 50, {0, 0, 50, 50});  // the region scales with the picture
  EXPECT_EQ(At(out, 10, 10), kRed);
  EXPECT_EQ(At(out, 40, 10), kWhite);
  EXPECT_EQ(At(out, 40, 45), kGreen);
}

// UTF-16 text in a font of 20 reference pixels, from its top-left corner at (20, 40).
TEST(EmfPlayer, WideTextIsDrawnFromItsReferencePoint) {
  EmfBuilder b = Builder();
  std::vector<DWORD> font = {1, static_cast<DWORD>(-20), 0, 0, 0, 700, 0, 0, 0};  // index, LOGFONTW numbers
  font.resize(1 + 7 + 16, 0);
  font[8] = 'A' | ('r' << 16);  // face "Arial" from byte 40 of the record
  font[9] = 'i' | ('a' << 16);
  font[10] = 'l';
  b.Raw(EMR_EXTCREATEFONTINDIRECTW, font).Record(EMR_SELECTOBJECT, {1}).Record(EMR_SETBKMODE, {TRANSPARENT});
  // rclBounds, iGraphicsMode, exScale, eyScale; EMRTEXT: reference, 3 characters at 76,
  // no options, no rectangle, no dx; then "HHH".
  b.Record(EMR_EXTTEXTOUTW, {0, 0, 0, 0, GM_COMPATIBLE, 0, 0, 20, 40, 3, 76, 0, 0, 0, 0, 0, 0, 'H' | ('H' << 16), 'H'});
  gdi::Dib out = Play(b.Finish(), 100, 100, {0, 0, 100, 100});
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      bool ink = At(out, x, y) != kWhite;
      (x >= 20 && x < 80 && y >= 40 && y < 60 ? inside : outside) += ink;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

TEST(EmfPlayer, GradientFillShadesRectanglesAndSkipsBadIndices) {
  EmfBuilder b = Builder();
  // Two vertices (x, y, then 16-bit red, green, blue, alpha): red at the left, blue at
  // the right; one horizontal rectangle, then one naming a vertex that does not exist.
  b.Record(EMR_GRADIENTFILL, {0, 0, 100, 100, 2, 2, 0,  // bounds, nVer, nTri, RECT_H
                              0, 0, 0xFF00, 0x0000,     // (0, 0) red
                              100, 50, 0x0000, 0xFF00,  // (100, 50) blue
                              0, 1, 0, 7});
  gdi::Dib out = Play(b.Finish(), 100, 100, {0, 0, 100, 100});
  std::uint32_t left = At(out, 2, 20), middle = At(out, 50, 20), right = At(out, 97, 20);
  EXPECT_GT(left >> 16, 240u);
  EXPECT_LT(left & 0xFF, 15u);
  EXPECT_GT(right & 0xFF, 240u);
  EXPECT_LT(right >> 16, 15u);
  EXPECT_NEAR(static_cast<int>(middle >> 16), 128, 8);
  EXPECT_NEAR(static_cast<int>(middle & 0xFF), 128, 8);
  EXPECT_EQ(At(out, 50, 70), kWhite);  // below the rectangle
}

// EMR_RECTANGLE's box takes its right and bottom edges, as the platform's player draws it,
// with or without a world transform; the curved shapes keep the compatible edges, and the
// caller's DC comes back without the rule.
TEST(EmfPlayer, RectanglesTakeTheirRightAndBottomEdgesCurvedShapesDoNot) {
  constexpr std::uint32_t kBlack = 0x000000;
  const DWORD two = std::bit_cast<DWORD>(2.0f);
  EmfBuilder b = Builder();
  b.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(255, 0, 0), 0})
      .Record(EMR_SELECTOBJECT, {1})
      .Record(EMR_RECTANGLE, {10, 10, 20, 20})  // black pen
      .Record(EMR_ELLIPSE, {30, 10, 50, 20})
      .Record(EMR_SELECTOBJECT, {kStock | NULL_PEN})
      .Record(EMR_RECTANGLE, {10, 30, 20, 40})
      .Record(EMR_SELECTOBJECT, {kStock | BLACK_PEN})
      .Record(EMR_SETWORLDTRANSFORM, {two, 0, 0, two, 0, 0})
      .Record(EMR_RECTANGLE, {5, 40, 10, 45})
      .Record(EMR_ELLIPSE, {15, 40, 25, 45});
  std::shared_ptr<const gdi::EmfFile> emf;
  ASSERT_EQ(gdi::EmfFile::FromBits(b.Finish(), emf), gdi::MetafileStatus::Ok);
  gdi::Dib out(100, 100);
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&out);
  RECT rect{0, 0, 100, 100};  // one reference pixel to one pixel
  ASSERT_TRUE(gdi::PlayEnhMetaFile(dc, *emf, &rect));
  Rectangle(dc, 60, 60, 70, 70);
  DeleteDC(dc);
  const struct {
    int x, y;
    std::uint32_t colour;
  } cases[] = {
      {10, 15, kBlack}, {20, 15, kBlack}, {15, 20, kBlack}, {21, 15, kWhite}, {15, 15, kRed},    // pen
      {49, 15, kBlack}, {50, 15, kWhite}, {40, 19, kBlack}, {40, 20, kWhite},                    // ellipse
      {10, 35, kRed},   {19, 39, kRed},   {20, 35, kWhite}, {15, 40, kWhite},                    // no pen
      {20, 85, kBlack}, {21, 85, kWhite}, {15, 90, kBlack}, {49, 85, kBlack}, {50, 85, kWhite},  // scaled
      {69, 65, kBlack}, {70, 65, kWhite}, {65, 70, kWhite},                                      // after
  };
  for (const auto& c : cases) EXPECT_EQ(At(out, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(EmfPlayer, TheCallersDcIsLeftAsItWas) {
  gdi::Dib target(20, 20);
  HDC dc = gdi::CreateDibDC(&target);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportOrgEx(dc, 3, 4, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  SetBkColor(dc, RGB(9, 9, 9));
  EmfBuilder b = Builder();
  RedBrush(b).Record(EMR_SETMAPMODE, {MM_TEXT}).Record(EMR_SETBKCOLOR, {RGB(200, 0, 0)});
  std::shared_ptr<const gdi::EmfFile> emf;
  ASSERT_EQ(gdi::EmfFile::FromBits(b.Finish(), emf), gdi::MetafileStatus::Ok);
  RECT rect{0, 0, 10, 10};
  gdi::PlayEnhMetaFile(dc, *emf, &rect);
  POINT org;
  GetViewportOrgEx(dc, &org);
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  EXPECT_EQ(org, (POINT{3, 4}));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetBkColor(dc), RGB(9, 9, 9));
  DeleteDC(dc);
  DeleteObject(brush);
}

}  // namespace
