// TScrollBar: the platform's scroll bar as a control draws it in its frame: arrows, track, thumb.
#pragma once

#include <functional>

#include "vcl/Canvas.h"
#include "vcl/Types.h"

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };

// Not a control of its own: the owner places it (SetBounds), forwards its mouse input in
// its own coordinates, and hears of every position change through OnScroll and of every
// change of its look through OnInvalidate. Its rules are the platform's, in 96-dpi pixels
// and drawn with each pixel a block of the screen's picture scale.
class TScrollBar {
 public:
  static constexpr int kSize = 16;     // SM_CXVSCROLL, SM_CYHSCROLL at 96 dpi
  static constexpr int kMinThumb = 8;  // the thumb's least length
  static constexpr int kMinTrack = 4;  // a bar this much longer than its arrows shrinks them
  static constexpr int kFirstRepeatMs = 200;
  static constexpr int kRepeatMs = 50;
  // The bar's thickness on this display: kSize times the screen's picture scale.
  static int Size();
  // Which of two bars a view of width x height needs for content of extentX x extentY:
  // a bar in one direction narrows the other, which may then need its own.
  struct TNeeded {
    bool horizontal, vertical;
  };
  static TNeeded Needed(long long extentX, long long extentY, int width, int height);

  explicit TScrollBar(TScrollBarKind kind) : kind_(kind) {}
  ~TScrollBar();
  TScrollBar(const TScrollBar&) = delete;
  TScrollBar& operator=(const TScrollBar&) = delete;

  TScrollBarKind Kind() const { return kind_; }
  bool Horizontal() const { return kind_ == sbHorizontal; }

  // Range and page in the owner's units (rows, pixels); the position stays in 0..range-page.
  void SetParams(int range, int page);
  // What an arrow and a click in the track move by; a page click moves a page less a line
  // unless told otherwise.
  void SetSteps(int line, int page = 0);
  int Range() const { return range_; }
  int Page() const { return page_; }
  int Position() const { return position_; }
  int MaxPosition() const { return range_ > page_ ? range_ - page_ : 0; }
  // Nothing to scroll: greyed arrows and no thumb.
  bool Enabled() const { return range_ > page_; }
  // Clamps; true when the position moved (OnScroll is not raised here).
  bool SetPosition(int position);

  TRect Bounds() const { return bounds_; }
  void SetBounds(const TRect& bounds);
  bool Visible() const { return !bounds_.IsEmpty(); }

  // The parts as drawn, in the owner's coordinates; thumb is empty when there is none.
  struct TParts {
    TRect lineUp, lineDown, thumb;
  };
  TParts Parts() const;
  enum TPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
  TPart PartAt(int x, int y) const;
  // The part held down by the mouse (None when none, or while the mouse is off it).
  TPart Pressed() const { return hot_ ? part_ : None; }

  void Paint(TCanvas& canvas) const;
  // True when the press fell on the bar; a press on one of its parts is then tracked.
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();
  bool Tracking() const { return part_ != None; }
  void Cancel() { MouseUp(); }

  std::function<void(int position)> OnScroll;
  std::function<void()> OnInvalidate;

 private:
  struct TLayout {
    int scale;
    int arrow;       // length of each arrow button, 96-dpi pixels
    int track;       // what lies between the arrows
    int thumb;       // 0 when there is no thumb
    int thumbStart;  // from the bar's start
  };
  TLayout Layout() const;
  int ThumbValue(const TLayout& l, int thumbStart) const;
  bool NearBar(int x, int y) const;
  void Step(TPart part);
  void Moved(int position);
  void Changed() const;
  void StopRepeat();
  void Repeat();

  TScrollBarKind kind_;
  TRect bounds_{0, 0, 0, 0};
  int range_ = 0, page_ = 1, position_ = 0;
  int lineStep_ = 1, pageStep_ = 0;
  // Mouse tracking.
  TPart part_ = None;
  bool hot_ = false;
  int clickAt_ = 0;  // along the bar, 96-dpi pixels from its start
  int clickThumbStart_ = 0;
  TPoint last_{0, 0};  // where the mouse was last, for the repeat's test
  int timer_ = 0;
};

}  // namespace vcl
