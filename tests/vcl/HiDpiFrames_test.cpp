// The sunken frames of the file list, the folder tree and the picture pane on a dense display.
#include <gtest/gtest.h>

#include "FileCtrlTestFolder.h"
#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/FileCtrl.h"
#include "vcl/Forms.h"
#include "vcl/Outline.h"
#include "vcl/Screen.h"
#include "vcl/ScrollBox.h"

using namespace vcl;

namespace {

enum TFramed { kFileList, kTree, kPane };

struct TFrameCase {
  TFramed control;
  bool ctl3d;
};

// One control of 120 x 90 (at 96 dpi) on a shown form. Returns, for the middle of each
// side from the outside in, one pixel per s x s block of its frame (a block of two colours
// fails the test), and the control's client offset in the ring.
std::vector<std::uint32_t> FrameRings(int ppi, const TFrameCase& c, int* offset) {
  auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
  backend::THeadlessBackend* backend = owned.get();
  StartApplication(std::move(owned));
  const int s = TScreen::PictureScaleFor(ppi);
  TForm* form = nullptr;
  Application->CreateForm(form, "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n", "F.dfm");
  TWinControl* control = nullptr;
  if (c.control == kFileList) {
    control = new TFileListBox(form);
  } else if (c.control == kTree) {
    auto* tree = new TCustomOutline(form);
    tree->Clear("root");
    control = tree;
  } else {
    auto* box = new TScrollBox(form);
    box->SetBorderSingle(true);
    control = box;
  }
  control->SetParent(form);
  control->SetCtl3D(c.ctl3d);
  control->SetBounds(10 * s, 10 * s, 120 * s, 90 * s);
  form->Show();
  Application->ProcessMessages();
  *offset = control->ClientOffset().x;
  EXPECT_EQ(control->ClientOffset().y, *offset);

  auto* surface = backend->FindSurface(form->Surface()->Id());
  const TPoint o = form->ClientOffset();
  auto at = [&](int x, int y) { return surface->PixelAt(o.x + control->Left() + x, o.y + control->Top() + y); };
  const int w = control->Width(), h = control->Height(), ring = (c.ctl3d ? 2 : 1) * s;
  std::vector<std::uint32_t> out;
  // Each side as a start point and a step inwards, sampled on a block's worth of columns/rows.
  const struct {
    int x, y, dx, dy;
  } sides[] = {{0, h / 2, 1, 0}, {w / 2, 0, 0, 1}, {w - 1, h / 2, -1, 0}, {w / 2, h - 1, 0, -1}};
  for (const auto& side : sides)
    for (int i = 0; i < ring; i += s) {
      const int x = side.x + side.dx * i, y = side.y + side.dy * i;
      const std::uint32_t v = at(x, y);
      for (int k = 0; k < s; ++k)
        for (int across = 0; across < s; ++across) {
          const int px = x + side.dx * k + (side.dx == 0 ? across : 0);
          const int py = y + side.dy * k + (side.dy == 0 ? across : 0);
          EXPECT_EQ(at(px, py), v) << "control " << c.control << " at " << px << "," << py;
        }
      out.push_back(v);
    }
  EndApplication();
  return out;
}

}  // namespace

TEST(HiDpiFrames, SunkenFramesAreTheStoredOnesDoubled) {
  FileCtrlTestFolder folder;  // the list reads an empty folder of its own
  const TFrameCase cases[] = {{kFileList, true}, {kFileList, false}, {kTree, true},
                              {kTree, false},    {kPane, true},      {kPane, false}};
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control << " ctl3d " << c.ctl3d);
    int lowOffset = 0, highOffset = 0;
    std::vector<std::uint32_t> low = FrameRings(96, c, &lowOffset), high = FrameRings(192, c, &highOffset);
    EXPECT_EQ(lowOffset, c.ctl3d ? 2 : 1);
    EXPECT_EQ(highOffset, 2 * lowOffset);
    ASSERT_EQ(low.size(), c.ctl3d ? 8u : 4u);
    EXPECT_EQ(high, low);
    // The sunken edge's shadow on the left, its highlight on the right: rings differ.
    if (c.ctl3d) {
      EXPECT_NE(low[0], low[4]);
    }
  }
}
