// TFileListBox on real folders: what a re-read lists, when OnChange comes, selection by mouse and keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FileCtrlTestFolder.h"
#include "rtl/SysUtils.h"
#include "vcl/FileCtrl.h"
#include "win/WinError.h"

using namespace vcl;
using Names = std::vector<std::string>;

namespace {

// A list on a folder, counting its change events.
struct ListFixture {
  explicit ListFixture(const std::string& mask = "*.bmp;*.ico;*.wmf") : list(nullptr) {
    list.SetMask(mask);
    list.SetBounds(0, 0, 121, 4 + 16 * 5);
    list.OnChange = [this](TObject*) {
      ++changes;
      selectionAtChange.push_back(list.ItemIndex());
    };
  }
  void Key(WORD key) { list.DispatchKeyDown(key, {}); }
  void Type(char c) { list.DispatchKeyPress(c); }
  void ClickRow(int row) {
    list.DispatchMouseDown(mbLeft, {ssLeft}, 10, row * 16 + 3, false);
    list.DispatchMouseUp(mbLeft, {}, 10, row * 16 + 3);
  }
  TFileListBox list;
  int changes = 0;
  std::vector<int> selectionAtChange;
};

}  // namespace

TEST(FileListBox, SortsWithoutRegardToCaseWhateverThePatternOrder) {
  FileCtrlTestFolder folder;
  for (const char* n : {"Zebra.bmp", "apple.ico", "Mango.wmf", "notes.txt", "PHOTO.BMP", "x.bmp.bak"}) folder.File(n);
  for (const char* mask : {"*.bmp;*.ico;*.wmf", "*.ico;*.bmp;*.wmf", "*.wmf;*.BMP;*.Ico"}) {
    ListFixture f(mask);
    EXPECT_EQ(f.list.Items(), (Names{"apple.ico", "Mango.wmf", "PHOTO.BMP", "Zebra.bmp"})) << mask;
  }
}

// The platform's sorted list box: symbols before digits before letters, a hyphen weighed
// last (the order of tests/win's table, which that list box gave under Wine).
TEST(FileListBox, ListsInTheOrderOfThePlatformsSortedListBox) {
  FileCtrlTestFolder folder;
  for (const char* n : {"Zebra.bmp", "a-b.bmp", "ab.bmp", "1.bmp", "~tmp.bmp", "_a.bmp", "[x].bmp"}) folder.File(n);
  ListFixture f;
  EXPECT_EQ(f.list.Items(), (Names{"[x].bmp", "_a.bmp", "~tmp.bmp", "1.bmp", "ab.bmp", "a-b.bmp", "Zebra.bmp"}));
}

TEST(FileListBox, LeavesOutFoldersHiddenSystemAndSpecialFilesButKeepsReadOnly) {
  FileCtrlTestFolder folder;
  folder.File("plain.bmp");
  folder.File(".dot.bmp");
  folder.Folder("holiday.bmp");
  folder.Fifo("pipe.bmp");
  folder.File("locked.bmp");
  chmod(folder.Path("locked.bmp").c_str(), 0444);
  Names expected{"locked.bmp", "plain.bmp"};
  folder.File("hidden.bmp");
  folder.File("system.bmp");
  folder.File("archive.bmp");
  if (folder.DosAttrib("hidden.bmp", "0x2") && folder.DosAttrib("system.bmp", "0x4") &&
      folder.DosAttrib("archive.bmp", "0x20"))
    expected.insert(expected.begin(), "archive.bmp");
  else expected = {"archive.bmp", "hidden.bmp", "locked.bmp", "plain.bmp", "system.bmp"};  // no user attributes here
  ListFixture f;
  EXPECT_EQ(f.list.Items(), expected);
}

