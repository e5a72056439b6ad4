// Text of metafile records in the forms the GDI's ANSI text calls take.
#pragma once

#include <string>

#include "win/gdi/MetafileBytes.h"

namespace gdi {

// `count` UTF-16LE code units from `at`, one byte each in Windows-1252, so a dx array
// stays aligned with the characters. A symbol font's private-use range (U+F020 to
// U+F0FF) gives its low byte; anything else Windows-1252 lacks becomes '?'.
std::string Utf16ToAnsi(const MetafileBytes& record, std::uint64_t at, std::uint64_t count);

// A face name of at most `maxUnits` UTF-16 units, ending at its first NUL.
std::string FaceNameToAnsi(const MetafileBytes& record, std::uint64_t at, std::uint64_t maxUnits);

}  // namespace gdi
