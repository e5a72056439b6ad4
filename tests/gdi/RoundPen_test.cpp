// Wide pens with round joins and caps, drawn row by row in view, against their outline filled whole.
#include "win/gdi/RoundPen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GdiCanvas.h"
#include "win/gdi/Stroke.h"

namespace {

using gdi::test::Canvas;

std::uint32_t seed = 7;
int Random(int lo, int hi) {
  seed = seed * 1103515245u + 12345u;
  return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
}

struct Case {
  std::string what;
  std::vector<POINT> points;
  bool closed;
  int width;
};

// The pixels the pen's outline covers, filled whole as polygons (the way it was drawn
// before), in a 64 x 48 surface, through a clip box that leaves a margin.
std::vector<bool> Outlined(const Case& c, HDC dc) {
  auto d = gdi::LookupDC(dc);
  gdi::Figure figure;
  for (const POINT& p : c.points) figure.points.push_back({double(p.x), double(p.y)});
  figure.closed = c.closed;
  std::vector<gdi::PolygonF> outline;
  EXPECT_TRUE(gdi::WidenFigures(d->state, {figure}, gdi::PenDeviceWidth(d->state), outline));
  std::vector<bool> out(64 * 48, false);
  gdi::ScanPolygons(outline, WINDING, 3, 45, 2, 61, [&](int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) out[static_cast<std::size_t>(y) * 64 + x] = true;
  });
  return out;
}

// Drawn through the DC with a round pen (CreatePen's, whose joins and ends are round), and
// the outline of the pen selected.
std::vector<bool> Drawn(const Case& c, Canvas& canvas, std::vector<bool>& outlined) {
  HPEN pen = CreatePen(PS_SOLID, c.width, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc(), pen);
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  HRGN clip = CreateRectRgn(2, 3, 61, 45);
  SelectClipRgn(canvas.dc(), clip);
  const int n = static_cast<int>(c.points.size());
  if (c.closed) Polygon(canvas.dc(), c.points.data(), n);
  else Polyline(canvas.dc(), c.points.data(), n);
  std::vector<bool> out(64 * 48, false);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) out[static_cast<std::size_t>(y) * 64 + x] = canvas.At(x, y) == 0;
  outlined = Outlined(c, canvas.dc());
  SelectObject(canvas.dc(), old);
  DeleteObject(pen);
  DeleteObject(clip);
  return out;
}

std::vector<POINT> EllipseLike(int cx, int cy, double rx, double ry, int n) {
  std::vector<POINT> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    pts.push_back(
        {static_cast<LONG>(std::lround(cx + rx * std::cos(a))), static_cast<LONG>(std::lround(cy + ry * std::sin(a)))});
  }
  return pts;
}

// Row by row the pen must draw exactly the pixels its outline covers: each segment's body
// and, at every point, the dot of the pen's width on the pixel grid.
TEST(RoundPen, DrawsTheSamePixelsAsItsOutlineFilledWhole) {
  std::vector<Case> cases;
  for (int width : {2, 3, 4, 7, 16, 41, 300, 2000}) {
    cases.push_back({"ellipse-like polygon",
                     EllipseLike(30 + Random(-6, 6), 24, Random(3, 40), Random(2, 30), Random(6, 400)), true, width});
    std::vector<POINT> path;
    for (int i = Random(1, 9); i > 0; --i) path.push_back({Random(-20, 84), Random(-20, 68)});
    cases.push_back({"random path", path, false, width});
    cases.push_back({"random closed path", path, true, width});
    // Dense short steps, as flattened curves give, with repeated points.
    std::vector<POINT> wiggle;
    for (int i = 0; i < 60; ++i)
      wiggle.push_back({10 + i * 45 / 60, 20 + static_cast<LONG>(std::lround(8 * std::sin(i / 5.0)))});
    cases.push_back({"wiggle", wiggle, false, width});
    const POINT dot{Random(0, 63), Random(0, 47)};
    cases.push_back({"a line from a point to itself", {dot, dot}, false, width});
  }
  for (const Case& c : cases) {
    Canvas canvas(64, 48);
    std::vector<bool> want;
    const std::vector<bool> drawn = Drawn(c, canvas, want);
    int wrong = 0, first = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i] != want[i] && wrong++ == 0) first = static_cast<int>(i);
    EXPECT_EQ(wrong, 0) << c.what << ", width " << c.width << ", first at (" << first % 64 << ", " << first / 64 << ")";
  }
}

