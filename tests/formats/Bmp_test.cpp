// The bitmap file reader: natural sizes, bit offsets, and each refusal with its message.
#include "formats/Bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "BmpFixture.h"
#include "rtl/SysUtils.h"

namespace {

using fixture::Bytes;
using fixture::TempFile;

gdi::Dib Read(const Bytes& bytes) { return fixture::ReadAs(formats::ReadBmp, bytes); }
std::string Refusal(const Bytes& bytes) { return fixture::Refusal(formats::ReadBmp, bytes); }

Bytes Palette8(std::uint32_t count) {
  Bytes b;
  for (std::uint32_t i = 0; i < count; ++i) fixture::Append32(b, i * 0x010101u);
  return b;
}

// A valid 3 x 2, 8-bit file with a 4-colour table.
Bytes Small8();
Bytes Cut(std::size_t n) {
  Bytes b = Small8();
  b.resize(n);
  return b;
}

Bytes Small8() {
  Bytes info = fixture::InfoHeader(3, 2, 8, 0, 4);
  const Bytes table = Palette8(4);
  info.insert(info.end(), table.begin(), table.end());
  return fixture::BmpFile(info, {0, 1, 2, 0, 3, 2, 1, 0});
}

TEST(BmpReader, NaturalSizes) {
  EXPECT_TRUE(Read({}).Empty());  // an empty file is an empty picture, not an error
  EXPECT_EQ(Read({}).Width(), 0);
  const gdi::Dib d = Read(Small8());
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(d.Height(), 2);
  EXPECT_EQ(d.Row(0)[0] & 0xFFFFFF, 0x030303u);  // bottom-up: the last row in the file is the top
  Bytes topDown = Small8();
  fixture::Put32(topDown, 14 + 8, static_cast<std::uint32_t>(-2));
  const gdi::Dib t = Read(topDown);
  EXPECT_EQ(t.Height(), 2);
  EXPECT_EQ(t.Row(0)[1] & 0xFFFFFF, 0x010101u);
}

TEST(BmpReader, RefusalsCarryTheSystemsMessages) {
  const std::string read = "Stream read error";
  const std::string invalid = "Bitmap image is not valid";
  const std::string memory = "Out of memory";
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    std::string message;
  };
  const Case cases[] = {
      {"one byte", [] { return Bytes{'B'}; }, read},
      {"file header cut", [] { return Cut(13); }, read},
      {"info header cut", [] { return Cut(30); }, read},
      {"colour table cut", [] { return Cut(14 + 40 + 10); }, read},
      {"bits offset one past the end",
       [] {
         Bytes b = Small8();
         fixture::Put32(b, 10, static_cast<std::uint32_t>(b.size() + 1));
         return b;
       },
       invalid},
      {"not BM",
       [] {
         Bytes b = Small8();
         b[1] = 'A';
         return b;
       },
       invalid},
      {"unknown header size",
       [] {
         Bytes b = Small8();
         fixture::Put32(b, 14, 41);
         return b;
       },
       invalid},
      {"bit offset past the end",
       [] {
         Bytes b = Small8();
         fixture::Put32(b, 10, 5000);
         return b;
       },
       invalid},
      {"bits cut",
       [] {
         Bytes b = Small8();
         b.resize(b.size() - 5);
         fixture::Put32(b, 2, 0);
         return b;
       },
       invalid},
      {"recorded colours past the end",
       [] {
         Bytes b = Small8();
         fixture::Put32(b, 14 + 32, 1000);
         return b;
       },
       read},
      {"more colours than 8 bits address, before the bits",
       [] {
         Bytes info = fixture::InfoHeader(3, 2, 8, 0, 300);
         const Bytes table = Palette8(4);
         info.insert(info.end(), table.begin(), table.end());
         return fixture::BmpFile(info, Bytes(2000, 0));
       },
       invalid},
      {"top-down RLE",
       [] {
         Bytes info = fixture::InfoHeader(2, -2, 8, 1, 1);
         fixture::Append32(info, 0);
         return fixture::BmpFile(info, {0, 1});
       },
       invalid},
      {"JPEG inside",
       [] {
         return fixture::BmpFile(fixture::InfoHeader(2, 2, 0, 4), {0xFF, 0xD8});
       },
       invalid},
      {"huge picture in a small file",
       [] { return fixture::BmpFile(fixture::InfoHeader(200000, 200000, 24), Bytes(16, 0)); }, memory},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.make()), c.message) << c.what;
}

TEST(BmpReader, RecordedFileSizeIsAdvisory) {
  // A wrong bfSize or biSizeImage, too large or too small, changes nothing while the
  // uncompressed bits are all there.
  for (std::uint32_t recorded : {0u, 5000u, 0xFFFFFFFFu}) {
    Bytes b = Small8();
    fixture::Put32(b, 2, recorded);
    fixture::Put32(b, 14 + 20, recorded);
    EXPECT_EQ(Read(b).Width(), Read(Small8()).Width()) << recorded;
    EXPECT_EQ(Read(b).Row(0)[0], Read(Small8()).Row(0)[0]) << recorded;
  }
}

TEST(BmpReader, BitOffsetsThatWritersGetWrong) {
  // Pointing into a recorded table: the bits follow the table.
  Bytes inside = Small8();
  fixture::Put32(inside, 10, 14 + 40);
  EXPECT_EQ(Read(inside).Row(0)[0] & 0xFFFFFF, 0x030303u);
  // Past a gap: the gap is skipped.
  Bytes info = fixture::InfoHeader(1, 1, 24);
  EXPECT_EQ(Read(fixture::BmpFile(info, {1, 2, 3, 0}, 70)).Row(0)[0] & 0xFFFFFF, 0x030201u);
  // A 4-bit table left implied and cut short by the bit offset (old OS/2 writers).
  Bytes cut = fixture::InfoHeader(2, 1, 4);
  const Bytes five = Palette8(5);
  cut.insert(cut.end(), five.begin(), five.end());
  const gdi::Dib d = Read(fixture::BmpFile(cut, {0x14, 0, 0, 0}));
  EXPECT_EQ(d.Row(0)[0] & 0xFFFFFF, 0x010101u);
  EXPECT_EQ(d.Row(0)[1] & 0xFFFFFF, 0x040404u);
  // Pointing at the start of an implied 256-colour table: the bits follow the table.
  Bytes implied = fixture::InfoHeader(2, 1, 8);
  const Bytes table = Palette8(256);
  implied.insert(implied.end(), table.begin(), table.end());
  Bytes atTable = fixture::BmpFile(implied, {5, 7, 0, 0});
  fixture::Put32(atTable, 10, 14 + 40);
  const gdi::Dib t = Read(atTable);
  EXPECT_EQ(t.Row(0)[0] & 0xFFFFFF, 0x050505u);
  EXPECT_EQ(t.Row(0)[1] & 0xFFFFFF, 0x070707u);
}

TEST(BmpReader, ReadsByPositionWithoutMovingTheDescriptor) {
  TempFile file(Small8());
  lseek(file.Fd(), 7, SEEK_SET);
  EXPECT_EQ(formats::ReadBmp(file.Fd()).Width(), 3);
  EXPECT_EQ(lseek(file.Fd(), 0, SEEK_CUR), 7);
}

}  // namespace
