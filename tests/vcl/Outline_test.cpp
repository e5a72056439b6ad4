// TDirectoryOutline on real folders: building by the walk, reading once, letter case and order, choosing, drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileCtrlTestFolder.h"
#include "rtl/SysUtils.h"
#include "vcl/OutlineDirectory.h"

using namespace vcl;
using Names = std::vector<std::string>;

namespace {

// These tests run a directory outline over real folders on a simulated drive d: and check its
// rows, its selection and the process's current folder after keys, clicks and direct calls. Each
// test makes its folders and, where it matters, sets the current folder before Load, because
// building starts from that folder. TreeFixture logs OnChange events from before the build, so the
// build itself counts as the first change. Expected totals are therefore one more than the number
// of moves that chose another folder.
struct TreeFixture {
  TreeFixture() : tree(nullptr) {
    tree.SetBounds(0, 0, 135, 4 + 18 * 8);
    // Directory is read inside the event, so the log also proves that the tree already reports the
    // new folder when OnChange fires.
    tree.OnChange = [this](TObject*) {
      ++changes;
      folders.push_back(tree.Directory());
    };
  }
  // As a form description does: properties first, then Loaded builds.
  void Load() {
    tree.SetLoading(true);
    tree.Loaded();
  }
  Names Texts(const TOutlineNode* node) const {
    Names out;
    for (const auto& c : node->Children()) out.push_back(c->Text());
    return out;
  }
  Names Rows() const {
    Names out;
    for (const TOutlineNode* n : tree.VisibleRows()) out.push_back(n->Text());
    return out;
  }
  void Key(WORD key) { tree.DispatchKeyDown(key, {}); }
  // The row counts from the top of the view, and y lands mid-row: row 1 gives 27 with rows 18
  // high. The default x of 60 falls on the node rather than on its box, so a plain click chooses.
  // With dbl set this sends only the second press, so a single click must come first.
  void ClickRow(int row, int x = 60, bool dbl = false) {
    tree.DispatchMouseDown(mbLeft, {ssLeft}, x, row * 18 + 9, dbl);
    tree.DispatchMouseUp(mbLeft, {}, x, row * 18 + 9);
  }
  TDirectoryOutline tree;
  int changes = 0;
  Names folders;
};

}  // namespace

TEST(DirectoryOutline, StartedInARootShowsOnlyTheRootSelectedAndCollapsed) {
  FileCtrlTestFolder folder;
  folder.Folder("pictures");
  TreeFixture f;
  f.Load();
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.tree.Directory(), "d:\\");
  EXPECT_EQ(f.tree.Drive(), 'd');
  EXPECT_EQ(f.Rows(), Names{"d:\\"});
  EXPECT_EQ(f.tree.Selected(), f.tree.Root());
  // Although pictures exists on disk, a collapsed root has not been read yet; reading waits for
  // the first opening.
  EXPECT_FALSE(f.tree.Root()->ChildrenKnown());
  f.Key(VK_RIGHT);  // the user opens it
  EXPECT_EQ(f.Rows(), (Names{"d:\\", "pictures"}));
  EXPECT_EQ(f.changes, 1);
}

TEST(DirectoryOutline, StartedInANestedFolderExpandsThePathAndSelectsTheFolder) {
  FileCtrlTestFolder folder;
  folder.Folder("Pictures/Old/deeper");
  folder.Folder("Pictures/New");
  folder.Folder("music");
  SetCurrentDirectoryA("d:\\Pictures\\Old");
  TreeFixture f;
  f.Load();
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.tree.Directory(), "d:\\pictures\\old");
  // Opening a folder on the path lists its whole level, so music and new appear beside the path.
  // The folder deeper stays out because old itself is not opened.
  EXPECT_EQ(f.Rows(), (Names{"d:\\", "music", "pictures", "new", "old"}));
  TOutlineNode* old = f.tree.Selected();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Text(), "old");
  EXPECT_FALSE(old->Expanded());
  EXPECT_FALSE(old->ChildrenKnown());  // its own folders are read when the user opens it
  EXPECT_TRUE(f.tree.Root()->Expanded());
  EXPECT_EQ(f.tree.FindNode("d:\\pictures"), old->Parent());
}

