// Case mapping of file names; a table over the scripts whose case the platform folds.
#include "win/FileNameCase.h"

#include <array>
#include <cstdint>

#include "win/Utf8.h"

namespace win {
namespace {

char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs; 0x131 (dotless i) and 0x138 (kra) have no pair kept here.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddLower) return (c & 1) == 0 ? c - 1 : c;
    return (c & 1) == 1 ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3AC && c <= 0x3AF) {
    static constexpr char32_t tonos[] = {0x386, 0x388, 0x389, 0x38A};
    return tonos[c - 0x3AC];
  }
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddLower) return (c & 1) == 1 ? c + 1 : c;
    return (c & 1) == 0 ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

template <char32_t (*Map)(char32_t)>
std::string MapName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t i = 0;
  while (i < name.size()) {
    char32_t cp;
    std::size_t start = i;
    if (DecodeUtf8(name, i, cp)) {
      AppendUtf8(out, Map(cp));
    } else {
      out += name[start];
      i = start + 1;
    }
  }
  return out;
}

// Next folded unit for comparison: a code point, or a raw byte (offset past 0x110000).
char32_t NextFolded(std::string_view s, std::size_t& i) {
  char32_t cp;
  std::size_t start = i;
  if (static_cast<unsigned char>(s[i]) < 0x80) {
    char c = s[i++];
    return (c >= 'a' && c <= 'z') ? c - 32 : static_cast<unsigned char>(c);
  }
  if (DecodeUtf8(s, i, cp)) return Upper(cp);
  i = start + 1;
  return 0x110000 + static_cast<unsigned char>(s[start]);
}

}  // namespace

std::string FileNameUpper(std::string_view name) { return MapName<Upper>(name); }
std::string FileNameLower(std::string_view name) { return MapName<Lower>(name); }

int CompareFileNames(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = NextFolded(a, i);
    char32_t y = NextFolded(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool SameFileName(std::string_view a, std::string_view b) { return CompareFileNames(a, b) == 0; }

bool IsDosName(std::string_view name) {
  // Checked for every name of every folder read: one table look-up a byte.
  static constexpr auto kRefused = [] {
    std::array<bool, 256> refused{};
    for (int c = 0; c < 0x20; ++c) refused[c] = true;
    for (char c : std::string_view("\\/:*?\"<>|")) refused[static_cast<unsigned char>(c)] = true;
    return refused;
  }();
  if (name.empty()) return false;
  bool ascii = true;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (kRefused[u]) return false;
    ascii = ascii && u < 0x80;
  }
  return ascii || IsValidUtf8(name);
}

}  // namespace win

// ---- The sorted list box's order ----

