// Thin-pen curves against the pixels the platform draws, from the fixtures in tests/data/shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GdiCanvas.h"

namespace {

// One drawing and what it must give: rows verbatim, or only their hash for big sweeps.
struct ShapeCase {
  char mode = 'o';  // o: pen only, f: brush only, b: both
  std::string call{};
  std::string rows{};
  bool hashed = false;
  std::uint64_t hash = 0;
};

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

std::vector<ShapeCase> LoadCases(const std::string& name) {
  std::ifstream in(std::string(LUMORA_TEST_DATA) + "/shapes/" + name);
  std::vector<ShapeCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# ", 0) == 0 && line.size() > 4) {
      ShapeCase c;
      c.mode = line[2];
      c.call = line.substr(4);
      const std::size_t eq = c.call.find(" = ");
      if (eq != std::string::npos) {
        c.hashed = true;
        c.hash = std::stoull(c.call.substr(eq + 3), nullptr, 16);
        c.call.resize(eq);
      }
      cases.push_back(std::move(c));
    } else if (!cases.empty()) {
      cases.back().rows += line + "\n";
    }
  }
  return cases;
}

// Letters the fixtures use for colours: pen black, brush red, and what XOR makes of them
// with a blue pen on white.
char ColourCode(std::uint32_t v) {
  switch (v) {
    case 0x000000: return 'p';
    case 0xFF0000: return 'b';
    case 0x0000FF: return 'q';
    case 0xFFFF00: return 'y';
    case 0x00FFFF: return 'c';
    case 0xFF00FF: return 'm';
    default: return '?';
  }
}

// The canvas's non-white pixels as runs per row: "y x0 x1 c ..." with c p (pen), b (brush).
std::string RowsOf(const gdi::test::Canvas& canvas, int width, int height) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width;) {
      const std::uint32_t v = canvas.At(x, y);
      if (v == 0xFFFFFF) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < width && canvas.At(x, y) == v) ++x;
      row += " " + std::to_string(x0) + " " + std::to_string(x) + " " + ColourCode(v);
    }
    if (!row.empty()) out += std::to_string(y) + row + "\n";
  }
  return out;
}

// Pixels in one row listing and not the other (colour included).
std::size_t PixelDiff(const std::string& a, const std::string& b) {
  auto pixels = [](const std::string& rows) {
    std::set<std::tuple<int, int, char>> out;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      int y = 0, x0 = 0, x1 = 0;
      char c = 0;
      in >> y;
      while (in >> x0 >> x1 >> c)
        for (int x = x0; x < x1; ++x) out.insert({x, y, c});
    }
    return out;
  };
  const auto pa = pixels(a), pb = pixels(b);
  std::size_t same = 0;
  for (const auto& p : pa) same += pb.count(p);
  return pa.size() + pb.size() - 2 * same;
}

constexpr int kWidth = 700, kHeight = 400;  // the size the fixtures were drawn at

class ShapeDrawer {
 public:
  ShapeDrawer()
      : canvas_(kWidth, kHeight),
        pen_(CreatePen(PS_SOLID, 0, RGB(0, 0, 0))),
        bluePen_(CreatePen(PS_SOLID, 0, RGB(0, 0, 255))),
        brush_(CreateSolidBrush(RGB(255, 0, 0))) {}
  ~ShapeDrawer() {
    DeleteObject(pen_);
    DeleteObject(bluePen_);
    DeleteObject(brush_);
  }

  std::string Draw(const ShapeCase& c) {
    std::fill(canvas_.dib().Bits(), canvas_.dib().Bits() + canvas_.dib().PixelCount(), 0xFFFFFFFFu);
    HDC dc = canvas_.dc();
    std::istringstream in(c.call);
    char kind = 0;
    in >> kind;
    std::vector<double> a;
    for (double v; in >> v;) a.push_back(v);
    a.resize(12, 0);
    SetArcDirection(dc, c.call.find("cw") != std::string::npos ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    // x: both, with a blue pen and R2_XORPEN, so overlaps of pen and brush show.
    SetROP2(dc, c.mode == 'x' ? R2_XORPEN : R2_COPYPEN);
    SelectObject(dc, c.mode == 'f' ? GetStockObject(NULL_PEN) : c.mode == 'x' ? bluePen_ : pen_);
    SelectObject(dc, c.mode == 'o' ? GetStockObject(NULL_BRUSH) : brush_);
    auto i = [&](int k) { return static_cast<int>(a[static_cast<std::size_t>(k)]); };
    switch (kind) {
      case 'E': Ellipse(dc, i(0), i(1), i(2), i(3)); break;
      case 'R': RoundRect(dc, i(0), i(1), i(2), i(3), i(4), i(5)); break;
      case 'A': Arc(dc, i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7)); break;
      case 'C': Chord(dc, i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7)); break;
      case 'P': Pie(dc, i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7)); break;
      case 'T':
        MoveToEx(dc, i(0), i(1), nullptr);
        ArcTo(dc, i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9));
        break;
      case 'L':
        MoveToEx(dc, i(0), i(1), nullptr);
        LineTo(dc, i(2), i(3));
        break;
      case 'G':
        MoveToEx(dc, i(0), i(1), nullptr);
        AngleArc(dc, i(2), i(3), static_cast<DWORD>(i(4)), static_cast<float>(a[5]), static_cast<float>(a[6]));
        break;
      default: ADD_FAILURE() << "unknown case " << c.call;
    }
    return RowsOf(canvas_, kWidth, kHeight);
  }

 private:
  gdi::test::Canvas canvas_;
  HPEN pen_, bluePen_;
  HBRUSH brush_;
};