TEST(DirectoryOutline, LeavesOutHiddenSystemAndDotFoldersAndSortsByBytes) {
  FileCtrlTestFolder folder;
  // Names are folded before sorting. Unfolded, Zed (Z is 0x5A) would come before _x (0x5F);
  // folded, _ comes before a (0x61), and the accented name, starting with byte 0xC3, comes after z
  // (0x7A).
  for (const char* n : {"b", "A", "_x", "Zed", "\xC3\x89t\xC3\xA9", ".git", "hid", "sys"}) folder.Folder(n);
  folder.File("file.bmp");
  // If an attribute cannot be set, the test does not fail; it expects both folders in the list as
  // ordinary ones.
  bool attributes = folder.DosAttrib("hid", "0x2") && folder.DosAttrib("sys", "0x4");
  TreeFixture f;
  f.Load();
  f.tree.Expand(f.tree.Root());
  Names expected{"_x", "a", "b", "zed", "\xC3\xA9t\xC3\xA9"};  // lower case by the file-name rules, then bytes
  if (!attributes) expected = {"_x", "a", "b", "hid", "sys", "zed", "\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(f.Texts(f.tree.Root()), expected);
}

TEST(DirectoryOutline, SubfoldersAreReadOnceUntilTheTreeIsRebuilt) {
  FileCtrlTestFolder folder;
  folder.Folder("a");
  TreeFixture f;
  f.Load();
  f.tree.Expand(f.tree.Root());
  // Made after the root was read, so collapsing and expanding must still show only a: closing a
  // node keeps its children.
  folder.Folder("b");
  f.tree.Collapse(f.tree.Root());
  f.tree.Expand(f.tree.Root());
  EXPECT_EQ(f.Texts(f.tree.Root()), Names{"a"});
  // Another drive and back rebuilds.
  f.tree.SetDrive('c');
  // The rebuilt root is collapsed and unread again, hence the Expand that follows.
  f.tree.SetDrive('d');
  f.tree.Expand(f.tree.Root());
  EXPECT_EQ(f.Texts(f.tree.Root()), (Names{"a", "b"}));
}

TEST(DirectoryOutline, ChoosingByKeysAndMouseChangesTheFolderOncePerMove) {
  FileCtrlTestFolder folder;
  folder.Folder("one/inner");
  folder.Folder("two");
  TreeFixture f;
  f.Load();
  f.Key(VK_RIGHT);  // expand d:\ .
  f.Key(VK_DOWN);   // one
  EXPECT_EQ(f.tree.Directory(), "d:\\one");
  EXPECT_EQ(rtl::GetCurrentDir(), "d:\\one");
  f.Key(VK_DOWN);  // two
  f.Key(VK_DOWN);  // at the end: nothing
  f.Key(VK_HOME);  // the root
  // Four entries: the build, one, two and the root. The second Down found no further row and added
  // nothing.
  EXPECT_EQ(f.folders, (Names{"d:\\", "d:\\one", "d:\\two", "d:\\"}));
  f.ClickRow(0);  // the current folder's node again
  EXPECT_EQ(f.changes, 4);
  f.ClickRow(1);
  EXPECT_EQ(f.tree.Directory(), "d:\\one");
  f.Key(VK_RIGHT);  // open one
  f.Key(VK_RIGHT);  // to its first child
  EXPECT_EQ(f.tree.Directory(), "d:\\one\\inner");
  f.Key(VK_LEFT);  // back to the parent
  f.Key(VK_LEFT);  // close it
  EXPECT_EQ(f.Rows(), (Names{"d:\\", "one", "two"}));
  // Three more than before: the click on one, the step into inner and the step back. Opening and
  // closing one add nothing.
  EXPECT_EQ(f.changes, 7);
}

TEST(DirectoryOutline, BoxesAndDoubleClicksOpenAndClose) {
  FileCtrlTestFolder folder;
  folder.Folder("one/inner");
  TreeFixture f;
  f.Load();
  f.ClickRow(0, TCustomOutline::LineX(0));  // the root's plus box
  EXPECT_EQ(f.Rows(), (Names{"d:\\", "one"}));
  EXPECT_EQ(f.changes, 1);  // opening is no choice
  f.ClickRow(1);
  f.ClickRow(1, 60, true);  // the double click's second press
  EXPECT_EQ(f.Rows(), (Names{"d:\\", "one", "inner"}));
  EXPECT_EQ(f.tree.Directory(), "d:\\one");
  // Closing around the selection moves it, and the folder, to the closed node.
  f.ClickRow(2);
  // The selection is on inner, which this hides, so the root has to take it over.
  f.ClickRow(0, TCustomOutline::LineX(0));
  EXPECT_EQ(f.Rows(), Names{"d:\\"});
  EXPECT_EQ(f.tree.Directory(), "d:\\");
  EXPECT_EQ(f.folders.back(), "d:\\");
}

TEST(DirectoryOutline, AFolderThatCannotBeEnteredKeepsTheCurrentOne) {
  FileCtrlTestFolder folder;
  folder.Folder("gone");
  TreeFixture f;
  f.Load();
  f.tree.Expand(f.tree.Root());
  // Removed after the root was read, so the node is still there to move to while its folder is
  // not.
  rmdir(folder.Path("gone").c_str());
  EXPECT_THROW(f.Key(VK_DOWN), rtl::EInOutError);
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.tree.Directory(), "d:\\");
  // The exception leaves the key handler, yet selection, folder and change count must all stay as
  // before the key.
  EXPECT_EQ(f.tree.Selected(), f.tree.Root());
}

