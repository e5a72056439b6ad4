// A temporary folder mounted as drive d: for the browsing controls' tests, with helpers to fill it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win/DosPath.h"
#include "win/DriveTable.h"

class FileCtrlTestFolder {
 public:
  FileCtrlTestFolder() {
    char pattern[] = "/tmp/lumora-browse-XXXXXX";
    char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    root_ = made;
    saved_ = win::DriveTable::Drives();
    win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, root_, true}});
    SetCurrentDirectoryA("d:\\");
  }
  ~FileCtrlTestFolder() {
    SetCurrentDirectoryA("c:\\");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    // Other tests of the executable see the drives they saw before.
    win::DriveTable::Use(saved_);
  }
  FileCtrlTestFolder(const FileCtrlTestFolder&) = delete;
  FileCtrlTestFolder& operator=(const FileCtrlTestFolder&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  void File(const std::string& relative) const { std::ofstream(Path(relative), std::ios::binary) << "x"; }
  void Folder(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  void Fifo(const std::string& relative) const { mkfifo(Path(relative).c_str(), 0644); }
  // False when the file system refuses user extended attributes.
  bool DosAttrib(const std::string& relative, const std::string& value) const {
    return setxattr(Path(relative).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
  }
  // Moves a folder's modification time a minute back, as if it had not changed lately.
  void Age(const std::string& relative = "") const {
    struct stat st;
    std::string p = relative.empty() ? root_ : Path(relative);
    if (stat(p.c_str(), &st) != 0) return;
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[0].tv_sec -= 60;
    times[1].tv_sec -= 60;
    utimensat(AT_FDCWD, p.c_str(), times, 0);
  }

 private:
  std::string root_;
  std::vector<win::Drive> saved_;
};
