// ChDir and friends over the Windows layer's current folder.
#include "rtl/Folders.h"

#include <sys/stat.h>

#include <cctype>

#include "rtl/SysUtils.h"
#include "win/DosPath.h"
#include "win/WinError.h"

namespace rtl {

// The current folder belongs to the Windows layer; nothing is kept here. ChDir turns a failure
// there into an exception, while DirectoryExists answers false for a name that does not resolve.
void ChDir(std::string_view path) {
  std::string text(path);
  if (!SetCurrentDirectoryA(text.c_str())) RaiseInOutError(static_cast<int>(GetLastError()));
}

std::string GetCurrentDir() { return win::CurrentDosFolder(); }

std::string GetDir(int drive) {
  std::string current = win::CurrentDosFolder();
  if (drive <= 0 || drive > 26) return current;
  char letter = static_cast<char>('a' + drive - 1);
  // Drive 3 gives 'c', so a current folder of "C:\a" is returned whole, and drive 4 gives "d:\".
  if (std::tolower(static_cast<unsigned char>(current[0])) == letter) return current;
  return std::string{letter, ':', '\\'};
}

bool DirectoryExists(std::string_view path) {
  std::string unixPath;
  DWORD error = 0;
  struct stat st;
  return win::ResolveDosPath(path, unixPath, error) && stat(unixPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace rtl
