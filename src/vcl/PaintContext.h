// Painting plumbing: child views on one device context, and the era's 3-D primitives.
#pragma once

#include <functional>

#include "vcl/Canvas.h"
#include "vcl/Types.h"

namespace vcl {

class TControl;

// Paints control into the window's DC: its clip is bounds (in the parent's client
// coordinates, already offset by the parent's client origin) inside client, and its
// origin is bounds' top-left. Nothing is drawn when the clip is empty.
void PaintChild(HDC dc, TControl& control, const TRect& parentClient, const TRect& bounds);

// Fills r with a colour, without touching the canvas's brush.
void FillSolid(TCanvas& canvas, const TRect& r, TColor color);
// The era's fine check: pixel (x, y) of r takes `even` where (x + y + phase) is even and
// `odd` elsewhere (canvas coordinates). Made as pixels and drawn in one go: a pixel at a
// time through the canvas it cost more than the rest of a window's paint.
void FillChecker(TCanvas& canvas, const TRect& r, TColor even, TColor odd, int phase = 0);
// A one-pixel line in a colour from (x1, y1) up to but not including (x2, y2).
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
// The raised or sunken edge of the era: outer ring light/dark, inner ring face/shadow.
void DrawEdge3D(TCanvas& canvas, TRect& r, bool raised, bool twoRings);
// The same edge on a dense display: each of its pixels a scale x scale block.
void DrawEdge3D(TCanvas& canvas, TRect& r, bool raised, bool twoRings, int scale);
// One ring of Frame3D with each pixel a scale x scale block; r shrinks by scale.
void BlockFrame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int scale);
// A figure of the era's lines drawn as at 96 dpi, each of its pixels a scale x scale block:
// draw paints it on a clear width x height canvas, and what it paints lands on canvas with
// the scratch's top-left at origin. Lines keep the platform's own pixels, only larger.
void DrawInBlocks(TCanvas& canvas, TPoint origin, int width, int height, int scale,
                  const std::function<void(TCanvas& scratch)>& draw);
// The frame of a list, tree or scroll box on this display: the sunken two-ring edge with
// Ctl3D, a window-frame ring without, each pixel a block of the screen's picture scale.
int SunkenFrameWidth(bool ctl3d);
// Draws that frame on r's border; r shrinks to what is inside it.
void DrawSunkenFrame(TCanvas& canvas, TRect& r, bool ctl3d);

// Text in the bold the platform makes of a screen font, for the caption and a menu's
// default item, whose substitute bold hints to one-pixel stems at their size: the
// canvas's regular face struck again up to scale pixels to the right, each character
// scale pixels wider. Drawn with the canvas's font colour, clipped to clip.
int ScreenBoldWidth(TCanvas& canvas, std::string_view text, int scale);
void DrawScreenBold(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text, int scale);

}  // namespace vcl
