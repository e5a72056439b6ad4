// CreateFileA and reading: regular files only, never blocking, errors by code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "TestFolder.h"
#include "win/WinError.h"
#include "win/WinFile.h"

namespace {

class FileTest : public ::testing::Test {
 protected:
  // Maps d: to this test's folder, so "d:\\x" means folder/x. GoogleTest builds a new fixture for
  // each test, so files do not carry over.
  void SetUp() override { folder.MountAsD(); }
  HANDLE Open(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  TestFolder folder;
};

TEST_F(FileTest, OpensAndReadsByDosPathInAnyCase) {
  folder.Folder("Pics");
  folder.File("Pics/Tree.BMP", "BM0123456789");
  // Both the folder and the file differ in case from their names on disk.
  HANDLE h = Open("d:\\pics\\tree.bmp");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  // The 12 bytes come back in reads of 8, then 4, then 0.
  EXPECT_EQ(size.QuadPart, 12);
  char buffer[8];
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(h, buffer, 8, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "BM012345");
  ASSERT_TRUE(ReadFile(h, buffer, 8, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "6789");
  ASSERT_TRUE(ReadFile(h, buffer, 8, &read, nullptr));
  EXPECT_EQ(read, 0u);  // end of file is not an error

  int fd = FileDescriptorOf(h);
  ASSERT_GE(fd, 0);
  char first[2];
  // pread takes its own offset, so the start can be read again although the handle stands at the
  // end of the file.
  ASSERT_EQ(pread(fd, first, 2, 0), 2);
  EXPECT_EQ(std::string(first, 2), "BM");
  // The descriptor is blocking again and closes with the handle.
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  // Close-on-exec keeps the descriptor out of programs the process starts.
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_TRUE(CloseHandle(h));
  // The descriptor belongs to the handle: once that is closed, the lookup gives -1 and a second
  // close is refused.
  EXPECT_EQ(FileDescriptorOf(h), -1);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, RefusesAnythingButARegularFileWithoutBlocking) {
  folder.Fifo("pipe.bmp");
  folder.Folder("folder.bmp");
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Open("d:\\pipe.bmp"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Open("d:\\folder.bmp"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(CreateFileA("/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FileTest, FailureCodes) {
  folder.File("locked.bmp");
  // Root ignores mode bits, so the read of this file is checked only for other users below. The
  // write request in the table must fail for root as well, so its refusal cannot rest on the mode.
  chmod(folder.Path("locked.bmp").c_str(), 0);
  struct Case {
    const char* path;
    DWORD access, disposition, error;
  } cases[] = {
      {"d:\\missing.bmp", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"d:\\nowhere\\x.bmp", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"d:\\a?.bmp", GENERIC_READ, OPEN_EXISTING, ERROR_INVALID_NAME},
      {"d:\\locked.bmp", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"d:\\new.bmp", GENERIC_READ, CREATE_NEW, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateFileA(c.path, c.access, 0, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  if (geteuid() != 0) {
    EXPECT_EQ(Open("d:\\locked.bmp"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
}

TEST_F(FileTest, SizeBeyondFourGigabytesOfASparseFile) {
  folder.File("big.bmp", "");
  // 5 << 30 is 5368709120; its low 32 bits alone would read as 1073741824. The LL suffix keeps the
  // shift from overflowing an int.
  ASSERT_EQ(truncate(folder.Path("big.bmp").c_str(), 5LL << 30), 0);
  HANDLE h = Open("d:\\BIG.bmp");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 5LL << 30);
  CloseHandle(h);
}

}  // namespace
