// TTabSet: measuring and drawing through the owner's handlers, changes the handler may refuse, clicks and scroll
// arrows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

struct TabFixture {
  explicit TabFixture(int width = 556) : tabs(nullptr) {
    tabs.SetBounds(0, 0, width, 20);
    tabs.SetStyle(tsOwnerDraw);
    for (const char* c : {"a", "c", "d"}) tabs.AddTab(c);
    tabs.OnMeasureTab = [this](TObject*, int index, int& width) {
      measured.push_back({index, width});
      width += 24;
    };
    tabs.OnChange = [this](TObject*, int newTab, bool& allow) {
      asked.push_back(newTab);
      allow = allowChange;
    };
  }
  void Click(int x) {
    tabs.DispatchMouseDown(mbLeft, {ssLeft}, x, 10, false);
    tabs.DispatchMouseUp(mbLeft, {}, x, 10);
  }
  int CentreOf(int index) {
    for (const auto& t : tabs.VisibleTabs())
      if (t.index == index) return (t.rect.left + t.rect.right) / 2;
    return -1;
  }
  TTabSet tabs;
  std::vector<std::pair<int, int>> measured;
  std::vector<int> asked;
  bool allowChange = true;
};

// Paints the tab set into a bitmap, as its form would.
void PaintInto(TTabSet& tabs, TBitmap& target) {
  target.SetSize(tabs.Width(), tabs.Height());
  tabs.PaintControl(target.Canvas());
}

}  // namespace

TEST(TabSet, TabsAreAsWideAsTheMeasureHandlerMakesThem) {
  TabFixture f;
  auto placed = f.tabs.VisibleTabs();
  ASSERT_EQ(placed.size(), 3u);
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.Canvas().SetFont(f.tabs.Font());
  int letter = probe.Canvas().TextWidth("c");
  EXPECT_EQ(placed[1].rect.Width(), letter + 24);
  EXPECT_EQ(placed[0].rect.left, f.tabs.StartMargin() + TTabSet::kEdge);
  EXPECT_EQ(placed[1].rect.left, placed[0].rect.right + TTabSet::kEdge);
  EXPECT_EQ(placed[0].rect.top, 0);
  EXPECT_EQ(placed[0].rect.bottom, f.tabs.TabHeight());
  // The handler sees the caption's own width, every time the tabs are laid out.
  f.measured.clear();
  f.tabs.VisibleTabs();
  ASSERT_FALSE(f.measured.empty());
  EXPECT_EQ(f.measured[1], (std::pair<int, int>{1, letter}));
}

TEST(TabSet, DrawHandlerGetsAPreparedCanvasAndEveryVisibleTab) {
  TabFixture f;
  f.tabs.SetTabIndex(1);
  struct Call {
    int index;
    bool selected;
    TColor fillAtCorner;
    std::string font;
    TRect r;
  };
  std::vector<Call> calls;
  f.tabs.OnDrawTab = [&](TObject*, TCanvas* canvas, TRect r, int index, bool selected) {
    calls.push_back({index, selected, canvas->Pixels(r.left + 1, r.top + 2), canvas->Font().Name(), r});
  };
  f.tabs.Font().SetName("Arial");
  TBitmap target;
  PaintInto(f.tabs, target);
  ASSERT_EQ(calls.size(), 3u);
  for (const Call& c : calls) {
    EXPECT_EQ(c.selected, c.index == 1);
    EXPECT_EQ(ColorToRGB(c.fillAtCorner), ColorToRGB(c.selected ? clBtnFace : clWindow)) << c.index;
    EXPECT_EQ(c.font, "Arial");
    EXPECT_EQ(c.r.Height(), 20);
  }
  EXPECT_EQ(calls.back().index, 1);  // the selected tab is drawn last, over its neighbours
}

