// One readdir pass per folder; stat and xattr only for the names that matter.
#include "win/DirScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "win/DosPath.h"
#include "win/FileAttributes.h"
#include "win/FileNameCase.h"
#include "win/WinError.h"
#include "win/WinFile.h"
#include "win/Wildcard.h"

namespace win {
namespace {

using DirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

// Remembers when the file system has no user xattrs, so one refusal stops the asking.
class DosAttribReader {
 public:
  explicit DosAttribReader(const std::string& folder) : prefix_(folder) {
    if (prefix_.empty() || prefix_.back() != '/') prefix_ += '/';
  }
  bool Read(const char* name, DWORD& bits) {
    if (!supported_) return false;
    path_.assign(prefix_).append(name);
    char value[64];
    ssize_t n = getxattr(path_.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (n < 0 && (errno == ENOTSUP)) supported_ = false;
    if (n <= 0) return false;
    bits = ParseDosAttrib(std::string_view(value, static_cast<std::size_t>(n)));
    return true;
  }

 private:
  std::string prefix_;
  std::string path_;
  bool supported_ = true;
};

bool OpenFolder(const std::string& unixFolder, DirPtr& dir, DWORD& error) {
  dir.reset(opendir(unixFolder.c_str()));
  if (!dir) {
    error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    return false;
  }
  return true;
}

}  // namespace

bool ScanUnixFolderFiles(const std::string& unixFolder, const std::vector<std::string>& patterns,
                         std::vector<ScanEntry>& entries, DWORD& error) {
  entries.clear();
  std::vector<Wildcard> wildcards;
  for (const auto& p : patterns) {
    if (!p.empty()) wildcards.emplace_back(p);
  }
  DirPtr dir(nullptr, closedir);
  if (!OpenFolder(unixFolder, dir, error)) return false;
  if (wildcards.empty()) return true;
  int fd = dirfd(dir.get());
  DosAttribReader xattrs(unixFolder);
  errno = 0;
  while (dirent* e = readdir(dir.get())) {
    unsigned char type = e->d_type;
    if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) continue;
    std::string_view name(e->d_name);
    int matched = 0;
    for (const auto& w : wildcards) matched += w.Matches(name) ? 1 : 0;
    if (matched == 0 || !IsDosName(name)) continue;
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    DWORD bits = 0;
    bool has = xattrs.Read(e->d_name, bits);
    entries.push_back({std::string(name), AttributesFrom(st, name, has, bits), matched});
  }
  std::sort(entries.begin(), entries.end(), [](const ScanEntry& a, const ScanEntry& b) {
    int c = CompareFileNames(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return true;
}

bool ScanFiles(std::string_view dosFolder, const std::vector<std::string>& patterns,
               std::vector<ScanEntry>& entries, DWORD& error) {
  std::string unixFolder;
  if (!ResolveDosPath(dosFolder, unixFolder, error)) {
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  return ScanUnixFolderFiles(unixFolder, patterns, entries, error);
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
  DosAttribReader xattrs(unixFolder);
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
