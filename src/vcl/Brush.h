// TBrush: colour, style (solid, clear, hatches) or a pattern bitmap of fills; realised as an HBRUSH when drawn.
#pragma once

#include "vcl/Color.h"
#include "vcl/GraphicsObject.h"
#include "win/gdi/Gdi.h"

namespace vcl {

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  ~TBrush() override;
  TBrush(const TBrush& other);
  TBrush& operator=(const TBrush& other);

  std::string ClassName() const override { return "TBrush"; }

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  // A pattern in place of colour and style while set. Not owned: the caller keeps the
  // bitmap alive while the brush uses it.
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* bitmap);

  void Assign(const TBrush& source);

  // Made on first use, kept until a change; owned by this object. bsClear gives the
  // stock NULL_BRUSH.
  HBRUSH Handle() const;

 protected:
  HGDIOBJ TakeHandle() override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
  mutable HBRUSH handle_ = nullptr;
};

}  // namespace vcl
