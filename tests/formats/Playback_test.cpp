// Small metafiles, each showing one way of drawing, against Windows GDI's pixels
// (tests/data/playback: the fixtures, how they and their references were made).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/Png.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/Gdi.h"

namespace fs = std::filesystem;

namespace {

// Each case names a fixture and a size. The fixture is read, played onto a white bitmap of that
// size and compared with a stored PNG whose name is built from the same case. A fixture the reader
// rejects is recorded as a failure while the loop goes on, but a reference that cannot be read or
// has another size ends the test.
const fs::path kCases = fs::path(LUMORA_TEST_DATA) / "playback";

struct Case {
  std::string fixture;
  int width = 0, height = 0;
  // For example, a fixture "lines.emf" at 64 x 48 is compared with "lines.64x48.png". The
  // extension is dropped, so a .wmf and an .emf of one stem and size would share a reference.
  std::string Reference() const {
    return fs::path(fixture).stem().string() + "." + std::to_string(width) + "x" + std::to_string(height) + ".png";
  }
};

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  std::ifstream in(kCases / "cases.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Case c;
    fields >> c.fixture >> c.width >> c.height;
    cases.push_back(c);
  }
  return cases;
}

std::shared_ptr<const gdi::Metafile> Load(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return nullptr;
  std::shared_ptr<const gdi::Metafile> picture;
  try {
    picture = formats::ReadMetafile(fd);
  } catch (const rtl::Exception& e) {
    ADD_FAILURE() << file << ": " << e.Message();
  }
  // Reached after a rejected file too, since the handler does not return, so the descriptor is
  // closed on both paths.
  close(fd);
  return picture;
}

gdi::Dib Draw(const gdi::Metafile& picture, int width, int height) {
  gdi::Dib out(width, height);
  // Pixels the picture leaves unpainted stay white and are compared like the rest.
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&out);
  picture.Play(dc, RECT{0, 0, width, height});
  DeleteDC(dc);
  return out;
}

bool ReadPng(const fs::path& file, gdi::Dib& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file yields no bytes, which the decoder refuses, so it too ends up as false.
  return formats::DecodePng(bytes, out) == gdi::DibStatus::Ok;
}

// The first rows where the two differ, as x ranges, to say where a case goes wrong.
std::string Differences(const gdi::Dib& ours, const gdi::Dib& ref, int& count) {
  std::ostringstream out;
  count = 0;
  int rowsShown = 0;
  for (int y = 0; y < ours.Height(); ++y) {
    int first = -1, last = -1, inRow = 0;
    for (int x = 0; x < ours.Width(); ++x) {
      // The top byte is masked off: 0xFF102030 and 0x00102030 count as equal.
      if (((ours.Row(y)[x] ^ ref.Row(y)[x]) & 0xFFFFFF) == 0) continue;
      if (first < 0) first = x;
      last = x;
      ++inRow;
    }
    count += inRow;
    // The counter advances only on rows that differ, so matching rows do not use up the eight
    // shown; count still covers the whole image.
    if (inRow && rowsShown++ < 8) out << " row " << y << ": " << inRow << " in x " << first << ".." << last << ";";
  }
  return out.str();
}

// Every case equals Windows' drawing pixel for pixel.
TEST(Playback, EachCaseAsWindowsGdiDrawsIt) {
  const std::vector<Case> cases = ReadCases();
  // A list that cannot be opened gives no cases, and the loop would then pass without checking
  // anything.
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    auto picture = Load(kCases / c.fixture);
    if (!picture) continue;
    gdi::Dib expected;
    ASSERT_TRUE(ReadPng(kCases / c.Reference(), expected)) << c.Reference();
    // Differences walks our width and height and reads the reference at the same coordinates, so
    // the sizes must agree first.
    ASSERT_EQ(expected.Width(), c.width);
    ASSERT_EQ(expected.Height(), c.height);
    int differing = 0;
    const std::string where = Differences(Draw(*picture, c.width, c.height), expected, differing);
    EXPECT_EQ(differing, 0) << c.fixture << " at " << c.width << " x " << c.height << ":" << where;
  }
}

}  // namespace
