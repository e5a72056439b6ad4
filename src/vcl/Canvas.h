// TCanvas: drawing through a device context with a pen, a brush and a font that are selected when a call needs them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vcl/Brush.h"
#include "vcl/Classes.h"
#include "vcl/Color.h"
#include "vcl/Font.h"
#include "vcl/Pen.h"
#include "win/gdi/Dib.h"
#include "win/gdi/Gdi.h"

namespace vcl {

class TGraphic;

// Raster operations of CopyRect, as BitBlt takes them.
using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = 0x00000042, cmDstInvert = 0x00550009, cmMergeCopy = 0x00C000CA,
                    cmMergePaint = 0x00BB0226, cmNotSrcCopy = 0x00330008, cmNotSrcErase = 0x001100A6,
                    cmPatCopy = 0x00F00021, cmPatInvert = 0x005A0049, cmPatPaint = 0x00FB0A09, cmSrcAnd = 0x008800C6,
                    cmSrcCopy = 0x00CC0020, cmSrcErase = 0x00440328, cmSrcInvert = 0x00660046, cmSrcPaint = 0x00EE0086,
                    cmWhiteness = 0x00FF0062;

class TCanvas : public TPersistent {
 public:
  // Without a device context: drawing calls do nothing until SetHandle.
  TCanvas();
  // Over a DC that the caller keeps alive and frees.
  explicit TCanvas(HDC dc);
  // Over a pixel buffer that outlives the canvas; the canvas owns the DC it makes.
  explicit TCanvas(gdi::Dib* target);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  std::string ClassName() const override { return "TCanvas"; }

  HDC Handle() const { return dc_; }
  // Deselects our objects from the old DC (frees it if it was ours) and takes dc, not owned.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return dc_ != nullptr; }
  // The pixel buffer when the canvas was made over one.
  gdi::Dib* Target() const { return target_; }
  // Moves the canvas to another pixel buffer (a bitmap that was resized); pen, brush,
  // font and copy mode stay.
  void SetTarget(gdi::Dib* target);

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }
  void SetPen(const TPen& pen) { pen_.Assign(pen); }
  void SetBrush(const TBrush& brush) { brush_.Assign(brush); }
  void SetFont(const TFont& font) { font_.Assign(font); }

  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }

  POINT PenPos() const;
  void SetPenPos(POINT p) { MoveTo(p.x, p.y); }

  void MoveTo(int x, int y);
  // Draws up to, not including, (x, y), and moves there.
  void LineTo(int x, int y);
  void Polyline(std::span<const POINT> points);
  void Polygon(std::span<const POINT> points);
  // Outline with the pen, inside with the brush; right and bottom edges excluded.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const RECT& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
  // With the brush only.
  void FillRect(const RECT& r);
  void FrameRect(const RECT& r);
  // The dotted XOR frame of the focused control; drawn twice it is gone.
  void DrawFocusRect(const RECT& r);

  // Text in the font's colour; behind it the brush colour unless the brush is bsClear.
  // The pen moves to the end of the text.
  void TextOut(int x, int y, std::string_view text);
  // As TextOut, clipped to r, and r filled with the brush first unless bsClear.
  void TextRect(const RECT& r, int x, int y, std::string_view text);
  SIZE TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }

  // The graphic at its natural size with its top-left at (x, y).
  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const RECT& r, const TGraphic& graphic);
  // From source's srcRect to dest, stretched, with CopyMode.
  void CopyRect(const RECT& dest, TCanvas& source, const RECT& srcRect);

  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  // The clipping box in logical coordinates (the whole surface when nothing clips).
  RECT ClipRect();

  // Selects what the next call needs: the pen (with its mix mode), the brush (with the
  // background mode and colour) and the font (with the text colour). Called by every
  // drawing method; for code that draws on Handle() directly.
  void RequirePen();
  void RequireBrush();
  void RequireFont();

 private:
  void Deselect();
  HDC dc_ = nullptr;
  bool ownsDc_ = false;
  gdi::Dib* target_ = nullptr;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TCopyMode copyMode_ = cmSrcCopy;
  bool penValid_ = false, brushValid_ = false, fontValid_ = false;
  HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

// Bevels as the platform's ExtCtrls draws them: width rings of top-left lines in
// topColor and bottom-right lines in bottomColor, each ring inside the last; rect
// shrinks by width on every side.
void Frame3D(TCanvas& canvas, RECT& rect, TColor topColor, TColor bottomColor, int width);

}  // namespace vcl
