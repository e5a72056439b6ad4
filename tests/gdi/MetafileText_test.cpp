// UTF-16 text of metafile records to the Windows-1252 the GDI's text calls take.
#include "win/gdi/MetafileText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Utf16(std::u16string_view text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

TEST(MetafileText, EachUnitBecomesOneByte) {
  struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"Abc", "Abc"},
      {u"\u00E9t\u00E9", "\xE9t\xE9"},                       // Latin-1 range as it is
      {u"\u20AC\u2122\u0178", "\x80\x99\x9F"},               // Windows-1252's own 0x80..0x9F
      {u"\uF041\uF0B7", "A\xB7"},                            // a symbol font's private-use range
      {u"\u4E2D\U0001F600", "???"},                          // no such character: one '?' per unit
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},  // NULs are characters here
  };
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = Utf16(c.in);
    gdi::MetafileBytes record(bytes);
    EXPECT_EQ(gdi::Utf16ToAnsi(record, 0, c.in.size()), c.out);
  }
}

TEST(MetafileText, CountsPastTheRecordGiveNothingAndFaceNamesStopAtNul) {
  std::vector<BYTE> bytes = Utf16(std::u16string_view(u"Arial\0Junk", 10));
  gdi::MetafileBytes record(bytes);
  EXPECT_EQ(gdi::Utf16ToAnsi(record, 0, 11), "");
  EXPECT_EQ(gdi::Utf16ToAnsi(record, 2, 0x7FFFFFFFFFFFFFFFull), "");
  EXPECT_EQ(gdi::FaceNameToAnsi(record, 0, 32), "Arial");
  EXPECT_EQ(gdi::FaceNameToAnsi(record, 0, 3), "Ari");
  EXPECT_EQ(gdi::FaceNameToAnsi(record, 12, 32), "Junk");  // ends with the record
}

}  // namespace
