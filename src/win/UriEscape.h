// Percent escaping as URIs write it, by GLib: for the shell's URIs and the help requests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// Every byte but letters, digits, "-._~" and those in keep becomes %XX (upper-case hex).
// The text ends at its first NUL, as the C strings it comes from do.
std::string UriEscape(std::string_view text, const char* keep);
// The escapes undone; nothing when one is not % and two hex digits, or stands for NUL.
std::optional<std::string> UriUnescape(std::string_view text);

}  // namespace win
