// TPanel: bevels, border and caption, drawn as the platform's panel draws them.
#include "vcl/Panel.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"

namespace vcl {

// Paints a panel from the outside in: each bevel or border ring shrinks one shared rectangle, and
// the fill and caption use what is left. AlignRect works out the same inset by arithmetic, so
// aligned children begin where the rings end; change it and Paint together. Setters that can alter
// the inset realign the children and repaint, while the caption's alignment only repaints.
TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TBevelCut v) {
  if (v == bevelOuter_) return;
  bevelOuter_ = v;
  Realign();
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut v) {
  if (v == bevelInner_) return;
  bevelInner_ = v;
  Realign();
  Invalidate();
}

void TPanel::SetBevelWidth(int v) {
  // Clamped before the comparison, so 0 given to a panel already at 1 changes nothing.
  v = std::max(v, 1);
  if (v == bevelWidth_) return;
  bevelWidth_ = v;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(int v) {
  v = std::max(v, 0);
  if (v == borderWidth_) return;
  borderWidth_ = v;
  Realign();
  Invalidate();
}

void TPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}

TRect TPanel::AlignRect() const {
  // A bevel counts only when it is drawn: border 3 with both bevels at width 2 gives 3 + 2 + 2 =
  // 7.
  int inset = borderWidth_ + (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
  TRect r = ClientRect().Inflate(-inset, -inset);
  // An inset larger than half the panel would turn the rectangle inside out: width 10 with inset 7
  // gives left 7, right 3, so right becomes 7 and the width 0.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void TPanel::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  // Captures r by reference, so the next ring starts inside this one.
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(c, r, top, bottom, bevelWidth_);
  };
  bevel(bevelOuter_);
  if (borderWidth_ > 0) Frame3D(c, r, Color(), Color(), borderWidth_);
  bevel(bevelInner_);
  FillSolid(c, r, Color());
  if (Caption().empty() || r.IsEmpty()) return;
  c.SetFont(Font());
  // Clear while the text is drawn, so no background is painted behind it; set back to solid
  // afterwards.
  c.Brush().SetStyle(bsClear);
  SIZE ext = c.TextExtent(Caption());
  // In a rectangle from 1 to 40, text 13 high starts at 1 + (39 - 13) / 2 = 14.
  int y = r.top + (r.Height() - ext.cy) / 2;
  int x = alignment_ == taLeftJustify    ? r.left
          : alignment_ == taRightJustify ? r.right - ext.cx
                                         : r.left + (r.Width() - ext.cx) / 2;
  c.TextRect(r, x, y, Caption());
  c.Brush().SetStyle(bsSolid);
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<TPanel>("TPanel", "TWinControl")
      .Enum<TPanel>("BevelOuter", &TPanel::SetBevelOuter,
                    {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}})
      .Enum<TPanel>("BevelInner", &TPanel::SetBevelInner,
                    {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}})
      .Int<TPanel>("BevelWidth", &TPanel::SetBevelWidth)
      .Int<TPanel>("BorderWidth", &TPanel::SetBorderWidth)
      .Enum<TPanel>("Alignment", &TPanel::SetAlignment,
                    {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}});
  return true;
}();

}  // namespace

}  // namespace vcl
