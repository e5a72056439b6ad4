// Speed buttons: the click rules, toggles and groups, Down from code, the tool bar's own click, drawing.
#include <gtest/gtest.h>

#include "ButtonsToolBarFixture.h"

using namespace vcl;

namespace {

enum class Gesture { Click, ReleaseOutside, OutAndBack, DoubleClick };

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

}  // namespace

TEST_F(ToolBarTest, DescriptionGivesTheButtons) {
  TSpeedButton& zoom = Button("BtnZoom");
  EXPECT_EQ(zoom.GroupIndex(), 3);
  EXPECT_TRUE(zoom.AllowAllUp());
  EXPECT_FALSE(zoom.Down());
  EXPECT_TRUE(Button("BtnToolbar").Down());
  EXPECT_TRUE(Button("BtnSizebar").Down());
  EXPECT_FALSE(Button("BtnOpen").Down());
  EXPECT_EQ(zoom.NumGlyphs(), 2);
  EXPECT_EQ(zoom.Glyph().Width(), 32);
  EXPECT_EQ(Button("BtnSizebar").Hint(), "Sze bar");
  EXPECT_TRUE(Button("BtnOpen").ShowHint());
  EXPECT_EQ(Button("BtnHelp").BoundsRect(), (TRect{125, 2, 145, 22}));
}

