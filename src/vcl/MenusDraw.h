// Menu geometry and drawing: the bar's items and a drop-down's rows, in the era's look.
#pragma once

#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Menus.h"
#include "vcl/Types.h"

namespace vcl {

struct TMenuMetrics {
  static constexpr int kBarPadding = 6;     // left and right of a bar item's text
  static constexpr int kBorder = 3;         // drop-down frame: two bevel rings and a face line
  static constexpr int kRowHeight = 17;     // an item row
  static constexpr int kLineHeight = 8;     // a separator row
  static constexpr int kCheckColumn = 18;   // check mark room left of the captions
  static constexpr int kShortCutGap = 20;   // between the longest caption and the shortcuts
  static constexpr int kRightMargin = 16;   // right of the shortcut column
};

// Where a drop-down and its rows are, in window coordinates; rows[i] belongs to the
// menu's item i and is empty for an invisible item.
struct TPopupLayout {
  TRect bounds;
  std::vector<TRect> rows;
  int shortCutLeft = 0;  // the shortcut column's left edge, relative to bounds.left
};

class TMenuPainter {
 public:
  // Selects the menu font on canvas.
  static void UseMenuFont(TCanvas& canvas);
  // One rectangle per top item inside bar (empty for invisible items); items that do not
  // fit on the one line are left out.
  static std::vector<TRect> BarLayout(TCanvas& canvas, const TMenuItem& root, const TRect& bar);
  // The drop-down of menu with its top-left at origin, moved left to stay inside a
  // window of width windowWidth.
  static TPopupLayout PopupLayout(TCanvas& canvas, const TMenuItem& menu, TPoint origin, int windowWidth);

  // selected: the highlighted top item (-1 none); it is drawn as open when dropped.
  static void PaintBar(TCanvas& canvas, const TMenuItem& root, const std::vector<TRect>& rects, int selected);
  static void PaintPopup(TCanvas& canvas, const TMenuItem& menu, const TPopupLayout& layout, int selected);

  // A caption with its access letter underlined; grey and embossed when disabled.
  static void DrawCaption(TCanvas& canvas, int x, int y, const TMenuItem& item, TColor color, bool embossed);
  static void DrawCheckMark(TCanvas& canvas, int cx, int cy, bool radio, TColor color);
};

}  // namespace vcl
