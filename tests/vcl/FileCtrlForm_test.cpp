// The main window's browsing controls, as its description spells them, loaded into a form wired like the viewer's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileCtrlTestFolder.h"
#include "vcl/ClassRegistry.h"
#include "vcl/FileCtrl.h"
#include "vcl/FormLoader.h"
#include "vcl/Forms.h"
#include "vcl/Header.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/Panel.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

// Loads four controls, cut from the main window's own description, into a smaller form and checks
// their properties and the order in which their handlers run. ObjectBlock cuts out the pieces, the
// test wraps them in a new form and panel, and TFormLoader ties names in that text to the members
// and methods registered below. The handlers write to log, which therefore shows the start-up
// sequence: the tree reports its folder, then passes it to the list, which reports its file count.
class TBrowseForm : public TForm {
 public:
  using TForm::TForm;
  TFileListBox* FileList = nullptr;
  TDirectoryOutline* DirList = nullptr;
  THeader* SizeBar = nullptr;
  TTabSet* DriveTabs = nullptr;
  std::vector<std::string> log;

  void DirListChange(TObject*) {
    log.push_back("DirListChange " + DirList->Directory());
    // Logged before this call because applying the path fires the list's own change handler; the
    // other way round the two entries would swap.
    FileList->ApplyFilePath(DirList->Directory());
  }
  void FileListChange(TObject*) { log.push_back("FileListChange " + std::to_string(FileList->Count())); }
  void FileListDblClick(TObject*) { log.push_back("FileListDblClick"); }
  void FileListKeyPress(TObject*, char&) {}
  void SizeBarSized(TObject*, int, int) {
    DirList->SetWidth(SizeBar->SectionWidth(0));
    FileList->SetWidth(SizeBar->SectionWidth(1));
  }
  void DriveTabsChange(TObject*, int, bool&) { log.push_back("DriveTabsChange"); }
  void DriveTabsDrawTab(TObject*, TCanvas*, TRect, int, bool) {}
  // Adds to the width passed in and does not replace it.
  void DriveTabsMeasureTab(TObject*, int, int& width) { width += 24; }
};

// Initialising this constant runs the registration before the tests start, so the loader can find
// the class; the value itself carries nothing. The strings must match the names used in the
// description.
const bool registered = [] {
  TClassRegistry::Register<TBrowseForm>("TBrowseForm", "TForm")
      .Member("FileList", &TBrowseForm::FileList)
      .Member("DirList", &TBrowseForm::DirList)
      .Member("SizeBar", &TBrowseForm::SizeBar)
      .Member("DriveTabs", &TBrowseForm::DriveTabs)
      .Method("DirListChange", &TBrowseForm::DirListChange)
      .Method("FileListChange", &TBrowseForm::FileListChange)
      .Method("FileListDblClick", &TBrowseForm::FileListDblClick)
      .Method("FileListKeyPress", &TBrowseForm::FileListKeyPress)
      .Method("SizeBarSized", &TBrowseForm::SizeBarSized)
      .Method("DriveTabsChange", &TBrowseForm::DriveTabsChange)
      .Method("DriveTabsDrawTab", &TBrowseForm::DriveTabsDrawTab)
      .Method("DriveTabsMeasureTab", &TBrowseForm::DriveTabsMeasureTab);
  return true;
}();

// One object of the main window's description, from its "object" line to its "end".
std::string ObjectBlock(const std::string& description, const std::string& header) {
  std::size_t start = description.find(header);
  if (start == std::string::npos) return {};
  // If the header stands on the first line, rfind gives npos, and adding 1 wraps to 0, the start
  // of the text.
  std::size_t lineStart = description.rfind('\n', start) + 1;
  std::string indent = description.substr(lineStart, start - lineStart);
  // Only an "end" with the same indent closes the object; those of nested objects are indented
  // deeper and do not match. Lines must end in a bare newline, or nothing is found.
  std::size_t end = description.find("\n" + indent + "end\n", start);
  if (end == std::string::npos) return {};
  // The 5 counts the newline before the indent, "end" and the newline after it. With an indent of
  // 4 the closing part is 9 characters, and the block ends in a newline, so blocks can be joined
  // directly.
  return description.substr(lineStart, end + indent.size() + 5 - lineStart);
}

}  // namespace

TEST(BrowsingDescription, TheMainWindowsControlsLoadAndStartInOrder) {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/resources/MainWnd.dfm");
  std::stringstream text;
  text << in.rdbuf();
  std::string main = text.str();
  std::string fileList = ObjectBlock(main, "object FileList: TFileListBox");
  std::string sizeBar = ObjectBlock(main, "object SizeBar: THeader");
  std::string dirList = ObjectBlock(main, "object DirList: TDirectoryOutline");
  std::string driveTabs = ObjectBlock(main, "object DriveTabs: TTabSet");
  // A file that can't be opened gives an empty text and so empty blocks, which also stops the test
  // here.
  ASSERT_FALSE(fileList.empty() || sizeBar.empty() || dirList.empty() || driveTabs.empty());

  FileCtrlTestFolder folder;
  folder.Folder("Pictures/Old");
  folder.File("Pictures/Old/b.BMP");
  folder.File("Pictures/Old/a.ico");
  folder.File("Pictures/Old/c.txt");
  // Has to come before the form, since the list takes the current folder when it is created.
  SetCurrentDirectoryA("d:\\Pictures\\Old");
  std::string description =
      "object BrowseForm: TBrowseForm\n  Width = 564\n  Height = 410\n"
      "  object Panel1: TPanel\n    Align = alClient\n" +
      fileList + sizeBar + dirList + "  end\n" + driveTabs + "end\n";
  TBrowseForm form(nullptr);
  TFormLoader::Load(form, description, "browse.dfm");
  // The tree builds while the description is applied; the list reads once, inside its
  // change handler, and keeps the folder as the system gave it when it was created.
  EXPECT_EQ(form.log, (std::vector<std::string>{"DirListChange d:\\pictures\\old", "FileListChange 2"}));
  EXPECT_EQ(form.FileList->Directory(), "d:\\Pictures\\Old");
  // The mask is in lower case but still matches b.BMP, and the name keeps its own case.
  EXPECT_EQ(form.FileList->Items(), (std::vector<std::string>{"a.ico", "b.BMP"}));
  EXPECT_EQ(form.FileList->Mask(), "*.bmp;*.ico;*.wmf");
  EXPECT_EQ(form.FileList->ItemHeight(), 16);
  EXPECT_EQ(form.DirList->ItemHeight(), 18);
  EXPECT_EQ(form.DirList->Options(), TOutlineOptions{ooDrawFocusRect});
  EXPECT_EQ(form.DirList->PictureLeaf().Width(), 14);
  EXPECT_EQ(form.SizeBar->SectionCount(), 3);
  EXPECT_EQ(form.SizeBar->Caption(2), "picture");
  EXPECT_EQ(form.SizeBar->SectionWidth(1), 76);
  EXPECT_EQ(form.SizeBar->BorderStyle(), bsNone);
  EXPECT_EQ(form.DriveTabs->Style(), tsOwnerDraw);
  // No tab is selected after loading, which agrees with the log having no DriveTabsChange.
  EXPECT_EQ(form.DriveTabs->TabIndex(), -1);
  EXPECT_TRUE(form.FileList->OnDblClick != nullptr);
  EXPECT_TRUE(form.SizeBar->OnSized != nullptr);
}