// Each row starts from the buttons' stored state.
TEST_F(ToolBarTest, ClickRules) {
  struct Case {
    const char* button;
    Gesture gesture;
    bool allowAllUp;
    std::vector<std::string> clicks;
    bool downAfter;
  } cases[] = {
      {"BtnOpen", Gesture::Click, false, {"BtnOpen"}, false},
      {"BtnOpen", Gesture::ReleaseOutside, false, {}, false},
      {"BtnOpen", Gesture::OutAndBack, false, {"BtnOpen"}, false},
      {"BtnOpen", Gesture::DoubleClick, false, {"BtnOpen", "BtnOpen"}, false},
      // A toggle flips Down first and then raises its click.
      {"BtnZoom", Gesture::Click, true, {"BtnZoom+"}, true},
      {"BtnToolbar", Gesture::Click, true, {"BtnToolbar"}, false},
      {"BtnZoom", Gesture::DoubleClick, true, {"BtnZoom+", "BtnZoom"}, false},
      {"BtnToolbar", Gesture::DoubleClick, true, {"BtnToolbar", "BtnToolbar+"}, true},
      {"BtnZoom", Gesture::ReleaseOutside, true, {}, false},
      {"BtnZoom", Gesture::OutAndBack, true, {"BtnZoom+"}, true},
      // Without AllowAllUp the one button down of its group stays down, and still clicks.
      {"BtnSizebar", Gesture::Click, false, {"BtnSizebar+"}, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    TSpeedButton& b = Button(c.button);
    b.SetAllowAllUp(c.allowAllUp);
    TPoint inside = At(b, 10, 10), outside = At(b, 10, 40);
    switch (c.gesture) {
      case Gesture::Click: Click(inside); break;
      case Gesture::ReleaseOutside:
        Down(inside);
        MoveTo(outside, kmLeft);
        EXPECT_EQ(b.State(), b.Down() ? bsExclusive : bsUp) << c.button;  // drawn up again outside
        Up(outside);
        break;
      case Gesture::OutAndBack:
        Down(inside);
        MoveTo(outside, kmLeft);
        MoveTo(inside, kmLeft);
        Up(inside);
        break;
      case Gesture::DoubleClick: DoubleClick(inside); break;
    }
    EXPECT_EQ(clicks_, c.clicks) << c.button << " gesture " << static_cast<int>(c.gesture);
    EXPECT_EQ(b.Down(), c.downAfter) << c.button << " gesture " << static_cast<int>(c.gesture);
    EXPECT_EQ(b.State(), c.downAfter ? bsExclusive : bsUp) << c.button;
  }
}

// Held down inside, a plain button looks pressed; a toggle that is down keeps its look.
TEST_F(ToolBarTest, PressedLookWhileHeld) {
  Down(At(Button("BtnOpen"), 5, 5));
  EXPECT_EQ(Button("BtnOpen").State(), bsDown);
  Up(At(Button("BtnOpen"), 5, 5));
  EXPECT_EQ(Button("BtnOpen").State(), bsUp);
  Pause();
  Down(At(Button("BtnToolbar"), 5, 5));
  EXPECT_EQ(Button("BtnToolbar").State(), bsExclusive);
}

// Down set from code changes the look only; a button of group 0 cannot be down.
TEST_F(ToolBarTest, DownFromCodeRaisesNothing) {
  Button("BtnZoom").SetDown(true);
  Button("BtnToolbar").SetDown(false);
  Button("BtnOpen").SetDown(true);
  EXPECT_TRUE(Button("BtnZoom").Down());
  EXPECT_FALSE(Button("BtnToolbar").Down());
  EXPECT_FALSE(Button("BtnOpen").Down());
  EXPECT_TRUE(clicks_.empty());
}

// Buttons of one group let each other up; each of the tool bar's toggles is alone in its group.
TEST_F(ToolBarTest, GroupsAreExclusive) {
  Click(At(Button("BtnZoom"), 5, 5));
  EXPECT_TRUE(Button("BtnToolbar").Down());
  EXPECT_TRUE(Button("BtnSizebar").Down());
  Button("BtnZoom").SetGroupIndex(1);  // now with Tool bar, which it pushes up
  EXPECT_FALSE(Button("BtnToolbar").Down());
  Pause();
  Click(At(Button("BtnToolbar"), 5, 5));
  EXPECT_TRUE(Button("BtnToolbar").Down());
  EXPECT_FALSE(Button("BtnZoom").Down());
}

// A disabled button shows its disabled look and ignores the mouse.
TEST_F(ToolBarTest, DisabledButtonIgnoresTheMouse) {
  TSpeedButton& open = Button("BtnOpen");
  open.SetEnabled(false);
  EXPECT_EQ(open.State(), bsDisabled);
  Click(At(open, 10, 10));
  Pause();
  DoubleClick(At(open, 10, 10));
  for (const std::string& c : clicks_) EXPECT_NE(c, "BtnOpen");
  EXPECT_EQ(open.State(), bsDisabled);
  open.SetEnabled(true);
  Pause();
  Click(At(open, 10, 10));
  EXPECT_EQ(clicks_.back(), "BtnOpen");
}

// The panel's own click on its free area, also over the hidden pictures; once for a double click.
TEST_F(ToolBarTest, ToolBarFreeAreaClick) {
  Click(At(*toolBar_, 200, 12));
  EXPECT_EQ(clicks_, (std::vector<std::string>{"ToolBar"}));
  Pause();
  Click(At(*toolBar_, 280, 8));  // where ImgFloppyDisk lies, hidden
  Pause();
  Click(At(*toolBar_, 31, 12));  // between Open and Exit
  EXPECT_EQ(clicks_.size(), 3u);
  clicks_.clear();
  Pause();
  DoubleClick(At(*toolBar_, 200, 12));
  EXPECT_EQ(clicks_, (std::vector<std::string>{"ToolBar"}));
}

// Raised, pressed (image one pixel down and right), down on the checkered face, disabled image.
TEST_F(ToolBarTest, ButtonLooks) {
  auto& s = Surface();
  TSpeedButton& open = Button("BtnOpen");
  const gdi::Dib& strip = open.Glyph().Dib();
  std::uint32_t transparent = strip.Row(15)[0] & 0xFFFFFF;
  // Whether the image from the strip's column `from` shows with its top-left at (x, y).
  auto imageAt = [&](TSpeedButton& b, int from, int x, int y) {
    const gdi::Dib& g = b.Glyph().Dib();
    for (int gy = 0; gy < 16; ++gy)
      for (int gx = 0; gx < 16; ++gx) {
        std::uint32_t p = g.Row(gy)[from + gx] & 0xFFFFFF;
        if (p != transparent && s.PixelAt(At(b, x + gx, 0).x, At(b, 0, y + gy).y) != p) return false;
      }
    return true;
  };
  TPoint corner = At(open, 0, 0), far = At(open, 19, 19);
  EXPECT_EQ(s.PixelAt(corner.x, corner.y), Rgb(cl3DLight));
  EXPECT_EQ(s.PixelAt(far.x, far.y), Rgb(cl3DDkShadow));
  EXPECT_TRUE(imageAt(open, 0, 2, 2));
  backend::WritePng(s.Pixels(), std::string(LUMORA_BINARY_DIR) + "/toolbar-normal.png");

  Down(At(open, 10, 10));
  Application->ProcessMessages();
  EXPECT_TRUE(imageAt(open, 0, 3, 3));
  EXPECT_EQ(s.PixelAt(corner.x, corner.y), Rgb(clBtnShadow));  // sunken
  backend::WritePng(s.Pixels(), std::string(LUMORA_BINARY_DIR) + "/toolbar-pressed.png");
  Up(At(open, 10, 10));

  // Tool bar is down: sunken, the image moved, the face checkered where the image leaves it.
  TSpeedButton& tools = Button("BtnToolbar");
  EXPECT_TRUE(imageAt(tools, 0, 3, 3));
  TPoint face = At(tools, 2, 2);
  std::uint32_t a = s.PixelAt(face.x, face.y), b = s.PixelAt(face.x + 1, face.y), c = s.PixelAt(face.x, face.y + 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(b, c);
  EXPECT_TRUE((a == Rgb(clBtnFace) && b == Rgb(clBtnHighlight)) || (a == Rgb(clBtnHighlight) && b == Rgb(clBtnFace)));

  open.SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_TRUE(imageAt(open, 16, 2, 2));
  EXPECT_FALSE(imageAt(open, 0, 2, 2));
  backend::WritePng(s.Pixels(), std::string(LUMORA_BINARY_DIR) + "/toolbar-disabled.png");
}

// A glyph of one image gets a disabled image made from it: grey where it is dark, with a
// white shadow, and see-through elsewhere.
TEST(ButtonGlyphTest, MadeUpDisabledImage) {
  auto dib = std::make_shared<gdi::Dib>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) dib->Row(y)[x] = 0xFF00FF00;  // green: see-through (bottom-left)
  dib->Row(1)[1] = 0xFF000000;
  TBitmap strip;
  strip.SetDib(dib);
  TButtonGlyph glyph;
  glyph.SetGlyph(strip);
  TBitmap target;
  target.SetSize(4, 4);
  target.Canvas().Brush().SetColor(clRed);
  target.Canvas().FillRect(TRect{0, 0, 4, 4});
  glyph.Draw(target.Canvas(), {0, 0}, bsDisabled);
  auto px = [&](int x, int y) { return target.Dib().Row(y)[x] & 0xFFFFFF; };
  EXPECT_EQ(px(1, 1), Rgb(clBtnShadow));
  EXPECT_EQ(px(2, 2), Rgb(clBtnHighlight));
  EXPECT_EQ(px(0, 0), 0xFF0000u);  // untouched
  EXPECT_EQ(px(3, 3), 0xFF0000u);
}
