// One readdir pass per folder; stat and xattr only for the names that matter.
#include "win/DirScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "win/DosPath.h"
#include "win/FileAttributes.h"
#include "win/FileNameCase.h"
#include "win/Wildcard.h"
#include "win/WinError.h"
#include "win/WinFile.h"
#include "win/WorkPool.h"

namespace win {
namespace {

using DirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

// getxattrat (Linux 6.13) finds the name from the folder's descriptor instead of walking
// the folder's whole path again for every file; older kernels say ENOSYS once.
#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
constexpr long kSysGetxattrat = 464;
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};
#endif
std::atomic<bool> getxattratMissing{false};

// Reads user.DOSATTRIB of a folder's entries. Remembers (for every reader of one scan)
// when the file system has no user xattrs, so one refusal stops the asking. Allocates
// nothing once made, so it can run on a worker thread.
class DosAttribReader {
 public:
  DosAttribReader(int dirFd, const std::string& folder, std::atomic<bool>& unsupported)
      : dirFd_(dirFd), prefix_(folder), unsupported_(unsupported) {
    if (prefix_.empty() || prefix_.back() != '/') prefix_ += '/';
    path_.reserve(prefix_.size() + NAME_MAX + 1);
  }
  // True with the bits when the entry has the attribute. errno tells why not otherwise
  // (0 when the file system has no user xattrs).
  bool Read(const char* name, DWORD& bits) {
    if (unsupported_.load(std::memory_order_relaxed)) {
      errno = 0;
      return false;
    }
    char value[64];
    errno = 0;
    ssize_t n = Get(name, value, sizeof value);
    if (n < 0 && errno == ENOTSUP) {
      unsupported_.store(true, std::memory_order_relaxed);
      errno = 0;
    }
    if (n <= 0) return false;
    bits = ParseDosAttrib(std::string_view(value, static_cast<std::size_t>(n)));
    return true;
  }

 private:
  ssize_t Get(const char* name, char* value, std::size_t size) {
#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
    if (!getxattratMissing.load(std::memory_order_relaxed)) {
      XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
      long n = syscall(kSysGetxattrat, dirFd_, name, 0, "user.DOSATTRIB", &args, sizeof args);
      // A kernel without it, or a filter that forbids it: the path form from now on.
      if (n >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<ssize_t>(n);
      getxattratMissing.store(true, std::memory_order_relaxed);
    }
#endif
    path_.assign(prefix_).append(name);
    return getxattr(path_.c_str(), "user.DOSATTRIB", value, size);
  }

  int dirFd_;
  std::string prefix_;
  std::string path_;
  std::atomic<bool>& unsupported_;
};

bool OpenFolder(const std::string& unixFolder, DirPtr& dir, DWORD& error) {
  dir.reset(opendir(unixFolder.c_str()));
  if (!dir) {
    error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    return false;
  }
  return true;
}

// AttributesFrom for a regular file whose mode was not read: never read-only.
DWORD RegularFileAttributes(std::string_view name, bool hasDosAttrib, DWORD dosAttrib) {
  DWORD attributes = hasDosAttrib ? dosAttrib & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)
                                  : FILE_ATTRIBUTE_ARCHIVE;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// One entry; false when it is not (or no longer) a regular file.
bool Examine(int dirFd, bool readOnlyWanted, DosAttribReader& xattrs, ScanEntry& e) {
  const char* name = e.name.c_str();
  struct stat st;
  bool stated = false;
  if (e.type != DT_REG || readOnlyWanted) {
    if (fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return false;
    stated = true;
  }
  DWORD bits = 0;
  bool has = xattrs.Read(name, bits);
  if (!stated && !has && errno != 0 && errno != ENODATA) {
    // Gone since the folder was read, or unreadable (then the stat decides, as it would
    // have without the shortcut).
    if (errno == ENOENT || errno == ENOTDIR) return false;
    if (fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return false;
  }
  e.attributes = stated ? AttributesFrom(st, e.name, has, bits) : RegularFileAttributes(e.name, has, bits);
  return true;
}

// Below this many entries another thread costs more than it saves.
constexpr std::size_t kEntriesPerPart = 128;
// Entries handed to a thread at a time while a folder is read: small, so that little is
// left to examine once the read ends.
constexpr std::size_t kBatch = 256;

// An entry's place in the list's order: its sort key and, for ties, its name.
struct Ordered {
  std::string_view key;
  ScanEntry* entry;
};

bool Before(const Ordered& a, const Ordered& b) {
  const int c = a.key.compare(b.key);
  return c != 0 ? c < 0 : a.entry->name < b.entry->name;
}

// The count entries from first that keep keeps (all without it), each with its key made
// into keys (one buffer), appended to out.
void KeyPart(ScanEntry* first, std::size_t count, const char* keep, std::string& keys, std::vector<Ordered>& out) {
  std::vector<std::uint32_t> ends;
  const std::size_t from = out.size();
  ends.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (keep && !keep[i]) continue;
    AppendSortKey(first[i].name, keys);
    ends.push_back(static_cast<std::uint32_t>(keys.size()));
    out.push_back({{}, first + i});
  }
  // The views once keys has stopped growing.
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    out[from + k].key = std::string_view(keys).substr(begin, ends[k] - begin);
  }
}

// The sorted runs merged pairwise, the merges of each round side by side; then the entries
// moved out in that order.
std::vector<ScanEntry> MergeParts(std::vector<std::vector<Ordered>>& runs) {
  while (runs.size() > 1) {
    std::vector<std::vector<Ordered>> merged((runs.size() + 1) / 2);
    RunParts(merged.size(), [&](std::size_t m) {
      if (2 * m + 1 == runs.size()) {
        merged[m] = std::move(runs[2 * m]);
        return;
      }
      const auto& a = runs[2 * m];
      const auto& b = runs[2 * m + 1];
      merged[m].resize(a.size() + b.size());
      std::merge(a.begin(), a.end(), b.begin(), b.end(), merged[m].begin(), Before);
    });
    runs = std::move(merged);
  }
  std::vector<ScanEntry> sorted;
  if (!runs.empty()) {
    sorted.reserve(runs[0].size());
    for (const Ordered& o : runs[0]) sorted.push_back(std::move(*o.entry));
  }
  return sorted;
}

std::size_t PartsFor(std::size_t count) { return std::clamp<std::size_t>(count / kEntriesPerPart, 1, MostParts()); }

}  // namespace

struct EntryExaminer::Batch {
  std::vector<ScanEntry> entries;
  std::string keys;
  std::vector<Ordered> kept;
  // Last, so that it is waited for before the rest goes.
  std::unique_ptr<Deferred> work;