// Curves are stroked through points between pixels (an ellipse's outline, flattened): each
// segment's body then reaches past the dots at its ends by fractions of a pixel, and those
// pixels must be drawn as the outline draws them.
TEST(RoundPen, PointsBetweenPixelsDrawTheSamePixelsAsTheirOutline) {
  for (int width : {2, 3, 4, 5, 8, 17, 40, 81, 100, 301}) {
    for (int shape = 0; shape < 4; ++shape) {
      gdi::Figure figure;
      figure.closed = shape % 2 == 0;
      const double cx = 30.3 + Random(-50, 50) / 10.0, cy = 23.7 + Random(-50, 50) / 10.0;
      const double rx = Random(5, 400) / 10.0, ry = Random(5, 300) / 10.0;
      // Dense as a flattened ellipse (under a pixel apart), or sparse (a few pixels apart).
      const int n = shape < 2 ? static_cast<int>((rx + ry) * 3.2) + 8 : Random(5, 30);
      for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        figure.points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
      }
      Canvas canvas(64, 48);
      HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
      HGDIOBJ old = SelectObject(canvas.dc(), pen);
      HRGN clip = CreateRectRgn(2, 3, 61, 45);
      SelectClipRgn(canvas.dc(), clip);
      gdi::Target target = gdi::Resolve(canvas.dc());
      ASSERT_TRUE(gdi::StrokeFigures(target, {figure}));
      auto d = gdi::LookupDC(canvas.dc());
      std::vector<gdi::PolygonF> outline;
      ASSERT_TRUE(gdi::WidenFigures(d->state, {figure}, gdi::PenDeviceWidth(d->state), outline));
      std::vector<bool> want(64 * 48, false);
      gdi::ScanPolygons(outline, WINDING, 3, 45, 2, 61, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) want[static_cast<std::size_t>(y) * 64 + x] = true;
      });
      int wrong = 0, first = -1;
      for (int i = 0; i < 64 * 48; ++i)
        if ((canvas.At(i % 64, i / 64) == 0) != want[static_cast<std::size_t>(i)] && wrong++ == 0) first = i;
      EXPECT_EQ(wrong, 0) << "width " << width << ", shape " << shape << ", " << n << " points, first at ("
                          << first % 64 << ", " << first / 64 << ")";
      SelectObject(canvas.dc(), old);
      DeleteObject(pen);
      DeleteObject(clip);
    }
  }
}

// So many long segments across the view that their rows would take more memory than a
// pen should: they are drawn row by row instead, the same pixels.
TEST(RoundPen, AStrokeOfVeryManyRowsDrawsTheSamePixelsAsItsOutline) {
  gdi::Figure figure;
  const double levels[] = {5.25, 20.5, 40.75};
  for (int i = 0; i < 24000; ++i) figure.points.push_back({i % 2 ? 70.25 : -6.5, levels[i % 3]});
  Canvas canvas(64, 48);
  HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc(), pen);
  gdi::Target target = gdi::Resolve(canvas.dc());
  ASSERT_TRUE(gdi::StrokeFigures(target, {figure}));
  auto d = gdi::LookupDC(canvas.dc());
  std::vector<gdi::PolygonF> outline;
  ASSERT_TRUE(gdi::WidenFigures(d->state, {figure}, gdi::PenDeviceWidth(d->state), outline));
  std::vector<bool> want(64 * 48, false);
  gdi::ScanPolygons(outline, WINDING, 0, 48, 0, 64, [&](int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) want[static_cast<std::size_t>(y) * 64 + x] = true;
  });
  int wrong = 0, clear = 0;
  for (int i = 0; i < 64 * 48; ++i) {
    wrong += (canvas.At(i % 64, i / 64) == 0) != want[static_cast<std::size_t>(i)];
    clear += !want[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(clear, 0) << "the case should leave some pixels clear";
  SelectObject(canvas.dc(), old);
  DeleteObject(pen);
}

// Pieces far outside the view, and a view with nothing in it.
TEST(RoundPen, RowsOutsideTheBoxAreNotVisited) {
  gdi::RoundPenPieces pieces;
  pieces.dotRows = {{{0, 3}}, {{0, 3}}, {{0, 3}}};
  pieces.dotOrigins = {{-1000000, 5}, {5, -1000000}, {4, 4}, {5, 4}};
  pieces.convex.push_back({{-1e9, 10}, {1e9, 10}, {1e9, 11}, {-1e9, 11}});
  // Far above and far below the box, past any int.
  pieces.convex.push_back({{0, -6e14}, {9, -6e14}, {9, -5e14}, {0, -5e14}});
  pieces.convex.push_back({{0, 5e14}, {9, 5e14}, {9, 6e14}, {0, 6e14}});
  std::vector<std::string> rows;
  gdi::RoundPenRows(pieces, RECT{0, 0, 10, 12}, [&](int y, int x0, int x1) {
    rows.push_back(std::to_string(y) + ":" + std::to_string(x0) + "-" + std::to_string(x1));
  });
  // Two dots side by side at (4, 4) and (5, 4): columns 4 to 8 on rows 4 to 6; the band on row 10.
  EXPECT_EQ(rows, (std::vector<std::string>{"4:4-8", "5:4-8", "6:4-8", "10:0-10"}));
  rows.clear();
  gdi::RoundPenRows(pieces, RECT{20, 20, 30, 30}, [&](int y, int x0, int x1) { rows.push_back(std::to_string(y)); });
  EXPECT_TRUE(rows.empty());
  // Dots two apart on one row are not side by side: where their rows are one pixel wide,
  // a column between them stays clear.
  gdi::RoundPenPieces apart;
  apart.dotRows = {{{1, 2}}, {{0, 3}}};
  apart.dotOrigins = {{0, 0}, {2, 0}, {3, 0}};
  rows.clear();
  gdi::RoundPenRows(apart, RECT{0, 0, 10, 10}, [&](int y, int x0, int x1) {
    rows.push_back(std::to_string(y) + ":" + std::to_string(x0) + "-" + std::to_string(x1));
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"0:1-2", "0:3-5", "1:0-6"}));
}

}  // namespace
