// ChDir, FileExists, FindFirst and the file date text on real folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../win/TestFolder.h"
#include "rtl/SysUtils.h"

namespace {

using namespace rtl;

// Each test gets its own folder, mounted as drive d: before the body runs.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.MountAsD(); }
  TestFolder folder;
};

TEST_F(FilesTest, ChDirAndGetDir) {
  folder.Folder("Pictures");
  ChDir("d:\\pictures");
  // The current folder keeps the spelling passed to ChDir, not the "Pictures" on disk.
  EXPECT_EQ(GetCurrentDir(), "d:\\pictures");
  EXPECT_EQ(GetDir(0), "d:\\pictures");
  // Drives count from 1 for a:, so 4 is d: and 3 is c:, while 0 means the current drive. Changing
  // the folder on d: leaves c: at its root.
  EXPECT_EQ(GetDir(4), "d:\\pictures");
  EXPECT_EQ(GetDir(3), "c:\\");
  // Expansion works on the text and the current folder; no x.bmp exists here.
  EXPECT_EQ(ExpandFileName("..\\x.bmp"), "d:\\x.bmp");
  EXPECT_EQ(ExpandFileName("x.bmp"), "d:\\pictures\\x.bmp");
  EXPECT_TRUE(DirectoryExists("D:\\PICTURES"));
}

TEST_F(FilesTest, ChDirFailuresCarryTheSystemsCode) {
  folder.File("file.bmp");
  win::DriveTable::Use(
      {{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, folder.Root(), true}, {'e', DRIVE_CDROM, "", true}});
  // A known starting point, so the last check can show that no failed ChDir moved the current
  // folder.
  SetCurrentDirectoryA("d:\\");
  struct Case {
    const char* path;
    int code;
    const char* message;
  } cases[] = {
      {"d:\\missing", 2, "File not found"}, {"d:\\missing\\deeper", 3, "Invalid filename"},
      {"e:\\", 21, "I/O error 21"},         {"d:\\file.bmp", 267, "I/O error 267"},
      {"d:\\a|b", 123, "I/O error 123"},
  };
  // A missing last part gives 2, a missing folder on the way to it gives 3, and a file in place of
  // a folder gives 267. Codes without a text of their own appear as "I/O error" and the number.
  for (const auto& c : cases) {
    try {
      ChDir(c.path);
      ADD_FAILURE() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.path;
      EXPECT_EQ(e.Message(), c.message) << c.path;
    }
  }
  EXPECT_EQ(GetCurrentDir(), "d:\\");
}

TEST_F(FilesTest, FileExistsOnlyForRegularFiles) {
  folder.File("Plain.BMP");
  folder.File(".hidden.bmp");
  folder.Fifo("pipe.bmp");
  folder.Folder("folder.bmp");
  EXPECT_TRUE(FileExists("d:\\plain.bmp"));
  EXPECT_TRUE(FileExists("d:\\.HIDDEN.bmp"));
  EXPECT_FALSE(FileExists("d:\\pipe.bmp"));
  EXPECT_FALSE(FileExists("d:\\folder.bmp"));
  EXPECT_FALSE(FileExists("d:\\none.bmp"));
  // A pattern is not a name, even though plain.bmp would match it.
  EXPECT_FALSE(FileExists("d:\\*.bmp"));
  EXPECT_EQ(FileAge("d:\\folder.bmp"), -1);
}

TEST_F(FilesTest, FindFirstFiltersByAttributes) {
  folder.File("Zebra.bmp");
  folder.File("apple.bmp");
  folder.File(".dot.bmp");
  folder.File("ro.bmp");
  chmod(folder.Path("ro.bmp").c_str(), 0444);
  folder.Folder("holiday.bmp");
  folder.File("sys.bmp");
  // False where the attribute can't be stored; sys.bmp is then an ordinary file and belongs in the
  // plain list.
  bool xattrs = folder.DosAttrib("sys.bmp", "0x4");
  auto Collect = [](int attr) {
    std::vector<std::string> names;
    TSearchRec f;
    // FindFirst and FindNext return 0 for as long as they deliver a match, so any other code ends
    // the loop.
    for (int r = FindFirst("d:\\*.bmp", attr, f); r == 0; r = FindNext(f)) names.push_back(f.Name);
    FindClose(f);
    return names;
  };
  using V = std::vector<std::string>;
  // The order ignores case: by byte value "Zebra.bmp" would come first.
  V plain = xattrs ? V{"apple.bmp", "ro.bmp", "Zebra.bmp"} : V{"apple.bmp", "ro.bmp", "sys.bmp", "Zebra.bmp"};
  EXPECT_EQ(Collect(faReadOnly | faArchive), plain);
  V withFolders = plain;
  withFolders.insert(withFolders.begin() + 1, "holiday.bmp");
  // The attribute adds folders to the ordinary files and does not select folders alone; ro.bmp is
  // listed too, though faReadOnly is not asked for.
  EXPECT_EQ(Collect(faDirectory), withFolders);
  EXPECT_EQ(Collect(faAnyFile), (V{".dot.bmp", "apple.bmp", "holiday.bmp", "ro.bmp", "sys.bmp", "Zebra.bmp"}));

  TSearchRec f;
  // Code 2 means that nothing matches in an existing folder, 3 that the folder itself is missing.
  EXPECT_EQ(FindFirst("d:\\*.gif", faAnyFile, f), 2);
  FindClose(f);
  EXPECT_EQ(FindFirst("d:\\nowhere\\*.bmp", faAnyFile, f), 3);
  FindClose(f);
}