// The file types choose by attribute; read-only is known only when a type asks for it.
TEST(FileListBox, FileTypesChooseByAttribute) {
  FileCtrlTestFolder folder;
  for (const char* n : {"plain.bmp", "locked.bmp", "hidden.bmp", "bare.bmp"}) folder.File(n);
  chmod(folder.Path("locked.bmp").c_str(), 0444);
  if (!folder.DosAttrib("hidden.bmp", "0x22") || !folder.DosAttrib("bare.bmp", "0x0"))
    GTEST_SKIP() << "no user attributes here";
  struct Case {
    TFileType type;
    Names names;
  } cases[] = {
      {{ftNormal}, {"bare.bmp", "locked.bmp", "plain.bmp"}},
      {{ftReadOnly}, {"locked.bmp"}},
      {{ftReadOnly, ftNormal}, {"bare.bmp", "locked.bmp", "plain.bmp"}},
      {{ftArchive}, {"locked.bmp", "plain.bmp"}},
      {{ftHidden}, {"hidden.bmp"}},
      {{ftHidden, ftReadOnly}, {"hidden.bmp", "locked.bmp"}},
      {{ftHidden, ftNormal}, {"bare.bmp", "hidden.bmp", "locked.bmp", "plain.bmp"}},
  };
  for (const Case& c : cases) {
    ListFixture f;
    f.list.SetFileType(c.type);
    EXPECT_EQ(f.list.Items(), c.names) << "type bits " << c.type.Bits();
  }
  // A change of type on a list already read re-reads with what the new type needs.
  ListFixture f;
  EXPECT_EQ(f.list.Count(), 3);
  f.list.SetFileType({ftReadOnly});
  EXPECT_EQ(f.list.Items(), Names{"locked.bmp"});
}

TEST(FileListBox, MasksAndWhatTheyList) {
  FileCtrlTestFolder folder;
  for (const char* n : {"a.bmp", "b.ico", "c.wmf", "d.txt"}) folder.File(n);
  struct Case {
    const char* mask;
    Names names;
  } cases[] = {
      {"", {}},
      {";", {}},
      {";*.bmp", {"a.bmp"}},
      {"*.bmp;", {"a.bmp"}},
      {"*.BMP", {"a.bmp"}},
      {"*.gif", {}},
      {";*.bmp;*.wmf", {"a.bmp", "c.wmf"}},
      {"?.ico", {"b.ico"}},
      {"*.bmp;*.bmp", {"a.bmp", "a.bmp"}},  // one search per pattern, as the platform lists
  };
  for (const Case& c : cases) {
    ListFixture f(c.mask);
    EXPECT_EQ(f.list.Items(), c.names) << "mask '" << c.mask << "'";
    EXPECT_EQ(f.changes, 1) << "mask '" << c.mask << "'";
  }
}

TEST(FileListBox, FirstQueryReadsOnceAndMaskChangesReRead) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  ListFixture f;
  f.list.SetMask("*.ico");  // before the list exists: only recorded
  EXPECT_EQ(f.changes, 0);
  EXPECT_FALSE(f.list.HandleAllocated());
  EXPECT_EQ(f.list.ItemIndex(), -1);
  EXPECT_EQ(f.changes, 1);
  EXPECT_TRUE(f.list.Items().empty());
  f.list.SetMask("*.ico");
  EXPECT_EQ(f.changes, 1);  // the same text does nothing at all
  f.list.SetMask("*.ICO");
  EXPECT_EQ(f.changes, 2);  // letter case counts in the comparison
  f.list.SetMask("*.bmp");
  EXPECT_EQ(f.changes, 3);
  EXPECT_EQ(f.list.Items(), Names{"a.bmp"});
}

TEST(FileListBox, ReReadEndsWithNothingSelectedEvenWhenTheFileIsStillThere) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  folder.File("b.ico");
  ListFixture f;
  f.ClickRow(1);
  EXPECT_EQ(f.list.FileName(), "d:\\b.ico");
  f.list.SetMask("*.ico;*.bmp");
  EXPECT_EQ(f.list.ItemIndex(), -1);
  EXPECT_EQ(f.list.FileName(), "");
  EXPECT_EQ(f.selectionAtChange.back(), -1);
}

TEST(FileListBox, FileNameHasOneBackslashAtRootAndInFolders) {
  FileCtrlTestFolder folder;
  folder.Folder("pics");
  folder.File("x.bmp");
  folder.File("pics/y.bmp");
  ListFixture f;
  EXPECT_EQ(f.list.FileName(), "");
  f.ClickRow(0);
  EXPECT_EQ(f.list.FileName(), "d:\\x.bmp");
  f.list.ApplyFilePath("d:\\pics");
  EXPECT_EQ(f.list.Directory(), "d:\\pics");
  f.ClickRow(0);
  EXPECT_EQ(f.list.FileName(), "d:\\pics\\y.bmp");
}

