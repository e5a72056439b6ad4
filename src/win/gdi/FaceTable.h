// Windows face names to Linux font families and files, and the byte-to-Unicode maps of the character sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gdi::fonts {

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t OEM_CHARSET = 255;

inline constexpr std::uint8_t FIXED_PITCH = 1;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
inline constexpr std::uint8_t FF_MODERN = 0x30;
inline constexpr std::uint8_t FF_DECORATIVE = 0x50;

// The last resort when neither the table nor fontconfig yields a usable file.
inline constexpr const char* kFallbackFamily = "DejaVu Sans";
inline constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// How the bytes of a string become characters of the face.
enum class CharMap {
  Ansi,         // Windows-1252
  Oem,          // code page 437
  AdobeSymbol,  // the Symbol face's layout, drawn from a Unicode face
  Wingdings,    // the Wingdings face's layout, drawn from a Unicode face; gaps draw .notdef
  FontSymbol,   // the face's own symbol table (U+F000 + byte)
};

// Canonical form of a face name as a metafile may hold it: cut at the first NUL, at most
// 31 characters, surrounding blanks removed.
std::string CleanFaceName(std::string_view faceName);

// The Linux family for a Windows face name. Known names come from our table; others are
// asked of fontconfig once per name, and fall back by pitch and family bits, or to
// Liberation Sans, when fontconfig knows nothing better than its default.
std::string FamilyFor(std::string_view faceName, std::uint8_t charSet, std::uint8_t pitchAndFamily);

// Whether the face name is one whose glyphs follow the Symbol or Wingdings face's layout.
bool IsAdobeSymbolFace(std::string_view faceName);
bool IsWingdingsFace(std::string_view faceName);
// Whether the face is heavy by design: the platform's System font draws bold at every
// requested weight, so its substitute's bold is taken.
bool IsHeavyFace(std::string_view faceName);

struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool bold = false;    // the file itself is bold; otherwise bold is synthesized
  bool italic = false;  // the file itself is italic or oblique; otherwise slanted
};

// The file that draws a family in a style; cached per family and style.
FaceFile FileFor(const std::string& family, bool bold, bool italic);

char32_t ToUnicode(CharMap map, unsigned char c);

}  // namespace gdi::fonts
