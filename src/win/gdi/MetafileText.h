// Text of metafile records in the forms the GDI's ANSI text calls take.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win/gdi/MetafileBytes.h"
#include "win/gdi/MetafileState.h"

namespace gdi {

// One UTF-16 code unit in Windows-1252, by the rules of Utf16ToAnsi.
char AnsiOf(char16_t c);

// `count` UTF-16LE code units from `at`, one byte each in Windows-1252, so a dx array
// stays aligned with the characters. A symbol font's private-use range (U+F020 to
// U+F0FF) gives its low byte; anything else Windows-1252 lacks becomes '?'.
std::string Utf16ToAnsi(const MetafileBytes& record, std::uint64_t at, std::uint64_t count);

// Glyph indices: the 16-bit values from `at`, as many as the record holds up to
// `count`. The platform reads a byte string given with ETO_GLYPH_INDEX the same way, so
// an ANSI record's string is taken so too, though never past the record's end.
std::vector<WCHAR> GlyphIndices(const MetafileBytes& record, std::uint64_t at, std::uint64_t count);

// A face name of at most `maxUnits` UTF-16 units, ending at its first NUL.
std::string FaceNameToAnsi(const MetafileBytes& record, std::uint64_t at, std::uint64_t maxUnits);

// The spacing the platform's conversion of a placeable metafile records for a run that has
// none: the run measured with the DC's font as the conversion realizes it on its screen
// (`page`, logical units to screen pixels, in GM_COMPATIBLE), each character's width
// brought back to logical units and rounded on its own. So the run keeps those
// proportions at any size it is drawn.
std::vector<INT> RecordedSpacing(HDC dc, const Xform& page, std::string_view text);
// The same for glyph indices of the DC's font.
std::vector<INT> RecordedSpacing(HDC dc, const Xform& page, std::span<const WCHAR> glyphs);

}  // namespace gdi
