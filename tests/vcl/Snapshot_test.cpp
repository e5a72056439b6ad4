// A sample form drawn on the headless backend: frame, caption, bevels, label and scroll box pixels.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"

using namespace vcl;

namespace {

// The pixel checks below depend on these figures and names: the form's width, the tool bar's
// height and the side panel's bevel width all fix where a colour is expected. Being a raw string,
// it keeps the backslashes in the path as written.
const char* const kSample = R"(object Sample: TForm
  Width = 420
  Height = 300
  Caption = 'Picture Viewer'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  object Tool: TPanel
    Align = alTop
    Height = 24
  end
  object Status: TPanel
    Align = alBottom
    Height = 20
    BevelInner = bvLowered
    Alignment = taLeftJustify
    Caption = 'c:\pictures\setup.bmp'
  end
  object Side: TPanel
    Align = alLeft
    Width = 120
    BevelOuter = bvLowered
    BevelInner = bvRaised
    BevelWidth = 2
    object Hello: TLabel
      Left = 8
      Top = 8
      Caption = 'A label'
      Font.Style = [fsBold]
    end
  end
  object Pane: TScrollBox
    Align = alClient
    object Picture: TImage
      AutoSize = True
    end
  end
end
)";

// A COLORREF has red in its low byte, while the surface's pixels have it above green and blue, so
// the two ends are swapped: 0x0000FF becomes 0xFF0000. ColorToRGB first turns system colours such
// as clBtnFace into real ones.
std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

}  // namespace

TEST_F(HeadlessTest, SampleFormSnapshot) {
  TForm* form = nullptr;
  Application->CreateForm(form, kSample, "Sample.dfm");
  auto* image = dynamic_cast<TImage*>(form->FindComponent("Picture"));
  ASSERT_NE(image, nullptr);
  TBitmap bitmap;
  // Larger than the pane both ways, so that both scroll bars are needed: the pane is at most 412 -
  // 120 = 292 wide and 300 - 23 - 24 - 20 = 233 high.
  bitmap.SetSize(400, 300);
  bitmap.Canvas().Brush().SetColor(clTeal);
  bitmap.Canvas().FillRect(TRect{0, 0, 400, 300});
  image->Picture().SetGraphic(&bitmap);
  form->Show();
  Application->ProcessMessages();
  auto* s = SurfaceOf(*form);
  ASSERT_NE(s, nullptr);
  // Written before the colour checks, so the picture is there to look at even when one of them
  // fails.
  backend::WritePng(s->Pixels(), std::string(LUMORA_BINARY_DIR) + "/sample-form.png");

  EXPECT_EQ(s->PixelAt(100, 10), Rgb(clActiveCaption));  // the active caption bar
  EXPECT_EQ(s->PixelAt(0, 100), Rgb(cl3DLight));         // the outer frame ring
  // Column 419 is the last of a form 420 wide.
  EXPECT_EQ(s->PixelAt(419, 100), Rgb(cl3DDkShadow));
  EXPECT_EQ(s->PixelAt(1, 100), Rgb(clBtnHighlight));
  TPoint client = form->ClientToWindow({0, 0});
  EXPECT_EQ(client.x, 4);
  EXPECT_EQ(client.y, 23);
  // The tool bar's raised bevel: highlight top-left, shadow bottom-right.
  EXPECT_EQ(s->PixelAt(client.x, client.y), Rgb(clBtnHighlight));
  // The frame takes 4 pixels on each side, leaving 412 columns; 411 and 23 are thus the tool bar's
  // last column and last row.
  EXPECT_EQ(s->PixelAt(client.x + 411, client.y + 23), Rgb(clBtnShadow));
  // The side panel: lowered outer bevel 2 wide, then raised.
  TPoint side = form->FindComponent("Side")
                    ? dynamic_cast<TControl*>(form->FindComponent("Side"))->ClientToWindow({0, 0})
                    : TPoint{};
  // With a bevel width of 2 the outer bevel covers columns 0 and 1, and the inner one starts at 2.
  // These two checks sit on either side of that border.
  EXPECT_EQ(s->PixelAt(side.x + 1, side.y + 10), Rgb(clBtnShadow));
  EXPECT_EQ(s->PixelAt(side.x + 2, side.y + 10), Rgb(clBtnHighlight));
  // The picture inside the scroll box, and its scroll bars.
  auto* pane = dynamic_cast<TScrollBox*>(form->FindComponent("Pane"));
  TPoint inner = pane->ClientToWindow({0, 0});
  EXPECT_EQ(s->PixelAt(inner.x + 5, inner.y + 5), Rgb(clTeal));
  EXPECT_TRUE(pane->BarVisible(sbHorizontal));
  EXPECT_TRUE(pane->BarVisible(sbVertical));
  // The label's text leaves dark pixels somewhere in its box.
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Hello"));
  TPoint l = label->ClientToWindow({0, 0});
  int dark = 0;
  for (int y = 0; y < label->Height(); ++y)
    for (int x = 0; x < label->Width(); ++x) dark += s->PixelAt(l.x + x, l.y + y) == 0;
  // Only pure black pixels count, and the low threshold keeps the check free of the exact letter
  // shapes.
  EXPECT_GT(dark, 10);
}

// The error display as drawn: caption bar, stop sign, text, OK button.
TEST_F(HeadlessTest, ErrorDisplaySnapshot) {
  Application->SetTitle("Picture Viewer");
  TForm* form = nullptr;
  Application->CreateForm(form, kSample, "Sample.dfm");
  form->Show();
  bool taken = false;
  // ShowException returns only after the box is closed, so the box has to be examined from this
  // script, set beforehand and run while the application idles.
  backend_->SetIdleScript([&] {
    TForm* box = Screen->ActiveForm();
    // False means nothing was done: no box is up yet, the sample form is still the active one, or
    // the box was already handled.
    if (!box || box == form || taken) return false;
    // Painting is forced here so that the surface holds the finished box before it is saved and
    // sampled.
    Application->PaintAll();
    backend::WritePng(SurfaceOf(*box)->Pixels(), std::string(LUMORA_BINARY_DIR) + "/error-display.png");
    taken = true;
    auto* s = SurfaceOf(*box);
    EXPECT_EQ(s->PixelAt(40, 8), Rgb(clActiveCaption));
    EXPECT_EQ(s->PixelAt(box->Width() / 2, box->Height() - 8), Rgb(clBtnFace));
    // Return answers the box, which lets the ShowException call below come back.
    backend_->Key(Id(*box), VK_RETURN);
    return true;
  });
  Application->ShowException("Unknown picture file extension (.gif)");
  // Without this the test would pass even if the script never found the box and its checks never
  // ran.
  EXPECT_TRUE(taken);
}