namespace win {
namespace {

// The characters of the Latin-1 and Windows-1252 repertoire in the order the platform's
// sorted list box puts them, lightest first. Each entry is one primary weight; spaces
// part the variants that differ only by an accent, in their order; the letters of a
// variant are equal but for case.
constexpr const char* kPrimaryOrder[] = {
    " ",
    "!",
    "\"",
    "#",
    "$",
    "%",
    "&",
    "(",
    ")",
    "*",
    ",",
    ".",
    "/",
    ":",
    ";",
    "?",
    "@",
    "[",
    "\\",
    "]",
    "ˆ^",
    "_",
    "`",
    "{",
    "|",
    "}",
    "~",
    "¡",
    "¦",
    "¨",
    "¯",
    "´",
    "¸",
    "¿",
    "˜",
    "‘",
    "’",
    "‚",
    "“",
    "”",
    "„",
    "‹",
    "›",
    "¢",
    "£",
    "¤",
    "¥",
    "€",
    "+",
    "<",
    "=",
    ">",
    "±",
    "«",
    "»",
    "×",
    "÷",
    "§",
    "©",
    "¬",
    "®",
    "°",
    "µ",
    "¶",
    "·",
    "…",
    "†",
    "‡",
    "•",
    "‰",
    "0",
    "¼",
    "½",
    "¾",
    "1 ¹",
    "2 ²",
    "3 ³",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "aA ª áÁ àÀ âÂ äÄ ãÃ åÅ",
    "bB",
    "cC çÇ",
    "dD ðÐ",
    "eE éÉ èÈ êÊ ëË",
    "fF ƒ",
    "gG",
    "hH",
    "iI íÍ ìÌ îÎ ïÏ",
    "jJ",
    "kK",
    "lL",
    "mM",
    "nN ñÑ",
    "oO º óÓ òÒ ôÔ öÖ õÕ øØ",
    "pP",
    "qQ",
    "rR",
    "sS šŠ",
    "tT",
    "™",
    "uU úÚ ùÙ ûÛ üÜ",
    "vV",
    "wW",
    "xX",
    "yY ýÝ ÿŸ",
    "zZ žŽ",
};
// Letters weighed as two: æ as ae, œ as oe, ß as ss, þ as th.
constexpr const char* kExpansions[] = {"æae", "Æae", "œoe", "Œoe", "ßss", "þth", "Þth"};
// Passed over at first and weighed last, by where they stand (later ones lighter), then
// in this order. The soft hyphen weighs nothing at all.
constexpr const char* kLast = "'-–—";
constexpr char32_t kSoftHyphen = 0xAD;

constexpr char32_t kTableEnd = 0x2200;
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kIgnored = 0xFF;

struct Weight {
  std::uint8_t primary = kNone;  // kNone: not in the table
  std::uint8_t secondary = 0;
  std::uint8_t second = kNone;  // an expansion's second primary
  std::uint8_t last = kNone;    // 1.. for kLast, kIgnored for the soft hyphen
};

struct Weights {
  Weight table[kTableEnd];
  Weights() {
    std::uint8_t primary = 2;  // above the level separator
    for (const char* group : kPrimaryOrder) {
      std::string_view g(group);
      std::uint8_t secondary = 0;
      if (g == " ") table[U' '].primary = primary;
      for (std::size_t i = 0; g != " " && i < g.size();) {
        char32_t cp;
        if (g[i] == ' ') {
          ++secondary;
          ++i;
          continue;
        }
        DecodeUtf8(g, i, cp);
        table[cp].primary = primary;
        table[cp].secondary = secondary;
      }
      ++primary;
    }
    for (const char* e : kExpansions) {
      std::string_view s(e);
      std::size_t i = 0;
      char32_t cp;
      DecodeUtf8(s, i, cp);
      table[cp].primary = table[static_cast<unsigned char>(s[i])].primary;
      table[cp].second = table[static_cast<unsigned char>(s[i + 1])].primary;
    }
    std::string_view last(kLast);
    std::uint8_t rank = 1;
    for (std::size_t i = 0; i < last.size(); ++rank) {
      char32_t cp;
      DecodeUtf8(last, i, cp);
      table[cp].last = rank;
    }
    table[kSoftHyphen].last = kIgnored;
  }
};

const Weights& TheWeights() {
  static const Weights weights;
  return weights;
}

// A code point outside the table, after every weight of the table, case folded: three
// bytes of seven bits each, none of them zero.
void OtherWeight(char32_t cp, char (&out)[4]) {
  out[0] = static_cast<char>(0xF8);
  out[1] = static_cast<char>(0x80 | ((cp >> 14) & 0x7F));
  out[2] = static_cast<char>(0x80 | ((cp >> 7) & 0x7F));
  out[3] = static_cast<char>(0x80 | (cp & 0x7F));
}

}  // namespace

// Levels, each ended by 1: the primary weights; one accent weight per primary weight; then
// (255 - position, rank) for each hyphen or apostrophe. Plain byte order of the keys is the
// order of the names.
void AppendSortKey(std::string_view name, std::string& key) {
  const Weights& w = TheWeights();
  // The later levels are written after the first: gathered on the way. A name is at most
  // 255 bytes; a longer text keeps the weights that fit.
  char accents[512];
  std::size_t accentCount = 0;
  char lasts[512];
  std::size_t lastCount = 0;
  // The first level goes through a buffer too: appending a byte at a time to key costs
  // more than the weighing itself (a folder re-read keys every name).
  char primaries[256];
  std::size_t primaryCount = 0;
  auto primary = [&](char byte) {
    if (primaryCount == sizeof primaries) {
      key.append(primaries, primaryCount);
      primaryCount = 0;
    }
    primaries[primaryCount++] = byte;
  };
  std::size_t position = 0;
  for (std::size_t i = 0; i < name.size(); ++position) {
    char32_t cp = static_cast<unsigned char>(name[i]);
    if (cp < 0x80) {
      ++i;
    } else {
      const std::size_t at = i;
      if (!DecodeUtf8(name, i, cp)) {
        cp = 0x110000 + static_cast<unsigned char>(name[at]);
        i = at + 1;
      }
    }
    const Weight* weight = cp < kTableEnd ? &w.table[cp] : nullptr;
    if (weight && weight->last) {
      if (weight->last != kIgnored && lastCount + 2 <= sizeof lasts) {
        lasts[lastCount++] = static_cast<char>(0xFF - std::min<std::size_t>(position, 0xFD));
        lasts[lastCount++] = static_cast<char>(weight->last);
      }
      continue;
    }
    std::uint8_t accent = 0;
    if (weight && weight->primary) {
      primary(static_cast<char>(weight->primary));
      if (weight->second) {
        primary(static_cast<char>(weight->second));
        if (accentCount < sizeof accents) accents[accentCount++] = 2;
      }
      accent = weight->secondary;
    } else {
      char other[4];
      OtherWeight(Upper(cp), other);
      for (char byte : other) primary(byte);
    }
    if (accentCount < sizeof accents) accents[accentCount++] = static_cast<char>(2 + accent);
  }
  key.reserve(key.size() + primaryCount + accentCount + lastCount + 2);
  key.append(primaries, primaryCount);
  key += '\1';
  key.append(accents, accentCount);
  key += '\1';
  key.append(lasts, lastCount);
}

int CompareSortOrder(std::string_view a, std::string_view b) {
  std::string ka, kb;
  AppendSortKey(a, ka);
  AppendSortKey(b, kb);
  int c = ka.compare(kb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace win