TEST(FileListBox, ShowingAFolderReReadsOnlyWhenItIsAnotherOne) {
  FileCtrlTestFolder folder;
  folder.Folder("Pics");
  folder.File("Pics/a.bmp");
  ListFixture f;
  f.list.ApplyFilePath("d:\\pics");
  EXPECT_EQ(f.changes, 2);  // created (reading d:\) by the query inside, then pics
  int afterFirst = f.changes;
  f.list.ApplyFilePath("D:\\PICS");
  f.list.ApplyFilePath("d:\\pics\\");
  EXPECT_EQ(f.changes, afterFirst);
  f.list.ApplyFilePath("");
  EXPECT_EQ(f.changes, afterFirst);
  f.ClickRow(0);
  int afterClick = f.changes;
  f.list.ApplyFilePath("D:\\pics\\A.BMP");  // the selected file itself: nothing
  EXPECT_EQ(f.changes, afterClick);
  EXPECT_EQ(f.list.ItemIndex(), 0);
  f.list.ApplyFilePath("d:\\");
  EXPECT_EQ(f.changes, afterClick + 1);
  EXPECT_EQ(f.list.Directory(), "d:\\");
  EXPECT_EQ(rtl::GetCurrentDir(), "d:\\");
}

TEST(FileListBox, AFolderThatCannotBeEnteredChangesNothing) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  ListFixture f;
  f.ClickRow(0);
  int changes = f.changes;
  try {
    f.list.ApplyFilePath("d:\\missing");
    FAIL() << "no error";
  } catch (const rtl::EInOutError& e) {
    EXPECT_NE(e.Message(), "");
  }
  EXPECT_EQ(f.changes, changes);
  EXPECT_EQ(f.list.Directory(), "d:\\");
  EXPECT_EQ(f.list.Items(), Names{"a.bmp"});
  EXPECT_EQ(f.list.ItemIndex(), 0);
  // The folder vanishing under the list: the re-read fails before emptying anything.
  folder.Folder("gone");
  f.list.ApplyFilePath("d:\\gone");
  int before = f.changes;
  rmdir(folder.Path("gone").c_str());
  EXPECT_THROW(f.list.SetMask("*.ico"), rtl::EInOutError);
  EXPECT_EQ(f.list.Mask(), "*.ico");  // stored before the read failed
  EXPECT_EQ(f.changes, before);
}

TEST(FileListBox, ChangeComesOncePerRealSelectionChange) {
  FileCtrlTestFolder folder;
  for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) folder.File(n);
  ListFixture f;
  f.list.ItemIndex();
  ASSERT_EQ(f.changes, 1);
  f.ClickRow(1);
  EXPECT_EQ(f.changes, 2);
  f.ClickRow(1);
  EXPECT_EQ(f.changes, 2);  // the selected row again
  f.ClickRow(3);
  EXPECT_EQ(f.changes, 3);
  f.ClickRow(4);  // below the last name: nothing to select
  EXPECT_EQ(f.changes, 3);
  f.Key(VK_UP);
  f.Key(VK_UP);
  EXPECT_EQ(f.changes, 5);
  EXPECT_EQ(f.list.ItemIndex(), 1);
  f.Key(VK_HOME);
  f.Key(VK_HOME);  // already there
  f.Key(VK_UP);    // at the top
  EXPECT_EQ(f.changes, 6);
  f.Key(VK_END);
  f.Key(VK_DOWN);
  EXPECT_EQ(f.changes, 7);
  EXPECT_EQ(f.list.ItemIndex(), 3);
  EXPECT_EQ(f.selectionAtChange, (std::vector<int>{-1, 1, 3, 2, 1, 0, 3}));
  // Selecting from the program raises nothing; the user's moves compare with the
  // selection at the last event, not with the one the program set.
  f.list.SetItemIndex(0);
  EXPECT_EQ(f.changes, 7);
  f.Key(VK_END);
  EXPECT_EQ(f.changes, 7);
  f.list.SetItemIndex(0);
  f.Key(VK_HOME);
  EXPECT_EQ(f.changes, 8);
}

