// The folder tree on a dense display: pictures, boxes, indents and dotted lines at a whole multiple.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Outline.h"
#include "vcl/Screen.h"

using namespace vcl;

namespace {

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

// A shown tree: the open root, a child not read yet (plus box) and a last child without
// any (no box), rows 18 pixels high at 96 dpi as a scaled form makes them.
struct TShownTree {
  backend::THeadlessBackend* backend = nullptr;
  TForm* form = nullptr;
  TCustomOutline* tree = nullptr;
  TOutlineNode *root = nullptr, *a = nullptr, *b = nullptr;
  int s = 1;

  explicit TShownTree(int ppi) {
    auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
    backend = owned.get();
    StartApplication(std::move(owned));
    Application->CreateForm(form, "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n", "F.dfm");
    s = TScreen::PictureScaleFor(ppi);
    tree = new TCustomOutline(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 140 * s, 90 * s);
    tree->SetItemHeight(18 * s);
    root = tree->Clear("root");
    a = root->Insert("a");
    b = root->Insert("b");
    b->SetChildrenKnown(true);
    tree->Expand(root);
    form->Show();
    Application->ProcessMessages();
  }
  ~TShownTree() { EndApplication(); }
  // A pixel in the tree's client coordinates.
  std::uint32_t At(int x, int y) {
    TPoint f = form->ClientOffset(), t = tree->ClientOffset();
    auto* surface = backend->FindSurface(form->Surface()->Id());
    return surface->PixelAt(f.x + tree->Left() + t.x + x, f.y + tree->Top() + t.y + y);
  }
  int RowTop(int row) const { return row * tree->ItemHeight(); }
};

}  // namespace

TEST(HiDpiOutline, StaticPositionsKeepTheirNinetySixDpiValues) {
  EXPECT_EQ(TCustomOutline::LineX(0), 8);
  EXPECT_EQ(TCustomOutline::LineX(2), 40);
  EXPECT_EQ(TCustomOutline::PictureX(1), 33);
  for (int ppi : {96, 192}) {
    TShownTree t(ppi);
    EXPECT_EQ(t.tree->PictureScale(), t.s);
    EXPECT_EQ(t.tree->ShownLineX(1), TCustomOutline::LineX(1) * t.s) << ppi;
    EXPECT_EQ(t.tree->ShownPictureX(1), TCustomOutline::PictureX(1) * t.s) << ppi;
  }
}

// Each 96-dpi pixel of a row becomes an s x s block: pictures, box, text column.
TEST(HiDpiOutline, RowsDoubleAt192) {
  struct TRow {
    std::vector<std::uint32_t> picture, box;
    int pictureW = 0, pictureH = 0, textLeft = 0;
  };
  auto measure = [](int ppi) {
    TShownTree t(ppi);
    TRow r;
    r.pictureW = t.tree->PictureOpen().Width();
    r.pictureH = t.tree->PictureOpen().Height();
    const int s = t.s;
    // The open root's picture, centred in row 0, sampled at one point per block.
    int px = t.tree->ShownPictureX(0), py = (t.tree->ItemHeight() - r.pictureH) / 2;
    for (int y = 0; y < r.pictureH; y += s)
      for (int x = 0; x < r.pictureW; x += s) r.picture.push_back(t.At(px + x, py + y));
    // Row 1's plus box with a block around it, one sample per block.
    int mid = t.RowTop(1) + 9 * s, lx = t.tree->ShownLineX(1);
    for (int y = mid - 5 * s; y < mid + 6 * s; y += s)
      for (int x = lx - 5 * s; x < lx + 6 * s; x += s) {
        std::uint32_t v = t.At(x, y);
        // A block is all one colour.
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) EXPECT_EQ(t.At(x + dx, y + dy), v) << ppi << " box at " << x << "," << y;
        r.box.push_back(v);
      }
    r.textLeft = t.tree->TextRect(*t.a).left;
    return r;
  };
  TRow low = measure(96), high = measure(192);
  ASSERT_GT(low.pictureW, 0);
  EXPECT_EQ(high.pictureW, 2 * low.pictureW);
  EXPECT_EQ(high.pictureH, 2 * low.pictureH);
  EXPECT_EQ(high.picture, low.picture);
  EXPECT_EQ(high.box, low.box);
  // The box really is there: grey frame, black arms, window inside.
  ASSERT_EQ(low.box.size(), 121u);
  EXPECT_EQ(low.box[1 * 11 + 5], Rgb(clGray));    // top edge
  EXPECT_EQ(low.box[5 * 11 + 5], Rgb(clBlack));   // the cross's middle
  EXPECT_EQ(low.box[2 * 11 + 2], Rgb(clWindow));  // inside, off the cross
  // The text starts one (96-dpi) pixel left of where its column does.
  EXPECT_EQ(high.textLeft + 1, 2 * (low.textLeft + 1));
}

// The dotted line down row 1 (a sibling follows) is grey blocks of s on a grid of s.
TEST(HiDpiOutline, DottedLinesAreBlocks) {
  for (int ppi : {96, 192}) {
    TShownTree t(ppi);
    const int s = t.s, x = t.tree->ShownLineX(1);
    int grey = 0;
    for (int y = t.RowTop(1); y < t.RowTop(1) + 4 * s; ++y) {
      bool on = ((x / s + y / s) & 1) == 0;
      for (int dx = 0; dx < s; ++dx) EXPECT_EQ(t.At(x + dx, y), on ? Rgb(clGray) : Rgb(clWindow)) << ppi << " at " << y;
      grey += on;
      EXPECT_EQ(t.At(x + s, y), Rgb(clWindow)) << ppi;  // s pixels wide, no more
    }
    EXPECT_EQ(grey, 2 * s) << ppi;
  }
}
