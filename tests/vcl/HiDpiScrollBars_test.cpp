// Scroll bars on a dense display: arrows, thumbs, track and edges as 96 dpi's with each pixel a block.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/Panel.h"
#include "vcl/Screen.h"
#include "vcl/ScrollBar.h"
#include "vcl/ScrollBox.h"

using namespace vcl;

namespace {

// Pixels of a drawing, read one per s x s block; a block of two colours fails the test.
using TSampled = std::vector<std::uint32_t>;

template <class Pixel>
TSampled Blocks(Pixel at, TRect r, int s, const char* what) {
  TSampled out;
  for (int y = r.top; y < r.bottom; y += s)
    for (int x = r.left; x < r.right; x += s) {
      std::uint32_t v = at(x, y);
      for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) EXPECT_EQ(at(x + dx, y + dy), v) << what << " block at " << x << "," << y;
      out.push_back(v);
    }
  return out;
}

struct TBarCase {
  bool horizontal;
  int position;
  bool pressedUp;
};

// A file control's bar, 100 pixels long at 96 dpi, drawn on a bitmap.
TSampled FileCtrlBar(int ppi, const TBarCase& c) {
  StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, ppi));
  const int s = TScreen::PictureScaleFor(ppi), size = TScrollBar::Size();
  EXPECT_EQ(size, TScrollBar::kSize * s);
  TScrollBar bar(c.horizontal ? sbHorizontal : sbVertical);
  TRect r = c.horizontal ? TRect{0, 0, 100 * s, size} : TRect{0, 0, size, 100 * s};
  bar.SetBounds(r);
  bar.SetParams(10, 3);
  bar.SetPosition(c.position);
  if (c.pressedUp) bar.MouseDown(2 * s, 2 * s);
  TBitmap target;
  target.SetSize(r.right, r.bottom);
  bar.Paint(target.Canvas());
  if (c.pressedUp) bar.MouseUp();
  TSampled out = Blocks([&](int x, int y) { return static_cast<std::uint32_t>(target.Canvas().Pixels(x, y)); }, r, s,
                        "file control bar");
  EndApplication();
  return out;
}

}  // namespace

TEST(HiDpiScrollBars, FileControlBarIsTheSmallOneDoubled) {
  const TBarCase cases[] = {{false, 0, false}, {false, 7, false}, {true, 3, false}, {false, 0, true}};
  for (const TBarCase& c : cases) {
    TSampled low = FileCtrlBar(96, c), high = FileCtrlBar(192, c);
    ASSERT_EQ(low.size(), 100u * 16u);
    EXPECT_EQ(high, low) << c.horizontal << " " << c.position << " " << c.pressedUp;
    // The arrow's ink is there to compare.
    EXPECT_NE(std::count(low.begin(), low.end(), static_cast<std::uint32_t>(ColorToRGB(clBtnText))), 0);
  }
}

namespace {

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

// A scroll box 100 x 80 (at 96 dpi), without border, over a child three times as large, scrolled a little;
// returns its two bars and the corner between them.
TSampled ScrollBoxBars(int ppi, int* barSize) {
  auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  const int s = TScreen::PictureScaleFor(ppi);
  TForm* form = nullptr;
  Application->CreateForm(form, "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n", "F.dfm");
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBounds(0, 0, 100 * s, 80 * s);
  box->SetBorderSingle(false);  // the edge is not a picture; it would skew the proportions
  auto* child = new TPanel(box);
  child->SetParent(box);
  child->SetBounds(0, 0, 300 * s, 240 * s);
  box->SetPosition(sbVertical, 24 * s);
  form->Show();
  Application->ProcessMessages();
  *barSize = TScrollBar::Size();
  auto* surface = backend->FindSurface(form->Surface()->Id());
  TPoint o = form->ClientOffset();
  auto at = [&](int x, int y) { return surface->PixelAt(o.x + x, o.y + y); };
  const int b = box->ClientOffset().x, w = box->Width(), h = box->Height(), bar = *barSize;
  TRect vertical{w - b - bar, b, w - b, h - b - bar};
  TRect horizontal{b, h - b - bar, w - b - bar, h - b};
  TSampled out = Blocks(at, vertical, s, "vertical");
  TSampled lower = Blocks(at, horizontal, s, "horizontal");
  out.insert(out.end(), lower.begin(), lower.end());
  EXPECT_NE(std::count(out.begin(), out.end(), Rgb(clBtnText)), 0) << ppi;  // arrows drawn
  EndApplication();
  return out;
}

}  // namespace

TEST(HiDpiScrollBars, ScrollBoxBarsAreTheSmallOnesDoubled) {
  int lowSize = 0, highSize = 0;
  TSampled low = ScrollBoxBars(96, &lowSize), high = ScrollBoxBars(192, &highSize);
  EXPECT_EQ(lowSize, TScrollBar::kSize);
  EXPECT_EQ(highSize, 2 * TScrollBar::kSize);
  ASSERT_FALSE(low.empty());
  EXPECT_EQ(high, low);
}
