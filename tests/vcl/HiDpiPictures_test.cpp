// Pictures of the user interface on a dense display: whole multiples, nearest neighbour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/ButtonsGlyph.h"
#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

using namespace vcl;

TEST(HiDpiPictures, ScaleIsTheWholeRatioToNinetySix) {
  struct Case {
    int ppi, scale;
  } cases[] = {{0, 1},   {-96, 1}, {72, 1},  {96, 1},  {120, 1}, {144, 1},
               {191, 1}, {192, 2}, {240, 2}, {288, 3}, {384, 4}, {1 << 30, 8}};
  for (const Case& c : cases) EXPECT_EQ(TScreen::PictureScaleFor(c.ppi), c.scale) << c.ppi;
  EXPECT_EQ(UiPictureScale(), 1);  // no screen yet
}

TEST(HiDpiPictures, EachPixelBecomesASquareBlock) {
  gdi::Dib picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x);
  picture.SetHasAlpha(true);
  for (int factor : {1, 2, 3}) {
    gdi::Dib out = ScaleUpPicture(picture, factor);
    ASSERT_EQ(out.Width(), 3 * factor);
    ASSERT_EQ(out.Height(), 2 * factor);
    EXPECT_TRUE(out.HasAlpha());
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x)
        ASSERT_EQ(out.Row(y)[x], picture.Row(y / factor)[x / factor]) << factor << " at " << x << "," << y;
  }
  EXPECT_EQ(ScaleUpPicture(picture, 0).Width(), 3);
  EXPECT_TRUE(ScaleUpPicture(gdi::Dib(), 2).Empty());
}

namespace {

// A 4 x 3 glyph on olive (the see-through colour, from the bottom-left pixel) with one
// black pixel at (1, 1) and one red at (2, 0).
TBitmap Glyph() {
  TBitmap strip;
  strip.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) strip.Canvas().SetPixels(x, y, clOlive);
  strip.Canvas().SetPixels(1, 1, clBlack);
  strip.Canvas().SetPixels(2, 0, clRed);
  return strip;
}

// The glyph drawn in one state onto white, as it shows on the screen.
TBitmap Drawn(const TButtonGlyph& glyph, TButtonState state) {
  TBitmap target;
  target.SetSize(12, 12);
  target.Canvas().Brush().SetColor(clWhite);
  target.Canvas().FillRect({0, 0, 12, 12});
  glyph.Draw(target.Canvas(), {0, 0}, state);
  return target;
}

}  // namespace

// At 192 dpi a glyph's pixel is a 2 x 2 block, the see-through colour stays see-through,
// and the disabled image's white dot sits one glyph pixel (two screen pixels) off.
TEST(HiDpiPictures, ButtonGlyphDoublesAt192) {
  struct Case {
    int ppi, scale;
  } cases[] = {{96, 1}, {120, 1}, {192, 2}};
  for (const Case& c : cases) {
    StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, c.ppi));
    TButtonGlyph glyph;
    glyph.SetGlyph(Glyph());
    const int s = c.scale;
    EXPECT_EQ(glyph.ImageSize().cx, 4 * s) << c.ppi;
    EXPECT_EQ(glyph.ImageSize().cy, 3 * s) << c.ppi;
    TBitmap up = Drawn(glyph, bsUp);
    for (int dy = 0; dy < s; ++dy)
      for (int dx = 0; dx < s; ++dx) {
        EXPECT_EQ(up.Canvas().Pixels(1 * s + dx, 1 * s + dy), clBlack) << c.ppi;
        EXPECT_EQ(up.Canvas().Pixels(2 * s + dx, 0 * s + dy), clRed) << c.ppi;
        EXPECT_EQ(up.Canvas().Pixels(0 * s + dx, 0 * s + dy), clWhite) << c.ppi;
      }
    EXPECT_EQ(up.Canvas().Pixels(1 * s + s, 1 * s), clWhite) << c.ppi;  // the block ends there
    EXPECT_EQ(up.Canvas().Pixels(4 * s, 0), clWhite) << c.ppi;          // nothing past the glyph
    TBitmap disabled = Drawn(glyph, bsDisabled);
    EXPECT_EQ(disabled.Canvas().Pixels(2 * s, 2 * s), ColorToRGB(clBtnHighlight)) << c.ppi;
    EXPECT_EQ(disabled.Canvas().Pixels(2 * s + s - 1, 2 * s + s - 1), ColorToRGB(clBtnHighlight)) << c.ppi;
    EXPECT_EQ(disabled.Canvas().Pixels(1 * s + s - 1, 1 * s), ColorToRGB(clBtnShadow)) << c.ppi;
    EndApplication();
  }
}

