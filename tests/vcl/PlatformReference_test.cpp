// Small fixture files drawn as the picture pane draws them, against Windows GDI's drawing of the same files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/Bmp.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"
#include "vcl/Picture.h"
#include "win/gdi/Dib.h"

namespace {

namespace fs = std::filesystem;

// tests/data/gdi-cases: each fixture with the references that gdiref drew of it under
// 32-bit Wine (make-references.sh), listed in cases.txt.
const fs::path kCases = fs::path(LUMORA_TEST_DATA) / "gdi-cases";
constexpr std::uint32_t kPane = 0xC0C0C0;

struct Case {
  std::string fixture;
  int width = 0;
  int height = 0;
  std::string refusal;  // for a file Windows refuses too: our message
  std::string Reference() const {
    return fixture + "." + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
  }
};

// A picture file of the folder, and not one of the references drawn of it (NAME.WxH.bmp).
bool IsFixtureName(std::string_view name) {
  const std::string_view ext = name.substr(std::min(name.size(), name.rfind('.')));
  if (ext != ".ico" && ext != ".bmp" && ext != ".emf" && ext != ".wmf") return false;
  if (ext != ".bmp") return true;
  std::string_view size = name.substr(0, name.size() - ext.size());
  const auto dot = size.rfind('.');
  if (dot == std::string_view::npos) return true;
  size = size.substr(dot + 1);
  const auto x = size.find('x');
  auto digits = [](std::string_view d) {
    return !d.empty() &&
           std::all_of(d.begin(), d.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  return x == std::string_view::npos || !digits(size.substr(0, x)) || !digits(size.substr(x + 1));
}

std::vector<Case> ReadCases() {
  std::ifstream in(kCases / "cases.txt");
  std::vector<Case> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Case c;
    std::string size;
    fields >> c.fixture >> size;
    if (size == "refused") {
      std::getline(fields >> std::ws, c.refusal);
    } else {
      c.width = std::stoi(size);
      fields >> c.height;
    }
    cases.push_back(c);
  }
  return cases;
}

gdi::Dib ReadReference(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return {};
  gdi::Dib dib = formats::ReadBmp(fd);
  close(fd);
  return dib;
}

// The fixture loaded through TPicture and drawn into width x height over the pane's grey,
// as the pane draws it in zoom mode (an icon at its standard size in the corner).
gdi::Dib Draw(const fs::path& fixture, int width, int height) {
  vcl::TPicture picture;
  picture.LoadFromFile(fixture.string());
  gdi::Dib out(width, height);
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFF000000u | kPane);
  vcl::TCanvas canvas(&out);
  canvas.StretchDraw(RECT{0, 0, width, height}, *picture.Graphic());
  return out;
}

TEST(PlatformReference, EveryFixtureIsListedWithItsReference) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_FALSE(cases.empty()) << "no cases in " << kCases;
  std::set<std::string> listed;
  for (const Case& c : cases) {
    listed.insert(c.fixture);
    EXPECT_TRUE(fs::exists(kCases / c.fixture)) << c.fixture;
    if (c.refusal.empty()) {
      EXPECT_TRUE(fs::exists(kCases / c.Reference())) << c.Reference();
    }
  }
  for (const auto& entry : fs::directory_iterator(kCases)) {
    const std::string name = entry.path().filename().string();
    if (IsFixtureName(name)) {
      EXPECT_TRUE(listed.count(name)) << name << " has no line in cases.txt";
    }
  }
}

TEST(PlatformReference, EveryFixtureDrawsAsWindowsGdiDrawsIt) {
  for (const Case& c : ReadCases()) {
    SCOPED_TRACE(c.fixture);
    if (!c.refusal.empty()) continue;
    const gdi::Dib ref = ReadReference(kCases / c.Reference());
    ASSERT_EQ(ref.Width(), c.width);
    ASSERT_EQ(ref.Height(), c.height);
    gdi::Dib ours;
    try {
      ours = Draw(kCases / c.fixture, c.width, c.height);
    } catch (const rtl::Exception& e) {
      ADD_FAILURE() << "refused: " << e.Message();
      continue;
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t a = ours.Row(y)[x] & 0xFFFFFF, b = ref.Row(y)[x] & 0xFFFFFF;
        if (a == b) continue;
        if (differing++ == 0) {
          std::ostringstream s;
          s << "(" << x << ", " << y << "): ours " << std::hex << a << ", Windows " << b;
          first = s.str();
        }
      }
    EXPECT_EQ(differing, 0) << "pixels differ, the first at " << first;
  }
}

TEST(PlatformReference, FilesWindowsRefusesAreRefusedWithTheSystemsMessage) {
  for (const Case& c : ReadCases()) {
    if (c.refusal.empty()) continue;
    vcl::TPicture picture;
    std::string message = "(loaded)";
    try {
      picture.LoadFromFile((kCases / c.fixture).string());
    } catch (const rtl::Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.refusal) << c.fixture;
  }
}

}  // namespace
