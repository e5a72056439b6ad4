// DOS paths over the drive table, resolved component by component without regard to case.
#include "win/DosPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "win/DriveTable.h"
#include "win/FileNameCase.h"
#include "win/WinError.h"

namespace win {
namespace {

// Turns DOS paths into absolute component lists, finds the Unix paths they name, maps Unix paths
// back, and keeps the process's current folder in DOS form. MakeFullPath works on text alone and
// takes its base from CurrentDosFolder; ResolveDosPath then follows the components on disk from
// the drive's root. The folder record sits behind one mutex and is filled at first use from getcwd
// or by a successful SetCurrentDirectoryA. That mutex is not recursive, so CurrentDosFolder must
// not be called while it is held.
struct CurrentFolder {
  std::mutex mutex;
  bool known = false;
  std::string dos;
  DWORD startError = 0;  // why the folder at start could not be named; until taken
};

CurrentFolder& Current() {
  static CurrentFolder current;
  return current;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// The name in the folder equal to `name` without regard to case; the first in byte order.
bool FindCaseless(const std::string& folder, std::string_view name, std::string& found, int& err) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) {
    err = errno;
    return false;
  }
  bool any = false;
  while (dirent* e = readdir(dir.get())) {
    std::string_view candidate(e->d_name);
    if (candidate == "." || candidate == ".." || !IsDosName(candidate) || !SameFileName(candidate, name)) continue;
    // readdir gives names in no fixed order, so the scan runs to the end and keeps the lowest
    // match: with "Old" and "OLD" on disk, "old" finds "OLD".
    if (!any || candidate < std::string_view(found)) found.assign(candidate);
    any = true;
  }
  err = any ? 0 : ENOENT;
  return any;
}

}  // namespace

std::string FullPath::Text() const {
  std::string out{drive, ':'};
  // The bare root keeps its backslash, so the text is at least three characters long; MakeFullPath
  // counts on that when it cuts the current folder at index 3.
  if (components.empty()) return out + '\\';
  for (const auto& c : components) {
    out += '\\';
    out += c;
  }
  return out;
}

bool MakeFullPath(std::string_view path, FullPath& out, DWORD& error) {
  if (path.empty()) {
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    error = ERROR_BAD_NETPATH;
    return false;
  }
  std::string current = CurrentDosFolder();
  FullPath full;
  std::string_view rest = path;
  bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  full.drive = hasDrive ? path[0] : current[0];
  if (hasDrive) rest.remove_prefix(2);
  bool sameDrive =
      std::tolower(static_cast<unsigned char>(full.drive)) == std::tolower(static_cast<unsigned char>(current[0]));
  // A drive typed in the other case takes the current folder's spelling: with "c:\pics" current,
  // "C:old" becomes "c:\pics\old".
  if (hasDrive && sameDrive) full.drive = current[0];
  // Without a leading separator the path continues from the current folder, but only on the same
  // drive: "d:x" while c: is current gives "d:\x".
  if ((rest.empty() || !IsSeparator(rest[0])) && sameDrive) {
    std::string_view base = std::string_view(current).substr(3);
    while (!base.empty()) {
      auto sep = base.find('\\');
      full.components.emplace_back(base.substr(0, sep));
      base = sep == std::string_view::npos ? std::string_view() : base.substr(sep + 1);
    }
  }
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view c = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      // At the root ".." has nothing to remove and is ignored. From "c:\pictures\old", "..\new"
      // drops "old" and ends as "c:\pictures\new".
      if (!full.components.empty()) full.components.pop_back();
      continue;
    }
    if (!IsDosName(c)) {
      error = ERROR_INVALID_NAME;
      return false;
    }
    full.components.emplace_back(c);
  }
  out = std::move(full);
  return true;
}

