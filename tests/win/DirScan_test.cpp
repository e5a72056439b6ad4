// The one-pass folder scan, FindFirstFileA and the subfolder listing on real folders.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>

#include "TestFolder.h"
#include "win/DirScan.h"
#include "win/FileAttributes.h"
#include "win/FileNameCase.h"
#include "win/WinError.h"
#include "win/WinFind.h"

namespace {

class DirScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.MountAsD();
    folder.File("Zebra.bmp");
    folder.File("apple.ico");
    folder.File("Mango.wmf");
    folder.File("notes.txt");
    folder.File(".hidden.bmp");
    folder.File("back\\slash.bmp");
    folder.File("co:lon.bmp");
    folder.File("bad\xff.bmp");
    folder.Fifo("pipe.bmp");
    folder.Folder("holiday.bmp");
    symlink("Zebra.bmp", folder.Path("link.bmp").c_str());
    symlink("missing", folder.Path("dangling.bmp").c_str());
  }
  std::vector<std::string> Names(const std::vector<std::string>& patterns) {
    std::vector<win::ScanEntry> entries;
    DWORD error = 0;
    EXPECT_TRUE(win::ScanFiles("d:\\", patterns, entries, error));
    std::vector<std::string> names;
    for (auto& e : entries) names.push_back(e.name);
    return names;
  }
  TestFolder folder;
};

using V = std::vector<std::string>;

TEST_F(DirScanTest, PlainFilesMatchingAnyPatternSortedWithoutCase) {
  EXPECT_EQ(Names({"*.bmp", "*.ico", "*.wmf"}), (V{".hidden.bmp", "apple.ico", "link.bmp", "Mango.wmf", "Zebra.bmp"}));
  EXPECT_EQ(Names({"*.wmf", "*.ico", "*.bmp"}), Names({"*.bmp", "*.ico", "*.wmf"}));
  EXPECT_EQ(Names({""}), V{});
  EXPECT_EQ(Names({"", "*.ico"}), V{"apple.ico"});
  EXPECT_EQ(Names({"*.gif"}), V{});
}

