// The one-pass folder scan, FindFirstFileA and the subfolder listing on real folders.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "win/DirScan.h"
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
    // This name and the next two match *.bmp but cannot be DOS names: a backslash, a colon, and a
    // byte that is not UTF-8. The expected lists leave them out.
    folder.File("back\\slash.bmp");
    folder.File("co:lon.bmp");
    folder.File("bad\xff.bmp");
    folder.Fifo("pipe.bmp");
    folder.Folder("holiday.bmp");
    // A link counts as what it points to, so link.bmp is listed as a file, while dangling.bmp has
    // no target and drops out.
    symlink("Zebra.bmp", folder.Path("link.bmp").c_str());
    symlink("missing", folder.Path("dangling.bmp").c_str());
  }
  std::vector<std::string> Names(const std::vector<std::string>& patterns) {
    std::vector<win::ScanEntry> entries;
    DWORD error = 0;
    // EXPECT, not ASSERT: gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(win::ScanFiles("d:\\", patterns, entries, error));
    std::vector<std::string> names;
    for (auto& e : entries) names.push_back(e.name);
    return names;
  }
  TestFolder folder;
};

using V = std::vector<std::string>;

TEST_F(DirScanTest, PlainFilesMatchingAnyPatternSortedWithoutCase) {
  // Byte order would put Mango and Zebra before apple. The folder holiday.bmp and the pipe match
  // by name but are not plain files.
  EXPECT_EQ(Names({"*.bmp", "*.ico", "*.wmf"}), (V{".hidden.bmp", "apple.ico", "link.bmp", "Mango.wmf", "Zebra.bmp"}));
  EXPECT_EQ(Names({"*.wmf", "*.ico", "*.bmp"}), Names({"*.bmp", "*.ico", "*.wmf"}));
  // An empty pattern matches nothing, and beside another pattern it adds nothing.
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
  // Counts the patterns that match the name: both *.bmp and, without regard to case, z*.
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
  // FindFirstFileA has already filled in the first match, so it is taken before the first
  // FindNextFileA call.
  V names{data.cFileName};
  while (FindNextFileA(h, &data)) names.push_back(data.cFileName);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  // Unlike ScanFiles, this search also returns folders, hence holiday.bmp.
  EXPECT_EQ(names, (V{".hidden.bmp", "holiday.bmp", "link.bmp", "Zebra.bmp"}));

  EXPECT_EQ(FindFirstFileA("d:\\*.gif", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("d:\\nowhere\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(DirScanTest, FindDataCarriesDotsOutsideTheRootSizeAndTime) {
  folder.Folder("sub");
  folder.File("sub/big.bmp");
  // 3 GiB is 0xC0000000: it fits the low half but has its top bit set, so a size passed through a
  // signed 32-bit value would come out wrong.
  ASSERT_EQ(truncate(folder.Path("sub/big.bmp").c_str(), 3LL << 30), 0);
  // The first element is the access time, left as it is; the second sets the modification time.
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
      // FILETIME counts 100 ns ticks from 1601. 11644473600 is the number of seconds from then to
      // 1970, and each second has 10000000 ticks.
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
  // 0x12 is the directory bit 0x10 with hidden 0x2, and 0x14 is 0x10 with system 0x4. If either
  // write fails, the branch without attributes is checked.
  bool xattrs = folder.DosAttrib("Hidden", "0x12") && folder.DosAttrib("System", "0x14");
  std::vector<std::string> names;
  DWORD error = 0;
  ASSERT_TRUE(win::ListSubfolders("d:\\", names, error));
  if (xattrs) {
    // This list is in byte order, capitals first, unlike that of ScanFiles. The link to a folder
    // is kept, and .git is absent in both branches because its dot needs no attribute.
    EXPECT_EQ(names, (V{"Photos", "alpha", "holiday.bmp", "linked"}));
  } else {
    EXPECT_EQ(names, (V{"Hidden", "Photos", "System", "alpha", "holiday.bmp", "linked"}));
  }
}

}  // namespace
