// TPen: colour, width, style and mix mode of lines; realised as an HPEN when drawn.
#pragma once

#include "vcl/Color.h"
#include "vcl/GraphicsObject.h"
#include "win/gdi/Gdi.h"

namespace vcl {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// The ROP2 code (R2_BLACK .. R2_WHITE) of a mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  ~TPen() override;
  TPen(const TPen& other);
  TPen& operator=(const TPen& other);

  std::string ClassName() const override { return "TPen"; }

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode mode);

  void Assign(const TPen& source);

  // Made on first use, kept until a change; owned by this object. The mode is not part
  // of the pen: the canvas applies it with SetROP2.
  HPEN Handle() const;

 protected:
  HGDIOBJ TakeHandle() override;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  mutable HPEN handle_ = nullptr;
};

}  // namespace vcl
