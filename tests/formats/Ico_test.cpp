// The icon reader: directory checks, refusals with their messages, entry choice, masks and stretching.
#include "formats/Ico.h"

#include <gtest/gtest.h>

#include <functional>

#include "BmpFixture.h"
#include "PngFixture.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace {

using fixture::Bytes;
using fixture::Png;

// A DIB entry: header with doubled height, table, XOR rows of `colour`, AND rows of `maskByte`.
Bytes DibEntry(int size, unsigned bitCount, std::uint32_t colour, std::uint8_t maskByte, unsigned headerSize = 40) {
  Bytes b = fixture::InfoHeader(size, 2 * size, bitCount);
  if (headerSize != 40) {
    fixture::Put32(b, 0, headerSize);
    b.resize(headerSize, 0);
  }
  if (bitCount <= 8) {
    fixture::Append32(b, 0);       // index 0 black
    fixture::Append32(b, colour);  // index 1 the colour
    for (unsigned i = 2; i < (1u << bitCount); ++i) fixture::Append32(b, 0x808080);
  }
  const std::size_t stride = (static_cast<std::size_t>(size) * bitCount + 31) / 32 * 4;
  for (int y = 0; y < size; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; x < size; ++x) {
      if (bitCount == 32) {
        fixture::Put32(row, 4 * x, colour);
      } else if (bitCount == 24) {
        row[3 * x] = static_cast<std::uint8_t>(colour);
        row[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(colour >> 16);
      } else if (bitCount == 8) {
        row[x] = 1;
      } else if (bitCount == 4) {
        row[x / 2] |= static_cast<std::uint8_t>((x % 2) ? 1 : 0x10);
      } else if (bitCount == 1) {
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  const std::size_t maskStride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
  b.insert(b.end(), maskStride * size, maskByte);
  return b;
}

struct Image {
  int width;  // as the directory records it
  unsigned bitCount;
  Bytes data;
};

Bytes IconFile(const std::vector<Image>& images) {
  Bytes b(6, 0);
  fixture::Put16(b, 2, 1);
  fixture::Put16(b, 4, static_cast<unsigned>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const Image& i : images) {
    Bytes e(16, 0);
    e[0] = e[1] = static_cast<std::uint8_t>(i.width);
    fixture::Put16(e, 4, 1);
    fixture::Put16(e, 6, i.bitCount);
    fixture::Put32(e, 8, static_cast<std::uint32_t>(i.data.size()));
    fixture::Put32(e, 12, offset);
    offset += static_cast<std::uint32_t>(i.data.size());
    b.insert(b.end(), e.begin(), e.end());
  }
  for (const Image& i : images) b.insert(b.end(), i.data.begin(), i.data.end());
  return b;
}

formats::IconPicture Read(const Bytes& bytes) { return fixture::ReadAs(formats::ReadIco, bytes); }
std::string Refusal(const Bytes& bytes) { return fixture::Refusal(formats::ReadIco, bytes); }

TEST(IcoReader, RefusalsCarryTheSystemsMessages) {
  const std::string read = "Stream read error";
  const std::string invalid = "Icon image is not valid";
  const std::string memory = "Out of memory";
  const Bytes good = IconFile({{16, 8, DibEntry(16, 8, 0xFF0000, 0)}});
  ASSERT_EQ(Refusal(good), "");
  auto with = [&](std::function<void(Bytes&)> change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"empty file", {}, read},
      {"five bytes", Bytes(good.begin(), good.begin() + 5), read},
      {"reserved field set", with([](Bytes& b) { b[0] = 1; }), invalid},
      {"a cursor", with([](Bytes& b) { b[2] = 2; }), invalid},
      {"no entries", with([](Bytes& b) { b[4] = 0; }), invalid},
      {"directory past the end", with([](Bytes& b) { b[4] = 200; }), invalid},
      {"entry inside the directory", with([](Bytes& b) { fixture::Put32(b, 6 + 12, 10); }), invalid},
      {"entry past the end", with([](Bytes& b) { fixture::Put32(b, 6 + 8, 100000); }), invalid},
      {"empty entry", with([](Bytes& b) { fixture::Put32(b, 6 + 8, 0); }), invalid},
      {"entry shorter than its image", with([](Bytes& b) { fixture::Put32(b, 6 + 8, 40 + 1024 + 256 + 10); }), invalid},
      {"odd DIB height", with([](Bytes& b) { fixture::Put32(b, 22 + 8, 33); }), invalid},
      {"compressed DIB", with([](Bytes& b) { fixture::Put32(b, 22 + 16, BI_RLE8); }), invalid},
      {"V5 header", IconFile({{16, 24, DibEntry(16, 24, 0xFF0000, 0, 124)}}), invalid},
      {"broken PNG",
       [] {
         Bytes png = Png(4, 0xFF00FF00);
         png[40] ^= 0xFF;  // inside the compressed data: its checksum no longer holds
         return IconFile({{4, 32, png}});
       }(),
       invalid},
      {"PNG claiming a huge size", IconFile({{0, 32, Png(4, 0xFF00FF00, 60000)}}), memory},
      {"second entry broken",
       [] {
         Bytes b = IconFile({{32, 8, DibEntry(32, 8, 0xFF, 0)}, {16, 8, DibEntry(16, 8, 0xFF, 0)}});
         fixture::Put32(b, 6 + 16 + 12, 3);
         return b;
       }(),
       invalid},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.bytes), c.message) << c.what;
}

// A PNG entry is decoded whole at its own size, whatever size the directory records, so
// one beyond what the platform can decode in one piece is refused for want of memory
// before anything is decoded, however much the machine would give.
TEST(IcoReader, APngEntryBeyondWhatThePlatformDecodesIsOutOfMemory) {
  gdi::SetPictureMemoryLimit(std::uint64_t{4} << 30);
  const std::string memory = "Out of memory", invalid = "Icon image is not valid";
  // Only the header claims the size; the data would not decode.
  EXPECT_EQ(Refusal(IconFile({{32, 32, Png(4, 0xFF00FF00, 20000)}})), memory);
  EXPECT_EQ(Refusal(IconFile({{32, 32, Png(4, 0xFF00FF00, 13000)}})), memory);
  EXPECT_EQ(Refusal(IconFile({{32, 32, Png(4, 0xFF00FF00, 12000)}})), invalid);
  gdi::SetPictureMemoryLimit(0);
  // Within it, an entry of another size than its directory's is drawn, as the platform
  // draws it: brought to the standard size.
  const formats::IconPicture icon = Read(IconFile({{32, 32, Png(64, 0xFF102030)}}));
  EXPECT_EQ(icon.entryWidth, 64);
  EXPECT_EQ(icon.Compose(31, 31, 0), 0x102030u);
}

TEST(IcoReader, ChoosesTheEntryThatSuitsTheDisplay) {
  struct Case {
    const char* what;
    std::vector<Image> images;
    int width;
    int bitCount;
    std::uint32_t colour = 0;  // of the entry shown, where the entries differ only in it
  };
  const Case cases[] = {
      {"deepest 32 x 32",
       {{16, 32, DibEntry(16, 32, 0, 0)}, {32, 4, DibEntry(32, 4, 1, 0)}, {32, 8, DibEntry(32, 8, 1, 0)}},
       32,
       8},
      {"nearest size when none is 32", {{64, 8, DibEntry(64, 8, 1, 0)}, {24, 4, DibEntry(24, 4, 1, 0)}}, 24, 4},
      {"equal distance: the deeper", {{16, 4, DibEntry(16, 4, 1, 0)}, {48, 24, DibEntry(48, 24, 1, 0)}}, 48, 24},
      {"image's own depth over a wrong directory",
       {{32, 32, DibEntry(32, 4, 1, 0)}, {32, 1, DibEntry(32, 24, 1, 0)}},
       32,
       24},
      {"PNG entries count as 32 bits", {{32, 24, DibEntry(32, 24, 1, 0)}, {32, 0, Png(32, 0xFF102030)}}, 32, 32},
      {"equal size and depth: the first",
       {{32, 8, DibEntry(32, 8, 0x112233, 0)}, {32, 8, DibEntry(32, 8, 0x445566, 0)}},
       32,
       8,
       0x112233},
      {"equal distance and depth: the first",
       {{16, 8, DibEntry(16, 8, 0x112233, 0)}, {48, 8, DibEntry(48, 8, 0x445566, 0)}},
       16,
       8,
       0x112233},
  };
  for (const Case& c : cases) {
    const formats::IconPicture icon = Read(IconFile(c.images));
    EXPECT_EQ(icon.entryWidth, c.width) << c.what;
    EXPECT_EQ(icon.entryBitCount, c.bitCount) << c.what;
    EXPECT_EQ(icon.image.Width(), formats::kIconSize) << c.what;  // always the standard size
    EXPECT_EQ(icon.image.Height(), formats::kIconSize) << c.what;
    if (c.colour) {
      EXPECT_EQ(icon.image.Bits()[0] & 0xFFFFFFu, c.colour) << c.what;
    }
  }
}

TEST(IcoReader, MasksDrawAsTheyDoOnThePlatform) {
  const std::uint32_t background = 0x336699;
  // AND mask 1 over black: transparent. Over a colour: the background inverted by it.
  const formats::IconPicture black = Read(IconFile({{32, 8, DibEntry(32, 8, 0x000000, 0xFF)}}));
  // Index 1 is black in this entry's table only when the colour is black; row bytes use index 1.
  EXPECT_EQ(black.Compose(5, 5, background), background);
  const formats::IconPicture white = Read(IconFile({{32, 24, DibEntry(32, 24, 0xFFFFFF, 0xFF)}}));
  EXPECT_EQ(white.Compose(5, 5, background), background ^ 0xFFFFFFu);
  const formats::IconPicture opaque = Read(IconFile({{32, 4, DibEntry(32, 4, 0xABCDEF, 0x00)}}));
  EXPECT_EQ(opaque.Compose(5, 5, background), 0xABCDEFu);
  // 32 bits with alpha: blended, the mask ignored.
  const formats::IconPicture alpha = Read(IconFile({{32, 32, DibEntry(32, 32, 0x80FF0000, 0xFF)}}));
  EXPECT_TRUE(alpha.image.HasAlpha());
  EXPECT_TRUE(alpha.mask.empty());
  EXPECT_EQ(alpha.Compose(0, 0, 0x0000FF), 0x80007Fu);
  // 32 bits whose alpha is all zero: the mask decides.
  const formats::IconPicture noAlpha = Read(IconFile({{32, 32, DibEntry(32, 32, 0x00FF0000, 0x00)}}));
  EXPECT_FALSE(noAlpha.image.HasAlpha());
  EXPECT_EQ(noAlpha.Compose(0, 0, background), 0xFF0000u);
  // A 32-bit entry may stop inside its mask.
  Bytes cut = DibEntry(32, 32, 0x80FF0000, 0);
  cut.resize(cut.size() - 64);
  EXPECT_TRUE(Read(IconFile({{32, 32, cut}})).image.HasAlpha());
  // Or come without any of it.
  Bytes bare = DibEntry(32, 32, 0x80FF0000, 0);
  bare.resize(bare.size() - 32 * 4);
  EXPECT_EQ(Read(IconFile({{32, 32, bare}})).Compose(0, 0, 0x0000FF), 0x80007Fu);
  // Other depths may not stop inside it.
  Bytes cut8 = DibEntry(32, 8, 0xFF0000, 0);
  cut8.resize(cut8.size() - 1);
  EXPECT_EQ(Refusal(IconFile({{32, 8, cut8}})), "Icon image is not valid");
  // PNG entries carry their own transparency.
  const formats::IconPicture png = Read(IconFile({{32, 32, Png(32, 0x00FFFFFF)}}));
  EXPECT_EQ(png.Compose(3, 3, background), background);
}

TEST(IcoReader, SmallerAndLargerEntriesAreStretchedToTheStandardSize) {
  // A 16 x 16 entry with one opaque column: nearest neighbour doubles it.
  Bytes entry = DibEntry(16, 24, 0x000000, 0xFF);
  const std::size_t xorStart = 40;
  for (int y = 0; y < 16; ++y) {
    entry[xorStart + y * 48 + 3 * 5 + 2] = 0xFF;  // pixel x 5 red
  }
  for (int y = 0; y < 16; ++y) entry[xorStart + 16 * 48 + y * 4] = 0xFB;  // mask 0 at x 5 only
  const formats::IconPicture icon = Read(IconFile({{16, 24, entry}}));
  EXPECT_EQ(icon.entryWidth, 16);
  for (int x = 0; x < formats::kIconSize; ++x) {
    const bool red = x / 2 == 5;
    EXPECT_EQ(icon.Compose(x, 7, 0x123456), red ? 0xFF0000u : 0x123456u) << x;
  }
  // 48 x 48 to 32 x 32 takes every third of two source pixels.
  const formats::IconPicture big = Read(IconFile({{48, 24, DibEntry(48, 24, 0x00FF00, 0)}}));
  EXPECT_EQ(big.image.Width(), formats::kIconSize);
  EXPECT_EQ(big.Compose(31, 31, 0), 0x00FF00u);
}

TEST(IcoReader, AnEntryWiderThanTheStretchArithmeticSurvives) {
  // One 1-bit row 70,000,000 pixels wide: products of a coordinate and this width
  // overflow int. The left half is white, the right half black, the mask opaque.
  constexpr std::uint32_t kWidth = 70'000'000;
  Bytes entry = fixture::InfoHeader(static_cast<std::int32_t>(kWidth), 2, 1);
  fixture::Append32(entry, 0x000000);
  fixture::Append32(entry, 0xFFFFFF);
  const std::size_t stride = (kWidth + 31) / 32 * 4;
  const std::size_t xorStart = entry.size();
  entry.resize(xorStart + 2 * stride, 0);
  std::fill(entry.begin() + static_cast<std::ptrdiff_t>(xorStart),
            entry.begin() + static_cast<std::ptrdiff_t>(xorStart + kWidth / 16), 0xFF);
  const formats::IconPicture icon = Read(IconFile({{0, 1, entry}}));
  EXPECT_EQ(icon.entryWidth, static_cast<int>(kWidth));
  for (int y : {0, 31})
    for (int x = 0; x < formats::kIconSize; ++x)
      EXPECT_EQ(icon.Compose(x, y, 0x123456), x < formats::kIconSize / 2 ? 0xFFFFFFu : 0u) << x << "," << y;
}

}  // namespace
