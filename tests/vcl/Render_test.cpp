// lumora-render run as a program: exit codes, the raw message alone on standard error, --info, the PNG it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PictureTestFiles.h"
#include "formats/Png.h"

namespace {

using lumora_test::Bytes;
using lumora_test::TempDir;

// What one run left behind. An exitCode of -1 cannot be mistaken for a real one, which lies in 0
// to 255.
struct Result {
  int exitCode = -1;
  std::string out, err;
};

// Binary mode keeps each byte as it is, so this also serves for PNG files. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(LUMORA_BINARY_DIR) + "/tools/lumora-render";
    // A skip in SetUp keeps the test body from running, so a build without the tool reports skips,
    // not failures.
    if (!std::ifstream(tool_)) GTEST_SKIP() << "lumora-render is not built at " << tool_;
  }

  // The shell splits args at spaces, so one string can carry several arguments; paths in it must
  // hold no spaces or shell characters. Each run overwrites the same two capture files, so both
  // are read into the Result before returning.
  Result Run(const std::string& args) {
    std::string out = dir_.Path() + "/stdout", err = dir_.Path() + "/stderr";
    int status = std::system((tool_ + " " + args + " >" + out + " 2>" + err).c_str());
    Result r;
    // system() gives a wait status, not the exit code itself, so it has to be unpacked first.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
  }

  // A failed decode is recorded but does not stop the test, since ASSERT macros need a void
  // function. Callers therefore assert the width and height before they touch a row.
  gdi::Dib ReadPng(const std::string& path) {
    std::string bytes = ReadText(path);
    gdi::Dib dib;
    EXPECT_EQ(formats::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), dib),
              gdi::DibStatus::Ok);
    return dib;
  }

  TempDir dir_;
  std::string tool_;
};

// Top row red, blue; bottom row black, green. Four different colours make a flip or a swap of
// channels show.
Bytes TwoByTwo() { return lumora_test::MakeBmp24(2, 2, {0xFF0000, 0x0000FF, 0x000000, 0x00FF00}); }

