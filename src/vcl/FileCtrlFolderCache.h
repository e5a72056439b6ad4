// TFileCtrlFolderCache: one directory read shared by the re-reads of a folder that has not changed since.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/DirScan.h"
#include "win/WorkPool.h"

namespace vcl {

// A filter click re-reads the list up to four times; a folder of 100,000 names should
// be read once for all of them. The names are kept only for a moment and only while the
// folder's identity and change times are those seen when they were read; a folder whose
// entries changed within the last second is never trusted, since coarse file-system clocks can
// hide a change made just after the read. Attributes are always read fresh.
class TFileCtrlFolderCache {
 public:
  static constexpr int kKeepMs = 2000;
  // From this many matching names on, the last of their examination and the sort are left
  // to a kept thread while the caller gets on.
  static constexpr std::size_t kBackgroundFrom = 256;

  TFileCtrlFolderCache() = default;
  ~TFileCtrlFolderCache();
  TFileCtrlFolderCache(const TFileCtrlFolderCache&) = delete;
  TFileCtrlFolderCache& operator=(const TFileCtrlFolderCache&) = delete;

  // As win::ScanFiles: the regular files matching a pattern, with attributes, sorted.
  bool Scan(const std::string& dosFolder, const std::vector<std::string>& patterns,
            std::vector<win::ScanEntry>& entries, DWORD& error, bool readOnlyWanted = true);
  // Scan in two halves, so the caller can get on while a large folder is examined: the
  // folder is read and the names matched now (a failure is reported here); the matches'
  // attributes are read and the entries sorted by the time Finish hands them over.
  bool Start(const std::string& dosFolder, const std::vector<std::string>& patterns, DWORD& error,
             bool readOnlyWanted = true);
  // The entries of the last Start (none without one or after a failed one).
  std::vector<win::ScanEntry> Finish();
  bool Pending() const { return started_; }

  void Clear();
  // How many times the folder itself was read, for tests and benchmarks.
  int DirectoryReads() const { return reads_; }

 private:
  bool Fresh(const std::string& unixFolder, const struct stat& st, std::int64_t now) const;

  bool valid_ = false;
  std::string unixFolder_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  struct timespec mtime_ {
  }, ctime_{};
  std::int64_t readAtMs_ = 0;
  // Regular files, links and unknown types, each as its d_type byte and its name with a
  // NUL, one after another: one allocation for a folder of any size.
  std::string names_;
  int reads_ = 0;

  // The scan between Start and Finish; while worker_ runs it alone touches found_ and
  // examiner_, whose batches may still be running until it is reset.
  bool started_ = false;
  int folderFd_ = -1;
  std::vector<win::ScanEntry> found_;
  std::unique_ptr<win::EntryExaminer> examiner_;
  std::unique_ptr<win::Deferred> worker_;
};

}  // namespace vcl
