// TPicture: the kind by extension, every refusal with its message, failed loads that change nothing, natural sizes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "PictureTestFiles.h"
#include "rtl/SysUtils.h"
#include "vcl/Picture.h"
#include "win/gdi/DibDecode.h"

namespace {

using lumora_test::Bytes;
using lumora_test::TempDir;

std::string LoadError(vcl::TPicture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return "(loaded)";
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes SmallBmp() { return lumora_test::MakeBmp24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x808080}); }

struct RefusalCase {
  const char* name;  // file name in the fixture folder
  Bytes content;     // written unless empty and `create` is false
  bool create;
  const char* message;  // %s stands for the full path
};

class PictureRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PictureRefusal, GivesTheSystemsMessage) {
  TempDir dir;
  const RefusalCase& c = GetParam();
  std::string path = dir.Path() + "/" + c.name;
  if (c.create) dir.Write(c.name, c.content);
  std::string expected = c.message;
  if (auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
  vcl::TPicture picture;
  EXPECT_EQ(LoadError(picture, path), expected);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

// A non-placeable metafile: the plain METAHEADER and META_EOF.
Bytes PlainWmf() {
  Bytes b = lumora_test::MakePlaceableWmf(0, 0, 10, 10, 1440);
  return Bytes(b.begin() + 22, b.end());
}

Bytes Prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

Bytes Garbage() { return Text(std::string(200, 'x')); }

INSTANTIATE_TEST_SUITE_P(Messages, PictureRefusal,
                         ::testing::Values(
                             // The kind comes from the name alone, so a missing .gif is still refused by extension.
                             RefusalCase{"absent.gif", {}, false, "Unknown picture file extension (.gif)"},
                             RefusalCase{"photo.JPEG", SmallBmp(), true, "Unknown picture file extension (.JPEG)"},
                             RefusalCase{"noextension", SmallBmp(), true, "Unknown picture file extension (.)"},
                             RefusalCase{"archive.bmp.gz", SmallBmp(), true, "Unknown picture file extension (.gz)"},
                             RefusalCase{"absent.bmp", {}, false, "Cannot open file %s"},
                             RefusalCase{"short.bmp", Text("BM\x10"), true, "Stream read error"},
                             RefusalCase{"header-cut.bmp", Prefix(SmallBmp(), 30), true, "Stream read error"},
                             RefusalCase{"garbage.bmp", Garbage(), true, "Bitmap image is not valid"},
                             RefusalCase{"short.ico", Bytes{0, 0, 1}, true, "Stream read error"},
                             RefusalCase{"garbage.ico", Garbage(), true, "Icon image is not valid"},
                             RefusalCase{"plain.wmf", PlainWmf(), true, "Metafile is not valid"},
                             RefusalCase{"garbage.wmf", Garbage(), true, "Metafile is not valid"},
                             RefusalCase{"garbage.emf", Garbage(), true, "Metafile is not valid"}));

TEST(PictureOpen, FolderAndFifoNamedLikeBitmapsCannotBeOpened) {
  TempDir dir;
  std::string fifo = dir.Path() + "/pipe.bmp";
  std::string folder = dir.Path() + "/folder.bmp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  vcl::TPicture picture;
  // Must not block on the FIFO waiting for a writer.
  EXPECT_EQ(LoadError(picture, fifo), "Cannot open file " + fifo);
  EXPECT_EQ(LoadError(picture, folder), "Cannot open file " + folder);
}

TEST(PictureLoad, ExtensionIsComparedWithoutRegardToCase) {
  TempDir dir;
  vcl::TPicture picture;
  for (const char* name : {"a.Bmp", "b.BMP", "c.bmp"}) {
    picture.LoadFromFile(dir.Write(name, SmallBmp()));
    ASSERT_NE(dynamic_cast<vcl::TBitmap*>(picture.Graphic()), nullptr) << name;
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
  }
}

// The kind comes from the file's own name: a dot in a folder's name is no extension.
TEST(PictureLoad, TheExtensionIsTheNamesNotAFoldersOne) {
  for (const char* name : {"c:\\pictures.bmp\\readme", "d:/old.ico/notes"}) {
    try {
      vcl::TPicture::GraphicForFileName(name);
      ADD_FAILURE() << name << " was given a kind";
    } catch (const rtl::EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Unknown picture file extension (.)") << name;
    }
  }
  EXPECT_NE(vcl::TPicture::GraphicForFileName("c:\\v1.2\\photo.bmp"), nullptr);
}

TEST(PictureLoad, FailureKeepsTheGraphicAndRaisesNoChange) {
  TempDir dir;
  vcl::TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &picture);
    ++changes;
  });
  picture.LoadFromFile(dir.Write("good.bmp", SmallBmp()));
  EXPECT_EQ(changes, 1);
  vcl::TGraphic* before = picture.Graphic();
  for (const char* bad : {"bad.bmp", "bad.ico", "bad.wmf", "bad.gif", "missing.bmp"}) {
    std::string path = std::string(bad) == "missing.bmp" ? dir.Path() + "/missing.bmp" : dir.Write(bad, Garbage());
    EXPECT_THROW(picture.LoadFromFile(path), rtl::Exception) << bad;
    EXPECT_EQ(picture.Graphic(), before) << bad;
    EXPECT_EQ(picture.Width(), 3);
  }
  EXPECT_EQ(changes, 1);
}

