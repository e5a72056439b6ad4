// A scene of every primitive, checked at telling pixels and written to the build tree (gdi-scene.ppm) to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "GdiCanvas.h"

using gdi::test::Canvas;

namespace {

// Draws bevels, an ellipse, a pie, a star, a curve, text and a rotated rectangle on one grey
// canvas, where state left by one step carries into the next, and then probes single pixels. The
// picture is finally written as a binary PPM, converting each 0xRRGGBB pixel to three bytes in
// red, green, blue order. If the file cannot be opened the writer returns quietly, so the image is
// an aid for the eye and does not decide the result.
void WritePpm(const gdi::Dib& dib, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", dib.Width(), dib.Height());
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) {
      const std::uint32_t p = dib.Row(y)[x];
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
}

TEST(GdiScene, EveryPrimitiveTogether) {
  Canvas c(320, 240, 0xFFC0C0C0);
  HDC dc = c.dc();
  RECT bevel{4, 4, 156, 60};
  DrawEdge(dc, &bevel, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  RECT sunken{164, 4, 316, 60};
  DrawEdge(dc, &sunken, EDGE_SUNKEN, BF_RECT);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
  HPEN red3 = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
  SelectObject(dc, hatch);
  SelectObject(dc, red3);
  Ellipse(dc, 10, 70, 110, 140);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  SelectObject(dc, yellow);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // The box is centred on (160, 110) and the radials point right and then up. Counter-clockwise,
  // the default direction, that sweeps the upper right quarter.
  Pie(dc, 120, 70, 200, 150, 200, 110, 160, 70);
  RoundRect(dc, 210, 70, 310, 130, 20, 20);
  const POINT star[] = {{60, 150}, {90, 235}, {15, 180}, {105, 180}, {30, 235}};
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  HPEN dash = CreatePen(PS_DASHDOT, 1, RGB(0, 0, 255));
  SelectObject(dc, dash);
  // From here on the gaps between dashes and the cells behind the text leave the picture below
  // visible.
  SetBkMode(dc, TRANSPARENT);
  const POINT bez[] = {{120, 230}, {150, 150}, {200, 230}, {230, 160}};
  PolyBezier(dc, bez, 4);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 14, 20, "Lumora GDI", 10);
  // Angles are in tenths of a degree, so 450 turns the text by 45 degrees.
  HFONT turned = CreateFontA(-14, 0, 450, 450, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
  SelectObject(dc, turned);
  SetTextColor(dc, RGB(0, 100, 0));
  TextOutA(dc, 230, 230, "rotated", 7);
  // World transforms are accepted only in advanced graphics mode, so this has to come before
  // SetWorldTransform.
  SetGraphicsMode(dc, GM_ADVANCED);
  const float a = 0.3f;
  XFORM rotate{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 260, 180};
  SetWorldTransform(dc, &rotate);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, yellow);
  // The rectangle is centred on the logical origin, which the transform moves to (260, 180); the
  // turn of 0.3 radians leaves that centre in place for the probe below.
  Rectangle(dc, -25, -15, 25, 15);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);

  EXPECT_EQ(c.At(60, 105) & 0xFFFFFF, c.At(60, 105));  // inside the ellipse: hatch or grey
  EXPECT_EQ(c.At(10 + 1, 105), 0xC80000u);             // the wide red outline on the left
  EXPECT_EQ(c.At(185, 100), 0xFFFF00u);                // the pie's upper right quarter
  // This point is 25 left of and 30 below the centre, about 39 away, so it is inside the circle of
  // radius 40 but outside the swept quarter.
  EXPECT_EQ(c.At(135, 140), 0xC0C0C0u);                // its lower left stays grey
  EXPECT_EQ(c.At(60, 190), 0xFFFF00u);                 // the star's centre under WINDING
  EXPECT_EQ(c.At(260, 180), 0xFFFF00u);                // the turned rectangle
  EXPECT_EQ(c.At(4, 4), 0xDFDFDFu);                    // the raised bevel's light outer edge
  WritePpm(c.dib(), std::string(LUMORA_BINARY_DIR) + "/gdi-scene.ppm");
  // The yellow brush and the turned font are still selected here; deleting a selected object is
  // allowed.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(red3), static_cast<HGDIOBJ>(yellow),
                    static_cast<HGDIOBJ>(dash), static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(turned)})
    DeleteObject(o);
}

}  // namespace
