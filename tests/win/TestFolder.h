// A temporary folder on disk for the Windows layer's tests, mounted as drive d:.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/DosPath.h"
#include "win/DriveTable.h"

class TestFolder {
 public:
  TestFolder() {
    char pattern[] = "/tmp/lumora-win-XXXXXX";
    char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    root_ = made;
  }
  ~TestFolder() {
    // Tests enter these folders; leave before removing them.
    if (chdir("/") != 0) std::abort();
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  void File(const std::string& relative, const std::string& content = "x") const {
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
  void Folder(const std::string& relative) const { mkdir(Path(relative).c_str(), 0755); }
  void Fifo(const std::string& relative) const { mkfifo(Path(relative).c_str(), 0644); }
  // False when the file system refuses user extended attributes.
  bool DosAttrib(const std::string& relative, const std::string& value) const {
    return setxattr(Path(relative).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
  }

  // c: is "/" and d: this folder; the current folder becomes d:\.
  void MountAsD() const {
    win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_REMOVABLE, root_, true}});
    SetCurrentDirectoryA("d:\\");
  }

 private:
  std::string root_;
};
