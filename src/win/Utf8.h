// UTF-8 as the system reads it, strictly: no overlong forms, no surrogates, nothing past
// U+10FFFF. The one decoder every layer uses (the layers above reach it through win, the
// bottom one, as the platform's code-page conversion lives in its API).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// The length of the well-formed sequence at text[at] (1 to 4), or 0 where none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t at);
// Decodes the well-formed sequence at text[at] into code and moves at past it; false, with
// nothing changed, where none starts there.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& code);
bool IsValidUtf8(std::string_view text);
// Appends code (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace win
