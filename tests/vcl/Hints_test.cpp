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

// The tip is a window of its own below the pointer; the form's pixels stay as they were,
// and the tip takes no input of its own.
TEST_F(HintTest, TipIsDrawnBelowThePointer) {
  TPoint p = At(Button("BtnZoom"), 10, 10);
  MoveTo(p);
  std::uint32_t under = Surface().PixelAt(p.x + 1, p.y + THintManager::kCursorMargin + 1);
  Wait(500);
  ASSERT_EQ(Tip(), "Zoom");
  THintWindow* tip = THintManager::Get()->Window();
  ASSERT_NE(tip, nullptr);
  TRect at = tip->Bounds();
  EXPECT_EQ(at.left, p.x);
  EXPECT_EQ(at.top, p.y + THintManager::kCursorMargin);
  TScreenView view(*backend_, *form_);
  backend::WritePng(view.Pixels(), std::string(LUMORA_BINARY_DIR) + "/tooltip.png");
  EXPECT_EQ(view.At(at.left, at.top), Rgb(clWindowFrame));
  EXPECT_EQ(view.At(at.left + 1, at.top + 1), Rgb(clInfoBk));
  EXPECT_EQ(Surface().PixelAt(at.left + 1, at.top + 1), under);  // not drawn into the form
  int ink = 0;
  for (int y = at.top; y < at.bottom; ++y)
    for (int x = at.left; x < at.right; ++x) ink += view.At(x, y) == Rgb(clInfoText);
  EXPECT_GT(ink, 20);
  EXPECT_FALSE(form_->OwnsSurface(0));
  EXPECT_TRUE(form_->OwnsSurface(backend_->ShownPopups(Id(*form_)).at(0)->Id()));
  Wait(2500);
  EXPECT_TRUE(backend_->ShownPopups(Id(*form_)).empty());  // gone again
  EXPECT_NE(TScreenView(*backend_, *form_).At(at.left + 1, at.top + 1), Rgb(clInfoBk));
}

// Near the screen's bottom right corner the tip stays on the screen: above the pointer,
// ending at the right edge.
TEST_F(HintTest, TipStaysOnTheScreen) {
  form_->SetBounds(1024 - 200, 768 - 40, form_->Width(), form_->Height());
  Application->ProcessMessages();
  TPoint p = At(Button("BtnHelp"), 10, 10);
  MoveTo(p);
  Wait(500);
  ASSERT_EQ(Tip(), "Help");
  TRect at = THintManager::Get()->Window()->Bounds();
  RECT onScreen = backend_->ShownPopups(Id(*form_)).at(0)->Bounds();
  EXPECT_LE(onScreen.bottom, 768);
  EXPECT_LE(onScreen.right, 1024);
  EXPECT_EQ(at.bottom, p.y);  // flipped above the pointer
  EXPECT_GT(at.Height(), 10);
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
