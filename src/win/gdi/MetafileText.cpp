// UTF-16 to Windows-1252 for the wide text calls and the text and face names of metafile records.
#include "win/gdi/MetafileText.h"

#include <algorithm>

namespace gdi {

namespace {

// Windows-1252 0x80..0x9F; 0 for the five bytes it leaves unassigned.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Codes the two sets share pass first, then the symbol range, then the table; C1 controls U+0080
// to U+009F fail every test and end as '?'.
char AnsiOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c >= 0xF020 && c <= 0xF0FF) return static_cast<char>(c & 0xFF);
  // The table's 0 entries cannot match, since U+0000 has already returned above. U+2122 sits at
  // index 25 and so gives 0x99.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::string Utf16ToAnsi(const MetafileBytes& r, std::uint64_t at, std::uint64_t count) {
  std::string out;
  // A range that fails the check gives an empty string, not a shortened one, and its count never
  // reaches the reserve below.
  if (!r.HasArray(at, count, 2)) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) out.push_back(AnsiOf(r.U16(at + i * 2)));
  return out;
}

std::vector<WCHAR> GlyphIndices(const MetafileBytes& r, std::uint64_t at, std::uint64_t count) {
  std::vector<WCHAR> glyphs;
  if (!r.Has(at, 0)) return glyphs;
  // The check above keeps this unsigned subtraction from wrapping. With 7 bytes left and a count
  // of 10, 3 indices are read and the odd byte is ignored.
  count = std::min<std::uint64_t>(count, (r.Size() - at) / 2);
  glyphs.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) glyphs.push_back(static_cast<WCHAR>(r.U16(at + i * 2)));
  return glyphs;
}

std::string FaceNameToAnsi(const MetafileBytes& r, std::uint64_t at, std::uint64_t maxUnits) {
  std::string out;
  // A name that runs into the record's end without a NUL keeps the units read so far.
  for (std::uint64_t i = 0; i < maxUnits && r.Has(at + i * 2, 2); ++i) {
    char16_t c = r.U16(at + i * 2);
    if (c == 0) break;
    out.push_back(AnsiOf(c));
  }
  return out;
}

}  // namespace gdi
