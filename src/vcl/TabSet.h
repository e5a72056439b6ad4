// TTabSet: a row of tabs along a window's bottom edge, owner-drawn if asked, with scroll arrows when they do not fit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Controls.h"

namespace vcl {

enum TTabStyle { tsStandard, tsOwnerDraw };

using TMeasureTabEvent = std::function<void(TObject* Sender, int Index, int& TabWidth)>;
using TDrawTabEvent = std::function<void(TObject* Sender, TCanvas* TabCanvas, TRect R, int Index, bool Selected)>;
using TTabChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

class TTabSet : public TCustomControl {
 public:
  static constexpr int kEdge = 9;         // the slanted side of a tab, shared with the next
  static constexpr int kArrowWidth = 16;  // each of the two scroll arrows

  explicit TTabSet(TComponent* AOwner);

  // Tabs: a caption and an object the tab set refers to but does not own.
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  int AddTab(const std::string& caption, TObject* object = nullptr);
  void ClearTabs();
  const std::string& TabCaption(int index) const;
  TObject* TabObject(int index) const;

  int TabIndex() const { return tabIndex_; }
  // Another index (-1 or a tab) first asks OnChange, which may refuse; the same index
  // raises nothing. Selecting scrolls the tab into view.
  void SetTabIndex(int index);
  // The first tab shown at the left; the arrows move it.
  int FirstIndex() const { return firstIndex_; }
  void SetFirstIndex(int index);

  TTabStyle Style() const { return style_; }
  void SetStyle(TTabStyle v);
  int TabHeight() const { return tabHeight_; }
  void SetTabHeight(int v);
  // The tab row and its margins grow with the form on a denser screen.
  void ScaleBy(int M, int D) override;
  int StartMargin() const { return startMargin_; }
  void SetStartMargin(int v);
  int EndMargin() const { return endMargin_; }
  void SetEndMargin(int v);
  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  TColor UnselectedColor() const { return unselectedColor_; }
  void SetUnselectedColor(TColor v);
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor v);
  bool DitherBackground() const { return ditherBackground_; }
  void SetDitherBackground(bool v);
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);

  // The layout of the visible tabs now (measured through OnMeasureTab): the area each
  // tab draws in, and whether the arrows show.
  struct TTabPlace {
    int index;
    TRect rect;
  };
  std::vector<TTabPlace> VisibleTabs();
  bool ArrowsShown();
  TRect LeftArrowRect() const;
  TRect RightArrowRect() const;

  TTabChangeEvent OnChange;
  TMeasureTabEvent OnMeasureTab;
  TDrawTabEvent OnDrawTab;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  std::unique_ptr<TAccessible> CreateAccessible() override;

 private:
  struct Tab {
    std::string caption;
    TObject* object;
  };
  int MeasureTab(TCanvas& canvas, int index);
  // Places tabs from first on; stops at limit. Widths are measured again every time.
  std::vector<TTabPlace> Layout(TCanvas& canvas, int first, int limit, bool& allFit);
  void ScrollInView(int index);
  // The tab's filled shape and its edges, in whichever canvas and size they are drawn.
  static void DrawShape(TCanvas& canvas, const TRect& r, TColor fill);
  void DrawEdges(TCanvas& canvas, const TRect& r, bool selected);
  void DrawArrow(TCanvas& canvas, const TRect& r, bool left, bool enabled);

  std::vector<Tab> tabs_;
  int tabIndex_ = -1;
  int firstIndex_ = 0;
  TTabStyle style_ = tsStandard;
  int tabHeight_ = 20;
  int startMargin_ = 5, endMargin_ = 5;
  TColor selectedColor_ = clBtnFace;
  TColor unselectedColor_ = clWindow;
  TColor backgroundColor_ = clBtnFace;
  bool ditherBackground_ = true;
  bool autoScroll_ = true;
  TBitmap measure_;  // a canvas to measure captions between paints
};

}  // namespace vcl