TEST(FileListBox, ArrowsFromNoSelectionAndPages) {
  FileCtrlTestFolder folder;
  for (int i = 0; i < 12; ++i) folder.File("f" + std::to_string(10 + i) + ".bmp");
  ListFixture f;  // five rows visible
  f.Key(VK_DOWN);
  EXPECT_EQ(f.list.ItemIndex(), 0);
  f.Key(VK_NEXT);
  EXPECT_EQ(f.list.ItemIndex(), 4);
  f.Key(VK_NEXT);
  EXPECT_EQ(f.list.ItemIndex(), 8);
  EXPECT_EQ(f.list.TopIndex(), 4);  // scrolled so the selection shows
  f.Key(VK_END);
  EXPECT_EQ(f.list.TopIndex(), 7);
  f.Key(VK_PRIOR);
  EXPECT_EQ(f.list.ItemIndex(), 7);
  f.Key(VK_HOME);
  EXPECT_EQ(f.list.TopIndex(), 0);
}

TEST(FileListBox, MovingPastTheLastRowShowsOneRowMore) {
  FileCtrlTestFolder folder;
  for (int i = 0; i < 12; ++i) folder.File("f" + std::to_string(10 + i) + ".bmp");
  ListFixture f;  // five rows visible
  for (int i = 0; i < 5; ++i) f.Key(VK_DOWN);
  EXPECT_EQ(f.list.ItemIndex(), 4);
  EXPECT_EQ(f.list.TopIndex(), 0);  // still the last row shown
  f.Key(VK_DOWN);
  EXPECT_EQ(f.list.ItemIndex(), 5);
  EXPECT_EQ(f.list.TopIndex(), 1);
  f.Key(VK_UP);
  EXPECT_EQ(f.list.TopIndex(), 1);  // back inside: no scrolling
}

TEST(FileListBox, TypingALetterJumpsToTheNextNameWithIt) {
  FileCtrlTestFolder folder;
  for (const char* n : {"apple.bmp", "Mango.bmp", "melon.bmp", "Zebra.bmp"}) folder.File(n);
  ListFixture f;
  f.Type('m');
  EXPECT_EQ(f.list.ItemIndex(), 1);
  f.Type('M');
  EXPECT_EQ(f.list.ItemIndex(), 2);
  f.Type('m');
  EXPECT_EQ(f.list.ItemIndex(), 1);  // from the top again
  f.Type('q');
  EXPECT_EQ(f.list.ItemIndex(), 1);
  int changes = f.changes;
  f.Type('z');
  EXPECT_EQ(f.list.ItemIndex(), 3);
  EXPECT_EQ(f.changes, changes + 1);
  // A key press handler that takes the character leaves the selection alone.
  f.list.OnKeyPress = [](TObject*, char& key) { key = 0; };
  f.Type('a');
  EXPECT_EQ(f.list.ItemIndex(), 3);
}

TEST(FileListBox, ScrollBarWhenNamesDoNotFit) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  ListFixture f;
  f.list.ItemIndex();
  EXPECT_EQ(f.list.ClientWidth(), 121 - 4);
  for (int i = 0; i < 6; ++i) folder.File("b" + std::to_string(i) + ".bmp");
  f.list.ReadFileNames();
  EXPECT_EQ(f.list.ClientWidth(), 121 - 4 - 16);
  // A click on the bar's lower arrow scrolls by one row and selects nothing.
  int changes = f.changes;
  f.list.DispatchMouseDown(mbLeft, {ssLeft}, f.list.ClientWidth() + 5, f.list.ClientHeight() - 5, false);
  f.list.DispatchMouseUp(mbLeft, {}, f.list.ClientWidth() + 5, f.list.ClientHeight() - 5);
  EXPECT_EQ(f.list.TopIndex(), 1);
  EXPECT_EQ(f.changes, changes);
  bool dbl = false;
  f.list.OnDblClick = [&](TObject*) { dbl = true; };
  f.list.DispatchMouseDown(mbLeft, {ssLeft}, f.list.ClientWidth() + 5, 5, true);
  f.list.DispatchMouseUp(mbLeft, {}, f.list.ClientWidth() + 5, 5);
  EXPECT_FALSE(dbl);  // a double click on the bar only scrolls
  f.list.DispatchMouseDown(mbLeft, {ssLeft}, 5, 5, true);
  EXPECT_TRUE(dbl);
}

