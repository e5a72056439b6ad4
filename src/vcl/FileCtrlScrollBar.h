// TFileCtrlScrollBar: the era's scroll bar as the browsing controls draw and drive it inside their frames.
#pragma once

#include <functional>

#include "vcl/Canvas.h"
#include "vcl/Types.h"

namespace vcl {

// Not a control: the owner places it (Bar), forwards its mouse input in its own
// coordinates and hears of every position change through OnScroll.
class TFileCtrlScrollBar {
 public:
  static constexpr int kSize = 16;  // SM_CXVSCROLL, SM_CYHSCROLL at 96 dpi
  // The bar's thickness on this display: kSize times the screen's picture scale.
  static int Size();

  explicit TFileCtrlScrollBar(bool horizontal) : horizontal_(horizontal) {}
  ~TFileCtrlScrollBar();
  TFileCtrlScrollBar(const TFileCtrlScrollBar&) = delete;
  TFileCtrlScrollBar& operator=(const TFileCtrlScrollBar&) = delete;

  // Range and page in the owner's units (rows, pixels); position stays in 0..range-page.
  void SetParams(int range, int page, int line);
  int Range() const { return range_; }
  int Page() const { return page_; }
  int Position() const { return position_; }
  int MaxPosition() const { return range_ > page_ ? range_ - page_ : 0; }
  // Clamps; true when the position moved (OnScroll is not raised here).
  bool SetPosition(int position);

  TRect Bar() const { return bar_; }
  void SetBar(const TRect& bar) { bar_ = bar; }
  bool Visible() const { return !bar_.IsEmpty(); }

  void Paint(TCanvas& canvas) const;
  // True when the press fell on the bar and is now being tracked.
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();
  bool Tracking() const { return part_ != None; }
  void Cancel() { MouseUp(); }

  std::function<void(int position)> OnScroll;

 private:
  enum Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };
  struct Geometry {
    TRect up, down, thumb;
  };
  Geometry Layout() const;
  Part PartAt(int x, int y) const;
  void Step(Part part);
  void Moved(int position);
  void StopRepeat();

  bool horizontal_;
  TRect bar_{0, 0, 0, 0};
  int range_ = 0, page_ = 1, line_ = 1, position_ = 0;
  Part part_ = None;
  bool hot_ = false;
  int grab_ = 0;
  int timer_ = 0;
};

}  // namespace vcl