namespace {

// The caption's close box of a form made from a description, as shown on a display of
// that density.
struct TShownFrame {
  int width = 0, height = 0, frame = 0, caption = 0;
  gdi::Dib closeBox;
  int captionTextHeight = 0;       // rows of the caption's text
  std::vector<std::string> cross;  // the close box's ink, cut to its bounds: "X" ink, "." not
};

TShownFrame ShowFrame(int ppi) {
  StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, ppi));
  TForm* form = nullptr;
  Application->CreateForm(form,
                          "object F: TForm\n  Caption = 'F'\n  ClientWidth = 300\n  ClientHeight = 200\n"
                          "  PixelsPerInch = 96\n  TextHeight = 16\nend\n",
                          "F.dfm");
  form->Show();
  Application->ProcessMessages();
  TShownFrame shown{form->Width(), form->Height(), form->FrameWidth(), form->CaptionHeight(), {}, 0, {}};
  // The close box sits two (scaled) pixels inside the caption's top right corner; it is
  // 16 x 14 stored pixels and grows by what the caption grows beyond the whole multiple.
  const int s = form->FrameScale(), f = form->FrameWidth();
  const int grown = form->CaptionHeight() - 19 * s;
  TRect box{form->Width() - f - 2 * s - 16 * s - grown, f + 2 * s, form->Width() - f - 2 * s,
            f + 2 * s + 14 * s + grown};
  const gdi::Dib& pixels = form->Surface()->Pixels();
  shown.closeBox = gdi::Dib(box.Width(), box.Height());
  for (int y = 0; y < box.Height(); ++y)
    for (int x = 0; x < box.Width(); ++x) shown.closeBox.Row(y)[x] = pixels.Row(box.top + y)[box.left + x];
  auto rgb = [](TColor c) {
    COLORREF ref = ColorToRGB(c);
    return static_cast<std::uint32_t>((GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref));
  };
  // The cross: the box's text-coloured pixels inside its edges, cut to their bounds.
  int top = box.Height(), bottom = 0, left = box.Width(), right = 0;
  for (int y = 2 * s; y < box.Height() - 2 * s; ++y)
    for (int x = 2 * s; x < box.Width() - 2 * s; ++x)
      if ((shown.closeBox.Row(y)[x] & 0xFFFFFF) == rgb(clBtnText)) {
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
        left = std::min(left, x), right = std::max(right, x + 1);
      }
  for (int y = top; y < bottom; ++y) {
    std::string row;
    for (int x = left; x < right; ++x) row += (shown.closeBox.Row(y)[x] & 0xFFFFFF) == rgb(clBtnText) ? 'X' : '.';
    shown.cross.push_back(row);
  }
  // The caption's text rows, left of the boxes.
  TRect cap = form->CaptionRect();
  int first = -1, last = -1;
  for (int y = cap.top; y < cap.bottom; ++y)
    for (int x = cap.left; x < box.left - 60 * s; ++x)
      if ((pixels.Row(y)[x] & 0xFFFFFF) == rgb(clCaptionText)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  shown.captionTextHeight = first < 0 ? 0 : last - first + 1;
  EndApplication();
  return shown;
}

}  // namespace

