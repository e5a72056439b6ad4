// File attributes from Unix metadata and Samba's user.DOSATTRIB extended attribute.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "win/WinDef.h"

namespace win {

// The attribute bits of a user.DOSATTRIB value in Samba's text form ("0x22", a trailing
// NUL allowed); 0 when the value is not in that form.
DWORD ParseDosAttrib(std::string_view value);

// Reads user.DOSATTRIB of a path; false when there is none (or the file system has none).
bool ReadDosAttrib(const std::string& unixPath, DWORD& bits);

// Attributes from a stat of the path (following links), the name as listed and the bits of
// user.DOSATTRIB (pass hasDosAttrib = false when there is none).
DWORD AttributesFrom(const struct stat& st, std::string_view name, bool hasDosAttrib, DWORD dosAttrib);

// stat + xattr for one path. The name for the dot rule is the path's last component.
bool AttributesOfPath(const std::string& unixPath, DWORD& attributes, DWORD& error);

}  // namespace win
