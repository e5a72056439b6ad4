// DOS paths: resolution without regard to case, names that cannot be DOS names, the
// reverse mapping, and the current folder.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "win/DosPath.h"
#include "win/FileNameCase.h"
#include "win/WinError.h"
#include "win/WinFile.h"

namespace {

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.MountAsD(); }
  std::string Resolve(const std::string& dos, DWORD* errorOut = nullptr) {
    std::string unixPath;
    DWORD error = 0;
    bool ok = win::ResolveDosPath(dos, unixPath, error);
    if (errorOut) *errorOut = error;
    return ok ? unixPath : "<error " + std::to_string(error) + ">";
  }
  TestFolder folder;
};

TEST_F(DosPathTest, ExactNameWinsThenFirstInByteOrder) {
  folder.Folder("Pictures");
  folder.Folder("pictures");
  folder.Folder("PICTURES");
  folder.File("Pictures/Old.BMP");
  EXPECT_EQ(Resolve("d:\\pictures"), folder.Path("pictures"));
  EXPECT_EQ(Resolve("d:\\Pictures"), folder.Path("Pictures"));
  // No exact "PiCtUrEs": the first match in byte order is "PICTURES".
  EXPECT_EQ(Resolve("d:\\PiCtUrEs"), folder.Path("PICTURES"));
  // The walk goes on inside the folder that matched.
  EXPECT_EQ(Resolve("d:\\Pictures\\old.bmp"), folder.Path("Pictures/Old.BMP"));
  EXPECT_EQ(Resolve("d:\\PiCtUrEs\\old.bmp"), "<error 2>");
}

TEST_F(DosPathTest, SeparatorsDotsAndRelativePaths) {
  folder.Folder("A");
  folder.Folder("A/Sub");
  folder.File("A/Sub/x.bmp");
  EXPECT_EQ(Resolve("d:/a/sub/X.BMP"), folder.Path("A/Sub/x.bmp"));
  EXPECT_EQ(Resolve("d:\\a\\.\\sub\\..\\sub\\x.bmp"), folder.Path("A/Sub/x.bmp"));
  EXPECT_EQ(Resolve("d:\\..\\..\\a"), folder.Path("A"));  // ".." stops at the root
  ASSERT_TRUE(SetCurrentDirectoryA("d:\\a"));
  EXPECT_EQ(Resolve("sub\\x.bmp"), folder.Path("A/Sub/x.bmp"));
  EXPECT_EQ(Resolve("..\\a\\sub"), folder.Path("A/Sub"));
  EXPECT_EQ(Resolve("\\a"), folder.Path("A"));  // root of the current drive
  EXPECT_EQ(Resolve("d:sub"), folder.Path("A/Sub"));
}

TEST_F(DosPathTest, Errors) {
  folder.Folder("a");
  folder.File("a/file.bmp");
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {
      {"d:\\missing.bmp", ERROR_FILE_NOT_FOUND},
      {"d:\\missing\\x.bmp", ERROR_PATH_NOT_FOUND},
      {"d:\\a\\file.bmp\\x", ERROR_PATH_NOT_FOUND},  // a file in the middle
      {"q:\\x", ERROR_PATH_NOT_FOUND},               // no such drive
      {"d:\\a\\x*.bmp", ERROR_INVALID_NAME},
      {"d:\\a\\x|y", ERROR_INVALID_NAME},
      {"d:\\a\\\xff\xfe", ERROR_INVALID_NAME},
      {"\\\\server\\share\\x", ERROR_BAD_NETPATH},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    DWORD error = 0;
    Resolve(c.path, &error);
    EXPECT_EQ(error, c.error) << c.path;
  }
}

TEST_F(DosPathTest, DriveNotReady) {
  win::DriveTable::Use(
      {{'c', DRIVE_FIXED, "/", true}, {'e', DRIVE_CDROM, "", true}, {'f', DRIVE_REMOTE, folder.Root(), false}});
  DWORD error = 0;
  Resolve("e:\\x", &error);
  EXPECT_EQ(error, ERROR_NOT_READY);
  Resolve("f:\\", &error);
  EXPECT_EQ(error, ERROR_NOT_READY);
}

