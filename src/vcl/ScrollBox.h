// TScrollBox: a container that scrolls its unaligned children, with the era's scroll bars.
#pragma once

#include "vcl/Controls.h"
#include "vcl/ScrollBar.h"

namespace vcl {

class TScrollBox : public TCustomControl {
 public:
  static constexpr int kIncrement = 8;  // pixels per arrow click

  explicit TScrollBox(TComponent* AOwner);
  ~TScrollBox() override;

  // Single: a sunken 3-D edge with Ctl3D, else a black line. None: no border.
  bool BorderSingle() const { return borderSingle_; }
  void SetBorderSingle(bool v);
  int BorderWidthPx() const;

  TRect ClientRect() const override;
  TPoint ClientOffset() const override;

  // The scrollable extent: the farthest right and bottom edge of the visible,
  // unaligned children, counted from the unscrolled origin.
  int Range(TScrollBarKind kind) const { return Bar(kind).Range(); }
  int Position(TScrollBarKind kind) const { return Bar(kind).Position(); }
  void SetPosition(TScrollBarKind kind, int position);
  bool BarVisible(TScrollBarKind kind) const { return Bar(kind).Visible(); }
  // Recomputes ranges and bars; runs after every change of the children.
  void UpdateScrollBars();
  // Scrolls so the rectangle of a child is in view, as far as it fits.
  void ScrollInView(TControl* control);

  bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
  void CancelMode() override;

 protected:
  void PaintNonClient(TCanvas& canvas) override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void AlignedChildren() override;
  void ChildChanged(TControl* child) override;
  void BoundsChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;

 private:
  const TScrollBar& Bar(TScrollBarKind kind) const { return kind == sbHorizontal ? hbar_ : vbar_; }
  TScrollBar& Bar(TScrollBarKind kind) { return kind == sbHorizontal ? hbar_ : vbar_; }
  // Moves the unaligned children by the change of the bars' positions since the last call.
  void FollowBars();

  bool borderSingle_ = true;
  TScrollBar hbar_{sbHorizontal}, vbar_{sbVertical};
  int shownX_ = 0, shownY_ = 0;  // the positions the children are placed for
  bool updating_ = false;
  bool scrolling_ = false;
  TScrollBar* tracking_ = nullptr;
  bool lastDownOnBar_ = false;
  bool realignAgain_ = false;  // the bars changed during an alignment pass
};

}  // namespace vcl
