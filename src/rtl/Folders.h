// The current folder: ChDir, GetDir, GetCurrentDir, and folder tests.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Enters the folder; EInOutError with the system's code if it cannot be entered.
void ChDir(std::string_view path);
// The current folder of a drive: 0 the current drive, 1 a:, 2 b:, ...; the root
// ("x:\") for a drive other than the current one.
std::string GetDir(int drive);
std::string GetCurrentDir();
bool DirectoryExists(std::string_view path);

}  // namespace rtl
