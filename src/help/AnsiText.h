// Help text in the code page our canvas draws: UTF-8 from the file to Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace help {

// Each character Windows-1252 has becomes its byte; any other becomes '?', one per
// character. The input is valid UTF-8 (the help file's reader checks it); a stray byte
// also becomes '?'.
std::string Utf8ToAnsi(std::string_view text);

}  // namespace help