TEST(TabSet, ChangesGoThroughTheHandlerWhichMayRefuse) {
  TabFixture f;
  f.tabs.SetTabIndex(1);
  EXPECT_EQ(f.tabs.TabIndex(), 1);
  f.tabs.SetTabIndex(1);  // the same index asks nothing
  EXPECT_EQ(f.asked, std::vector<int>{1});
  f.allowChange = false;
  f.Click(f.CentreOf(2));
  EXPECT_EQ(f.tabs.TabIndex(), 1);
  EXPECT_EQ(f.asked, (std::vector<int>{1, 2}));
  f.allowChange = true;
  f.Click(f.CentreOf(1));  // the selected tab: nothing at all
  EXPECT_EQ(f.asked.size(), 2u);
  f.Click(f.CentreOf(0));
  EXPECT_EQ(f.tabs.TabIndex(), 0);
  f.Click(f.tabs.Width() - 20);  // the empty row right of the tabs
  EXPECT_EQ(f.tabs.TabIndex(), 0);
  for (int outside : {f.tabs.TabCount(), -2}) {
    f.tabs.SetTabIndex(outside);  // no such tab: nothing changes, nobody is asked
    EXPECT_EQ(f.tabs.TabIndex(), 0) << outside;
  }
  EXPECT_EQ(f.asked, (std::vector<int>{1, 2, 0}));
  // A handler that fails leaves the selection where it was.
  f.tabs.OnChange = [](TObject*, int, bool&) { throw std::runtime_error("drive not ready"); };
  EXPECT_THROW(f.tabs.SetTabIndex(2), std::runtime_error);
  EXPECT_EQ(f.tabs.TabIndex(), 0);
}

TEST(TabSet, TakesNoKeyboardFocus) {
  TabFixture f;
  EXPECT_FALSE(f.tabs.TabStop());
  f.tabs.SetTabIndex(0);
  WORD key = VK_RIGHT;
  f.tabs.DispatchKeyDown(key, {});
  EXPECT_EQ(f.tabs.TabIndex(), 0);
}

TEST(TabSet, ScrollArrowsWhenTheTabsDoNotFit) {
  TabFixture f(120);
  for (const char* c : {"e", "f", "g", "h", "i"}) f.tabs.AddTab(c);
  ASSERT_TRUE(f.tabs.ArrowsShown());
  auto first = f.tabs.VisibleTabs();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front().index, 0);
  EXPECT_LE(first.back().rect.right + TTabSet::kEdge, f.tabs.LeftArrowRect().left);
  int hidden = first.back().index + 1;
  f.tabs.SetTabIndex(0);
  TRect right = f.tabs.RightArrowRect();
  f.Click((right.left + right.right) / 2);
  EXPECT_EQ(f.tabs.FirstIndex(), 1);
  EXPECT_EQ(f.tabs.TabIndex(), 0);  // the arrows only shift the row
  TRect left = f.tabs.LeftArrowRect();
  f.Click((left.left + left.right) / 2);
  f.Click((left.left + left.right) / 2);
  EXPECT_EQ(f.tabs.FirstIndex(), 0);
  // Selecting a tab out of view scrolls it in.
  f.tabs.SetTabIndex(7);
  auto now = f.tabs.VisibleTabs();
  EXPECT_EQ(now.back().index, 7);
  EXPECT_GT(f.tabs.FirstIndex(), 0);
  EXPECT_GE(7, hidden);
  // Wide enough again: no arrows, all from the first.
  f.tabs.SetBounds(0, 0, 556, 20);
  EXPECT_FALSE(f.tabs.ArrowsShown());
  EXPECT_EQ(f.tabs.VisibleTabs().size(), 8u);
}

// On a denser screen the form scales its controls once: the tab row and its margins grow
// with the control, so owner-drawn tabs keep their room.
TEST(TabSet, ScalingGrowsTheTabRowAndMargins) {
  TabFixture f;
  f.tabs.ScaleBy(192, 96);
  EXPECT_EQ(f.tabs.Height(), 40);
  EXPECT_EQ(f.tabs.TabHeight(), 40);
  EXPECT_EQ(f.tabs.StartMargin(), 10);
  EXPECT_EQ(f.tabs.EndMargin(), 10);
  TBitmap shot;
  std::vector<int> heights;
  f.tabs.OnDrawTab = [&](TObject*, TCanvas*, TRect r, int, bool) { heights.push_back(r.Height()); };
  PaintInto(f.tabs, shot);
  ASSERT_FALSE(heights.empty());
  for (int h : heights) EXPECT_EQ(h, 40);
}
