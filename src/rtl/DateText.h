// The date and time text of a file: "yyyy-mm-dd hh:nn" in local time.
#pragma once

#include <string>

#include "win/WinTime.h"

namespace rtl {

// The UTC write time shifted by the offset from UTC in force now (not on the file's
// date), seconds dropped; always hyphens and a colon, whatever the regional settings.
std::string FileDateText(const FILETIME& lastWriteUtc);

// A DOS packed date and time (local time; 0 outside 1980..2107), as TSearchRec.Time.
int FileTimeToDosTime(const FILETIME& lastWriteUtc);

}  // namespace rtl
