// TFileCtrlFolderCache: names from one readdir, matched and examined anew on every scan.
#include "vcl/FileCtrlFolderCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <utility>

#include "win/DosPath.h"
#include "win/FileNameCase.h"
#include "win/Wildcard.h"
#include "win/WinError.h"

namespace vcl {

namespace {

// Lists a folder's matching files in two halves, keeping the raw names so that a repeated scan can
// skip readdir. Start opens the folder, takes the names from names_ when Fresh agrees or reads
// them anew, and passes each match to examiner_. Finish waits for a running worker, releases the
// scan's resources and hands over found_. Scan simply runs both. Every Start begins with Finish,
// so one scan at most is open at a time.
std::int64_t MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

// Device and inode catch another folder put under the same path, and ctime catches a change whose
// mtime was set back. Names read at 5000 ms serve until 6999.
bool TFileCtrlFolderCache::Fresh(const std::string& unixFolder, const struct stat& st, std::int64_t now) const {
  return valid_ && unixFolder == unixFolder_ && st.st_dev == dev_ && st.st_ino == ino_ &&
         SameTime(st.st_mtim, mtime_) && SameTime(st.st_ctim, ctime_) && now - readAtMs_ < kKeepMs;
}

TFileCtrlFolderCache::~TFileCtrlFolderCache() {
  // The worker uses examiner_, and the examiner was given folderFd_, so they go in this order.
  worker_.reset();
  examiner_.reset();
  if (folderFd_ >= 0) close(folderFd_);
}

void TFileCtrlFolderCache::Clear() {
  Finish();
  names_.clear();
  valid_ = false;
}

bool TFileCtrlFolderCache::Scan(const std::string& dosFolder, const std::vector<std::string>& patterns,
                                std::vector<win::ScanEntry>& entries, DWORD& error, bool readOnlyWanted) {
  bool ok = Start(dosFolder, patterns, error, readOnlyWanted);
  entries = Finish();
  return ok;
}

std::vector<win::ScanEntry> TFileCtrlFolderCache::Finish() {
  std::exception_ptr failure;
  if (worker_) {
    try {
      worker_->Wait();
    } catch (...) {
      // Held back so that the examiner, the descriptor and found_ are cleaned up before the caller
      // sees the failure.
      failure = std::current_exception();
    }
    worker_.reset();
  }
  examiner_.reset();
  if (folderFd_ >= 0) close(folderFd_);
  folderFd_ = -1;
  started_ = false;
  std::vector<win::ScanEntry> entries = std::move(found_);
  found_.clear();
  if (failure) std::rethrow_exception(failure);
  return entries;
}

bool TFileCtrlFolderCache::Start(const std::string& dosFolder, const std::vector<std::string>& patterns, DWORD& error,
                                 bool readOnlyWanted) {
  Finish();
  std::string unixFolder;
  if (!win::ResolveDosPath(dosFolder, unixFolder, error)) {
    // A missing folder is reported as a missing path, here and for ENOENT below.
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  int fd = open(unixFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(errno);
    return false;
  }
  folderFd_ = fd;
  started_ = true;
  std::vector<win::Wildcard> wildcards;
  for (const auto& p : patterns)
    if (!p.empty()) wildcards.emplace_back(p);
  // Without a usable pattern the scan succeeds with no entries and the folder is not read.
  if (wildcards.empty()) return true;

  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = win::ErrorFromErrno(errno);
    return false;
  }
  std::int64_t now = MonotonicMs();
  examiner_ = std::make_unique<win::EntryExaminer>(fd, unixFolder, readOnlyWanted);
  std::size_t matches = 0;
  auto consider = [&](unsigned char type, std::string_view name) {
    int matched = 0;
    // A file matching two patterns is added once, with a count of 2.
    for (const auto& w : wildcards) matched += w.Matches(name) ? 1 : 0;
    if (matched == 0 || !win::IsDosName(name)) return;
    examiner_->Add({std::string(name), 0, matched, type});
    ++matches;
  };
  if (!Fresh(unixFolder, st, now)) {
    // Its own descriptor: closing the stream must leave folderFd_ open for the examination.
    int readFd = dup(fd);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(readFd >= 0 ? fdopendir(readFd) : nullptr, closedir);
    if (!dir) {
      error = win::ErrorFromErrno(errno);
      if (readFd >= 0) close(readFd);
      return false;
    }
    // Cleared before the names, so a read cut short by an exception leaves nothing that counts as
    // valid.
    valid_ = false;
    names_.clear();
    timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    // The matches go to the examiner while the rest of the folder is still being read.
    while (dirent* e = readdir(dir.get())) {
      unsigned char type = e->d_type;
      // Some file systems report no type, so unknown ones are kept along with links.
      if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
      names_.push_back(static_cast<char>(type));
      const std::size_t at = names_.size();
      names_.append(e->d_name).push_back('\0');
      // The view points into names_, which the next append may move; consider copies the name
      // before that.
      consider(type, std::string_view(names_.c_str() + at, names_.size() - at - 1));
    }
    ++reads_;
    // Racy folder: changed so recently that a later change could carry the same time.
    valid_ = st.st_mtim.tv_sec + 1 < wall.tv_sec;
    unixFolder_ = unixFolder;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    mtime_ = st.st_mtim;
    ctime_ = st.st_ctim;
    readAtMs_ = now;
  } else {
    for (std::size_t at = 0; at < names_.size();) {
      auto type = static_cast<unsigned char>(names_[at]);
      std::string_view name(names_.c_str() + at + 1);
      // Steps over the name, its type byte and its NUL: 7 bytes for "a.txt".
      at += name.size() + 2;
      consider(type, name);
    }
  }

  if (matches >= kBackgroundFrom) {
    worker_ = std::make_unique<win::Deferred>([this] { found_ = examiner_->Finish(); });
    return true;
  }
  found_ = examiner_->Finish();
  return true;
}

}  // namespace vcl
