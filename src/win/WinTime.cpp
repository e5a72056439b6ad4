// Time conversions over the C library's time zone rules.
#include "win/WinTime.h"

#include "win/WinError.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kEpochDifference = 11644473600LL;
constexpr LONGLONG kTicksPerSecond = 10000000LL;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(LONGLONG z, LONGLONG& y, unsigned& m, unsigned& d) {
  // Counts from 1 March of year 0, so a leap day falls at the end of its year. Day 0 becomes
  // 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which ends as 1 January 1970.
  z += 719468;
  LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  auto doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<LONGLONG>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Five months counted from March make 153 days, so mp runs from 0 for March to 11 for February;
  // January and February belong to the next civil year.
  unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

}  // namespace

namespace win {

ULONGLONG FileTimeValue(const FILETIME& t) {
  // The cast comes first, as a 32-bit value cannot be shifted by 32.
  return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

FILETIME FileTimeOf(ULONGLONG value) { return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)}; }

FILETIME FileTimeFromUnix(const struct timespec& t) {
  LONGLONG seconds = static_cast<LONGLONG>(t.tv_sec) + kEpochDifference;
  // Times before 1601 have no FILETIME and become zero.
  if (seconds < 0) return {};
  return FileTimeOf(static_cast<ULONGLONG>(seconds) * kTicksPerSecond + static_cast<ULONGLONG>(t.tv_nsec / 100));
}

}  // namespace win

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // localtime_r need not re-read TZ by itself.
  tzset();
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  LONGLONG offset = static_cast<LONGLONG>(local.tm_gmtoff) * kTicksPerSecond;
  auto value = static_cast<LONGLONG>(win::FileTimeValue(*fileTime));
  LONGLONG shifted = value + offset;
  // Without the clamp, a time in the first hours of 1601 would go negative under a negative offset
  // and wrap to a huge value.
  if (shifted < 0) shifted = 0;
  *localFileTime = win::FileTimeOf(static_cast<ULONGLONG>(shifted));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (fileTime == nullptr || systemTime == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ULONGLONG ticks = win::FileTimeValue(*fileTime);
  auto seconds = static_cast<LONGLONG>(ticks / kTicksPerSecond);
  // The epoch difference is exactly 134774 days, so a zero FILETIME gives day -134774. The weekday
  // below adds 11, not 4, to keep a negative remainder positive: here -3 + 11 = 8, giving 1,
  // Monday.
  auto days = seconds / 86400 - kEpochDifference / 86400;
  LONGLONG secOfDay = seconds % 86400;
  LONGLONG year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  systemTime->wYear = static_cast<WORD>(year);
  systemTime->wMonth = static_cast<WORD>(month);
  systemTime->wDay = static_cast<WORD>(day);
  // 1970-01-01 was a Thursday.
  systemTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);
  systemTime->wHour = static_cast<WORD>(secOfDay / 3600);
  systemTime->wMinute = static_cast<WORD>(secOfDay / 60 % 60);
  systemTime->wSecond = static_cast<WORD>(secOfDay % 60);
  systemTime->wMilliseconds = static_cast<WORD>(ticks / 10000 % 1000);
  return TRUE;
}
