// One pass over a folder for the file list and the folder tree (our own API, for speed).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/WinDef.h"

namespace win {

struct ScanEntry {
  std::string name;     // as stored on disk
  DWORD attributes = 0; // FILE_ATTRIBUTE_*
  int patterns = 0;     // how many of the patterns the name matched
};

// The regular files of a DOS folder whose names match at least one of the patterns, with
// their attributes, sorted without regard to case (ties by bytes). Entry types come from
// the directory itself; only matching names are examined further (stat, user.DOSATTRIB).
// Empty patterns match nothing. False with ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ...
bool ScanFiles(std::string_view dosFolder, const std::vector<std::string>& patterns,
               std::vector<ScanEntry>& entries, DWORD& error);

// The same over a Unix folder, for callers that hold one already.
bool ScanUnixFolderFiles(const std::string& unixFolder, const std::vector<std::string>& patterns,
                         std::vector<ScanEntry>& entries, DWORD& error);

// Names of the subfolders of a DOS folder that are neither hidden nor system and do not
// begin with "." (links to folders count as folders), in ascending byte order.
bool ListSubfolders(std::string_view dosFolder, std::vector<std::string>& names, DWORD& error);

}  // namespace win