TEST(FileListBox, ReReadsOfAQuietFolderShareOneDirectoryRead) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  folder.File("b.ico");
  folder.Age();
  ListFixture f;
  // The filter's four steps after unchecking Icons.
  for (const char* mask : {"", ";*.bmp", ";*.bmp;*.ico", ";*.bmp;*.ico;*.wmf"}) f.list.SetMask(mask);
  EXPECT_EQ(f.list.Items(), (Names{"a.bmp", "b.ico"}));
  EXPECT_EQ(f.list.DirectoryReads(), 1);
  // A new name changes the folder: the next re-read reads it again and shows the file.
  folder.File("c.bmp");
  f.list.SetMask("*.bmp");
  EXPECT_EQ(f.list.Items(), (Names{"a.bmp", "c.bmp"}));
  EXPECT_EQ(f.list.DirectoryReads(), 2);
  // Attributes are read fresh every time.
  if (folder.DosAttrib("a.bmp", "0x2")) {
    f.list.SetMask("*.BMP");
    EXPECT_EQ(f.list.Items(), Names{"c.bmp"});
  }
}

TEST(FileListBox, AFolderThatJustChangedIsReadEveryTime) {
  FileCtrlTestFolder folder;
  folder.File("a.bmp");
  ListFixture f;
  f.list.SetMask("*.bmp");
  f.list.ItemIndex();
  f.list.SetMask("*.ico;*.bmp");
  EXPECT_EQ(f.list.DirectoryReads(), 2);
}

TEST(FileListBox, NamesThatCannotBeDosNamesAreNeverListed) {
  FileCtrlTestFolder folder;
  for (const char* n : {"good.bmp", "bad\xff.bmp", "back\\slash.bmp", "co:lon.bmp", "what?.bmp", "st*r.bmp",
                        "quo\"te.bmp", "a<b.bmp", "a>b.bmp", "pi|pe.bmp", "tab\t.bmp"})
    folder.File(n);
  ListFixture f;
  EXPECT_EQ(f.list.Items(), Names{"good.bmp"});
}

namespace {

// A folder with more pictures than the list examines on its own thread: every seventh
// hidden by its attribute, every eleventh by a leading dot; some that are not files.
Names BigFolder(FileCtrlTestFolder& folder, int count) {
  Names shown;
  bool xattrs = true;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%sp%04d.bmp", i % 11 == 0 ? "." : "", i);
    if (i % 101 == 0) {
      folder.Folder(name);
      continue;
    }
    folder.File(name);
    if (i % 7 == 0) xattrs = folder.DosAttrib(name, "0x2") && xattrs;
    if (i % 11 != 0 && (i % 7 != 0 || !xattrs)) shown.push_back(name);
  }
  if (!xattrs) {  // no user attributes here: only the dots hide
    shown.clear();
    for (int i = 0; i < count; ++i)
      if (i % 101 != 0 && i % 11 != 0) shown.push_back("p" + std::to_string(10000 + i).substr(1) + ".bmp");
  }
  return shown;
}

}  // namespace

