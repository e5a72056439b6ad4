// FindFirstFileA and friends over a snapshot of the folder's matching names.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/DosPath.h"
#include "win/FileAttributes.h"
#include "win/FileNameCase.h"
#include "win/Wildcard.h"
#include "win/WinError.h"
#include "win/WinFind.h"

namespace {

struct Search {
  std::string folder;  // Unix
  std::vector<std::string> names;
  std::size_t next = 0;
};

struct SearchTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Search>> searches;
  std::uintptr_t next = 0x40000000;
};

SearchTable& Table() {
  static SearchTable table;
  return table;
}

// Fills the record for the next name that still exists; false at the end.
bool Deliver(Search& s, WIN32_FIND_DATAA* data) {
  while (s.next < s.names.size()) {
    const std::string& name = s.names[s.next++];
    std::string path = s.folder + (s.folder.back() == '/' ? "" : "/") + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    DWORD bits = 0;
    bool has = name != "." && name != ".." && win::ReadDosAttrib(path, bits);
    *data = WIN32_FIND_DATAA{};
    data->dwFileAttributes = win::AttributesFrom(st, name, has, bits);
    data->ftCreationTime = win::FileTimeFromUnix(st.st_mtim);
    data->ftLastAccessTime = win::FileTimeFromUnix(st.st_atim);
    data->ftLastWriteTime = win::FileTimeFromUnix(st.st_mtim);
    auto size = S_ISDIR(st.st_mode) ? 0ULL : static_cast<ULONGLONG>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
  }
  return false;
}

// A pattern that can match only the one name it spells: no wildcard, and no final dot
// or space, which the matching would drop.
bool IsLiteral(std::string_view pattern, const win::Wildcard& wildcard) {
  return !wildcard.HasWildcards() && !pattern.empty() && pattern != "." && pattern != ".." && pattern.back() != '.' &&
         pattern.back() != ' ';
}

// The names of a folder that match, sorted; false with errno when it cannot be read.
bool ReadMatches(const std::string& unixFolder, const win::Wildcard& wildcard, bool root,
                 std::vector<std::string>& names) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(unixFolder.c_str()), closedir);
  if (!dir) return false;
  while (dirent* e = readdir(dir.get())) {
    std::string_view name(e->d_name);
    bool dots = name == "." || name == "..";
    if (dots && root) continue;
    if (!dots && !win::IsDosName(name)) continue;
    if (e->d_type != DT_REG && e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
    if (name.size() >= MAX_PATH || !wildcard.Matches(name)) continue;
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int c = win::CompareFileNames(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return true;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData) {
  if (fileName == nullptr || findFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string_view path(fileName);
  // The folder ends after the last separator or a drive's colon; none is the current folder.
  auto sep = path.find_last_of("\\/");
  std::size_t split = sep != std::string_view::npos ? sep + 1 : path.size() >= 2 && path[1] == ':' ? 2 : 0;
  std::string folder = split > 0 ? std::string(path.substr(0, split)) : std::string(".");
  std::string_view pattern = path.substr(split);
  win::FullPath full;
  DWORD error = 0;
  std::string unixFolder;
  if (!win::MakeFullPath(folder, full, error) || !win::ResolveDosPath(full.Text(), unixFolder, error)) {
    SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  if (stat(unixFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Characters a name cannot hold make the pattern invalid; "*" and "?" are its business.
  for (char c : pattern) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"|", c) != nullptr) {
      SetLastError(ERROR_INVALID_NAME);
      return INVALID_HANDLE_VALUE;
    }
  }
  auto search = std::make_unique<Search>();
  search->folder = unixFolder;
  win::Wildcard wildcard(pattern);
  if (IsLiteral(pattern, wildcard)) {
    // One name is looked up, not searched for: the cost does not grow with the folder.
    std::string unixPath;
    if (win::IsDosName(pattern) && pattern.size() < MAX_PATH &&
        win::ResolveDosPath(full.Text() + (full.components.empty() ? "" : "\\") + std::string(pattern), unixPath,
                            error))
      search->names.push_back(unixPath.substr(unixPath.rfind('/') + 1));
  } else if (!ReadMatches(unixFolder, wildcard, full.components.empty(), search->names)) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (!Deliver(*search, findFileData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  std::uintptr_t id = t.next;
  t.next += 4;
  t.searches.emplace(id, std::move(search));
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.searches.find(reinterpret_cast<std::uintptr_t>(findFile));
  if (it == t.searches.end() || findFileData == nullptr) {
    SetLastError(it == t.searches.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Deliver(*it->second, findFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  if (t.searches.erase(reinterpret_cast<std::uintptr_t>(findFile)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