TEST(PictureLoad, EmptyBitmapFileIsAnEmptyPicture) {
  TempDir dir;
  vcl::TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](vcl::TObject*) { ++changes; });
  picture.LoadFromFile(dir.Write("empty.bmp", {}));
  ASSERT_NE(dynamic_cast<vcl::TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_TRUE(picture.Graphic()->Empty());
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
  EXPECT_EQ(changes, 1);
}

TEST(PictureLoad, FromMemoryFollowsTheSameRules) {
  vcl::TPicture picture;
  Bytes bmp = SmallBmp();
  picture.LoadFromMemory("glyphs/open.BMP", bmp);
  EXPECT_EQ(picture.Width(), 3);
  Bytes cut(bmp.begin(), bmp.begin() + 20);
  try {
    picture.LoadFromMemory("cut.bmp", cut);
    ADD_FAILURE() << "a cut bitmap loaded";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_THROW(picture.LoadFromMemory("x.png", bmp), rtl::EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 3);
}

// A graphic whose reader runs out of memory half way.
class HungryGraphic : public vcl::TBitmap {
 protected:
  void ReadDescriptor(int) override { throw std::bad_alloc(); }
};

TEST(PictureLoad, ExhaustedMemoryIsOutOfMemory) {
  HungryGraphic graphic;
  graphic.SetSize(2, 2);
  int changes = 0;
  graphic.SetOnChange([&](vcl::TObject*) { ++changes; });
  Bytes bmp = SmallBmp();
  EXPECT_THROW(
      {
        try {
          graphic.LoadFromMemory(bmp);
        } catch (const rtl::EOutOfMemory& e) {
          EXPECT_EQ(e.Message(), "Out of memory");
          throw;
        }
      },
      rtl::EOutOfMemory);
  EXPECT_EQ(graphic.Width(), 2);
  EXPECT_EQ(changes, 0);
}

// A tiny RLE8 bitmap of width x height whose data ends at once: it decodes to its full
// size (the pixels it leaves are colour 0), 4 bytes a pixel.
Bytes RleBomb(int width, int height) {
  Bytes b = {'B', 'M'};
  lumora_test::PutDword(b, 14 + 40 + 8 + 2);
  lumora_test::PutDword(b, 0);
  lumora_test::PutDword(b, 14 + 40 + 8);
  lumora_test::PutDword(b, 40);
  lumora_test::PutDword(b, static_cast<std::uint32_t>(width));
  lumora_test::PutDword(b, static_cast<std::uint32_t>(height));
  lumora_test::PutWord(b, 1);
  lumora_test::PutWord(b, 8);
  lumora_test::PutDword(b, 1);  // BI_RLE8
  for (int i = 0; i < 5; ++i) lumora_test::PutDword(b, 0);
  lumora_test::PutDword(b, 0x000000);
  lumora_test::PutDword(b, 0xFFFFFF);
  b.push_back(0);  // end of bitmap
  b.push_back(1);
  return b;
}

// The picture held counts against the load that may replace it, so the two together never
// take more than the limit: reading the same 40 MiB picture again (as the zoom command
// does) is out of memory under a 64 MiB limit, and the picture shown stays.
TEST(PictureLoad, TheHeldPictureCountsAgainstTheLoadThatMayReplaceIt) {
  gdi::SetPictureMemoryLimit(std::uint64_t{64} << 20);
  TempDir dir;
  const std::string big = dir.Write("big.bmp", RleBomb(5120, 2048));  // 40 MiB decoded
  const std::string small = dir.Write("small.bmp", SmallBmp());
  vcl::TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](vcl::TObject*) { ++changes; });
  picture.LoadFromFile(big);
  EXPECT_EQ(picture.Width(), 5120);
  EXPECT_EQ(LoadError(picture, big), "Out of memory");
  EXPECT_EQ(picture.Width(), 5120);
  EXPECT_EQ(changes, 1);
  // What is left of the limit still takes a small picture, and once the big one has
  // gone the big one loads again.
  EXPECT_EQ(LoadError(picture, small), "(loaded)");
  EXPECT_EQ(LoadError(picture, big), "(loaded)");
  // A graphic loading into itself counts its own content the same way.
  vcl::TBitmap& bitmap = picture.Bitmap();
  EXPECT_THROW(bitmap.LoadFromFile(big), rtl::EOutOfMemory);
  gdi::SetPictureMemoryLimit(0);
}

