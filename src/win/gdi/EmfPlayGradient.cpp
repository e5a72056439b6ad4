// EMR_GRADIENTFILL: rectangles shaded along one axis and Gouraud-shaded triangles.
#include <algorithm>
#include <array>
#include <cmath>

#include "win/gdi/EmfPlayer.h"

namespace gdi {

namespace {

using R = const MetafileBytes&;

constexpr DWORD GRADIENT_FILL_RECT_H = 0;
constexpr DWORD GRADIENT_FILL_RECT_V = 1;
constexpr DWORD GRADIENT_FILL_TRIANGLE = 2;
// Enough steps that neighbouring bands differ by at most one level of a channel on
// any screen; fewer when the shape is smaller than that in device pixels.
constexpr int kMaxSteps = 256;
constexpr int kTriangleDepth = 4;  // 4^4 = 256 flat pieces

struct Vertex {
  double x, y, r, g, b;
};

// TRIVERTEX: x, y (LONG), then 16-bit red, green, blue, alpha.
Vertex ReadVertex(R r, DWORD index) {
  std::uint64_t at = 36 + std::uint64_t{index} * 16;
  return {static_cast<double>(r.I32(at)), static_cast<double>(r.I32(at + 4)), r.U16(at + 8) / 256.0,
          r.U16(at + 10) / 256.0, r.U16(at + 12) / 256.0};
}

// A logical coordinate back to an integer, clamped to the range GDI coordinates take.
LONG Coord(double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9))); }

COLORREF ColorOf(double r, double g, double b) {
  auto c = [](double v) { return static_cast<BYTE>(std::clamp(std::lround(v), 0L, 255L)); };
  return RGB(c(r), c(g), c(b));
}

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  HGDIOBJ old = SelectObject(dc, brush);
  Polygon(dc, points, count);
  SelectObject(dc, old);
  DeleteObject(brush);
}

// Device pixels along a logical length, to choose how many bands are worth drawing.
int DeviceSteps(HDC dc, const Vertex& a, const Vertex& b) {
  POINT p[2] = {{Coord(a.x), Coord(a.y)}, {Coord(b.x), Coord(b.y)}};
  LPtoDP(dc, p, 2);
  double length = std::hypot(static_cast<double>(p[1].x) - p[0].x, static_cast<double>(p[1].y) - p[0].y);
  return std::clamp(static_cast<int>(length), 1, kMaxSteps);
}

void GradientRect(HDC dc, Vertex a, Vertex b, bool vertical) {
  int steps = DeviceSteps(dc, a, b);
  for (int i = 0; i < steps; ++i) {
    double t0 = static_cast<double>(i) / steps, t1 = static_cast<double>(i + 1) / steps, tm = (t0 + t1) / 2;
    COLORREF color = ColorOf(a.r + (b.r - a.r) * tm, a.g + (b.g - a.g) * tm, a.b + (b.b - a.b) * tm);
    double x0 = vertical ? a.x : a.x + (b.x - a.x) * t0, x1 = vertical ? b.x : a.x + (b.x - a.x) * t1;
    double y0 = vertical ? a.y + (b.y - a.y) * t0 : a.y, y1 = vertical ? a.y + (b.y - a.y) * t1 : b.y;
    POINT band[4] = {{Coord(x0), Coord(y0)}, {Coord(x1), Coord(y0)}, {Coord(x1), Coord(y1)}, {Coord(x0), Coord(y1)}};
    FillPolygon(dc, band, 4, color);
  }
}

Vertex Mid(const Vertex& a, const Vertex& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
}

// Splits into four until small, then fills each piece with its mean colour.
void GradientTriangle(HDC dc, const Vertex& a, const Vertex& b, const Vertex& c, int depth) {
  if (depth == 0) {
    POINT points[3] = {{Coord(a.x), Coord(a.y)}, {Coord(b.x), Coord(b.y)}, {Coord(c.x), Coord(c.y)}};
    FillPolygon(dc, points, 3, ColorOf((a.r + b.r + c.r) / 3, (a.g + b.g + c.g) / 3, (a.b + b.b + c.b) / 3));
    return;
  }
  Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  GradientTriangle(dc, a, ab, ca, depth - 1);
  GradientTriangle(dc, ab, b, bc, depth - 1);
  GradientTriangle(dc, ca, bc, c, depth - 1);
  GradientTriangle(dc, ab, bc, ca, depth - 1);
}

// rclBounds, nVer, nTri, ulMode, the vertices, then GRADIENT_RECT (two indices) or
// GRADIENT_TRIANGLE (three). An index beyond the vertices skips its shape.
void GradientFillRecord(EmfPlayer& p, R r) {
  DWORD vertices = r.U32(24), shapes = r.U32(28), mode = r.U32(32);
  std::uint64_t at = 36 + std::uint64_t{vertices} * 16;
  HDC dc = p.Dc();
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  int oldRop = SetROP2(dc, R2_COPYPEN);
  for (DWORD i = 0; i < shapes; ++i) {
    if (mode == GRADIENT_FILL_TRIANGLE) {
      const std::uint64_t k = at + std::uint64_t{i} * 12;
      std::array<DWORD, 3> v{r.U32(k), r.U32(k + 4), r.U32(k + 8)};
      if (std::any_of(v.begin(), v.end(), [&](DWORD k) { return k >= vertices; })) continue;
      GradientTriangle(dc, ReadVertex(r, v[0]), ReadVertex(r, v[1]), ReadVertex(r, v[2]), kTriangleDepth);
    } else if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
      const std::uint64_t k = at + std::uint64_t{i} * 8;
      DWORD upper = r.U32(k), lower = r.U32(k + 4);
      if (upper >= vertices || lower >= vertices) continue;
      GradientRect(dc, ReadVertex(r, upper), ReadVertex(r, lower), mode == GRADIENT_FILL_RECT_V);
    }
  }
  SetROP2(dc, oldRop);
  SelectObject(dc, oldPen);
}

}  // namespace

void AddEmfGradientHandlers(EmfHandlerTable& t) { t[EMR_GRADIENTFILL] = GradientFillRecord; }

}  // namespace gdi