TEST_F(DirScanTest, AttributesAndMatchCounts) {
  std::vector<win::ScanEntry> entries;
  DWORD error = 0;
  ASSERT_TRUE(win::ScanFiles("D:\\", {"*.bmp", "z*"}, entries, error));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, ".hidden.bmp");
  EXPECT_TRUE(entries[0].attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(entries[2].name, "Zebra.bmp");
  EXPECT_EQ(entries[2].patterns, 2);
  EXPECT_EQ(entries[2].attributes, FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(DirScanTest, DosAttribHiddenAndSystemSeen) {
  folder.File("secret.bmp");
  folder.File("sys.bmp");
  if (!folder.DosAttrib("secret.bmp", "0x2")) GTEST_SKIP() << "no user xattrs here";
  ASSERT_TRUE(folder.DosAttrib("sys.bmp", std::string("0x4\0", 4)));
  std::vector<win::ScanEntry> entries;
  DWORD error = 0;
  ASSERT_TRUE(win::ScanFiles("d:\\", {"s*.bmp"}, entries, error));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].attributes, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(entries[1].attributes, FILE_ATTRIBUTE_SYSTEM);
}

// Without read-only wanted, entries the folder calls regular get no stat: every other bit
// must still be what a stat and the attribute give.
TEST_F(DirScanTest, SkippingTheStatChangesNothingButReadOnly) {
  folder.File("locked.bmp");
  chmod(folder.Path("locked.bmp").c_str(), 0444);
  folder.File("secret.bmp");
  folder.File("sys.bmp");
  folder.File("plain0.bmp");
  folder.File("odd.bmp");
  bool xattrs = folder.DosAttrib("secret.bmp", "0x2") && folder.DosAttrib("sys.bmp", "0x24") &&
                folder.DosAttrib("plain0.bmp", "0x0") && folder.DosAttrib("odd.bmp", "junk");
  std::vector<win::ScanEntry> full, quick;
  DWORD error = 0;
  ASSERT_TRUE(win::ScanFiles("d:\\", {"*.bmp"}, full, error, true));
  ASSERT_TRUE(win::ScanFiles("d:\\", {"*.bmp"}, quick, error, false));
  ASSERT_EQ(quick.size(), full.size());
  bool sawReadOnly = false;
  for (std::size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(full[i].name);
    EXPECT_EQ(quick[i].name, full[i].name);
    sawReadOnly |= (full[i].attributes & FILE_ATTRIBUTE_READONLY) != 0;
    DWORD expected = full[i].attributes & ~FILE_ATTRIBUTE_READONLY;
    EXPECT_EQ(quick[i].attributes, expected ? expected : FILE_ATTRIBUTE_NORMAL);
  }
  EXPECT_TRUE(sawReadOnly);
  if (xattrs) {
    auto find = [&](const char* n) {
      for (auto& e : quick)
        if (e.name == n) return e.attributes;
      return DWORD(0);
    };
    EXPECT_EQ(find("secret.bmp"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(find("sys.bmp"), DWORD(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(find("plain0.bmp"), FILE_ATTRIBUTE_NORMAL);
  }
}

// Enough names to be shared among threads: each is examined once, in its own slot, and the
// odd ones (folders, pipes, dangling links) still drop out wherever they fall.
TEST_F(DirScanTest, ALargeFolderGivesWhatOneStatAndAttributePerFileGive) {
  bool xattrs = true;
  for (int i = 0; i < 1500; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%04d.bmp", i);
    if (i % 97 == 0) folder.Folder(name);
    else if (i % 89 == 0) folder.Fifo(name);
    else if (i % 83 == 0) symlink("nowhere", folder.Path(name).c_str());
    else {
      folder.File(name);
      if (i % 7 == 0) xattrs = folder.DosAttrib(name, i % 2 ? "0x2" : "0x4") && xattrs;
      if (i % 11 == 0) chmod(folder.Path(name).c_str(), 0444);
    }
  }
  for (bool readOnlyWanted : {true, false}) {
    SCOPED_TRACE(readOnlyWanted);
    std::vector<win::ScanEntry> entries;
    DWORD error = 0;
    ASSERT_TRUE(win::ScanFiles("d:\\", {"p*.bmp"}, entries, error, readOnlyWanted));
    std::size_t expected = 0, hidden = 0;
    for (int i = 0; i < 1500; ++i) expected += i % 97 != 0 && i % 89 != 0 && i % 83 != 0;
    ASSERT_EQ(entries.size(), expected);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) {
        ASSERT_LT(entries[i - 1].name, entries[i].name);
      }
      DWORD one = 0, err = 0;
      ASSERT_TRUE(win::AttributesOfPath(folder.Path(entries[i].name), one, err)) << entries[i].name;
      if (!readOnlyWanted) one &= ~FILE_ATTRIBUTE_READONLY;
      ASSERT_EQ(entries[i].attributes, one ? one : FILE_ATTRIBUTE_NORMAL) << entries[i].name;
      hidden += (entries[i].attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    }
    if (xattrs) {
      EXPECT_GT(hidden, 50u);
    }
  }
}

// A name the folder listed as a regular file but which has gone by the time it is examined.
TEST_F(DirScanTest, AnEntryGoneBeforeItIsExaminedDropsOut) {
  folder.File("kept.bmp");
  DIR* dir = opendir(folder.Root().c_str());
  ASSERT_NE(dir, nullptr);
  for (bool readOnlyWanted : {true, false}) {
    std::vector<win::ScanEntry> entries{{"gone.bmp", 0, 1, DT_REG}, {"kept.bmp", 0, 1, DT_REG}};
    win::ExamineAndSortEntries(dirfd(dir), folder.Root(), readOnlyWanted, entries);
    ASSERT_EQ(entries.size(), 1u) << readOnlyWanted;
    EXPECT_EQ(entries[0].name, "kept.bmp");
    EXPECT_EQ(entries[0].attributes, FILE_ATTRIBUTE_ARCHIVE);
  }
  closedir(dir);
}

// Handed over one by one as a long read gives them, in batches that are examined and sorted
// apart, the entries come out in the one order SortEntries gives, whatever the batch
// boundaries, without those that are gone.
TEST_F(DirScanTest, EntriesHandedOverDuringTheReadComeOutInTheListsOrder) {
  std::vector<win::ScanEntry> given, expected;
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    // Case and digits interleaved so that neighbours in the order lie in different batches.
    std::snprintf(name, sizeof name, "%c%04d.bmp", "aBcD"[i % 4], (i * 7919) % 3000);
    given.push_back({name, 0, 1, DT_REG});
    if (i % 13 == 0) continue;  // listed, but gone before it is examined
    folder.File(name);
    expected.push_back({name, 0, 1, DT_REG});
  }
  win::SortEntries(expected);
  DIR* dir = opendir(folder.Root().c_str());
  ASSERT_NE(dir, nullptr);
  win::EntryExaminer examiner(dirfd(dir), folder.Root(), false);
  for (auto& e : given) examiner.Add(std::move(e));
  const std::vector<win::ScanEntry> got = examiner.Finish();
  closedir(dir);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].name, expected[i].name) << i;
    EXPECT_EQ(got[i].attributes, FILE_ATTRIBUTE_ARCHIVE) << got[i].name;
  }
}