TEST_F(DosPathTest, NamesThatCannotBeDosNamesAreNeverMatched) {
  folder.File("a\\b.bmp");
  folder.File("c:d.bmp");
  folder.File("E\xff.bmp");
  // The backslash is a separator, so "a\b.bmp" would mean a folder "a"; the name on disk
  // must not answer for it, whatever the case.
  EXPECT_EQ(Resolve("d:\\A\\b.bmp"), "<error 3>");
  // "c:d.bmp" holds a colon: no DOS path can name it.
  EXPECT_EQ(Resolve("d:\\C"), "<error 2>");
  EXPECT_FALSE(win::UnixToDos(folder.Path("a\\b.bmp")).has_value());
  EXPECT_FALSE(win::UnixToDos(folder.Path("c:d.bmp")).has_value());
  EXPECT_FALSE(win::UnixToDos(folder.Path("E\xff.bmp")).has_value());
  // Wildcards, quotes, redirections, pipes and control characters cannot stand in a DOS
  // name either: a pattern must never find them as a literal name would.
  for (const char* name : {"what?.bmp", "st*r.bmp", "quo\"te.bmp", "a<b.bmp", "a>b.bmp", "pi|pe.bmp", "tab\t.bmp"}) {
    folder.File(name);
    EXPECT_FALSE(win::UnixToDos(folder.Path(name)).has_value()) << name;
    EXPECT_FALSE(win::IsDosName(name)) << name;
  }
  EXPECT_TRUE(win::IsDosName("fine name (1) [2] {3} #4 ~5 'x' a,b;c=d@e!f$g%h&i^j_k+l`m.bmp"));
}

TEST_F(DosPathTest, UnixToDosTakesTheLongestRoot) {
  folder.Folder("inner");
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true},
                        {'d', DRIVE_FIXED, folder.Root(), true},
                        {'e', DRIVE_FIXED, folder.Path("inner"), true}});
  EXPECT_EQ(win::UnixToDos("/"), "c:\\");
  EXPECT_EQ(win::UnixToDos("/usr/Share"), "c:\\usr\\Share");
  EXPECT_EQ(win::UnixToDos(folder.Root()), "d:\\");
  EXPECT_EQ(win::UnixToDos(folder.Path("x/Y.bmp")), "d:\\x\\Y.bmp");
  EXPECT_EQ(win::UnixToDos(folder.Path("inner/z")), "e:\\z");
  // A sibling whose name merely starts like a root is not inside it.
  EXPECT_EQ(win::UnixToDos(folder.Root() + "x"), "c:\\tmp\\" + folder.Root().substr(5) + "x");
}

TEST_F(DosPathTest, CurrentFolderKeepsTheFormAsSetAndEntersTheRealFolder) {
  folder.Folder("Pictures");
  folder.Folder("Pictures/Old");
  ASSERT_TRUE(SetCurrentDirectoryA("d:\\pictures\\old\\"));
  char buffer[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer, n), "d:\\pictures\\old");
  char* cwd = getcwd(nullptr, 0);
  EXPECT_EQ(std::string(cwd), folder.Path("Pictures/Old"));
  std::free(cwd);
  // Too small a buffer: the size needed, with the NUL.
  char tiny[4];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), n + 1);
  // Room for the text but not its NUL is too small too, and nothing is written.
  std::string exact(n, '#');
  EXPECT_EQ(GetCurrentDirectoryA(n, exact.data()), n + 1);
  EXPECT_EQ(exact, std::string(n, '#'));
  std::string enough(n + 1, '#');
  EXPECT_EQ(GetCurrentDirectoryA(n + 1, enough.data()), n);
  EXPECT_EQ(enough, std::string("d:\\pictures\\old") + '\0');

  folder.File("file.bmp");
  EXPECT_FALSE(SetCurrentDirectoryA("d:\\file.bmp"));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectoryA("d:\\nothing"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A failure leaves the folder as it was.
  n = GetCurrentDirectoryA(sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer, n), "d:\\pictures\\old");
}

TEST_F(DosPathTest, MakeFullPathNeedsNoDisk) {
  win::FullPath full;
  DWORD error = 0;
  ASSERT_TRUE(win::MakeFullPath("C:\\Does\\Not\\..\\Exist\\", full, error));
  EXPECT_EQ(full.Text(), "C:\\Does\\Exist");
  ASSERT_TRUE(win::MakeFullPath("c:", full, error));
  EXPECT_EQ(full.Text(), "c:\\");
}

}  // namespace
