// FindFirst/FindNext/FindClose over the Windows file search.
#include "rtl/FileSearch.h"

#include <sys/stat.h>

#include "rtl/DateText.h"
#include "win/DosPath.h"
#include "win/WinError.h"

namespace rtl {
namespace {

// Searches run on the Windows layer's find calls, while the file tests resolve the DOS name and
// ask stat. FindFirst leaves the exclusion mask and the handle in the caller's record, where
// FindNext picks them up; both finish in Matching, which fills the result fields. A search that
// began successfully holds its handle until FindClose.
constexpr int kSpecial = faHidden | faSysFile | faVolumeID | faDirectory;

// Skips excluded entries, then fills the record from the current find data.
int Matching(TSearchRec& f) {
  while ((static_cast<int>(f.FindData.dwFileAttributes) & f.ExcludeAttr) != 0) {
    if (!FindNextFileA(f.FindHandle, &f.FindData)) return static_cast<int>(GetLastError());
  }
  f.Time = FileTimeToDosTime(f.FindData.ftLastWriteTime);
  f.Size =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(f.FindData.nFileSizeHigh) << 32) | f.FindData.nFileSizeLow);
  f.Attr = static_cast<int>(f.FindData.dwFileAttributes);
  f.Name = f.FindData.cFileName;
  return 0;
}

}  // namespace

int FindFirst(std::string_view path, int attr, TSearchRec& f) {
  // With attr faDirectory the mask is 0x1E without 0x10, that is 0x0E; read-only and archive bits
  // never exclude an entry.
  f.ExcludeAttr = ~attr & kSpecial;
  std::string text(path);
  f.FindHandle = FindFirstFileA(text.c_str(), &f.FindData);
  if (f.FindHandle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  int result = Matching(f);
  // The error code is already in result, so closing the handle cannot disturb it.
  if (result != 0) FindClose(f);
  return result;
}

int FindNext(TSearchRec& f) {
  if (!FindNextFileA(f.FindHandle, &f.FindData)) return static_cast<int>(GetLastError());
  return Matching(f);
}

void FindClose(TSearchRec& f) {
  if (f.FindHandle != INVALID_HANDLE_VALUE) {
    ::FindClose(f.FindHandle);
    // Resetting the handle makes a second call harmless.
    f.FindHandle = INVALID_HANDLE_VALUE;
  }
}

bool FileExists(std::string_view fileName) {
  std::string unixPath;
  DWORD error = 0;
  struct stat st;
  return win::ResolveDosPath(fileName, unixPath, error) && stat(unixPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int FileAge(std::string_view fileName) {
  std::string unixPath;
  DWORD error = 0;
  struct stat st;
  if (!win::ResolveDosPath(fileName, unixPath, error) || stat(unixPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return -1;
  }
  // An existing file whose time cannot be packed gives 0, not -1.
  return FileTimeToDosTime(win::FileTimeFromUnix(st.st_mtim));
}

}  // namespace rtl
