// DOS paths ("c:\pictures\old") to Unix paths and back, and the process's current folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinDef.h"

namespace win {

struct FullPath {
  char drive = 'c';                     // as written
  std::vector<std::string> components;  // as written, "." and ".." applied
  std::string Text() const;             // "c:\a\b", "c:\" at the root
};

// Makes a path absolute against the current folder without touching the disk: drive
// letters, "\" or "/" as separators, "." and "..". Fails with ERROR_INVALID_NAME for
// characters a DOS name cannot hold, ERROR_BAD_NETPATH for "\\server\share".
bool MakeFullPath(std::string_view path, FullPath& out, DWORD& error);

// Finds the Unix path a DOS path names. Each component is matched exactly first, then
// without regard to case (the first match in byte order); names on disk that are not DOS
// names never match. A missing last component still resolves (to its name as given) when
// allowMissingLast is set. Errors: ERROR_PATH_NOT_FOUND, ERROR_FILE_NOT_FOUND,
// ERROR_NOT_READY, ERROR_INVALID_NAME, ERROR_ACCESS_DENIED.
bool ResolveDosPath(std::string_view path, std::string& unixPath, DWORD& error, bool allowMissingLast = false);

// The DOS form of an absolute Unix path, or nothing when no drive holds it or a
// component cannot be a DOS name.
std::optional<std::string> UnixToDos(std::string_view unixPath);

// The DOS form of the current folder, as it was last set (or derived at start). A start
// folder that no DOS path can name (a name holding "?", a folder since removed) is
// replaced by the nearest folder above it that one can, c:\ at worst.
std::string CurrentDosFolder();
// Why the start folder was replaced (ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND), or 0; the
// first call after the replacement has it, later ones return 0.
DWORD TakeStartFolderError();

}  // namespace win

// Returns the length written (without the NUL), or the size needed (with it) when the
// buffer is too small.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// Enters the folder (chdir) and keeps the DOS form as given, made absolute.
BOOL SetCurrentDirectoryA(LPCSTR pathName);