bool ResolveDosPath(std::string_view path, std::string& unixPath, DWORD& error, bool allowMissingLast) {
  FullPath full;
  if (!MakeFullPath(path, full, error)) return false;
  const Drive* drive = DriveTable::Find(full.drive);
  if (drive == nullptr) {
    error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  if (!drive->ready || drive->root.empty()) {
    error = ERROR_NOT_READY;
    return false;
  }
  // One stat tries the spelling as given; the walk below, which may have to read whole folders,
  // runs only when that fails.
  std::string direct = drive->root;
  for (const auto& c : full.components) direct = Join(direct, c);
  struct stat st;
  if (stat(direct.c_str(), &st) == 0) {
    unixPath = std::move(direct);
    return true;
  }
  std::string folder = drive->root;
  // At the top of a round, folder is the Unix path of the components handled so far. With
  // /Pictures/Old on disk, "pictures" fails lstat, FindCaseless yields "Pictures", and the next
  // round looks for "old" in there.
  for (std::size_t i = 0; i < full.components.size(); ++i) {
    const std::string& c = full.components[i];
    bool last = i + 1 == full.components.size();
    std::string next = Join(folder, c);
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    if (lstat(next.c_str(), &st) != 0) {
      std::string found;
      int err = 0;
      if (FindCaseless(folder, c, found, err)) {
        next = Join(folder, found);
      } else if (err == EACCES) {
        error = ERROR_ACCESS_DENIED;
        return false;
      } else if (last && allowMissingLast && err == ENOENT) {
        // keep the name as given
      } else {
        error = last && err == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return false;
      }
    }
    if (!last && (stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      error = errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
      return false;
    }
    folder = std::move(next);
  }
  unixPath = std::move(folder);
  return true;
}

std::optional<std::string> UnixToDos(std::string_view unixPath) {
  if (unixPath.empty() || unixPath[0] != '/') return std::nullopt;
  std::string_view rest;
  const Drive* drive = DriveTable::ForUnixPath(unixPath, &rest);
  if (drive == nullptr) return std::nullopt;
  FullPath full;
  full.drive = drive->letter;
  while (!rest.empty()) {
    auto sep = rest.find('/');
    std::string_view c = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    if (c.empty() || c == ".") continue;
    // A path holding ".." gives nothing rather than being shortened: after a link, the parent on
    // disk may differ from the one in the text.
    if (c == ".." || !IsDosName(c)) return std::nullopt;
    full.components.emplace_back(c);
  }
  return full.Text();
}

std::string CurrentDosFolder() {
  auto& cur = Current();
  {
    std::lock_guard lock(cur.mutex);
    if (cur.known) return cur.dos;
  }
  // The process may have been started where no DOS path reaches: the nearest folder above
  // that one can name stands in, and the reason is kept for whoever reports it.
  std::string dos = "c:\\";
  DWORD error = ERROR_PATH_NOT_FOUND;
  if (char* cwd = getcwd(nullptr, 0)) {
    std::string path = cwd;
    std::free(cwd);
    if (auto d = UnixToDos(path)) {
      dos = *d;
      error = 0;
    } else {
      error = ERROR_INVALID_NAME;
      while (path.size() > 1) {
        // Cuts the last component but keeps the leading slash: "/a/b" becomes "/a", then "/",
        // which ends the loop. Without the floor of 1, "/a" would become empty, which UnixToDos
        // refuses.
        path.erase(std::max<std::size_t>(path.rfind('/'), 1));
        if (auto up = UnixToDos(path)) {
          dos = *up;
          break;
        }
      }
    }
  }
  std::lock_guard lock(cur.mutex);
  // The lookup ran without the lock, so another thread may have filled the record or set a folder
  // meanwhile; that value stays.
  if (!cur.known) {
    cur.dos = dos;
    cur.startError = error;
    cur.known = true;
  }
  return cur.dos;
}

DWORD TakeStartFolderError() {
  CurrentDosFolder();
  auto& cur = Current();
  std::lock_guard lock(cur.mutex);
  return std::exchange(cur.startError, 0);
}

}  // namespace win

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string dos = win::CurrentDosFolder();
  auto length = static_cast<DWORD>(dos.size());
  // The NUL needs room too: "c:\" has length 3, so a buffer of 3 gets 4 back and nothing is
  // written, while a buffer of 4 is filled and 3 returned.
  if (buffer == nullptr || bufferLength <= length) return length + 1;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return length;
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  win::FullPath full;
  DWORD error = 0;
  std::string unixPath;
  if (pathName == nullptr || !win::MakeFullPath(pathName, full, error) ||
      !win::ResolveDosPath(full.Text(), unixPath, error)) {
    SetLastError(pathName == nullptr ? ERROR_INVALID_PARAMETER : error);
    return FALSE;
  }
  struct stat st;
  if (stat(unixPath.c_str(), &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // The record changes only after chdir succeeds, so a failure here leaves the stored DOS form as
  // it was.
  if (chdir(unixPath.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  auto& cur = win::Current();
  std::lock_guard lock(cur.mutex);
  cur.dos = full.Text();
  cur.known = true;
  return TRUE;
}
