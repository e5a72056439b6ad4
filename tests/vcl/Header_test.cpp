// THeader: section widths from code raise nothing; dragging a divider moves the sections after it and raises OnSized
// once.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/Header.h"

using namespace vcl;

namespace {

struct HeaderFixture {
  HeaderFixture() : header(nullptr) {
    header.SetBorderStyle(bsNone);
    header.SetBounds(0, 0, 556, 20);
    header.SetSections({"path", "filename", "picture"});
    header.SetSectionWidths({44, 76, 64});
    header.OnSized = [this](TObject*, int s, int w) {
      sized.push_back({s, w, header.SectionWidth(0), header.SectionWidth(1)});
    };
    header.OnSizing = [this](TObject*, int, int) { ++sizing; };
  }
  void Drag(int fromX, std::vector<int> moves, bool release = true) {
    header.DispatchMouseDown(mbLeft, {ssLeft}, fromX, 10, false);
    for (int x : moves) header.DispatchMouseMove({ssLeft}, x, 10);
    if (release) header.DispatchMouseUp(mbLeft, {}, moves.empty() ? fromX : moves.back(), 10);
  }
  struct Sized {
    int section, width, width0, width1;
  };
  THeader header;
  std::vector<Sized> sized;
  int sizing = 0;
};

}  // namespace

TEST(Header, SettingWidthsFromCodeRaisesNothing) {
  HeaderFixture f;
  f.header.SetSectionWidth(0, 135);
  f.header.SetSectionWidth(1, 121);
  EXPECT_EQ(f.header.SectionWidth(0), 135);
  EXPECT_EQ(f.header.SectionWidth(1), 121);
  EXPECT_EQ(f.header.SectionWidth(2), 64);  // the last keeps its stored width
  EXPECT_TRUE(f.sized.empty());
  EXPECT_EQ(f.sizing, 0);
  EXPECT_EQ(f.header.Caption(1), "filename");
}

TEST(Header, DraggingTheFirstDividerRaisesSizedOnceOnRelease) {
  HeaderFixture f;
  f.header.SetSectionWidths({135, 121});
  f.Drag(135, {140, 150, 160}, false);
  EXPECT_EQ(f.header.SectionWidth(0), 160);
  EXPECT_EQ(f.header.SectionWidth(1), 121);  // moves along, keeps its width
  EXPECT_TRUE(f.sized.empty());              // nothing until the button comes up
  EXPECT_EQ(f.sizing, 3);
  f.header.DispatchMouseUp(mbLeft, {}, 160, 10);
  ASSERT_EQ(f.sized.size(), 1u);
  EXPECT_EQ(f.sized[0].section, 0);
  EXPECT_EQ(f.sized[0].width, 160);
  EXPECT_EQ(f.sized[0].width0, 160);
  EXPECT_EQ(f.sized[0].width1, 121);
}

TEST(Header, DraggingTheSecondDividerChangesOnlyTheSecondSection) {
  HeaderFixture f;
  f.header.SetSectionWidths({135, 121});
  f.Drag(256 + 2, {200});  // grabbed two pixels right of the divider
  ASSERT_EQ(f.sized.size(), 1u);
  EXPECT_EQ(f.sized[0].section, 1);
  EXPECT_EQ(f.header.SectionWidth(0), 135);
  EXPECT_EQ(f.header.SectionWidth(1), 200 - 2 - 135);
}

TEST(Header, TheLastSectionHasNoDividerAndPressesElsewhereDoNothing) {
  HeaderFixture f;
  f.Drag(44 + 76 + 64, {300});  // the stored end of the last section
  f.Drag(20, {80});             // inside a section
  EXPECT_TRUE(f.sized.empty());
  EXPECT_EQ(f.header.SectionWidth(0), 44);
  f.header.SetAllowResize(false);
  f.Drag(44, {90});
  EXPECT_TRUE(f.sized.empty());
}

// A divider stops where the sections after it, moving along, would push the last one
// below a usable width; on the left each section keeps a few pixels.
TEST(Header, DragLimitsKeepEverySectionInsideTheStrip) {
  HeaderFixture f;
  f.Drag(44, {-50});
  EXPECT_EQ(f.header.SectionWidth(0), THeader::kMinWidth);
  f.Drag(THeader::kMinWidth, {2000});
  EXPECT_EQ(f.header.SectionWidth(0), 556 - 76 - THeader::kMinLastWidth);
  EXPECT_EQ(f.header.SectionWidth(1), 76);
  f.header.SetSectionWidths({135, 121});
  f.Drag(256, {2000});
  EXPECT_EQ(f.header.SectionWidth(0), 135);
  EXPECT_EQ(f.header.SectionWidth(1), 556 - 135 - THeader::kMinLastWidth);
  f.Drag(556 - THeader::kMinLastWidth, {-300});
  EXPECT_EQ(f.header.SectionWidth(0), 135);
  EXPECT_EQ(f.header.SectionWidth(1), THeader::kMinWidth);
  EXPECT_EQ(f.sized.size(), 4u);
  // A strip already too narrow for its sections lets a divider go left, never right.
  f.header.SetSectionWidths({135, 121});
  f.header.SetBounds(0, 0, 150, 20);
  f.Drag(135, {170});
  EXPECT_EQ(f.header.SectionWidth(0), 135);
  f.Drag(135, {60});
  EXPECT_EQ(f.header.SectionWidth(0), 60);
  f.Drag(60, {100});
  EXPECT_EQ(f.header.SectionWidth(0), 60);
}

TEST(Header, ACancelledDragIsUndoneWithoutEvent) {
  HeaderFixture f;
  f.Drag(44, {100}, false);
  f.header.CancelMode();
  EXPECT_EQ(f.header.SectionWidth(0), 44);
  f.header.DispatchMouseUp(mbLeft, {}, 100, 10);
  EXPECT_TRUE(f.sized.empty());
}

TEST(Header, ThePointerShowsWhereADividerCanBeGrabbed) {
  HeaderFixture f;
  f.header.DispatchMouseMove({}, 44, 10);
  EXPECT_EQ(f.header.Cursor(), crHSplit);
  f.header.DispatchMouseMove({}, 20, 10);
  EXPECT_EQ(f.header.Cursor(), crDefault);
  f.header.DispatchMouseMove({}, 44 + 76 + 64, 10);  // the last section's end is no divider
  EXPECT_EQ(f.header.Cursor(), crDefault);
}
