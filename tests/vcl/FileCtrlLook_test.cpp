// The browsing controls on a shown form: the era's look checked at a few pixels; PNG snapshots on request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FileCtrlTestFolder.h"
#include "HeadlessFixture.h"
#include "vcl/FileCtrl.h"
#include "vcl/Header.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

std::uint32_t Rgb(TColor c) {
  COLORREF v = ColorToRGB(c);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// LUMORA_SNAPSHOT_DIR=/some/folder keeps a PNG of what the test looked at.
void Keep(const gdi::Dib& pixels, const std::string& name) {
  if (const char* dir = std::getenv("LUMORA_SNAPSHOT_DIR")) backend::WritePng(pixels, std::string(dir) + "/" + name);
}

}  // namespace

TEST_F(HeadlessTest, BrowsingControlsLook) {
  FileCtrlTestFolder folder;
  folder.Folder("pictures/old");
  folder.Folder("pictures/new");
  folder.Folder("music");
  for (const char* n : {"apple.ico", "Mango.wmf", "Zebra.bmp", "a-very-long-name-cut-at-the-edge.bmp"})
    folder.File(std::string("pictures/") + n);
  SetCurrentDirectoryA("d:\\pictures");

  TForm form(Application);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 400, 220);
  auto* header = new THeader(&form);
  header->SetParent(&form);
  header->SetAlign(alTop);
  header->SetHeight(20);
  header->SetBorderStyle(bsNone);
  header->SetSections({"path", "filename", "picture"});
  header->SetSectionWidths({135, 121, 64});
  auto* tabs = new TTabSet(&form);
  tabs->SetParent(&form);
  tabs->SetAlign(alBottom);
  tabs->SetHeight(20);
  tabs->SetStyle(tsOwnerDraw);
  tabs->Font().SetStyle({fsBold});
  for (const char* c : {"a", "c", "d"}) tabs->AddTab(c);
  tabs->OnMeasureTab = [](TObject*, int, int& w) { w += 24; };
  tabs->OnDrawTab = [](TObject*, TCanvas* c, TRect r, int i, bool) {
    c->TextOut(r.left + 20, r.top, i == 0 ? "a" : i == 1 ? "c" : "d");
  };
  auto* tree = new TDirectoryOutline(&form);
  tree->SetParent(&form);
  tree->SetAlign(alLeft);
  tree->SetWidth(135);
  tree->SetOptions({ooDrawFocusRect});
  auto* list = new TFileListBox(&form);
  list->SetParent(&form);
  list->SetAlign(alLeft);
  list->SetWidth(121);
  list->SetMask("*.bmp;*.ico;*.wmf");
  tree->Loaded();
  tree->Expand(tree->FindNode("d:\\music"));
  tabs->SetTabIndex(2);
  form.Show();
  list->SetFocus();
  WORD down = VK_DOWN;
  list->DispatchKeyDown(down, {});
  list->DispatchKeyDown(down, {});
  form.PaintPending();
  auto* surface = SurfaceOf(form);
  ASSERT_NE(surface, nullptr);
  Keep(surface->Pixels(), "browse-controls.png");

  // The list: a sunken border (shadow outside at the top left), the second name selected.
  TPoint l = list->ClientToWindow({0, 0});
  EXPECT_EQ(surface->PixelAt(list->Left(), list->Top() + 5), Rgb(clBtnShadow));
  EXPECT_EQ(surface->PixelAt(l.x + 1, l.y + 16 + 8), Rgb(clHighlight));
  EXPECT_EQ(surface->PixelAt(l.x + 1, l.y + 8), Rgb(clWindow));
  EXPECT_EQ(list->Items().size(), 4u);
  // The tree: the selected folder's text on the highlight, dotted lines with gaps.
  TRect sel = tree->TextRect(*tree->Selected());
  TPoint t = tree->ClientToWindow({sel.left + 1, sel.top + 2});
  EXPECT_EQ(surface->PixelAt(t.x, t.y), Rgb(clHighlight));
  TPoint lineTop = tree->ClientToWindow({TCustomOutline::LineX(1), 18});
  int dots = 0;
  for (int y = 0; y < 18; ++y) dots += surface->PixelAt(lineTop.x, lineTop.y + y) == Rgb(clGray) ? 1 : 0;
  EXPECT_GT(dots, 4);
  EXPECT_LT(dots, 14);
  // The header: a raised edge at each section's left.
  EXPECT_EQ(surface->PixelAt(header->Left() + 135, header->Top() + 5), Rgb(clBtnHighlight));
  // The tab set: the selected tab in the face colour, the others white.
  auto placed = tabs->VisibleTabs();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(surface->PixelAt(tabs->Left() + placed[0].rect.left + 2, tabs->Top() + 3), Rgb(clWindow));
  EXPECT_EQ(surface->PixelAt(tabs->Left() + placed[2].rect.left + 2, tabs->Top() + 3), Rgb(clBtnFace));
}

