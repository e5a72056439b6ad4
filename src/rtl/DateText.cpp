// Date text and DOS packed times.
#include "rtl/DateText.h"

#include <cstdio>

namespace rtl {

// Both functions first turn the UTC file time into local calendar fields and give a neutral
// result, empty text or 0, when either conversion fails.
std::string FileDateText(const FILETIME& lastWriteUtc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&lastWriteUtc, &local) || !FileTimeToSystemTime(&local, &st)) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  return text;
}

int FileTimeToDosTime(const FILETIME& lastWriteUtc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&lastWriteUtc, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  if (st.wYear < 1980 || st.wYear > 2107) return 0;
  // For 2024-03-15 this is (44 << 9) | (3 << 5) | 15 = 22639.
  unsigned date = (static_cast<unsigned>(st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay;
  // Seconds are halved to fit five bits, so 31 is stored as 15.
  unsigned time = (static_cast<unsigned>(st.wHour) << 11) | (st.wMinute << 5) | (st.wSecond / 2);
  return static_cast<int>((date << 16) | time);
}

}  // namespace rtl
