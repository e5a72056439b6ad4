// Pop-ups: where the platform's rule puts them, and how the headless window system shows them.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"

using namespace vcl;

// Below the anchor at its left edge; moved left at the right edge; flipped above at the
// bottom when it fits there, else raised; never off the left or top of the work area.
TEST(PlacePopupTest, PlatformRule) {
  const RECT screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    RECT anchor;
    SIZE size;
    RECT work;
    POINT expected;
  } cases[] = {
      {"room below", {100, 50, 140, 69}, {150, 200}, screen, {100, 69}},
      {"ends exactly at the bottom", {100, 349, 140, 568}, {150, 200}, screen, {100, 568}},
      {"right edge: shifted left", {950, 50, 990, 69}, {150, 200}, screen, {874, 69}},
      {"bottom edge: flipped above", {100, 700, 140, 719}, {150, 200}, screen, {100, 500}},
      {"corner: both", {1000, 740, 1020, 759}, {150, 200}, screen, {874, 540}},
      {"no room above either: raised to the bottom", {100, 100, 140, 119}, {150, 700}, screen, {100, 68}},
      {"anchor off the left", {-50, 50, -10, 69}, {150, 200}, screen, {0, 69}},
      {"larger than the screen", {300, 300, 340, 319}, {2000, 1000}, screen, {0, 0}},
      {"a panel at the top", {100, 10, 140, 29}, {150, 200}, {0, 24, 1024, 768}, {100, 29}},
      {"flipped above into the panel: raised instead",
       {100, 200, 140, 219},
       {150, 600},
       {0, 24, 1024, 768},
       {100, 168}},
      {"work area on a second screen", {1100, 50, 1140, 69}, {150, 200}, {1024, 0, 2048, 768}, {1100, 69}},
      {"left of a second screen's work area", {1000, 50, 1040, 69}, {150, 200}, {1024, 0, 2048, 768}, {1024, 69}},
  };
  for (const Case& c : cases) {
    POINT p = PlacePopup(c.anchor, c.size, c.work);
    EXPECT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_EQ(p.y, c.expected.y) << c.what;
  }
}

class HeadlessPopupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    window_ = backend_->CreateSurface(300, 120);
    window_->SetBounds(900, 600, 300, 120);
    window_->Show(scNormal);
  }
  // The window goes before the backend that made it.
  void TearDown() override {
    window_.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<TSurface> window_;
};

// Placed beside an anchor in the owner's coordinates, by the rule, on the screen.
TEST_F(HeadlessPopupTest, PlacedOnTheScreenByTheRule) {
  auto popup = CurrentBackend().CreatePopup(*window_, TPopupKind::Menu);
  popup->Place({10, 40, 50, 58}, 150, 200);
  auto* shown = backend_->FindPopup(popup->Id());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Bounds().left, 874);  // 910 + 150 passes 1024
  EXPECT_EQ(shown->Bounds().top, 440);   // 658 + 200 passes 768: above the anchor at 640
  EXPECT_EQ(popup->Origin().x, -26);
  EXPECT_EQ(popup->Origin().y, -160);
  EXPECT_EQ(popup->Pixels().Width(), 150);
  EXPECT_EQ(popup->Pixels().Height(), 200);
  EXPECT_FALSE(popup->Visible());
  EXPECT_TRUE(backend_->ShownPopups(window_->Id()).empty());
  popup->Show();
  EXPECT_EQ(backend_->ShownPopups(window_->Id()).size(), 1u);
  // Showing a pop-up leaves the active window as it was.
  EXPECT_EQ(backend_->ActiveSurface()->Id(), window_->Id());
  popup->Hide();
  EXPECT_TRUE(backend_->ShownPopups(window_->Id()).empty());
  std::uint32_t id = popup->Id();
  popup.reset();
  EXPECT_EQ(backend_->FindPopup(id), nullptr);
}

// While the owner holds the capture, input over a pop-up reaches the owner in its own
// coordinates; without the capture it stays the pop-up's.
TEST_F(HeadlessPopupTest, CaptureTakesThePopupsInput) {
  auto popup = CurrentBackend().CreatePopup(*window_, TPopupKind::Menu);
  popup->Place({10, 40, 50, 58}, 150, 200);
  popup->Show();
  TBackendEvent e;
  backend_->MouseMove(popup->Id(), 5, 6);
  ASSERT_TRUE(backend_->WaitEvent(e, 0));
  EXPECT_EQ(e.surface, popup->Id());
  EXPECT_EQ(e.x, 5);
  window_->CaptureMouse(true);
  backend_->MouseDown(popup->Id(), 5, 6);
  ASSERT_TRUE(backend_->WaitEvent(e, 0));
  EXPECT_EQ(e.surface, window_->Id());
  EXPECT_EQ(e.x, 5 - 26);
  EXPECT_EQ(e.y, 6 - 160);
  window_->CaptureMouse(false);
}

// The screen shows the windows with their shown pop-ups on top.
TEST_F(HeadlessPopupTest, ScreenshotStacksPopupsOnTop) {
  for (int y = 0; y < 120; ++y) std::fill(window_->Pixels().Row(y), window_->Pixels().Row(y) + 300, 0xFF0000FFu);
  auto popup = CurrentBackend().CreatePopup(*window_, TPopupKind::Tip);
  popup->Place({0, 0, 1, 20}, 20, 10);
  for (int y = 0; y < 10; ++y) std::fill(popup->Pixels().Row(y), popup->Pixels().Row(y) + 20, 0xFFFFFF00u);
  gdi::Dib before = backend_->Screenshot();
  EXPECT_EQ(before.Row(625)[905] & 0xFFFFFF, 0x0000FFu);
  popup->Show();
  gdi::Dib after = backend_->Screenshot();
  EXPECT_EQ(after.Row(625)[905] & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(after.Row(635)[905] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(after.Row(10)[10] & 0xFFFFFF, 0u);
}

// A window manager's move and resize are asked for only where one runs.
TEST_F(HeadlessPopupTest, MoveResizeOnlyWithAWindowManager) {
  auto* shown = backend_->FindSurface(window_->Id());
  EXPECT_FALSE(window_->BeginMoveResize(THitArea::Caption, 950, 610, false));
  backend_->SetWindowManager(true);
  EXPECT_TRUE(window_->BeginMoveResize(THitArea::Caption, 950, 610, false));
  EXPECT_TRUE(window_->BeginMoveResize(THitArea::BottomRight, 1199, 719, false));
  EXPECT_TRUE(window_->BeginMoveResize(THitArea::Caption, 0, 0, true));
  EXPECT_EQ(shown->MoveResizeRequests(),
            (std::vector<std::string>{"move 950,610", "resize BottomRight 1199,719", "keyboard move"}));
}
