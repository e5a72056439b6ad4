// Menu geometry and drawing: the bar's items and a drop-down's rows, in the era's look.
#pragma once

#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Menus.h"
#include "vcl/Types.h"

namespace vcl {

struct TMenuMetrics {
  static constexpr int kBarPadding = 6;    // left and right of a bar item's text
  static constexpr int kBorder = 3;        // drop-down frame: two bevel rings and a face line
  static constexpr int kRowHeight = 17;    // an item row
  static constexpr int kLineHeight = 8;    // a separator row
  static constexpr int kCheckColumn = 18;  // check mark room left of the captions
  static constexpr int kShortCutGap = 20;  // between the longest caption and the shortcuts
  static constexpr int kRightMargin = 16;  // right of the shortcut column
};

// Where a drop-down and its rows are, in the drop-down's own coordinates (bounds at 0, 0);
// rows[i] belongs to the menu's item i and is empty for an invisible item.
struct TPopupLayout {
  TRect bounds;
  std::vector<TRect> rows;
  int shortCutLeft = 0;  // the shortcut column's left edge, relative to bounds.left
};

class TMenuPainter {
 public:
  // Selects the menu font on canvas.
  static void UseMenuFont(TCanvas& canvas);
  // One rectangle per top item (empty for invisible items), in lines of lineHeight from
  // the bar's top-left: an item that does not fit beside the ones before it starts the
  // next line, as the platform wraps a menu bar too narrow for its titles.
  static std::vector<TRect> BarLayout(TCanvas& canvas, const TMenuItem& root, const TRect& bar, int lineHeight);
  // How many lines the layout took (1 for an empty bar).
  static int BarLines(const std::vector<TRect>& rects, const TRect& bar, int lineHeight);
  static TPopupLayout PopupLayout(TCanvas& canvas, const TMenuItem& menu);

  // selected: the highlighted top item (-1 none); it is drawn as open when dropped.
  static void PaintBar(TCanvas& canvas, const TMenuItem& root, const std::vector<TRect>& rects, int selected);
  static void PaintPopup(TCanvas& canvas, const TMenuItem& menu, const TPopupLayout& layout, int selected);

  // A caption with its access letter underlined; grey and embossed when disabled; bold
  // for the menu's default item.
  static void DrawCaption(TCanvas& canvas, int x, int y, const TMenuItem& item, TColor color, bool embossed);
  static void DrawCheckMark(TCanvas& canvas, int cx, int cy, bool radio, TColor color);
};

}  // namespace vcl
