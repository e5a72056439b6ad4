// Taking DOS file names apart and making them absolute.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Delimiters are "\" (and "/", which the system also takes) and the drive's ":".
std::string ExtractFileDrive(std::string_view fileName);  // "c:" from "c:\a\b.bmp"
std::string ExtractFilePath(std::string_view fileName);   // "c:\a\", with the backslash
std::string ExtractFileDir(std::string_view fileName);    // "c:\a", or "c:\" at a root
std::string ExtractFileName(std::string_view fileName);   // "b.bmp"
std::string ExtractFileExt(std::string_view fileName);    // ".bmp", or "" without a dot

// Absolute against the current folder, "." and ".." applied, "\" as separator. A name
// that cannot be a path is returned unchanged, as the platform does.
std::string ExpandFileName(std::string_view fileName);

}  // namespace rtl