// At 192 dpi every part of the frame doubles and the close box is the stored one with each
// pixel a 2 x 2 block.
TEST(HiDpiPictures, FrameAndCaptionBoxesDoubleAt192) {
  TShownFrame at96 = ShowFrame(96), at120 = ShowFrame(120), at192 = ShowFrame(192);
  EXPECT_EQ(at96.width, 308);
  EXPECT_EQ(at96.frame, 4);
  EXPECT_EQ(at96.caption, 19);
  EXPECT_EQ(at120.width, 375 + 8);
  EXPECT_EQ(at120.frame, 4);
  EXPECT_EQ(at192.cross.size(), 2 * at96.cross.size());
  EXPECT_EQ(at192.width, 2 * at96.width);
  EXPECT_EQ(at192.height, 2 * at96.height);
  EXPECT_EQ(at192.frame, 8);
  EXPECT_EQ(at192.caption, 38);
  ASSERT_EQ(at96.closeBox.Width(), 16);
  gdi::Dib expected = ScaleUpPicture(at96.closeBox, 2);
  ASSERT_EQ(at192.closeBox.Width(), expected.Width());
  ASSERT_EQ(at192.closeBox.Height(), expected.Height());
  int differing = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      differing += (at192.closeBox.Row(y)[x] & 0xFFFFFF) != (expected.Row(y)[x] & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
}

namespace {

// A speed button of 25 x 25 at 96 dpi without a glyph, raised or held down, as shown on a
// display of that density.
gdi::Dib ShownSpeedButton(int ppi, bool held) {
  auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  TForm* form = nullptr;
  Application->CreateForm(form,
                          "object F: TForm\n  ClientWidth = 100\n  ClientHeight = 60\n  PixelsPerInch = 96\n"
                          "  TextHeight = 13\n  object B: TSpeedButton\n    Left = 10\n    Top = 10\n"
                          "    Width = 25\n    Height = 25\n  end\nend\n",
                          "F.dfm");
  auto* button = dynamic_cast<TControl*>(form->FindComponent("B"));
  form->Show();
  Application->ProcessMessages();
  const TPoint o = form->ClientOffset();
  if (held) {
    backend->MouseDown(form->Surface()->Id(), o.x + button->Left() + 5, o.y + button->Top() + 5);
    Application->ProcessMessages();
  }
  auto* surface = backend->FindSurface(form->Surface()->Id());
  gdi::Dib shown(button->Width(), button->Height());
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
      shown.Row(y)[x] = surface->PixelAt(o.x + button->Left() + x, o.y + button->Top() + y) & 0xFFFFFF;
  EndApplication();
  return shown;
}

}  // namespace

// A speed button's raised and sunken edges are pictures too: at 192 dpi the stored one
// with each pixel a 2 x 2 block, not one-pixel lines round a doubled face.
TEST(HiDpiPictures, SpeedButtonEdgesDoubleAt192) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held down" : "raised");
    gdi::Dib low = ShownSpeedButton(96, held), high = ShownSpeedButton(192, held);
    ASSERT_EQ(high.Width(), 50);
    ASSERT_EQ(high.Height(), 50);
    gdi::Dib expected = ScaleUpPicture(low, 2);
    int differing = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) differing += high.Row(y)[x] != expected.Row(y)[x];
    EXPECT_EQ(differing, 0);
    // The edges are there to compare: the far corner differs from the middle.
    EXPECT_NE(low.Row(24)[24], low.Row(12)[12]);
  }
}

// With large fonts the caption grows with its text, as the platform's system metrics do
// (24 pixels at 120 dpi, 28 at 144), and its boxes with it; the borders and the boxes'
// crosses are pictures and keep their stored pixels. The client area keeps what the
// description says, scaled by the form's rule.
TEST(HiDpiPictures, LargeFontsGrowTheCaptionNotItsPictures) {
  TShownFrame at96 = ShowFrame(96);
  ASSERT_GE(at96.cross.size(), 5u);
  ASSERT_GT(at96.captionTextHeight, 5);
  struct Case {
    int ppi, caption, boxWidth, boxHeight, width, height;
    double font;  // the caption font's growth: 11 pixels becomes 14 and 17
  } cases[] = {{120, 24, 21, 19, 375 + 8, 250 + 32, 14.0 / 11}, {144, 28, 25, 23, 450 + 8, 300 + 36, 17.0 / 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    TShownFrame shown = ShowFrame(c.ppi);
    EXPECT_EQ(shown.frame, 4);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    EXPECT_EQ(shown.closeBox.Width(), c.boxWidth);
    EXPECT_EQ(shown.closeBox.Height(), c.boxHeight);
    EXPECT_EQ(shown.cross, at96.cross);
    EXPECT_NEAR(double(shown.captionTextHeight) / at96.captionTextHeight, c.font, 0.15);
  }
}
