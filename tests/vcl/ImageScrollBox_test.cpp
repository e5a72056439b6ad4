// TImage's size rules and TScrollBox's scroll bars, as the picture pane relies on them.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "vcl/Bitmap.h"
#include "vcl/Image.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"

using namespace vcl;

namespace {

void SetPictureSize(TImage& image, int w, int h) {
  TBitmap bitmap;
  bitmap.SetSize(w, h);
  image.Picture().SetGraphic(&bitmap);
}

class PaneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
    box = new TScrollBox(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 200, 150);  // client 196 x 146 inside the sunken edge
    image = new TImage(form);
    image->SetParent(box);
    image->SetBounds(0, 0, 243, 180);
    image->SetAutoSize(true);
  }
  TForm* form = nullptr;
  TScrollBox* box = nullptr;
  TImage* image = nullptr;
};

}  // namespace

TEST_F(PaneTest, AutoSizeTakesTheNaturalSize) {
  image->SetLeft(5);
  SetPictureSize(*image, 30, 20);
  EXPECT_EQ(image->BoundsRect(), (TRect{5, 0, 35, 20}));  // position kept
  // A picture with a side of 0 leaves the size alone.
  SetPictureSize(*image, 0, 0);
  EXPECT_EQ(image->Width(), 30);
  EXPECT_EQ(image->Height(), 20);
  // Without AutoSize the size stays; assigning AutoSize takes the size even if unchanged.
  image->SetAutoSize(false);
  SetPictureSize(*image, 60, 40);
  EXPECT_EQ(image->Width(), 30);
  image->SetBounds(5, 0, 400, 400);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 60);
  EXPECT_EQ(image->Height(), 40);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 60);
  // Stretch changes the drawing, not the size.
  image->SetStretch(true);
  EXPECT_EQ(image->Width(), 60);
}

// A centred picture's spare room is split rounding down: the extra pixel of an odd
// difference goes right and below.
TEST_F(PaneTest, CentredPictureRoundsItsPlaceDown) {
  image->SetAutoSize(false);
  image->SetBounds(0, 0, 100, 50);
  image->SetCenter(true);
  TBitmap bitmap;
  bitmap.SetSize(31, 21);
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect(TRect{0, 0, 31, 21});
  image->Picture().SetGraphic(&bitmap);
  form->Show();
  Application->ProcessMessages();
  const TScreenView view(*backend_, *form);
  const TPoint o = image->ClientToWindow({0, 0});
  const std::uint32_t red = 0xFF0000;
  EXPECT_EQ(view.At(o.x + 34, o.y + 14), red);  // (100 - 31) / 2, (50 - 21) / 2
  EXPECT_EQ(view.At(o.x + 64, o.y + 34), red);
  EXPECT_NE(view.At(o.x + 33, o.y + 14), red);
  EXPECT_NE(view.At(o.x + 34, o.y + 13), red);
  EXPECT_NE(view.At(o.x + 65, o.y + 34), red);
  EXPECT_NE(view.At(o.x + 64, o.y + 35), red);
}

// Bars show in a direction exactly while the child is larger than the visible area.
TEST_F(PaneTest, BarsExactlyWhenLarger) {
  struct Case {
    int w, h;
    bool horizontal, vertical;
  } cases[] = {
      {100, 100, false, false}, {196, 146, false, false}, {197, 100, true, false}, {100, 147, false, true},
      {197, 146, true, true},  // the horizontal bar takes 16 pixels, so the height no longer fits
      {300, 130, true, false},  {300, 131, true, true},   {180, 300, false, true}, {181, 300, true, true},
  };
  for (const Case& c : cases) {
    SetPictureSize(*image, c.w, c.h);
    EXPECT_EQ(box->BarVisible(sbHorizontal), c.horizontal) << c.w << "x" << c.h;
    EXPECT_EQ(box->BarVisible(sbVertical), c.vertical) << c.w << "x" << c.h;
    EXPECT_EQ(box->ClientWidth(), 196 - (c.vertical ? 16 : 0));
    EXPECT_EQ(box->ClientHeight(), 146 - (c.horizontal ? 16 : 0));
  }
}

