// Face name table and fontconfig look-ups for the font engine.
#include "win/gdi/FaceTable.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace gdi::fonts {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Faces that documents of the era name most, with the family that keeps their metrics
// closest. Everything else goes to fontconfig.
struct TableEntry {
  const char* windowsName;
  const char* family;
};
constexpr TableEntry kTable[] = {
    {"system", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"helv", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"small fonts", "Liberation Sans"},
    {"tahoma", "DejaVu Sans Condensed"},
    {"verdana", "DejaVu Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"tms rmn", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"terminal", "DejaVu Sans Mono"},
    {"symbol", "DejaVu Sans"},
    {"wingdings", "DejaVu Sans"},
};

constexpr std::size_t kMaxCachedNames = 4096;

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}

// The library's own current configuration, released at exit so leak checkers stay quiet.
FcConfig* Config() {
  static FcConfig* config = [] {
    if (!FcInit()) return static_cast<FcConfig*>(nullptr);
    std::atexit(FcFini);
    return FcConfigGetCurrent();
  }();
  return config;
}

std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// Face names in pictures are ANSI text; fontconfig wants UTF-8.
std::string Utf8FromLatin1(std::string_view s) {
  std::string out;
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// fontconfig's best match for a family name, or "" when it has none.
std::string FontconfigFamily(const std::string& latin1Name) {
  std::string name = Utf8FromLatin1(latin1Name);
  FcConfig* config = Config();
  if (!config) return {};
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string family;
  if (match) {
    family = PatternString(match, FC_FAMILY);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}

std::string ByPitchAndFamily(std::uint8_t pitchAndFamily) {
  if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH) return "Liberation Mono";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  if ((pitchAndFamily & 0xF0) == FF_SWISS) return "Liberation Sans";
  return {};
}

std::string LookUpFamily(const std::string& key, std::uint8_t pitchAndFamily) {
  for (const TableEntry& e : kTable) {
    if (key == e.windowsName) return e.family;
  }
  // fontconfig answers every name with something; only a family that differs from its
  // answer for a name nobody has is a real match (or a configured alias).
  std::string match = key.empty() ? std::string() : FontconfigFamily(key);
  static const std::string fallback = FontconfigFamily("lumora-no-such-face");
  if (!match.empty() && (Lower(match) == Lower(Utf8FromLatin1(key)) || match != fallback)) return match;
  std::string byBits = ByPitchAndFamily(pitchAndFamily);
  if (!byBits.empty()) return byBits;
  // A face nobody has, with nothing said of its family: the platform's mapper gives its
  // sans face, whose metrics Liberation Sans keeps (fontconfig's own last resort is wider).
  return "Liberation Sans";
}

}  // namespace

std::string CleanFaceName(std::string_view faceName) {
  faceName = faceName.substr(0, std::min(faceName.find('\0'), std::size_t{31}));
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!faceName.empty() && blank(faceName.front())) faceName.remove_prefix(1);
  while (!faceName.empty() && blank(faceName.back())) faceName.remove_suffix(1);
  return std::string(faceName);
}

bool IsAdobeSymbolFace(std::string_view faceName) { return Lower(CleanFaceName(faceName)) == "symbol"; }
bool IsWingdingsFace(std::string_view faceName) { return Lower(CleanFaceName(faceName)) == "wingdings"; }
bool IsHeavyFace(std::string_view faceName) { return Lower(CleanFaceName(faceName)) == "system"; }

std::string FamilyFor(std::string_view faceName, std::uint8_t charSet, std::uint8_t pitchAndFamily) {
  std::string key = Lower(CleanFaceName(faceName));
  // Without a name the character set picks the kind of face, as the font mapper does.
  if (key.empty() && charSet == OEM_CHARSET) key = "terminal";
  if (key.empty() && charSet == SYMBOL_CHARSET) key = "symbol";
  std::uint8_t bits = key.empty() ? pitchAndFamily : static_cast<std::uint8_t>(pitchAndFamily & 0xF3);
  std::lock_guard lock(TableMutex());
  static std::map<std::pair<std::string, std::uint8_t>, std::string> cache;
  auto found = cache.find({key, bits});
  if (found != cache.end()) return found->second;
  std::string family = LookUpFamily(key, bits);
  // Metafiles may name any number of faces; memory stays bounded.
  if (cache.size() >= kMaxCachedNames) cache.clear();
  cache.emplace(std::pair{key, bits}, family);
  return family;
}

namespace {

// The files of the families our table names, as the Debian packages install them, so the
// interface's own text needs no fontconfig start-up (several milliseconds).
struct KnownFamily {
  const char* family;
  const char* stem;       // path without the style suffix and ".ttf"
  const char* styles[4];  // regular, bold, italic, bold italic
};
constexpr KnownFamily kKnown[] = {
    {"Liberation Sans",
     "/usr/share/fonts/truetype/liberation2/LiberationSans",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
    {"Liberation Serif",
     "/usr/share/fonts/truetype/liberation2/LiberationSerif",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
    {"Liberation Mono",
     "/usr/share/fonts/truetype/liberation2/LiberationMono",
     {"-Regular", "-Bold", "-Italic", "-BoldItalic"}},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans", {"", "-Bold", "-Oblique", "-BoldOblique"}},
    {"DejaVu Sans Condensed",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed",
     {"", "-Bold", "-Oblique", "-BoldOblique"}},
    {"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono", {"", "-Bold", "-Oblique", "-BoldOblique"}},
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif", {"", "-Bold", "-Italic", "-BoldItalic"}},
};

bool KnownFile(const std::string& family, bool bold, bool italic, FaceFile& out) {
  for (const KnownFamily& k : kKnown) {
    if (family != k.family) continue;
    std::string path = std::string(k.stem) + k.styles[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
    if (::access(path.c_str(), R_OK) != 0) return false;
    out = FaceFile{path, 0, family, bold, italic};
    return true;
  }
  return false;
}

}  // namespace

FaceFile FileFor(const std::string& family, bool bold, bool italic) {
  std::lock_guard lock(TableMutex());
  static std::map<std::tuple<std::string, bool, bool>, FaceFile> cache;
  auto key = std::tuple{family, bold, italic};
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  if (FaceFile known; KnownFile(family, bold, italic, known)) return cache.emplace(key, known).first->second;

  FaceFile file{kFallbackFile, 0, kFallbackFamily, false, false};
  if (FcConfig* config = Config()) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
      FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        std::string path = PatternString(match, FC_FILE);
        if (!path.empty()) {
          int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
          FcPatternGetInteger(match, FC_INDEX, 0, &index);
          FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
          FcPatternGetInteger(match, FC_SLANT, 0, &slant);
          // Synthetic styles in the configuration report the wanted style and a flag.
          FcBool embolden = FcFalse;
          FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
          FcMatrix* matrix = nullptr;
          bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch;
          file = FaceFile{path, index, PatternString(match, FC_FAMILY), weight >= FC_WEIGHT_DEMIBOLD && !embolden,
                          slant != FC_SLANT_ROMAN && !sheared};
        }
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
  }
  cache.emplace(key, file);
  return file;
}

}  // namespace gdi::fonts