// Runs every case of a fixture; reports each that differs, the first few in full.
void CheckFixture(const std::string& name) {
  const std::vector<ShapeCase> cases = LoadCases(name);
  ASSERT_FALSE(cases.empty()) << name;
  ShapeDrawer drawer;
  int failures = 0;
  std::size_t pixels = 0;
  for (const ShapeCase& c : cases) {
    const std::string got = drawer.Draw(c);
    const bool same = c.hashed ? Fnv1a(got) == c.hash : got == c.rows;
    if (same) continue;
    const std::size_t diff = c.hashed ? 0 : PixelDiff(c.rows, got);
    pixels += diff;
    if (++failures <= 5)
      ADD_FAILURE() << name << ": " << c.mode << " " << c.call << " (" << diff << " pixels differ)\nexpected:\n"
                    << (c.hashed ? "(hash only)\n" : c.rows) << "got:\n"
                    << got;
  }
  EXPECT_EQ(failures, 0) << name << ": " << failures << " of " << cases.size() << " cases differ, " << pixels
                         << " pixels in the listed ones";
}

TEST(ShapesExact, EllipsesOfEverySmallSize) { CheckFixture("ellipse-sweep.txt"); }
TEST(ShapesExact, EllipsesLargeReversedAndClipped) { CheckFixture("ellipse-extra.txt"); }
TEST(ShapesExact, RoundRectsWhoseCornersFit) { CheckFixture("roundrect-sweep.txt"); }
TEST(ShapesExact, CosmeticLinesInEveryOctant) { CheckFixture("lines.txt"); }
TEST(ShapesExact, PenGoesOverTheBrushInMixModes) { CheckFixture("xor.txt"); }
TEST(ShapesExact, ArcsChordsAndPiesOfEveryRadialPair) { CheckFixture("arcs-sweep.txt"); }

TEST(ShapesExact, ArcToAndClockwiseArcs) { CheckFixture("arcto-clockwise.txt"); }

TEST(ShapesExact, AngleArcs) { CheckFixture("anglearc.txt"); }

// Every pixel of an arc, chord or pie outline that is not on a radial or chord line lies
// on the ellipse of the same box, and no fill leaves the ellipse's own fill.
TEST(ShapesExact, ArcFamilyStaysOnItsEllipse) {
  ShapeDrawer drawer;
  struct Probe {
    const char* call;
    const char* ellipse;
  };
  const Probe probes[] = {
      {"A 2 2 22 16 112 9 -88 9", "E 2 2 22 16"}, {"A 2 2 31 31 116 16 17 -84", "E 2 2 31 31"},
      {"A 2 2 9 30 50 -10 -50 60", "E 2 2 9 30"}, {"A 2 2 40 7 0 0 40 7", "E 2 2 40 7"},
      {"P 2 2 22 16 30 2 2 12", "E 2 2 22 16"},   {"C 2 2 22 16 2 12 30 2", "E 2 2 22 16"},
      {"P 2 2 13 10 100 0 100 1", "E 2 2 13 10"}, {"C 2 2 31 31 0 16 31 16 cw", "E 2 2 31 31"},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.call);
    const std::string ring = drawer.Draw({'o', p.ellipse});
    const std::string disc = drawer.Draw({'f', p.ellipse});
    if (p.call[0] == 'A') {
      const std::string arc = drawer.Draw({'o', p.call});
      EXPECT_FALSE(arc.empty());
      // Removing the arc from the ring leaves exactly the ring minus the arc's pixels.
      EXPECT_EQ(PixelDiff(ring, arc), PixelDiff(ring, "") - PixelDiff(arc, ""));
    }
    const std::string fill = drawer.Draw({'f', p.call});
    if (p.call[0] != 'A') {
      EXPECT_FALSE(fill.empty());
      EXPECT_EQ(PixelDiff(disc, fill), PixelDiff(disc, "") - PixelDiff(fill, ""));
    }
  }
}

}  // namespace
