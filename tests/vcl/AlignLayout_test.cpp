// Alignment layout as a pure function: edge order, outermost first, hidden items, the fill.
#include <gtest/gtest.h>

#include "vcl/AlignLayout.h"

using namespace vcl;

namespace {

TAlignItem Item(TAlign align, TRect bounds, bool visible = true) { return {align, bounds, visible}; }

}  // namespace

// The main window's regions at its stored size: client 556 x 364.
TEST(AlignLayout, MainWindowRegions) {
  std::vector<TAlignItem> items = {
      Item(alBottom, {0, 344, 556, 364}),  // status bar
      Item(alTop, {0, 0, 556, 24}),        // tool bar
      Item(alBottom, {0, 324, 556, 344}),  // drive tabs, above the status bar
      Item(alClient, {0, 0, 10, 10}),      // main pane
  };
  auto r = AlignItems({0, 0, 556, 364}, items);
  EXPECT_EQ(r[0], (TRect{0, 344, 556, 364}));
  EXPECT_EQ(r[1], (TRect{0, 0, 556, 24}));
  EXPECT_EQ(r[2], (TRect{0, 324, 556, 344}));
  EXPECT_EQ(r[3], (TRect{0, 24, 556, 324}));
}

// Edges are served top, bottom, left, right: top and bottom span the full width,
// left and right only what is left between them.
TEST(AlignLayout, EdgeOrderTopBottomLeftRight) {
  std::vector<TAlignItem> items = {Item(alRight, {0, 0, 30, 5}), Item(alLeft, {0, 0, 20, 5}),
                                   Item(alBottom, {0, 0, 5, 10}), Item(alTop, {0, 0, 5, 15}),
                                   Item(alClient, {0, 0, 1, 1})};
  auto r = AlignItems({0, 0, 200, 100}, items);
  EXPECT_EQ(r[3], (TRect{0, 0, 200, 15}));
  EXPECT_EQ(r[2], (TRect{0, 90, 200, 100}));
  EXPECT_EQ(r[1], (TRect{0, 15, 20, 90}));
  EXPECT_EQ(r[0], (TRect{170, 15, 200, 90}));
  EXPECT_EQ(r[4], (TRect{20, 15, 170, 90}));
}

// On one edge the item lying further out goes first, whatever the list order.
TEST(AlignLayout, OutermostFirstOnEachEdge) {
  struct Case {
    const char* name;
    TAlign align;
    TRect first, second;  // list order
    TRect wantFirst, wantSecond;
  } cases[] = {
      {"left: tree left of list", alLeft, {135, 0, 256, 1}, {0, 0, 135, 1}, {135, 0, 256, 50}, {0, 0, 135, 50}},
      {"top", alTop, {0, 30, 1, 50}, {0, 0, 1, 20}, {0, 20, 100, 40}, {0, 0, 100, 20}},
      {"bottom: lower one outermost", alBottom, {0, 10, 1, 30}, {0, 40, 1, 50}, {0, 20, 100, 40}, {0, 40, 100, 50}},
      {"right: rightmost outermost", alRight, {0, 0, 10, 1}, {80, 0, 100, 1}, {70, 0, 80, 50}, {80, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    auto r = AlignItems({0, 0, 100, 50}, {Item(c.align, c.first), Item(c.align, c.second)});
    EXPECT_EQ(r[0], c.wantFirst) << c.name;
    EXPECT_EQ(r[1], c.wantSecond) << c.name;
  }
}

// A hidden item takes no space and keeps its bounds; the fill grows into its place.
TEST(AlignLayout, HiddenTakesNoSpace) {
  auto r = AlignItems({0, 0, 300, 200}, {Item(alTop, {0, 0, 300, 24}, false), Item(alClient, {})});
  EXPECT_EQ(r[0], (TRect{0, 0, 300, 24}));
  EXPECT_EQ(r[1], (TRect{0, 0, 300, 200}));
}

// Resizing keeps the bars' extents; only the fill changes.
TEST(AlignLayout, ResizeKeepsBarExtents) {
  std::vector<TAlignItem> items = {Item(alTop, {0, 0, 556, 20}), Item(alLeft, {0, 20, 135, 300}),
                                   Item(alLeft, {135, 20, 256, 300}), Item(alClient, {})};
  auto r = AlignItems({0, 0, 400, 250}, items);
  EXPECT_EQ(r[0], (TRect{0, 0, 400, 20}));
  EXPECT_EQ(r[1], (TRect{0, 20, 135, 250}));
  EXPECT_EQ(r[2], (TRect{135, 20, 256, 250}));
  EXPECT_EQ(r[3], (TRect{256, 20, 400, 250}));
}

// Too small a container: bars keep their extents, the fill gets nothing, nothing inverts.
TEST(AlignLayout, TooSmallContainer) {
  auto r = AlignItems({0, 0, 100, 30}, {Item(alTop, {0, 0, 1, 20}), Item(alBottom, {0, 0, 1, 20}), Item(alClient, {})});
  EXPECT_EQ(r[0], (TRect{0, 0, 100, 20}));
  EXPECT_EQ(r[1], (TRect{0, 10, 100, 30}));
  EXPECT_GE(r[2].Width(), 0);
  EXPECT_GE(r[2].Height(), 0);
  EXPECT_TRUE(r[2].IsEmpty());
}

// Unaligned items are never moved.
TEST(AlignLayout, UnalignedUntouched) {
  auto r = AlignItems({0, 0, 100, 100}, {Item(alNone, {5, 6, 7, 8}), Item(alClient, {})});
  EXPECT_EQ(r[0], (TRect{5, 6, 7, 8}));
  EXPECT_EQ(r[1], (TRect{0, 0, 100, 100}));
}