// The order of the list is the platform's sorted list box's. The table is the order in
// which that list box (tools/listbox-order, run under 32-bit Wine) kept these names:
// punctuation and symbols first, then digits, then letters without regard to case, an
// accent only between names equal without it, hyphens and apostrophes weighed last.
TEST(DirScanSort, SortsAsThePlatformsSortedListBox) {
  const std::vector<std::string> platform = {
      "!important.bmp",
      "#1.bmp",
      "$money.bmp",
      "%20.bmp",
      "&more.bmp",
      "(1).bmp",
      ",comma.bmp",
      ";semi.bmp",
      "@home.bmp",
      "[x].bmp",
      "^up.bmp",
      "_a.bmp",
      "`tick.bmp",
      "{brace}.bmp",
      "}close.bmp",
      "~tmp.bmp",
      "\xc2\xa3.bmp",
      "\xe2\x82\xacuro.bmp",
      "+plus.bmp",
      "=eq.bmp",
      "\u00aba\xc2\xbb.bmp",
      "\u00a71.bmp",
      "\xc2\xa9.bmp",
      "\xc2\xb0.bmp",
      "\xc2\xb5.bmp",
      "0.bmp",
      "\xc2\xbd.bmp",
      "1.bmp",
      "10.bmp",
      "2.bmp",
      "\xc2\xb2x.bmp",
      "2y.bmp",
      "a b.bmp",
      "a!b.bmp",
      "a#b.bmp",
      "a$b.bmp",
      "a%b.bmp",
      "a&b.bmp",
      "a(b).bmp",
      "a,b.bmp",
      "a.b.bmp",
      "a.bmp",
      "a;b.bmp",
      "a@b.bmp",
      "a[b].bmp",
      "a^b.bmp",
      "a_b.bmp",
      "a`b.bmp",
      "a{b}.bmp",
      "a~b.bmp",
      "a+b.bmp",
      "a=b.bmp",
      "ab.bmp",
      "a'b.bmp",
      "a-b.bmp",
      "Aero.bmp",
      "\xc3\x86r\xc3\xb8.bmp",
      "Aerz.bmp",
      "apple.ico",
      "B.bmp",
      "\u00c7a va.bmp",
      "\u00e7a.bmp",
      "cb.bmp",
      "coop.bmp",
      "co-op.bmp",
      "cop.bmp",
      "-dash.bmp",
      "d\xc3\xa9j\xc3\xa0 vu.bmp",
      "deja.bmp",
      "d\xc3\xa9-j\xc3\xa0.bmp",
      "e.bmp",
      "\xc3\xa9.bmp",
      "ebc.bmp",
      "\xc3\x89"
      "bc.bmp",
      "IMG_0001.BMP",
      "img_0002.bmp",
      "img-0003.bmp",
      "Mango.wmf",
      "naive.bmp",
      "na\xc3\xafve.bmp",
      "\xc3\x91u.bmp",
      "nz.bmp",
      "\xc5\x92uvre.bmp",
      "oeuvres.bmp",
      "photo 2001.bmp",
      "photo.2001.bmp",
      "photo_2001.bmp",
      "photo2001.bmp",
      "photo-2001.bmp",
      "'quote.bmp",
      "Stra\u00dfe.bmp",
      "Strasser.bmp",
      "Strassf.bmp",
      "\xc3\x9eorn.bmp",
      "thorn1.bmp",
      "tiny.bmp",
      "xy.bmp",
      "x-y.bmp",
      "x\xe2\x80\x93y.bmp",
      "x\xe2\x80\x94y.bmp",
      "y.bmp",
      "\xc3\xbf.bmp",
      "z.bmp",
      "Zebra.bmp",
  };
  std::vector<win::ScanEntry> entries;
  for (auto it = platform.rbegin(); it != platform.rend(); ++it) entries.push_back({*it, 0, 1, 0});
  win::SortEntries(entries);
  std::vector<std::string> got;
  for (auto& e : entries) got.push_back(e.name);
  EXPECT_EQ(got, platform);
}