TEST(FileListBox, ALargeFolderListsWhatASmallOneWould) {
  FileCtrlTestFolder folder;
  const int count = static_cast<int>(TFileCtrlFolderCache::kBackgroundFrom) * 3;
  Names shown = BigFolder(folder, count);
  ListFixture f;
  // The change event comes with the read, before anyone has looked at the names.
  EXPECT_EQ(f.list.ItemIndex(), -1);
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.list.FileName(), "");
  EXPECT_EQ(f.list.Items(), shown);
  EXPECT_EQ(f.list.ClientWidth(), 121 - 4 - 16);
  f.Key(VK_END);
  EXPECT_EQ(f.list.ItemIndex(), static_cast<int>(shown.size()) - 1);
  EXPECT_EQ(f.list.TopIndex(), static_cast<int>(shown.size()) - 5);
  EXPECT_EQ(f.changes, 2);

  // Every way of looking at the list sees the new read's names, never the last ones.
  struct Look {
    const char* what;
    std::function<void(ListFixture&)> act;
  } looks[] = {
      {"count", [&](ListFixture& l) { EXPECT_EQ(l.list.Count(), static_cast<int>(shown.size()) + 1); }},
      {"client width", [](ListFixture& l) { EXPECT_EQ(l.list.ClientWidth(), 121 - 4 - 16); }},
      {"select",
       [](ListFixture& l) {
         l.list.SetItemIndex(3);
         EXPECT_EQ(l.list.ItemIndex(), 3);
       }},
      {"key",
       [](ListFixture& l) {
         l.Key(VK_DOWN);
         EXPECT_EQ(l.list.FileName(), "d:\\a-new.bmp");
       }},
      {"letter",
       [](ListFixture& l) {
         l.Type('p');
         EXPECT_EQ(l.list.ItemIndex(), 1);
       }},
      {"click",
       [](ListFixture& l) {
         l.ClickRow(1);
         EXPECT_EQ(l.list.ItemIndex(), 1);
       }},
      {"scroll",
       [](ListFixture& l) {
         l.list.SetTopIndex(2);
         EXPECT_EQ(l.list.TopIndex(), 2);
       }},
  };
  for (const Look& look : looks) {
    folder.File("a-new.bmp");
    f.list.ReadFileNames();
    look.act(f);
    ASSERT_FALSE(f.list.Items().empty()) << look.what;
    EXPECT_EQ(f.list.Items().front(), "a-new.bmp") << look.what;
    EXPECT_EQ(f.list.Count(), static_cast<int>(shown.size()) + 1) << look.what;
    unlink(folder.Path("a-new.bmp").c_str());
  }
  EXPECT_EQ(f.list.ClientWidth(), 121 - 4 - 16);
}

TEST(FileListBox, AReadOverAnotherOrAListGoneBeforeItsNamesAreLookedAtIsHarmless) {
  FileCtrlTestFolder folder;
  BigFolder(folder, static_cast<int>(TFileCtrlFolderCache::kBackgroundFrom) * 2);
  folder.File("z.ico");
  {
    ListFixture gone;
    gone.list.ItemIndex();  // read, never looked at
  }
  ListFixture f;
  f.list.ItemIndex();
  f.list.SetMask("*.ico");  // the first read's names are dropped unseen
  EXPECT_EQ(f.list.Items(), Names{"z.ico"});
  EXPECT_EQ(f.list.ClientWidth(), 121 - 4);
  EXPECT_EQ(f.changes, 2);
}

TEST(FileCtrlFolderCache, StartAndFinishGiveWhatScanGives) {
  FileCtrlTestFolder folder;
  BigFolder(folder, static_cast<int>(TFileCtrlFolderCache::kBackgroundFrom) + 40);
  TFileCtrlFolderCache cache;
  EXPECT_TRUE(cache.Finish().empty());  // nothing started
  std::vector<win::ScanEntry> scanned;
  DWORD error = 0;
  ASSERT_TRUE(cache.Scan("d:\\", {"*.bmp"}, scanned, error));
  ASSERT_TRUE(cache.Start("d:\\", {"*.bmp"}, error));
  EXPECT_TRUE(cache.Pending());
  std::vector<win::ScanEntry> started = cache.Finish();
  EXPECT_FALSE(cache.Pending());
  ASSERT_EQ(started.size(), scanned.size());
  for (std::size_t i = 0; i < started.size(); ++i) {
    EXPECT_EQ(started[i].name, scanned[i].name);
    EXPECT_EQ(started[i].attributes, scanned[i].attributes) << started[i].name;
  }
  // A second start drops the first; a failed one leaves nothing to finish.
  ASSERT_TRUE(cache.Start("d:\\", {"*.bmp"}, error));
  ASSERT_TRUE(cache.Start("d:\\", {"*.ico"}, error));
  EXPECT_TRUE(cache.Finish().empty());
  EXPECT_FALSE(cache.Start("d:\\nowhere", {"*.bmp"}, error));
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(cache.Finish().empty());
  ASSERT_TRUE(cache.Start("d:\\", {"*.bmp"}, error));
  cache.Clear();
  EXPECT_FALSE(cache.Pending());
}
