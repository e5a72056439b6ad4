// Tool tips on the headless clock: half a second to show, a twentieth between buttons, two and a half to hide.
#include <gtest/gtest.h>

#include "ButtonsToolBarFixture.h"
#include "vcl/Hints.h"

using namespace vcl;

namespace {

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

class HintTest : public ToolBarTest {
 protected:
  std::string Tip() { return THintManager::Get()->ShownText(); }
  // Lets ms of the clock pass with the pointer still.
  void Wait(int ms) {
    backend_->Advance(ms);
    Application->ProcessMessages();
  }
};

}  // namespace

TEST_F(HintTest, ShowsAfterHalfASecondAndHidesAfterTwoAndAHalf) {
  MoveTo(At(Button("BtnOpen"), 5, 5));
  MoveTo(At(Button("BtnOpen"), 8, 9));
  Wait(499);
  EXPECT_EQ(Tip(), "");
  Wait(1);
  EXPECT_EQ(Tip(), "Open file");
  Wait(2499);
  EXPECT_EQ(Tip(), "Open file");
  Wait(1);
  EXPECT_EQ(Tip(), "");
  // Gone for good while the pointer stays on the button, moving or not.
  MoveTo(At(Button("BtnOpen"), 10, 10));
  Wait(3000);
  EXPECT_EQ(Tip(), "");
}

// From one tipped button straight onto the next: a twentieth of a second.
TEST_F(HintTest, NextButtonAfterAShortPause) {
  MoveTo(At(Button("BtnToolbar"), 5, 5));
  Wait(500);
  ASSERT_EQ(Tip(), "Tool bar");
  MoveTo(At(Button("BtnSizebar"), 5, 5));
  EXPECT_EQ(Tip(), "");
  Wait(49);
  EXPECT_EQ(Tip(), "");
  Wait(1);
  EXPECT_EQ(Tip(), "Sze bar");
  // Still quick after that tip has timed out.
  Wait(2500);
  EXPECT_EQ(Tip(), "");
  MoveTo(At(Button("BtnZoom"), 5, 5));
  Wait(50);
  EXPECT_EQ(Tip(), "Zoom");
}

// Across the tool bar's free area the quick pause is lost.
TEST_F(HintTest, FreeAreaResetsThePause) {
  MoveTo(At(Button("BtnOpen"), 5, 5));
  Wait(500);
  ASSERT_EQ(Tip(), "Open file");
  MoveTo(At(*toolBar_, 31, 10));
  EXPECT_EQ(Tip(), "");
  MoveTo(At(Button("BtnExit"), 5, 5));
  Wait(50);
  EXPECT_EQ(Tip(), "");
  Wait(450);
  EXPECT_EQ(Tip(), "Exit");
}

// A press takes the tip away; resting again brings it back after the full pause.
TEST_F(HintTest, PressCancels) {
  MoveTo(At(Button("BtnHelp"), 5, 5));
  Wait(500);
  ASSERT_EQ(Tip(), "Help");
  Click(At(Button("BtnHelp"), 5, 5));
  EXPECT_EQ(Tip(), "");
  Wait(1000);
  EXPECT_EQ(Tip(), "");
  MoveTo(At(Button("BtnHelp"), 6, 6));
  Wait(499);
  EXPECT_EQ(Tip(), "");
  Wait(1);
  EXPECT_EQ(Tip(), "Help");
}

// The tip is drawn in the window below the pointer and lets the mouse through to what lies beneath.
TEST_F(HintTest, TipIsDrawnBelowThePointer) {
  TPoint p = At(Button("BtnZoom"), 10, 10);
  MoveTo(p);
  Wait(500);
  ASSERT_EQ(Tip(), "Zoom");
  THintWindow* tip = THintManager::Get()->Window();
  ASSERT_NE(tip, nullptr);
  TPoint corner = tip->ClientToWindow({0, 0});
  EXPECT_EQ(corner.x, p.x);
  EXPECT_EQ(corner.y, p.y + THintManager::kCursorMargin);
  auto& s = Surface();
  backend::WritePng(s.Pixels(), std::string(LUMORA_BINARY_DIR) + "/tooltip.png");
  EXPECT_EQ(s.PixelAt(corner.x, corner.y), Rgb(clWindowFrame));
  EXPECT_EQ(s.PixelAt(corner.x + 1, corner.y + 1), Rgb(clInfoBk));
  int ink = 0;
  for (int y = 0; y < tip->Height(); ++y)
    for (int x = 0; x < tip->Width(); ++x) ink += s.PixelAt(corner.x + x, corner.y + y) == Rgb(clInfoText);
  EXPECT_GT(ink, 20);
  Wait(2500);
  EXPECT_NE(s.PixelAt(corner.x + 1, corner.y + 1), Rgb(clInfoBk));  // gone again
}

// Only controls whose ShowHint is on have tips; ParentShowHint follows the parent.
TEST_F(HintTest, ShowHintRules) {
  TSpeedButton& exit = Button("BtnExit");
  exit.SetShowHint(false);
  MoveTo(At(exit, 5, 5));
  Wait(1000);
  EXPECT_EQ(Tip(), "");
  exit.SetParentShowHint(true);
  toolBar_->SetShowHint(true);
  EXPECT_TRUE(THintManager::ShowsHint(&exit));
  exit.SetHint("");
  EXPECT_FALSE(THintManager::ShowsHint(&exit));
}
