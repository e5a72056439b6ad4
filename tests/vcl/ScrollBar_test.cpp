// The scroll bar's rules: part sizes and places, the arrows' pixels, the track's pattern,
// and what clicks, drags and held buttons do; figures as the platform's scroll bar gives them.
#include "vcl/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "vcl/Bitmap.h"

using namespace vcl;

namespace {

class ScrollBarTest : public HeadlessTest {
 protected:
  // A bar 16 pixels thick and `length` long at the owner's (0, 0).
  void Place(TScrollBar& bar, int length) {
    bar.SetBounds(bar.Horizontal() ? TRect{0, 0, length, 16} : TRect{0, 0, 16, length});
  }
  // The bar drawn on a canvas of its own, one letter a pixel: '#' black, '.' white,
  // ' ' face grey, 'o' shadow grey, 'x' the face's inverse, '?' anything else.
  std::string Drawn(const TScrollBar& bar, const TRect& r) {
    TBitmap target;
    target.SetSize(bar.Bounds().right, bar.Bounds().bottom);
    bar.Paint(target.Canvas());
    std::string out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        switch (ColorToRGB(target.Canvas().Pixels(x, y)) & 0xFFFFFF) {
          case 0x000000: out += '#'; break;
          case 0xFFFFFF: out += '.'; break;
          case 0xC0C0C0: out += ' '; break;
          case 0x808080: out += 'o'; break;
          case 0x3F3F3F: out += 'x'; break;
          default: out += '?'; break;
        }
      }
      out += '\n';
    }
    return out;
  }
  void Wait(int ms) {
    backend_->Advance(ms);
    Application->ProcessMessages();
  }
};

// Vertical bars 16 wide; thumb edges from the bar's top.
TEST_F(ScrollBarTest, ThumbSizeAndPlaceRoundAsTheMulDivOfTheTrack) {
  struct Case {
    int length, range, page, position;
    int arrow, thumbTop, thumbBottom;  // 0, 0 for no thumb
  } cases[] = {
      {100, 100, 20, 40, 16, 43, 57},                                  // 68 * 20 / 100 = 13.6: 14
      {100, 10, 3, 0, 16, 16, 36},     {100, 10, 3, 3, 16, 37, 57},    // 48 * 3 / 7 = 20.57: 21
      {100, 10, 3, 7, 16, 64, 84},     {60, 100, 20, 40, 16, 26, 34},  // the least thumb, 8
      {137, 1000, 7, 500, 16, 65, 73}, {40, 10, 3, 3, 16, 16, 24},     // a track just as long as the thumb
      {41, 10, 3, 7, 16, 17, 25},      {37, 10, 3, 3, 16, 0, 0},       // a track shorter than the thumb
      {36, 10, 2, 1, 16, 0, 0},        {30, 10, 2, 1, 13, 0, 0},       // arrows share what is left of 4
      {20, 10, 2, 1, 8, 0, 0},         {100, 3, 3, 0, 16, 0, 0},       // nothing to scroll
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.range << " " << c.page << " " << c.position);
    TScrollBar bar(sbVertical);
    Place(bar, c.length);
    bar.SetParams(c.range, c.page);
    bar.SetPosition(c.position);
    TScrollBar::TParts p = bar.Parts();
    EXPECT_EQ(p.lineUp, (TRect{0, 0, 16, c.arrow}));
    EXPECT_EQ(p.lineDown, (TRect{0, c.length - c.arrow, 16, c.length}));
    if (c.thumbBottom == 0) {
      EXPECT_TRUE(p.thumb.IsEmpty());
      // Without a thumb the whole track pages back.
      if (c.length > 2 * c.arrow) {
        EXPECT_EQ(bar.PartAt(8, c.arrow), TScrollBar::PageUp);
      }
    } else {
      EXPECT_EQ(p.thumb, (TRect{0, c.thumbTop, 16, c.thumbBottom}));
      EXPECT_EQ(bar.PartAt(8, c.thumbTop - 1), c.thumbTop > c.arrow ? TScrollBar::PageUp : TScrollBar::LineUp);
      EXPECT_EQ(bar.PartAt(8, c.thumbTop), TScrollBar::Thumb);
      EXPECT_EQ(bar.PartAt(8, c.thumbBottom - 1), TScrollBar::Thumb);
      EXPECT_EQ(bar.PartAt(8, c.thumbBottom),
                c.thumbBottom < c.length - c.arrow ? TScrollBar::PageDown : TScrollBar::LineDown);
    }
    EXPECT_EQ(bar.PartAt(8, c.length), TScrollBar::None);
    EXPECT_EQ(bar.PartAt(16, 0), TScrollBar::None);
  }
}