  void Run(int dirFd, const std::string& folder, bool readOnlyWanted, std::atomic<bool>& noXattrs) {
    DosAttribReader xattrs(dirFd, folder, noXattrs);
    std::vector<char> keep(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
      keep[i] = Examine(dirFd, readOnlyWanted, xattrs, entries[i]) ? 1 : 0;
    kept.reserve(entries.size());
    KeyPart(entries.data(), entries.size(), keep.data(), keys, kept);
  }
};

EntryExaminer::EntryExaminer(int dirFd, std::string unixFolder, bool readOnlyWanted)
    : dirFd_(dirFd), folder_(std::move(unixFolder)), readOnlyWanted_(readOnlyWanted) {}

EntryExaminer::~EntryExaminer() = default;

void EntryExaminer::Add(ScanEntry entry) {
  if (!filling_) {
    filling_ = std::make_unique<Batch>();
    filling_->entries.reserve(kBatch);
  }
  filling_->entries.push_back(std::move(entry));
  if (filling_->entries.size() == kBatch) Dispatch();
}

void EntryExaminer::Dispatch() {
  Batch* batch = filling_.get();
  batches_.push_back(std::move(filling_));
  batch->work = std::make_unique<Deferred>([this, batch] { batch->Run(dirFd_, folder_, readOnlyWanted_, noXattrs_); });
}

std::vector<ScanEntry> EntryExaminer::Finish() {
  // The last batch here: nothing is left for it to overlap.
  if (filling_) {
    filling_->Run(dirFd_, folder_, readOnlyWanted_, noXattrs_);
    batches_.push_back(std::move(filling_));
  }
  // From the last: the kept threads take batches from the first, so this thread runs those
  // none has begun and waits only for the few in hand (in order, it would wait on each
  // batch a thread had just begun while later ones stood idle).
  std::size_t kept = 0;
  for (auto it = batches_.rbegin(); it != batches_.rend(); ++it) {
    if ((*it)->work) (*it)->work->Wait();
    kept += (*it)->kept.size();
  }
  // Sorted in a few parts of whole batches, side by side, then merged.
  const std::size_t parts = std::min(PartsFor(kept), std::max<std::size_t>(batches_.size(), 1));
  std::vector<std::vector<Ordered>> runs(parts);
  RunParts(parts, [&](std::size_t part) {
    const std::size_t begin = batches_.size() * part / parts, end = batches_.size() * (part + 1) / parts;
    std::vector<Ordered>& run = runs[part];
    std::size_t size = 0;
    for (std::size_t b = begin; b < end; ++b) size += batches_[b]->kept.size();
    run.reserve(size);
    for (std::size_t b = begin; b < end; ++b) run.insert(run.end(), batches_[b]->kept.begin(), batches_[b]->kept.end());
    std::sort(run.begin(), run.end(), Before);
  });
  std::vector<ScanEntry> sorted = MergeParts(runs);
  batches_.clear();
  return sorted;
}

void ExamineAndSortEntries(int dirFd, const std::string& unixFolder, bool readOnlyWanted,
                           std::vector<ScanEntry>& entries) {
  EntryExaminer examiner(dirFd, unixFolder, readOnlyWanted);
  for (ScanEntry& e : entries) examiner.Add(std::move(e));
  entries = examiner.Finish();
}

void SortEntries(std::vector<ScanEntry>& entries) {
  const std::size_t count = entries.size();
  const std::size_t parts = PartsFor(count);
  std::vector<std::string> keys(parts);
  std::vector<std::vector<Ordered>> runs(parts);
  RunParts(parts, [&](std::size_t part) {
    const std::size_t begin = count * part / parts, end = count * (part + 1) / parts;
    runs[part].reserve(end - begin);
    KeyPart(entries.data() + begin, end - begin, nullptr, keys[part], runs[part]);
    std::sort(runs[part].begin(), runs[part].end(), Before);
  });
  entries = MergeParts(runs);
}

bool ScanUnixFolderFiles(const std::string& unixFolder, const std::vector<std::string>& patterns,
                         std::vector<ScanEntry>& entries, DWORD& error, bool readOnlyWanted) {
  entries.clear();
  std::vector<Wildcard> wildcards;
  for (const auto& p : patterns) {
    if (!p.empty()) wildcards.emplace_back(p);
  }
  DirPtr dir(nullptr, closedir);
  if (!OpenFolder(unixFolder, dir, error)) return false;
  if (wildcards.empty()) return true;
  EntryExaminer examiner(dirfd(dir.get()), unixFolder, readOnlyWanted);
  while (dirent* e = readdir(dir.get())) {
    unsigned char type = e->d_type;
    if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
    std::string_view name(e->d_name);
    int matched = 0;
    for (const auto& w : wildcards) matched += w.Matches(name) ? 1 : 0;
    if (matched == 0 || !IsDosName(name)) continue;
    examiner.Add({std::string(name), 0, matched, type});
  }
  entries = examiner.Finish();
  return true;
}

bool ScanFiles(std::string_view dosFolder, const std::vector<std::string>& patterns, std::vector<ScanEntry>& entries,
               DWORD& error, bool readOnlyWanted) {
  std::string unixFolder;
  if (!ResolveDosPath(dosFolder, unixFolder, error)) {
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  return ScanUnixFolderFiles(unixFolder, patterns, entries, error, readOnlyWanted);
}

bool ListSubfolders(std::string_view dosFolder, std::vector<std::string>& names, DWORD& error) {
  names.clear();
  std::string unixFolder;
  if (!ResolveDosPath(dosFolder, unixFolder, error)) {
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  DirPtr dir(nullptr, closedir);
  if (!OpenFolder(unixFolder, dir, error)) return false;
  int fd = dirfd(dir.get());
  std::atomic<bool> noXattrs{false};
  DosAttribReader xattrs(fd, unixFolder, noXattrs);
  while (dirent* e = readdir(dir.get())) {
    unsigned char type = e->d_type;
    if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) continue;
    std::string_view name(e->d_name);
    if (name.empty() || name[0] == '.' || !IsDosName(name)) continue;
    if (type != DT_DIR) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
    }
    DWORD bits = 0;
    if (xattrs.Read(e->d_name, bits) && (bits & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) continue;
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace win