TEST_F(FilesTest, SearchRecordOfABigFile) {
  folder.File("big.bmp");
  // Sets the length to 3 GiB without writing data. A signed 32-bit size would turn it into
  // -1073741824.
  ASSERT_EQ(truncate(folder.Path("big.bmp").c_str(), 3221225472LL), 0);
  TSearchRec f;
  ASSERT_EQ(FindFirst("d:\\big.bmp", faAnyFile, f), 0);
  EXPECT_EQ(f.Size, 3221225472LL);
  EXPECT_EQ(f.Attr, faArchive);
  FindClose(f);
}

// TZ belongs to the whole process, so the old value is put back for the tests that follow.
class DateTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) oldZone = old;
  }
  void TearDown() override {
    if (!oldZone.empty()) setenv("TZ", oldZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static FILETIME At(long long unixSeconds) { return win::FileTimeFromUnix({static_cast<time_t>(unixSeconds), 0}); }
  std::string oldZone;
};

TEST_F(DateTextTest, MinutesWithoutRoundingInAFixedZone) {
  setenv("TZ", "UTC0", 1);
  EXPECT_EQ(FileDateText(At(894916860)), "1998-05-11 20:01");
  // Rounding to the nearest minute would give 20:02.
  EXPECT_EQ(FileDateText(At(894916860 + 59)), "1998-05-11 20:01");  // seconds dropped
  EXPECT_EQ(FileDateText(At(952376400)), "2000-03-06 21:00");
  EXPECT_EQ(FileDateText(At(952387200 + 9 * 3600 + 5 * 60)), "2000-03-07 09:05");
  EXPECT_EQ(FileDateText(At(946684800)), "2000-01-01 00:00");
  // In this notation a positive offset lies west of Greenwich. No tzset follows, so FileDateText
  // has to notice the new zone itself.
  setenv("TZ", "XST+5", 1);  // five hours behind
  EXPECT_EQ(FileDateText(At(946684800)), "1999-12-31 19:00");
}

// The packed DOS form FileAge and TSearchRec.Time give: years from 1980 in bits 25-31,
// month 21-24, day 16-20, hour 11-15, minute 5-10, seconds / 2 in 0-4; 0 out of range.
TEST_F(DateTextTest, DosTimesPackTheLocalTime) {
  setenv("TZ", "UTC0", 1);
  tzset();
  struct Case {
    long long unix;
    int dos;
  } cases[] = {
      {315532800, (0 << 25) | (1 << 21) | (1 << 16)},                                      // 1980-01-01 00:00:00
      {894916860 + 59, (18 << 25) | (5 << 21) | (11 << 16) | (20 << 11) | (1 << 5) | 29},  // 1998-05-11 20:01:59
      {952387200 + 9 * 3600 + 5 * 60 + 6, (20 << 25) | (3 << 21) | (7 << 16) | (9 << 11) | (5 << 5) | 3},
      {315532799, 0},  // 1979: before the DOS era
  };
  // In the second case 1998 packs as 18 and the odd 59 seconds as 29, so one second is lost.
  for (const Case& c : cases) EXPECT_EQ(FileTimeToDosTime(At(c.unix)), c.dos) << c.unix;
}

TEST_F(DateTextTest, OffsetInForceNowAppliesToEveryDate) {
  // Central European rules: +1 in winter, +2 in summer. Both a January and a July file
  // move by the offset of this moment, so their minutes differ by exactly the UTC gap.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // The expected hour comes from the clock: in winter both texts must say 01:00, in summer both
  // 02:00. Using each date's own offset would give 01:00 and 02:00.
  long offsetHours = local.tm_gmtoff / 3600;
  std::string winter = FileDateText(At(1704067200));  // 2024-01-01 00:00 UTC
  std::string summer = FileDateText(At(1719792000));  // 2024-07-01 00:00 UTC
  char expectWinter[32], expectSummer[32];
  std::snprintf(expectWinter, sizeof expectWinter, "2024-01-01 %02ld:00", offsetHours);
  std::snprintf(expectSummer, sizeof expectSummer, "2024-07-01 %02ld:00", offsetHours);
  EXPECT_EQ(winter, expectWinter);
  EXPECT_EQ(summer, expectSummer);
}

}  // namespace
