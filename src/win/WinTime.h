// FILETIME and SYSTEMTIME, and the conversions the file list and status bar need.
#pragma once

#include <ctime>

#include "win/WinDef.h"

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

// Applies the offset from UTC in force at the moment of the call (not the one in force
// on the file's date), by the C library's time zone rules (TZ is re-read each call).
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

namespace win {

FILETIME FileTimeFromUnix(const struct timespec& t);
ULONGLONG FileTimeValue(const FILETIME& t);
FILETIME FileTimeOf(ULONGLONG value);

}  // namespace win