// A list long enough to be sorted in parts on several threads and merged comes out as one
// comparison of every pair would order it.
TEST(DirScanSort, ManyNamesSortAsAPairwiseComparisonOrders) {
  const char* stems[] = {
      "_a",   "[x]",  "a-b",  "ab",          "a b",     "Aero",     "\xc3\x86r\xc3\xb8", "co-op",
      "coop", "IMG_", "img-", "Stra\u00dfe", "STRASSE", "\xce\x91", "\xce\xb1",          "x\xe2\x80\x93y",
      "1",    "10",   "~"};
  std::vector<win::ScanEntry> entries;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = std::string(stems[(i * 7) % std::size(stems)]) + std::to_string((i * 7919) % 613) + ".bmp";
    entries.push_back({name, 0, 1, 0});
  }
  std::vector<std::string> expected;
  for (auto& e : entries) expected.push_back(e.name);
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    const int c = win::CompareSortOrder(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  win::SortEntries(entries);
  std::vector<std::string> got;
  for (auto& e : entries) got.push_back(e.name);
  EXPECT_EQ(got, expected);
}

// Beyond that repertoire: other scripts after the letters, without regard to case; bytes
// that are not UTF-8 after them; names equal but for case by their bytes.
TEST(DirScanSort, OtherScriptsFollowTheLettersAndTiesGoByBytes) {
  const std::vector<std::string> expected = {"A.BMP",        "a.bmp",        "b.bmp",        "z.bmp",   "\xce\x91.bmp",
                                             "\xce\xb1.bmp", "\xce\xb2.bmp", "\xd0\xb6.bmp", "\xff.bmp"};
  std::vector<win::ScanEntry> entries;
  for (auto it = expected.rbegin(); it != expected.rend(); ++it) entries.push_back({*it, 0, 1, 0});
  win::SortEntries(entries);
  std::vector<std::string> got;
  for (auto& e : entries) got.push_back(e.name);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(win::CompareSortOrder("\xce\x91", "\xce\xb1"), 0);
  EXPECT_EQ(win::CompareSortOrder("Stra\u00dfe", "STRASSE"), 0);
  EXPECT_LT(win::CompareSortOrder("co-op", "cop"), 0);
  EXPECT_GT(win::CompareSortOrder("co-op", "coop"), 0);
}

// Names longer than one buffer of weights: every weight kept, in order, the levels after.
TEST(DirScanSort, LongNamesKeepEveryWeight) {
  for (const std::string& name : {std::string(300, 'x'), std::string(100, '\xce') + "\xb1" + std::string(150, 'q')}) {
    std::string key;
    win::AppendSortKey(name, key);
    const std::size_t first = key.find('\1');
    ASSERT_NE(first, std::string::npos);
    std::string one;
    std::size_t primaries = 0;
    for (unsigned char c : name) {
      one.clear();
      win::AppendSortKey(std::string(1, static_cast<char>(c)), one);
      primaries += one.find('\1');
    }
    // A lone 0xCE is not UTF-8 and weighs as one; 0xCE 0xB1 is one letter.
    if (name[0] != 'x') primaries -= 4;
    EXPECT_EQ(first, primaries);
  }
  std::string a(299, 'a'), b(299, 'a');
  EXPECT_LT(win::CompareSortOrder(a + "b", b + "C"), 0);
  EXPECT_GT(win::CompareSortOrder(a + "c", b + "B"), 0);
}

