// The browsing controls driven through a form's window: focus order, a header drag past the strip, clicks on tabs.
#include <gtest/gtest.h>

#include <string>

#include "FileCtrlTestFolder.h"
#include "HeadlessFixture.h"
#include "vcl/FileCtrl.h"
#include "vcl/Header.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

// Sends keys and mouse events to a form's window through the test backend and checks which control
// reacts. Window builds the form in code, with the header on top, the tabs at the bottom and the
// tree and list side by side between them; the form owns them all. Events take effect when
// ProcessMessages runs, so it comes before the checks. The test folder is set up before the Window
// because the controls read it while they are built.
struct Window {
  explicit Window(TComponent* owner) : form(owner) {
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 200);
    header = new THeader(&form);
    header->SetParent(&form);
    header->SetAlign(alTop);
    header->SetHeight(20);
    header->SetBorderStyle(bsNone);
    header->SetSections({"path", "filename", "picture"});
    header->SetSectionWidths({135, 121, 64});
    tabs = new TTabSet(&form);
    tabs->SetParent(&form);
    tabs->SetAlign(alBottom);
    tabs->SetHeight(20);
    for (const char* c : {"c", "d"}) tabs->AddTab(c);
    tree = new TDirectoryOutline(&form);
    tree->SetParent(&form);
    tree->SetAlign(alLeft);
    tree->SetWidth(135);
    list = new TFileListBox(&form);
    list->SetParent(&form);
    list->SetAlign(alLeft);
    list->SetWidth(121);
    list->SetMask("*.bmp");
    // No form loader runs here, so the call is made by hand, before the form is shown.
    tree->Loaded();
    form.Show();
  }
  TForm form;
  THeader* header;
  TTabSet* tabs;
  TDirectoryOutline* tree;
  TFileListBox* list;
};

}  // namespace

TEST_F(HeadlessTest, TabMovesTheFocusBetweenListAndTreeOnly) {
  FileCtrlTestFolder folder;
  Window w(Application);
  w.list->SetFocus();
  for (int i = 0; i < 4; ++i) {
    backend_->Key(Id(w.form), VK_TAB);
    Application->ProcessMessages();
    // Starting from the list, even steps land on the tree and odd ones back on the list; the
    // header and the tabs are passed over.
    EXPECT_EQ(w.form.ActiveControl(), i % 2 ? static_cast<TWinControl*>(w.list) : w.tree) << i;
  }
  // A click on a tab or on the header leaves the focus where it is.
  backend_->Click(Id(w.form), w.tabs->Left() + 30, w.tabs->Top() + 10);
  backend_->Click(Id(w.form), 60, 10);
  Application->ProcessMessages();
  EXPECT_EQ(w.form.ActiveControl(), w.list);
  EXPECT_EQ(w.tabs->TabIndex(), 0);
}

TEST_F(HeadlessTest, ClicksOnTheListSelectThroughTheWindow) {
  FileCtrlTestFolder folder;
  for (const char* n : {"a.bmp", "b.bmp"}) folder.File(n);
  Window w(Application);
  int changes = 0;
  w.list->OnChange = [&](TObject*) { ++changes; };
  // Rows are 16 high, so this is the middle of the second one. Clicks are given in window
  // coordinates, hence the conversion.
  TPoint row1 = w.list->ClientToWindow({20, 16 + 8});
  backend_->Click(Id(w.form), row1.x, row1.y);
  Application->ProcessMessages();
  EXPECT_EQ(w.form.ActiveControl(), w.list);
  EXPECT_EQ(w.list->FileName(), "d:\\b.bmp");
  backend_->Key(Id(w.form), VK_UP);
  Application->ProcessMessages();
  EXPECT_EQ(w.list->ItemIndex(), 0);
  // One change from the click and one from the Up key.
  EXPECT_EQ(changes, 2);
}

TEST_F(HeadlessTest, AHeaderDragKeepsGoingOutsideTheStripAndEndsOnRelease) {
  FileCtrlTestFolder folder;
  Window w(Application);
  int sized = 0;
  w.header->OnSized = [&](TObject*, int section, int width) {
    ++sized;
    EXPECT_EQ(section, 1);
    EXPECT_EQ(width, 60);
  };
  // The second section ends at 135 + 121 = 256, where the drag takes hold. Moving to 195 leaves it
  // 195 - 135 = 60 wide.
  backend_->MouseDown(Id(w.form), 256, 10);
  backend_->MouseMove(Id(w.form), 195, 120, kmLeft);  // far below the strip, over the list
  Application->ProcessMessages();
  EXPECT_EQ(w.header->SectionWidth(1), 60);
  // The section follows the mouse during the drag, but OnSized waits for the release.
  EXPECT_EQ(sized, 0);
  backend_->MouseUp(Id(w.form), 195, 120);
  Application->ProcessMessages();
  EXPECT_EQ(sized, 1);
  EXPECT_EQ(w.list->Width(), 121);  // the program sizes the list, not the header
}
