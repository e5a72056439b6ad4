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

#include "PixelRule.h"
#include "backend/headless/HeadlessBackend.h"
#include "formats/Png.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/Gdi.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(LUMORA_TEST_DATA) / "playback";
constexpr std::uint32_t kPane = 0xC0C0C0;

struct Case {
  std::string fixture;
  int width = 0, height = 0;
  bool runs = false;  // text records judged by their boxes, the rest by its pixels
  std::string Reference(const char* ext) const {
    return fs::path(fixture).stem().string() + "." + std::to_string(width) + "x" + std::to_string(height) + ext;
  }
};

std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  std::ifstream in(kCases / "cases.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Case c;
    std::string kind;
    fields >> c.fixture >> c.width >> c.height >> kind;
    c.runs = kind == "runs";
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
  close(fd);
  return picture;
}

gdi::Dib Draw(const gdi::Metafile& picture, int width, int height, std::uint32_t background,
              gdi::RecordObserver* observer = nullptr) {
  gdi::Dib out(width, height);
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFF000000u | background);
  HDC dc = gdi::CreateDibDC(&out);
  picture.Play(dc, RECT{0, 0, width, height}, observer);
  DeleteDC(dc);
  return out;
}

// Each text record's box as Windows drew it: "left top right bottom", or "-" for none.
std::vector<conformance::Box> ReadRuns(const fs::path& file) {
  std::vector<conformance::Box> runs;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    conformance::Box b;
    if (line != "-") fields >> b.left >> b.top >> b.right >> b.bottom;
    runs.push_back(b);
  }
  return runs;
}

bool ReadPng(const fs::path& file, gdi::Dib& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
      if (((ours.Row(y)[x] ^ ref.Row(y)[x]) & 0xFFFFFF) == 0) continue;
      if (first < 0) first = x;
      last = x;
      ++inRow;
    }
    count += inRow;
    if (inRow && rowsShown++ < 8) out << " row " << y << ": " << inRow << " in x " << first << ".." << last << ";";
  }
  return out.str();
}

// Every case equals Windows' drawing pixel for pixel; where its text is judged apart, its
// geometry does, and each text record's box is placed as the yardstick's rule places it.
TEST(Playback, EachCaseAsWindowsGdiDrawsIt) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    auto picture = Load(kCases / c.fixture);
    if (!picture) continue;
    gdi::Dib expected;
    ASSERT_TRUE(ReadPng(kCases / c.Reference(".png"), expected)) << c.Reference(".png");
    ASSERT_EQ(expected.Width(), c.width);
    ASSERT_EQ(expected.Height(), c.height);
    const std::uint32_t background = c.runs ? kPane : 0xFFFFFF;
    // The observer leaves text records out; it never looks at its target when it does.
    conformance::TextRuns withoutText(expected, picture->Enhanced(), false);
    int differing = 0;
    const gdi::Dib drawn = Draw(*picture, c.width, c.height, background, c.runs ? &withoutText : nullptr);
    const std::string where = Differences(drawn, expected, differing);
    // LUMORA_PLAYBACK_DUMP=folder keeps our drawing of each case that differs, to look at.
    if (const char* dump = std::getenv("LUMORA_PLAYBACK_DUMP"); dump && differing)
      backend::WritePng(drawn, (fs::path(dump) / c.Reference(".ours.png")).string());
    EXPECT_EQ(differing, 0) << c.fixture << " at " << c.width << " x " << c.height << ":" << where;
    if (!c.runs) continue;
    const std::vector<conformance::Box> windows = ReadRuns(kCases / c.Reference(".runs"));
    gdi::Dib target(c.width, c.height);
    std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFF000000u | kPane);
    conformance::TextRuns ours(target, picture->Enhanced(), true);
    HDC dc = gdi::CreateDibDC(&target);
    picture->Play(dc, RECT{0, 0, c.width, c.height}, &ours);
    DeleteDC(dc);
    ASSERT_EQ(ours.boxes.size(), windows.size()) << c.fixture;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      const conformance::Box &a = ours.boxes[i], &b = windows[i];
      EXPECT_TRUE(conformance::RunPlaced(a, b))
          << c.fixture << " at " << c.width << " x " << c.height << ", text record " << i << ": ours " << a.left << " "
          << a.top << " " << a.right << " " << a.bottom << ", Windows' " << b.left << " " << b.top << " " << b.right
          << " " << b.bottom;
    }
  }
}

}  // namespace
