// Strict UTF-8: the lead byte gives the length, the second byte's range rules out
// overlong forms, surrogates and code points past U+10FFFF.
#include "win/Utf8.h"

namespace win {

// Checks, decodes and writes UTF-8. Utf8Length holds all the rules for reading: DecodeUtf8 and
// IsValidUtf8 both step through text by its result and stop at 0, so they cannot disagree about
// what is well formed. AppendUtf8 is the reverse and picks the length by the size of the code.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  const std::size_t n = lead < 0x80                      ? 1
                        : (lead >= 0xC2 && lead <= 0xDF) ? 2
                        : (lead >= 0xE0 && lead <= 0xEF) ? 3
                        : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                         : 0;
  if (n <= 1) return n;
  // Subtracting avoids an overflow in at + n, and keeps byte(k) below inside the text.
  if (n > text.size() - at) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(1);
  // E0 80 would restate a code below U+0800, ED A0 starts the surrogates at U+D800, and F4 90
  // would be U+110000.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return n;
}

bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& code) {
  const std::size_t n = Utf8Length(text, at);
  if (n == 0) return false;
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t v = static_cast<unsigned char>(text[at]) & kLeadBits[n];
  // E2 82 AC: the lead leaves 2, then 2 << 6 | 02 is 0x82, then 0x82 << 6 | 2C is 0x20AC.
  for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  code = v;
  at += n;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace win
