// The message box and the picture buttons on a dense display: the stop sign and the OK glyph doubled.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/Forms.h"
#include "vcl/MsgBox.h"
#include "vcl/Screen.h"

using namespace vcl;

namespace {

struct TShownBox {
  std::vector<std::uint32_t> icon;  // one sample per s x s block of the 32 x 32 sign
  int clientWidth = 0, clientHeight = 0, buttonHeight = 0;
  int caption = 0, frame = 0;
  bool blocksUniform = true;
};

TShownBox ShowBox(int ppi) {
  auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  const int s = TScreen::PictureScaleFor(ppi);
  auto* box = new TMessageForm(Application, "Cannot open the picture.", TBoxIcon::Stop);
  box->SetCaption("Lumora");
  box->Arrange();
  box->Show();
  Application->ProcessMessages();
  auto* surface = backend->FindSurface(box->Surface()->Id());
  TPoint o = box->ClientOffset();
  TShownBox shown;
  // The sign at a whole multiple, in the middle of the room the text-scaled layout gives it.
  const int left = TScreen::TextScaleFor(12, ppi) + (TScreen::TextScaleFor(32, ppi) - 32 * s) / 2, top = left;
  for (int y = 0; y < 32 * s; y += s)
    for (int x = 0; x < 32 * s; x += s) {
      std::uint32_t v = surface->PixelAt(o.x + left + x, o.y + top + y);
      for (int d = 1; d < s * s; ++d)
        if (surface->PixelAt(o.x + left + x + d % s, o.y + top + y + d / s) != v) shown.blocksUniform = false;
      shown.icon.push_back(v);
    }
  shown.clientWidth = box->ClientWidth();
  shown.clientHeight = box->ClientHeight();
  shown.caption = box->CaptionHeight();
  shown.frame = box->FrameWidth();
  EndApplication();
  return shown;
}

}  // namespace

TEST(HiDpiDialogs, MessageBoxStopSignAndLayoutDoubleAt192) {
  TShownBox low = ShowBox(96), high = ShowBox(192);
  ASSERT_EQ(low.icon.size(), 32u * 32u);
  // The sign is not the plain face: there is something to compare.
  EXPECT_GT(std::count_if(low.icon.begin(), low.icon.end(), [&](std::uint32_t v) { return v != low.icon[0]; }), 100);
  EXPECT_TRUE(high.blocksUniform);
  EXPECT_EQ(high.icon, low.icon);
  EXPECT_NEAR(double(high.clientWidth) / low.clientWidth, 2.0, 0.2);
  EXPECT_NEAR(double(high.clientHeight) / low.clientHeight, 2.0, 0.2);
  // A box is made by code, not from a description, and still has the display's frame.
  EXPECT_EQ(low.caption, 19);
  EXPECT_EQ(high.caption, 38);
  EXPECT_EQ(high.frame, 2 * low.frame);
}

// With large fonts the box's layout and text grow with the message font (11 pixels is 14 at
// 120 dpi, 17 at 144), its caption with the caption's font; the sign keeps its stored pixels.
TEST(HiDpiDialogs, MessageBoxGrowsItsTextNotItsSignWithLargeFonts) {
  TShownBox low = ShowBox(96);
  struct Case {
    int ppi, caption;
    double ratio;
  } cases[] = {{120, 24, 14.0 / 11}, {144, 28, 17.0 / 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    TShownBox shown = ShowBox(c.ppi);
    EXPECT_TRUE(shown.blocksUniform);
    EXPECT_EQ(shown.icon, low.icon);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.frame, low.frame);
    EXPECT_NEAR(double(shown.clientWidth) / low.clientWidth, c.ratio, 0.12);
    EXPECT_NEAR(double(shown.clientHeight) / low.clientHeight, c.ratio, 0.12);
  }
}

namespace {

// An OK button of the About box's size (75 x 25 at 96 dpi, as the scaled form makes it):
// its glyph's rectangle of ink and the button's edge.
struct TShownButton {
  TRect ink;
  std::uint32_t edge[4] = {};  // down the left edge from the outside: frame, rings, face
};

TShownButton ShowOk(int ppi) {
  auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  const int s = TScreen::PictureScaleFor(ppi);
  TForm* form = nullptr;
  Application->CreateForm(form, "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n", "F.dfm");
  auto* ok = new TBitBtn(form);
  ok->SetParent(form);
  ok->SetBounds(10, 10, 75 * s, 25 * s);
  ok->SetKind(bkOK);
  ok->SetCaption("");
  form->Show();
  Application->ProcessMessages();
  auto* surface = backend->FindSurface(form->Surface()->Id());
  TPoint o = form->ClientOffset();
  TShownButton shown;
  shown.ink = {1 << 20, 1 << 20, -1, -1};
  // The tick's greens; the edges and the focus dots are greys.
  auto green = [](std::uint32_t v) { return ((v >> 8) & 0xFF) > ((v >> 16) & 0xFF) && ((v >> 8) & 0xFF) > (v & 0xFF); };
  for (int y = 0; y < 25 * s; ++y)
    for (int x = 0; x < 75 * s; ++x)
      if (green(surface->PixelAt(o.x + 10 + x, o.y + 10 + y))) {
        shown.ink.left = std::min<int>(shown.ink.left, x);
        shown.ink.top = std::min<int>(shown.ink.top, y);
        shown.ink.right = std::max<int>(shown.ink.right, x + 1);
        shown.ink.bottom = std::max<int>(shown.ink.bottom, y + 1);
      }
  for (int i = 0; i < 4; ++i) shown.edge[i] = surface->PixelAt(o.x + 10 + i * s + s - 1, o.y + 10 + 12 * s);
  EndApplication();
  return shown;
}

}  // namespace

TEST(HiDpiDialogs, OkGlyphDoublesAt192) {
  TShownButton low = ShowOk(96), high = ShowOk(192);
  ASSERT_GT(low.ink.Width(), 4);
  EXPECT_EQ(high.ink.Width(), 2 * low.ink.Width());
  EXPECT_EQ(high.ink.Height(), 2 * low.ink.Height());
  // Centred the same way, twice as far in (give or take the rounding of the centre).
  EXPECT_NEAR(high.ink.left, 2 * low.ink.left, 1);
  EXPECT_NEAR(high.ink.top, 2 * low.ink.top, 1);
  // The default button's black frame and the raised rings are as many blocks thick.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(high.edge[i], low.edge[i]) << i;
  EXPECT_NE(low.edge[0], low.edge[3]);
}