// Too much for the room: the list and the tree show scroll bars, the tabs their arrows.
TEST_F(HeadlessTest, BrowsingControlsCrowded) {
  FileCtrlTestFolder folder;
  for (int i = 0; i < 30; ++i) {
    folder.Folder("albums/roll number " + std::to_string(100 + i));
    folder.File("albums/picture-with-a-long-name-" + std::to_string(100 + i) + ".bmp");
  }
  SetCurrentDirectoryA("d:\\albums");
  TForm form(Application);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 260, 160);
  auto* tabs = new TTabSet(&form);
  tabs->SetParent(&form);
  tabs->SetAlign(alBottom);
  tabs->SetHeight(20);
  for (const char* c : {"a", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s"})
    tabs->AddTab(c);
  auto* tree = new TDirectoryOutline(&form);
  tree->SetParent(&form);
  tree->SetAlign(alLeft);
  tree->SetWidth(135);
  auto* list = new TFileListBox(&form);
  list->SetParent(&form);
  list->SetAlign(alClient);
  list->SetMask("*.bmp");
  tree->Loaded();
  tree->Expand(tree->Selected());
  tabs->SetTabIndex(1);
  form.Show();
  tree->SetFocus();
  form.PaintPending();
  auto* surface = SurfaceOf(form);
  ASSERT_NE(surface, nullptr);
  Keep(surface->Pixels(), "browse-crowded.png");

  EXPECT_TRUE(tree->VScrollShown());
  EXPECT_TRUE(tree->HScrollShown());
  EXPECT_TRUE(tabs->ArrowsShown());
  EXPECT_EQ(list->ClientWidth(), list->Width() - 4 - TScrollBar::kSize);
  // The bars' arrow buttons are raised faces; the corner between the tree's bars is filled.
  int barX = tree->Left() + tree->Width() - 2 - TScrollBar::kSize / 2;
  EXPECT_EQ(surface->PixelAt(barX, tree->Top() + 2 + 4), Rgb(clBtnFace));
  EXPECT_EQ(surface->PixelAt(tree->Left() + tree->Width() - 4, tree->Top() + tree->Height() - 4), Rgb(clBtnFace));
  TRect arrow = tabs->RightArrowRect();
  EXPECT_EQ(surface->PixelAt(tabs->Left() + arrow.left + 3, tabs->Top() + arrow.top + 3), Rgb(clBtnFace));
}

// The list's focus rectangle: drawn only while the list has the focus in the active
// window, and never over the selected row's text. Rows a pixel shorter than the font's
// cell put the underscores on the row's last line, where the rectangle runs.
TEST_F(HeadlessTest, FileListFocusRectangle) {
  FileCtrlTestFolder folder;
  folder.File("a_b_c.bmp");
  folder.File("x__y.bmp");
  SetCurrentDirectoryA("d:\\");
  TForm form(Application);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  form.Font().SetName("System");
  form.Font().SetHeight(-14);
  auto* list = new TFileListBox(&form);
  list->SetParent(&form);
  list->SetAlign(alLeft);
  list->SetWidth(121);
  list->SetItemHeight(15);
  list->SetMask("*.bmp");
  auto* other = new TFileListBox(&form);
  other->SetParent(&form);
  other->SetAlign(alClient);
  form.Show();
  list->SetFocus();
  list->SetItemIndex(0);
  auto* surface = SurfaceOf(form);
  auto rowPixels = [&](int row) {
    form.PaintPending();
    std::vector<std::uint32_t> px;
    TPoint at = list->ClientToWindow({0, row});
    for (int x = 0; x < list->ClientWidth(); ++x) px.push_back(surface->PixelAt(at.x + x, at.y));
    return px;
  };
  auto rows = [&] {
    std::vector<std::vector<std::uint32_t>> all;
    for (int y = 0; y < 15; ++y) all.push_back(rowPixels(y));
    return all;
  };
  auto focused = rows();
  other->SetFocus();
  auto unfocused = rows();
  Keep(surface->Pixels(), "filelist-unfocused.png");
  EXPECT_NE(focused, unfocused);  // the rectangle shows while focused
  // The premise: the selected name's underscores lie on the last row.
  int underscore = 0;
  for (std::uint32_t p : unfocused[14]) underscore += p == Rgb(clHighlightText);
  EXPECT_GT(underscore, 5);
  for (int y : {0, 14})
    for (std::size_t x = 0; x < unfocused[static_cast<std::size_t>(y)].size(); ++x)
      if (unfocused[static_cast<std::size_t>(y)][x] == Rgb(clHighlightText)) {
        EXPECT_EQ(focused[static_cast<std::size_t>(y)][x], Rgb(clHighlightText)) << x << "," << y;
      }
  // Another window active: the list keeps its place as the active control, no rectangle.
  list->SetFocus();
  EXPECT_EQ(rows(), focused);
  backend_->Push({.kind = TEventKind::FocusOut, .surface = Id(form), .text = {}});
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), list);
  EXPECT_FALSE(list->Focused());
  EXPECT_EQ(rows(), unfocused);
  backend_->Push({.kind = TEventKind::FocusIn, .surface = Id(form), .text = {}});
  Application->ProcessMessages();
  EXPECT_EQ(rows(), focused);
}