TEST_F(ScrollBarTest, ArrowsAreTheFrameControlsPixelForPixel) {
  struct Case {
    const char* name;
    TScrollBarKind kind;
    bool forward, pressed;
    const char* rows;
  } cases[] = {
      {"up", sbVertical, false, false,
       "               #\n .............o#\n .            o#\n .            o#\n"
       " .            o#\n .     #      o#\n .    ###     o#\n .   #####    o#\n"
       " .  #######   o#\n .            o#\n .            o#\n .            o#\n"
       " .            o#\n .            o#\n oooooooooooooo#\n################\n"},
      {"up pressed", sbVertical, false, true,
       "oooooooooooooooo\no              o\no              o\no              o\n"
       "o              o\no              o\no       #      o\no      ###     o\n"
       "o     #####    o\no    #######   o\no              o\no              o\n"
       "o              o\no              o\no              o\noooooooooooooooo\n"},
      {"down", sbVertical, true, false,
       "               #\n .............o#\n .            o#\n .            o#\n"
       " .            o#\n .            o#\n .  #######   o#\n .   #####    o#\n"
       " .    ###     o#\n .     #      o#\n .            o#\n .            o#\n"
       " .            o#\n .            o#\n oooooooooooooo#\n################\n"},
      {"down pressed", sbVertical, true, true,
       "oooooooooooooooo\no              o\no              o\no              o\n"
       "o              o\no              o\no              o\no    #######   o\n"
       "o     #####    o\no      ###     o\no       #      o\no              o\n"
       "o              o\no              o\no              o\noooooooooooooooo\n"},
      {"left", sbHorizontal, false, false,
       "               #\n .............o#\n .            o#\n .            o#\n"
       " .      #     o#\n .     ##     o#\n .    ###     o#\n .   ####     o#\n"
       " .    ###     o#\n .     ##     o#\n .      #     o#\n .            o#\n"
       " .            o#\n .            o#\n oooooooooooooo#\n################\n"},
      {"left pressed", sbHorizontal, false, true,
       "oooooooooooooooo\no              o\no              o\no              o\n"
       "o              o\no        #     o\no       ##     o\no      ###     o\n"
       "o     ####     o\no      ###     o\no       ##     o\no        #     o\n"
       "o              o\no              o\no              o\noooooooooooooooo\n"},
      {"right", sbHorizontal, true, false,
       "               #\n .............o#\n .            o#\n .            o#\n"
       " .    #       o#\n .    ##      o#\n .    ###     o#\n .    ####    o#\n"
       " .    ###     o#\n .    ##      o#\n .    #       o#\n .            o#\n"
       " .            o#\n .            o#\n oooooooooooooo#\n################\n"},
      {"right pressed", sbHorizontal, true, true,
       "oooooooooooooooo\no              o\no              o\no              o\n"
       "o              o\no      #       o\no      ##      o\no      ###     o\n"
       "o      ####    o\no      ###     o\no      ##      o\no      #       o\n"
       "o              o\no              o\no              o\noooooooooooooooo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScrollBar bar(c.kind);
    Place(bar, 100);
    bar.SetParams(10, 3);
    bar.SetPosition(3);
    const int at = c.forward ? 92 : 8;
    if (c.pressed) {
      ASSERT_TRUE(bar.Horizontal() ? bar.MouseDown(at, 8) : bar.MouseDown(8, at));
    }
    const TRect button = bar.Horizontal() ? TRect{at - 8, 0, at + 8, 16} : TRect{0, at - 8, 16, at + 8};
    EXPECT_EQ(Drawn(bar, button), c.rows);
    bar.MouseUp();
  }
}

TEST_F(ScrollBarTest, WithNothingToScrollTheArrowsAreGreyOverAWhiteShadow) {
  TScrollBar bar(sbVertical);
  Place(bar, 100);
  bar.SetParams(3, 5);
  EXPECT_FALSE(bar.Enabled());
  // Inside the button's edge.
  EXPECT_EQ(Drawn(bar, {2, 2, 14, 14}),
            "            \n            \n            \n     o      \n    ooo     \n   ooooo    \n"
            "  ooooooo   \n   .......  \n            \n            \n            \n            \n");
  // A click neither scrolls nor presses anything.
  int scrolled = 0;
  bar.OnScroll = [&](int) { ++scrolled; };
  EXPECT_TRUE(bar.MouseDown(8, 92));
  EXPECT_FALSE(bar.Tracking());
  EXPECT_EQ(scrolled, 0);
}

TEST_F(ScrollBarTest, TrackIsACheckerFromTheOwnersOriginAndHeldPagesInvert) {
  TScrollBar bar(sbVertical);
  bar.SetBounds({24, 0, 40, 100});
  bar.SetParams(10, 3);
  bar.SetPosition(3);  // thumb 37..57
  // The owner's (24, 16) is an even square: face; the odd ones highlight.
  EXPECT_EQ(Drawn(bar, {24, 16, 40, 18}), " . . . . . . . .\n. . . . . . . . \n");
  ASSERT_TRUE(bar.MouseDown(30, 20));  // above the thumb: a page back, to 0
  EXPECT_EQ(bar.Pressed(), TScrollBar::PageUp);
  EXPECT_EQ(bar.Position(), 1);
  // The thumb moved to 23..43; what lies between the arrow and it is inverted.
  EXPECT_EQ(Drawn(bar, {24, 21, 40, 23}), "#x#x#x#x#x#x#x#x\nx#x#x#x#x#x#x#x#\n");
  EXPECT_EQ(Drawn(bar, {24, 43, 40, 44}), ". . . . . . . . \n");
  bar.MouseUp();
  EXPECT_EQ(Drawn(bar, {24, 21, 40, 22}), ". . . . . . . . \n");
}

TEST_F(ScrollBarTest, ArrowsAndTrackStepByTheirStepsAndRepeatWhileHeld) {
  TScrollBar bar(sbVertical);
  Place(bar, 200);
  bar.SetParams(100, 10);
  std::vector<int> seen;
  bar.OnScroll = [&](int p) { seen.push_back(p); };
  ASSERT_TRUE(bar.MouseDown(8, 195));  // the down arrow: a line
  EXPECT_EQ(seen, (std::vector<int>{1}));
  Wait(TScrollBar::kFirstRepeatMs - 1);
  EXPECT_EQ(seen.size(), 1u);
  Wait(1);
  Wait(TScrollBar::kRepeatMs);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // Off the arrow it stops, and looks released; back on it, it goes on.
  bar.MouseMove(8, 100);
  EXPECT_EQ(bar.Pressed(), TScrollBar::None);
  Wait(TScrollBar::kRepeatMs);
  EXPECT_EQ(seen.size(), 3u);
  bar.MouseMove(8, 195);
  Wait(TScrollBar::kRepeatMs);
  EXPECT_EQ(seen.back(), 4);
  bar.MouseUp();
  Wait(1000);
  EXPECT_EQ(seen.back(), 4);

  // A page less a line, unless the owner says otherwise.
  ASSERT_TRUE(bar.MouseDown(8, 150));
  EXPECT_EQ(bar.Position(), 13);
  bar.MouseUp();
  bar.SetSteps(3, 20);
  ASSERT_TRUE(bar.MouseDown(8, 150));
  EXPECT_EQ(bar.Position(), 33);
  bar.MouseUp();
  ASSERT_TRUE(bar.MouseDown(8, 5));
  EXPECT_EQ(bar.Position(), 30);
  bar.MouseUp();
}

TEST_F(ScrollBarTest, HeldTrackStopsPagingOnceTheThumbReachesTheMouse) {
  TScrollBar bar(sbVertical);
  Place(bar, 200);
  bar.SetParams(100, 10);  // a thumb of 17 in a track of 168, 90 steps
  ASSERT_TRUE(bar.MouseDown(8, 60));
  for (int i = 0; i < 40; ++i) Wait(TScrollBar::kFirstRepeatMs);
  // Pages of 9 until the thumb covers y 60 (46..63 at 18); the mouse did not move.
  const TScrollBar::TParts p = bar.Parts();
  EXPECT_LE(p.thumb.top, 60);
  EXPECT_GT(p.thumb.bottom, 60);
  EXPECT_EQ(bar.Position(), 18);
  EXPECT_EQ(bar.Pressed(), TScrollBar::None);
  bar.MouseUp();
}

TEST_F(ScrollBarTest, DraggedThumbRoundsToTheNearestPositionAndSpringsBackFarOff) {
  TScrollBar bar(sbVertical);
  Place(bar, 100);
  bar.SetParams(10, 3);  // thumb 20, 48 free pixels for 7 steps
  std::vector<int> seen;
  bar.OnScroll = [&](int p) { seen.push_back(p); };
  ASSERT_TRUE(bar.MouseDown(8, 20));
  EXPECT_EQ(bar.Pressed(), TScrollBar::Thumb);
  EXPECT_TRUE(seen.empty());
  bar.MouseMove(8, 23);  // 3 of 48: 0.44 of a step
  EXPECT_TRUE(seen.empty());
  bar.MouseMove(8, 24);  // 4 of 48: 0.58
  EXPECT_EQ(seen, (std::vector<int>{1}));
  bar.MouseMove(300, 60);  // beyond eight widths to the side: back where it started
  EXPECT_EQ(bar.Position(), 0);
  bar.MouseMove(100, 60);  // within them it follows: 40 of 48
  EXPECT_EQ(bar.Position(), 6);
  bar.MouseMove(8, 120);  // past the end, within two widths: the last position
  EXPECT_EQ(bar.Position(), 7);
  bar.MouseUp();
  EXPECT_FALSE(bar.Tracking());
}

TEST_F(ScrollBarTest, NeededBarsNarrowEachOther) {
  struct Case {
    long long x, y;
    bool h, v;
  } cases[] = {
      {100, 100, false, false}, {101, 80, true, false}, {80, 101, false, true}, {101, 85, true, true},
      {101, 84, true, false},   {85, 101, true, true},  {84, 101, false, true}, {500, 500, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    TScrollBar::TNeeded n = TScrollBar::Needed(c.x, c.y, 100, 100);
    EXPECT_EQ(n.horizontal, c.h);
    EXPECT_EQ(n.vertical, c.v);
  }
}

TEST_F(ScrollBarTest, ParamsKeepThePositionInRange) {
  TScrollBar bar(sbHorizontal);
  bar.SetParams(50, 10);
  EXPECT_TRUE(bar.SetPosition(60));
  EXPECT_EQ(bar.Position(), 40);
  EXPECT_FALSE(bar.SetPosition(45));
  bar.SetParams(30, 10);
  EXPECT_EQ(bar.Position(), 20);
  bar.SetParams(5, 10);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.MaxPosition(), 0);
}

}  // namespace
