// File attributes: hidden by dot and by user.DOSATTRIB, system, read-only, folders.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "win/FileAttributes.h"
#include "win/WinError.h"
#include "win/WinFile.h"

namespace {

// Text that fails to parse gives 0, the same result as a value with no bits set. The 0x prefix is
// required: "22" gives 0, not 0x22. The explicit lengths 4 and 5 keep the trailing NULs in the
// strings; built from the bare literals they would end at the first NUL and the padded form would
// go untested.
TEST(DosAttribTest, ParsesSambaTextForm) {
  struct Case {
    std::string value;
    DWORD bits;
  } cases[] = {
      {"0x22", 0x22},
      {std::string("0x2\0", 4), 0x2},
      {std::string("0x6\0\0", 5), 0x6},
      {"0X4", 0x4},
      {"0x", 0},
      {"22", 0},
      {"0xzz", 0},
      {"0x2g", 0},  // a stray letter spoils the whole value
      {"0x00000002", 0x2},
      {"", 0},
      {"0x123456789", 0},  // longer than 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(win::ParseDosAttrib(c.value), c.bits) << c.value;
}

class AttributesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.MountAsD(); }
  TestFolder folder;
};

TEST_F(AttributesTest, FromNameModeAndExtendedAttribute) {
  folder.File("plain.bmp");
  folder.File(".dot.bmp");
  folder.File("readonly.bmp");
  // Mode 0444 has no write bit, which is what gives FILE_ATTRIBUTE_READONLY below.
  chmod(folder.Path("readonly.bmp").c_str(), 0444);
  folder.Folder("Sub");
  EXPECT_EQ(GetFileAttributesA("d:\\plain.bmp"), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(GetFileAttributesA("d:\\.dot.bmp"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesA("d:\\READONLY.BMP"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributesA("d:\\sub"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("d:\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  folder.Fifo("pipe.bmp");
  EXPECT_TRUE(GetFileAttributesA("d:\\pipe.bmp") & FILE_ATTRIBUTE_DEVICE);
}

TEST_F(AttributesTest, DriveRootIsNeverHidden) {
  folder.Folder(".media");
  // Both drives reach the same folder: e: has it as its root, c: finds it by name. The leading dot
  // hides it by the second route alone.
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'e', DRIVE_REMOVABLE, folder.Path(".media"), true}});
  EXPECT_EQ(GetFileAttributesA("e:\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(("c:" + folder.Root() + "/.media").c_str()),
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(AttributesTest, HiddenAndSystemFromDosAttrib) {
  folder.File("hidden.bmp");
  folder.File("system.bmp");
  folder.File("archive.bmp");
  if (!folder.DosAttrib("hidden.bmp", std::string("0x2\0", 4))) GTEST_SKIP() << "no user xattrs here";
  ASSERT_TRUE(folder.DosAttrib("system.bmp", "0x4"));
  ASSERT_TRUE(folder.DosAttrib("archive.bmp", "0x20"));
  // A stored value replaces the default: 0x2 gives HIDDEN without the ARCHIVE bit that a file with
  // no attribute gets.
  EXPECT_EQ(GetFileAttributesA("d:\\hidden.bmp"), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesA("d:\\system.bmp"), FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(GetFileAttributesA("d:\\archive.bmp"), FILE_ATTRIBUTE_ARCHIVE);
  // Read-only comes from the mode, never from the attribute.
  folder.File("ro.bmp");
  // Bit 0x1 is dropped, and the stored value also keeps ARCHIVE from being added, so no bits
  // remain and the result is FILE_ATTRIBUTE_NORMAL, not 0.
  ASSERT_TRUE(folder.DosAttrib("ro.bmp", "0x1"));
  EXPECT_EQ(GetFileAttributesA("d:\\ro.bmp"), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