struct SizeCase {
  const char* name;
  Bytes content;
  int width, height;
};

class PictureNaturalSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureNaturalSize, IsWhatTheViewerSizesTheImageTo) {
  TempDir dir;
  const SizeCase& c = GetParam();
  vcl::TPicture picture;
  picture.LoadFromFile(dir.Write(c.name, c.content));
  EXPECT_EQ(picture.Width(), c.width);
  EXPECT_EQ(picture.Height(), c.height);
}

std::vector<std::uint32_t> Opaque(int n, std::uint32_t color) { return std::vector<std::uint32_t>(n, color); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureNaturalSize,
    ::testing::Values(SizeCase{"wide.bmp", lumora_test::MakeBmp24(5, 1, Opaque(5, 0x123456)), 5, 1},
                      // Icons always report the standard size, whatever the entry holds.
                      SizeCase{"small.ico", lumora_test::MakeIco32(16, Opaque(256, 0xFF00FF00)), 32, 32},
                      SizeCase{"exact.ico", lumora_test::MakeIco32(32, Opaque(1024, 0xFF00FF00)), 32, 32},
                      SizeCase{"large.ICO", lumora_test::MakeIco32(48, Opaque(2304, 0xFF00FF00)), 32, 32},
                      // 1440 units per inch: two inches by one inch at 96 pixels per inch.
                      SizeCase{"box.wmf", lumora_test::MakePlaceableWmf(0, 0, 2880, 1440, 1440), 192, 96},
                      SizeCase{"offset.wmf", lumora_test::MakePlaceableWmf(100, 200, 1100, 700, 1000), 96, 48},
                      // A frame of 25 x 12.5 mm on a reference device of 4 pixels per millimetre.
                      SizeCase{"frame.emf", lumora_test::MakeEmf(0, 0, 2500, 1250, 1000, 800, 250, 200), 100, 50},
                      // Told apart by content: an enhanced metafile named .wmf is still one.
                      SizeCase{"enhanced.wmf", lumora_test::MakeEmf(0, 0, 2500, 1250, 1000, 800, 250, 200), 100, 50}));

TEST(PictureAccessors, AskingForAnotherKindReplacesTheGraphic) {
  vcl::TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](vcl::TObject*) { ++changes; });
  vcl::TBitmap& bitmap = picture.Bitmap();
  EXPECT_EQ(&picture.Bitmap(), &bitmap);  // the same kind is kept
  EXPECT_EQ(changes, 1);
  bitmap.SetSize(4, 3);  // a change of the graphic is a change of the picture
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(picture.Width(), 4);
  picture.Icon();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(picture.Graphic()->Empty());
  EXPECT_EQ(picture.Width(), 0);
}

TEST(PictureAccessors, AssignCopiesTheGraphic) {
  TempDir dir;
  vcl::TPicture a, b;
  a.LoadFromFile(dir.Write("a.bmp", SmallBmp()));
  b.Assign(a);
  ASSERT_NE(b.Graphic(), nullptr);
  EXPECT_NE(b.Graphic(), a.Graphic());
  EXPECT_EQ(b.Width(), 3);
  a.Bitmap().SetSize(1, 1);
  EXPECT_EQ(b.Width(), 3);
  b.SetGraphic(nullptr);
  EXPECT_EQ(b.Graphic(), nullptr);
}

}  // namespace