TEST(DirectoryOutline, SetDriveAndItsRefusals) {
  FileCtrlTestFolder folder;
  folder.Folder("sub");
  win::DriveTable::Use(
      {{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, folder.Root(), true}, {'e', DRIVE_CDROM, "", false}});
  SetCurrentDirectoryA("d:\\sub");
  TreeFixture f;
  f.Load();
  // Non-letters are ignored, including [, the character right after Z, and so is the current drive
  // in either case. The folder stays d:\sub rather than returning to the root.
  for (char c : {'1', '[', '\0', 'd', 'D'}) f.tree.SetDrive(c);
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.tree.Directory(), "d:\\sub");
  EXPECT_THROW(f.tree.SetDrive('e'), rtl::EInOutError);
  EXPECT_EQ(f.tree.Drive(), 'd');
  EXPECT_EQ(f.tree.Directory(), "d:\\sub");
  EXPECT_EQ(f.changes, 1);
  f.tree.SetDrive('C');
  EXPECT_EQ(f.tree.Drive(), 'C');  // kept as handed over
  EXPECT_EQ(f.tree.Directory(), "c:\\");
  // Here c: maps to the host's own root, whose folders differ between machines; the collapsed root
  // keeps the expected rows fixed.
  EXPECT_EQ(f.Rows(), Names{"c:\\"});
  EXPECT_EQ(f.changes, 2);
  EXPECT_EQ(rtl::LowerCase(rtl::GetCurrentDir()), "c:\\");
}

TEST(DirectoryOutline, AStartFolderTheListingLeavesOutIsShownAndSelected) {
  FileCtrlTestFolder folder;
  folder.Folder(".cache/Thumbs");
  folder.Folder("visible");
  SetCurrentDirectoryA("d:\\.cache\\Thumbs");
  TreeFixture f;
  f.Load();
  EXPECT_EQ(f.tree.Directory(), "d:\\.cache\\thumbs");
  // A folder on the start path is added even when the listing skips it, and it takes its sorted
  // place: the dot (0x2E) comes before v.
  EXPECT_EQ(f.Rows(), (Names{"d:\\", ".cache", "thumbs", "visible"}));
  ASSERT_NE(f.tree.Selected(), nullptr);
  EXPECT_EQ(f.tree.Selected()->FullPath(), "d:\\.cache\\thumbs");
}

TEST(DirectoryOutline, TypingALetterChoosesTheNextVisibleFolderWithIt) {
  FileCtrlTestFolder folder;
  for (const char* n : {"Maps", "misc", "zoo"}) folder.Folder(n);
  TreeFixture f;
  f.Load();
  f.tree.Expand(f.tree.Root());
  char m = 'M';
  f.tree.DispatchKeyPress(m);
  EXPECT_EQ(f.tree.Directory(), "d:\\maps");
  // The search goes on from the selected node, so the same letter moves from maps to misc instead
  // of staying.
  f.tree.DispatchKeyPress(m);
  EXPECT_EQ(f.tree.Directory(), "d:\\misc");
  char z = 'z';
  f.tree.DispatchKeyPress(z);
  EXPECT_EQ(f.tree.Directory(), "d:\\zoo");
  EXPECT_EQ(f.changes, 4);
}

TEST(DirectoryOutline, NamesThatCannotBeDosNamesAreNeverShown) {
  FileCtrlTestFolder folder;
  folder.Folder("good");
  // The byte 0xFF cannot occur in valid UTF-8. The names below are legal on the host but hold
  // characters that DOS names forbid, such as a backslash that would read as a separator.
  folder.Folder("bad\xff");
  folder.Folder("back\\slash");
  folder.Folder("co:lon");
  for (const char* n : {"q?", "st*r", "quo\"te", "a<b", "a>b", "pi|pe", "tab\t"}) folder.Folder(n);
  TreeFixture f;
  f.Load();
  f.tree.Expand(f.tree.Root());
  EXPECT_EQ(f.Texts(f.tree.Root()), Names{"good"});
}

TEST(DirectoryOutline, PagesAndEndsMoveByVisibleRows) {
  FileCtrlTestFolder folder;
  // Starting at 10 keeps two digits, so byte order matches number order: row 0 is the root and row
  // n is f(9+n), up to f29 in row 20.
  for (int i = 0; i < 20; ++i) folder.Folder("f" + std::to_string(10 + i));
  TreeFixture f;  // eight rows in view
  f.Load();
  f.tree.Expand(f.tree.Root());
  // A page moves seven rows, one less than the view, and the view scrolls only as far as needed.
  // The second page reaches row 14, so the top becomes 14 - 7 = 7; End reaches row 20 with top 13;
  // paging back to row 13 is still in view and leaves the top alone.
  struct Step {
    WORD key;
    const char* folder;
    int top;
  } steps[] = {
      {VK_NEXT, "d:\\f16", 0},  // seven rows down: the root was row 0
      {VK_NEXT, "d:\\f23", 7}, {VK_END, "d:\\f29", 13}, {VK_PRIOR, "d:\\f22", 13}, {VK_HOME, "d:\\", 0},
  };
  for (const Step& s : steps) {
    f.Key(s.key);
    EXPECT_EQ(f.tree.Directory(), s.folder) << s.key;
    EXPECT_EQ(f.tree.TopRow(), s.top) << s.key;
  }
  EXPECT_EQ(f.changes, 6);
}
