// TScrollBox: a container that scrolls its unaligned children, with the era's scroll bars.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBox : public TCustomControl {
 public:
  static constexpr int kBarSize = 16;  // SM_CXVSCROLL, SM_CYHSCROLL at 96 dpi
  // A bar's thickness on this display: kBarSize times the screen's picture scale.
  static int BarSize();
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
  int Range(TScrollBarKind kind) const { return kind == sbHorizontal ? rangeX_ : rangeY_; }
  int Position(TScrollBarKind kind) const { return kind == sbHorizontal ? posX_ : posY_; }
  void SetPosition(TScrollBarKind kind, int position);
  bool BarVisible(TScrollBarKind kind) const { return kind == sbHorizontal ? showH_ : showV_; }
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
  // Parts of a bar, in the control's own coordinates.
  enum Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };
  struct BarGeometry {
    TRect bar, up, down, thumb;
    bool active = false;
  };
  BarGeometry Geometry(TScrollBarKind kind) const;
  Part PartAt(TScrollBarKind kind, int x, int y) const;
  void ScrollBy(int dx, int dy);
  void DoScroll(TScrollBarKind kind, Part part);
  void StopTracking();
  int Page(TScrollBarKind kind) const;
  void PaintBar(TCanvas& canvas, TScrollBarKind kind);

  bool borderSingle_ = true;
  int rangeX_ = 0, rangeY_ = 0;
  int posX_ = 0, posY_ = 0;
  bool showH_ = false, showV_ = false;
  bool updating_ = false;
  bool scrolling_ = false;
  // Mouse tracking of a bar.
  TScrollBarKind trackKind_ = sbVertical;
  Part trackPart_ = None;
  bool trackHot_ = false;
  int dragOffset_ = 0;
  int repeatTimer_ = 0;
  bool lastDownOnBar_ = false;
  bool realignAgain_ = false;  // the bars changed during an alignment pass
};

}  // namespace vcl
