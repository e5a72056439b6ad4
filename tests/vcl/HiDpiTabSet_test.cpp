// The tab set on a dense display: its tabs, slanted sides and edges are the 96-dpi picture doubled.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

// Tabs without captions, so that only the figure is drawn; the plain background, since the
// era's fine check is a pattern of device pixels on every display.
const char* const kForm = R"(object F: TForm
  ClientWidth = 300
  ClientHeight = 100
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  PixelsPerInch = 96
  TextHeight = 13
  object Tabs: TTabSet
    Left = 10
    Top = 40
    Width = 200
    Height = 21
    StartMargin = 4
    DitherBackground = False
  end
end
)";

struct TShown {
  gdi::Dib pixels;  // the tab set's client area as shown
  int scale = 1;
};

TShown ShowTabs(int ppi, bool arrows = false) {
  auto owned = std::make_unique<backend::THeadlessBackend>(2048, 1536, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  TForm* form = nullptr;
  Application->CreateForm(form, kForm, "F.dfm");
  auto* tabs = dynamic_cast<TTabSet*>(form->FindComponent("Tabs"));
  EXPECT_NE(tabs, nullptr);
  for (int i = 0; i < (arrows ? 23 : 3); ++i) tabs->AddTab("");
  tabs->SetTabIndex(1);
  tabs->SetAutoScroll(arrows);
  form->Show();
  Application->ProcessMessages();
  auto* surface = backend->FindSurface(form->Surface()->Id());
  const TPoint o = form->ClientOffset();
  TShown shown;
  shown.scale = TScreen::PictureScaleFor(ppi);
  shown.pixels = gdi::Dib(tabs->Width(), tabs->Height());
  for (int y = 0; y < tabs->Height(); ++y)
    for (int x = 0; x < tabs->Width(); ++x)
      shown.pixels.Row(y)[x] = surface->PixelAt(o.x + tabs->Left() + x, o.y + tabs->Top() + y);
  EndApplication();
  return shown;
}

// How many pixels of high are not low's pixel at half the coordinates.
int NotDoubled(const gdi::Dib& low, const gdi::Dib& high) {
  int differ = 0;
  for (int y = 0; y < high.Height(); ++y)
    for (int x = 0; x < high.Width(); ++x)
      if (high.Row(y)[x] != low.Row(y / 2)[x / 2]) ++differ;
  return differ;
}

}  // namespace

TEST(HiDpiTabSet, TabsAreTheStoredPictureDoubledAt192) {
  for (bool arrows : {false, true}) {
    SCOPED_TRACE(arrows ? "with scroll arrows" : "all tabs shown");
    TShown low = ShowTabs(96, arrows), high = ShowTabs(192, arrows);
    ASSERT_EQ(high.pixels.Width(), 2 * low.pixels.Width());
    ASSERT_EQ(high.pixels.Height(), 2 * low.pixels.Height());
    // The figure has something to compare: the edges' black against the face.
    int dark = 0;
    for (int y = 0; y < low.pixels.Height(); ++y)
      for (int x = 0; x < low.pixels.Width(); ++x) dark += (low.pixels.Row(y)[x] & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 40);
    EXPECT_EQ(NotDoubled(low.pixels, high.pixels), 0);
  }
}