TEST_F(PaneTest, PositionReducedWhenTheExtentShrinks) {
  SetPictureSize(*image, 400, 100);
  box->SetPosition(sbHorizontal, 1000);
  EXPECT_EQ(box->Position(sbHorizontal), 400 - 196);
  EXPECT_EQ(image->Left(), -(400 - 196));
  // The next picture stays at the scroll position as far as its size allows.
  SetPictureSize(*image, 250, 100);
  EXPECT_EQ(box->Position(sbHorizontal), 250 - 196);
  EXPECT_EQ(image->Left(), -(250 - 196));
  SetPictureSize(*image, 100, 100);
  EXPECT_EQ(box->Position(sbHorizontal), 0);
  EXPECT_EQ(image->Left(), 0);
  EXPECT_FALSE(box->BarVisible(sbHorizontal));
}

// A hidden image does not count: no bars, and the position goes back to 0.
TEST_F(PaneTest, HiddenImageDoesNotCount) {
  SetPictureSize(*image, 500, 500);
  box->SetPosition(sbVertical, 100);
  EXPECT_EQ(image->Top(), -100);
  image->SetVisible(false);
  EXPECT_FALSE(box->BarVisible(sbHorizontal));
  EXPECT_FALSE(box->BarVisible(sbVertical));
  EXPECT_EQ(box->Position(sbVertical), 0);
  EXPECT_EQ(image->Top(), 0);
  image->SetVisible(true);
  EXPECT_TRUE(box->BarVisible(sbVertical));
}

// Zoom mode: an image aligned to the client fills the visible area and nothing scrolls.
TEST_F(PaneTest, ClientAlignedImageFillsTheVisibleArea) {
  SetPictureSize(*image, 500, 500);
  box->SetPosition(sbVertical, 100);
  image->SetStretch(true);
  image->SetAutoSize(false);
  image->SetAlign(alClient);
  EXPECT_FALSE(box->BarVisible(sbHorizontal));
  EXPECT_FALSE(box->BarVisible(sbVertical));
  EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 196, 146}));
  box->SetBounds(0, 0, 300, 250);
  EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 296, 246}));
  // Back to natural mode: the image keeps the visible area's size until the picture is
  // loaded again, which gives it the natural size at the top-left, unscrolled.
  image->SetStretch(false);
  image->SetAutoSize(true);
  image->SetAlign(alNone);
  EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 296, 246}));
  EXPECT_FALSE(box->BarVisible(sbVertical));
  SetPictureSize(*image, 500, 500);
  EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 500, 500}));
  EXPECT_TRUE(box->BarVisible(sbVertical));
  EXPECT_EQ(box->Position(sbVertical), 0);
}

// Clicks on the arrows scroll by a line, in the track by a page; a double click on a
// bar is no double click of the pane.
TEST_F(PaneTest, ArrowsAndPages) {
  SetPictureSize(*image, 100, 1000);
  int dbl = 0;
  box->OnDblClick = [&](TObject*) { ++dbl; };
  form->Show();
  TPoint origin = box->ClientToWindow({0, 0});
  int barX = origin.x + box->ClientWidth() + 8;
  int downArrowY = origin.y + box->ClientHeight() - 8;
  backend_->Click(Id(*form), barX, downArrowY);
  Application->ProcessMessages();
  EXPECT_EQ(box->Position(sbVertical), TScrollBox::kIncrement);
  backend_->Click(Id(*form), barX, downArrowY - 40);  // the track below the thumb
  Application->ProcessMessages();
  EXPECT_EQ(box->Position(sbVertical), TScrollBox::kIncrement + box->ClientHeight());
  EXPECT_EQ(dbl, 0);
  backend_->Click(Id(*form), origin.x + 150, origin.y + 10);
  backend_->Click(Id(*form), origin.x + 150, origin.y + 10);
  Application->ProcessMessages();
  EXPECT_EQ(dbl, 1);
}