TEST_F(DirScanTest, MissingFolder) {
  std::vector<win::ScanEntry> entries;
  DWORD error = 0;
  EXPECT_FALSE(win::ScanFiles("d:\\nowhere", {"*"}, entries, error));
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(DirScanTest, FindFirstFileOffersFilesAndFoldersButNeverOddEntries) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("d:\\*.BMP", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  V names{data.cFileName};
  while (FindNextFileA(h, &data)) names.push_back(data.cFileName);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(names, (V{".hidden.bmp", "holiday.bmp", "link.bmp", "Zebra.bmp"}));

  EXPECT_EQ(FindFirstFileA("d:\\*.gif", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("d:\\nowhere\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A name without wildcards is looked up: its own entry first, whatever else differs from
// it only in letter case, and one entry at most.
TEST_F(DirScanTest, FindFirstFileOfOneNameFindsThatName) {
  folder.File("Photo.bmp", "0123456789");
  folder.File("photo.bmp", "01234567890123456789");
  folder.Folder("Sub");
  struct Case {
    const char* path;
    const char* found;  // nullptr: nothing
    ULONGLONG size;
  } cases[] = {
      {"d:\\photo.bmp", "photo.bmp", 20},
      {"d:\\Photo.bmp", "Photo.bmp", 10},
      {"d:\\PHOTO.BMP", "Photo.bmp", 10},  // no exact entry: the first in byte order
      {"d:\\sub", "Sub", 0},
      {"d:\\missing.bmp", nullptr, 0},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(c.path, &data);
    if (!c.found) {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.path;
      EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << c.path;
      continue;
    }
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.path;
    EXPECT_STREQ(data.cFileName, c.found) << c.path;
    EXPECT_EQ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, c.size) << c.path;
    EXPECT_FALSE(FindNextFileA(h, &data)) << c.path;
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(h);
  }
}

TEST_F(DirScanTest, FindDataCarriesDotsOutsideTheRootSizeAndTime) {
  folder.Folder("sub");
  folder.File("sub/big.bmp");
  ASSERT_EQ(truncate(folder.Path("sub/big.bmp").c_str(), 3LL << 30), 0);
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // 2001-09-09 01:46:40 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, folder.Path("sub/big.bmp").c_str(), times, 0), 0);
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("d:\\SUB\\*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  V names;
  do {
    names.push_back(data.cFileName);
    if (std::string(data.cFileName) == "big.bmp") {
      EXPECT_EQ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, 3ULL << 30);
      EXPECT_EQ(win::FileTimeValue(data.ftLastWriteTime), (1000000000ULL + 11644473600ULL) * 10000000ULL);
    }
  } while (FindNextFileA(h, &data));
  FindClose(h);
  EXPECT_EQ(names, (V{".", "..", "big.bmp"}));
}

TEST_F(DirScanTest, SubfoldersLeaveOutHiddenSystemAndDotFolders) {
  folder.Folder("Photos");
  folder.Folder(".git");
  folder.Folder("Hidden");
  folder.Folder("System");
  folder.Folder("alpha");
  symlink("Photos", folder.Path("linked").c_str());
  bool xattrs = folder.DosAttrib("Hidden", "0x12") && folder.DosAttrib("System", "0x14");
  std::vector<std::string> names;
  DWORD error = 0;
  ASSERT_TRUE(win::ListSubfolders("d:\\", names, error));
  if (xattrs) {
    EXPECT_EQ(names, (V{"Photos", "alpha", "holiday.bmp", "linked"}));
  } else {
    EXPECT_EQ(names, (V{"Hidden", "Photos", "System", "alpha", "holiday.bmp", "linked"}));
  }
}

}  // namespace
