// TFileCtrlFolderCache: one directory read shared by the re-reads of a folder that has not changed since.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win/DirScan.h"

namespace vcl {

// A filter click re-reads the list up to four times; a folder of 100,000 names should
// be read once for all of them. The names are kept only for a moment and only while the
// folder's identity and change times are those seen when they were read; a folder whose
// entries changed within the last second is never trusted, since coarse file-system clocks can
// hide a change made just after the read. Attributes are always read fresh.
class TFileCtrlFolderCache {
 public:
  static constexpr int kKeepMs = 2000;

  // As win::ScanFiles: the regular files matching a pattern, with attributes, sorted.
  bool Scan(const std::string& dosFolder, const std::vector<std::string>& patterns,
            std::vector<win::ScanEntry>& entries, DWORD& error, bool readOnlyWanted = true);
  void Clear() { names_.clear(); valid_ = false; }
  // How many times the folder itself was read, for tests and benchmarks.
  int DirectoryReads() const { return reads_; }

 private:
  bool Fresh(const std::string& unixFolder, const struct stat& st, std::int64_t now) const;

  bool valid_ = false;
  std::string unixFolder_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  struct timespec mtime_ {}, ctime_ {};
  std::int64_t readAtMs_ = 0;
  // Regular files, links and unknown types, each as its d_type byte and its name with a
  // NUL, one after another: one allocation for a folder of any size.
  std::string names_;
  int reads_ = 0;
};

}  // namespace vcl
