// The one UTF-8 decoder: what is well formed, and what is refused at each boundary.
#include "win/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs each byte sequence of a table through the length, decoding and validity functions, which
// have to agree on it. An accepted sequence is also encoded again and must give the same bytes. A
// refused one must leave both the position and the code point as they were.
TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRest) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;  // 0: refused
    char32_t code;
  };
  // The refused rows sit just beyond the accepted ones. C1 BF would decode to 0x7F, which fits in
  // one byte, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000, one past the last
  // code point.
  const Case cases[] = {
      {"ASCII", "A", 1, 0x41},
      {"NUL", std::string(1, '\0'), 1, 0},
      {"smallest two bytes", "\xC2\x80", 2, 0x80},
      {"largest two bytes", "\xDF\xBF", 2, 0x7FF},
      {"smallest three bytes", "\xE0\xA0\x80", 3, 0x800},
      {"before the surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
      {"after the surrogates", "\xEE\x80\x80", 3, 0xE000},
      {"largest three bytes", "\xEF\xBF\xBF", 3, 0xFFFF},
      {"smallest four bytes", "\xF0\x90\x80\x80", 4, 0x10000},
      {"largest code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"overlong two bytes", "\xC1\xBF", 0, 0},
      {"overlong three bytes", "\xE0\x9F\xBF", 0, 0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", 0, 0},
      {"a lone continuation byte", "\x80", 0, 0},
      {"cut short", "\xE2\x82", 0, 0},
      {"continuation missing", "\xE2\x41\x41", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::Utf8Length(c.bytes, 0), c.length) << c.what;
    std::size_t at = 0;
    // This lies outside the Unicode range, so no decoded value can be mistaken for it.
    char32_t code = 0xFFFFFFFF;
    EXPECT_EQ(win::DecodeUtf8(c.bytes, at, code), c.length != 0) << c.what;
    EXPECT_EQ(at, c.length) << c.what;  // unmoved when refused
    if (c.length) {
      EXPECT_EQ(code, c.code) << c.what;
      std::string again;
      win::AppendUtf8(again, code);
      EXPECT_EQ(again, c.bytes) << c.what;
    } else {
      EXPECT_EQ(code, 0xFFFFFFFFu) << c.what;
    }
    EXPECT_EQ(win::IsValidUtf8(c.bytes), c.length != 0) << c.what;
  }
}

TEST(Utf8, ValidityCoversTheWholeText) {
  EXPECT_TRUE(win::IsValidUtf8(""));
  EXPECT_TRUE(win::IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_FALSE(win::IsValidUtf8("caf\xC3\xA9 \xE2\x82"));  // the last character cut short
  // The position counts bytes: the two-byte character starts at byte 2.
  EXPECT_EQ(win::Utf8Length("ab\xC3\xA9", 2), 2u);
  EXPECT_EQ(win::Utf8Length("ab", 2), 0u);  // past the end
}

}  // namespace
