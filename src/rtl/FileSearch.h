// The run-time library's file search (FindFirst, FindNext, FindClose) and file tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/WinFind.h"

namespace rtl {

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct TSearchRec {
  int Time = 0;  // DOS packed local date and time of the last write
  std::int64_t Size = 0;
  int Attr = 0;
  std::string Name;
  int ExcludeAttr = 0;
  HANDLE FindHandle = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA FindData;  // ftLastWriteTime in UTC
};

// Entries whose hidden, system, volume or directory bits are not all in attr are skipped.
// 0 on success, else the system's error code (ERROR_FILE_NOT_FOUND, ERROR_NO_MORE_FILES,
// ERROR_PATH_NOT_FOUND, ...). FindClose may be called after a failed FindFirst.
int FindFirst(std::string_view path, int attr, TSearchRec& f);
int FindNext(TSearchRec& f);
void FindClose(TSearchRec& f);

// A regular file, hidden and system ones included; never a folder, FIFO or device.
bool FileExists(std::string_view fileName);
// The DOS packed local time of the file's last write, or -1 when it is not a file.
int FileAge(std::string_view fileName);

}  // namespace rtl