TEST_F(RenderTool, InfoPrintsKindAndNaturalSize) {
  struct Case {
    const char* name;
    Bytes content;
    const char* info;
  };
  // The sizes are worked out at 96 pixels an inch for the placeable metafile: 2880 / 1440 is 2
  // inches, so 192 pixels. The enhanced one has 1000 pixels over 250 mm, 4 a millimetre, so a
  // frame of 25 mm gives 100.
  const Case cases[] = {
      {"a.bmp", TwoByTwo(), "bitmap 2x2\n"},
      {"empty.BMP", {}, "bitmap 0x0\n"},
      {"b.ico", lumora_test::MakeIco32(16, std::vector<std::uint32_t>(256, 0xFF00FF00)), "icon 32x32\n"},
      {"c.wmf", lumora_test::MakePlaceableWmf(0, 0, 2880, 1440, 1440), "wmf 192x96\n"},
      // The kind comes from the content: an enhanced metafile named .wmf.
      {"d.wmf", lumora_test::MakeEmf(0, 0, 2500, 1250, 1000, 800, 250, 200), "emf 100x50\n"},
  };
  for (const Case& c : cases) {
    Result r = Run("--info " + dir_.Write(c.name, c.content));
    EXPECT_EQ(r.exitCode, 0) << c.name;
    EXPECT_EQ(r.out, c.info);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(RenderTool, FailurePrintsTheRawMessageAloneAndExitsOne) {
  std::string missing = dir_.Path() + "/missing.bmp";
  struct Case {
    std::string path;
    std::string message;
  };
  // The .gif holds a valid bitmap, so only its extension can be refused. The short file has the
  // right first two letters and then ends, which gives a read error instead of an invalid image.
  const Case cases[] = {
      {dir_.Write("x.gif", TwoByTwo()), "Unknown picture file extension (.gif)\n"},
      {missing, "Cannot open file " + missing + "\n"},
      {dir_.Write("bad.bmp", Bytes(100, 'x')), "Bitmap image is not valid\n"},
      {dir_.Write("short.bmp", Bytes{'B', 'M', 1}), "Stream read error\n"},
      {dir_.Write("bad.ico", Bytes(100, 'x')), "Icon image is not valid\n"},
  };
  for (const Case& c : cases) {
    // Each bad file goes through both modes, which must fail with the same text.
    for (const std::string& args : {"--info " + c.path, c.path + " " + dir_.Path() + "/out.png"}) {
      Result r = Run(args);
      EXPECT_EQ(r.exitCode, 1) << args;
      EXPECT_EQ(r.err, c.message) << args;
      EXPECT_EQ(r.out, "");
    }
  }
  // Checked after all the failed conversions: none may leave an output file behind.
  EXPECT_FALSE(std::ifstream(dir_.Path() + "/out.png"));
}

TEST_F(RenderTool, BadArgumentsAreAUsageError) {
  std::string in = dir_.Write("a.bmp", TwoByTwo());
  // The input is a good bitmap, so only the arguments can be at fault. The first item is spelled
  // as a std::string because the list needs one type throughout.
  for (const std::string& args : {std::string(""), in, std::string("--info"), in + " o.png --size 0x5",
                                  in + " o.png --size 5", in + " o.png --size 4x4x4", "--bogus " + in + " o.png"}) {
    Result r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
  }
}

TEST_F(RenderTool, EmptyPictureLoadsAndWritesNothing) {
  std::string png = dir_.Path() + "/empty.png";
  Result r = Run(dir_.Write("empty.bmp", {}) + " " + png);
  // An empty picture counts as success, so the missing output file is the only sign that there was
  // nothing to draw.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::ifstream(png));
}

TEST_F(RenderTool, WritesNaturalSizeOrTheZoomRectangle) {
  std::string in = dir_.Write("a.bmp", TwoByTwo());
  std::string natural = dir_.Path() + "/natural.png", zoom = dir_.Path() + "/zoom.png";
  ASSERT_EQ(Run(in + " " + natural).exitCode, 0);
  ASSERT_EQ(Run(in + " " + zoom + " --size 4x6").exitCode, 0);
  gdi::Dib n = ReadPng(natural);
  ASSERT_EQ(n.Width(), 2);
  ASSERT_EQ(n.Height(), 2);
  EXPECT_EQ(n.Row(0)[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(n.Row(1)[1] & 0xFFFFFF, 0x00FF00u);
  gdi::Dib z = ReadPng(zoom);
  ASSERT_EQ(z.Width(), 4);
  ASSERT_EQ(z.Height(), 6);
  // At 4x6 each source pixel becomes a block 2 wide and 3 high: x 3, y 4 reads expected[1][1],
  // green.
  const std::uint32_t expected[2][2] = {{0xFF0000, 0x0000FF}, {0x000000, 0x00FF00}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(z.Row(y)[x] & 0xFFFFFF, expected[y / 3][x / 2]) << x << "," << y;
}

TEST_F(RenderTool, IconShowsThePaneColourThroughAndIsNotScaled) {
  // Top-left 8 x 8 opaque red in a 32 x 32 entry; the rest transparent.
  std::vector<std::uint32_t> pixels(1024, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[static_cast<std::size_t>(y * 32 + x)] = 0xFFFF0000u;
  std::string in = dir_.Write("i.ico", lumora_test::MakeIco32(32, pixels));
  std::string png = dir_.Path() + "/icon.png";
  // The pane is larger than the icon both ways, so any scaling would carry red past column or row
  // 7.
  ASSERT_EQ(Run(in + " " + png + " --size 64x40").exitCode, 0);
  gdi::Dib d = ReadPng(png);
  ASSERT_EQ(d.Width(), 64);
  ASSERT_EQ(d.Height(), 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(d.Row(y)[x] & 0xFFFFFF, (x < 8 && y < 8) ? 0xFF0000u : 0xC0C0C0u) << x << "," << y;
}

}  // namespace
