// The PNG wrapper: pixels and alpha, broken streams, and the size limit checked before allocation.
#include "formats/Png.h"

#include <gtest/gtest.h>

#include "PngFixture.h"

namespace {

using fixture::Bytes;

// Streams from the fixture go through DecodePng, and both the status and the bitmap are checked.
// One bitmap serves two decodes here, so the alpha flag set by the first must be cleared by the
// second.
TEST(PngDecode, PixelsAndAlpha) {
  gdi::Dib d;
  ASSERT_EQ(formats::DecodePng(fixture::Png(3, 0x80102030), d), gdi::DibStatus::Ok);
  EXPECT_EQ(d.Width(), 3);
  EXPECT_TRUE(d.HasAlpha());
  EXPECT_EQ(d.Row(2)[2], 0x80102030u);
  ASSERT_EQ(formats::DecodePng(fixture::Png(2, 0xFF405060), d), gdi::DibStatus::Ok);
  EXPECT_FALSE(d.HasAlpha());  // all opaque
  EXPECT_EQ(d.Row(0)[0], 0xFF405060u);
}

TEST(PngDecode, Refusals) {
  const Bytes good = fixture::Png(4, 0xFF00FF00);
  Bytes badCrc = good;
  // Byte 30 lies in the chunk's stored CRC, bytes 29 to 32, so the header fields themselves stay
  // intact.
  badCrc[30] ^= 1;  // inside IHDR
  Bytes cut = good;
  // Twenty bytes remove the 12 of IEND and the Adler-32 and CRC that end IDAT.
  cut.erase(cut.end() - 20, cut.end());
  Bytes notPng = good;
  notPng[1] = 'X';
  struct Case {
    const char* what;
    Bytes bytes;
    gdi::DibStatus expect;
  };
  const Case cases[] = {
      {"checksum", badCrc, gdi::DibStatus::Invalid},
      {"cut short", cut, gdi::DibStatus::Invalid},
      {"no signature", notPng, gdi::DibStatus::Invalid},
      {"empty", {}, gdi::DibStatus::Invalid},
      {"huge header, tiny stream", fixture::Png(4, 0xFF00FF00, 100000), gdi::DibStatus::TooLarge},
  };
  for (const Case& c : cases) {
    gdi::Dib d(1, 1);
    EXPECT_EQ(formats::DecodePng(c.bytes, d), c.expect) << c.what;
    EXPECT_EQ(d.Width(), 1) << c.what;  // left alone
  }
}

}  // namespace
