// Menu geometry and drawing.
#include "vcl/MenusDraw.h"

#include <algorithm>

#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

// A menu's measures grow with its text, as the platform's menu metrics do; its pictures
// (bevels, lines, the tick) by the whole multiple. At 192 dpi both are twice the 96-dpi ones.
int Px(int metric) { return UiTextScale(metric); }

// A line of s pixels: each pixel of the 96-dpi line as a block.
void ThickLine(TCanvas& canvas, int left, int top, int right, TColor color) {
  // The right edge is exclusive, and the thickness grows downwards from top: one pixel at scale 1,
  // two at scale 2.
  FillSolid(canvas, TRect{left, top, right, top + UiPictureScale()}, color);
}

// The point is the block's top left corner. At scale 1 a block is a single pixel and is set
// directly.
void PlotBlock(TCanvas& canvas, int x, int y, int s, TColor color) {
  if (s == 1) canvas.SetPixels(x, y, color);
  else FillSolid(canvas, TRect{x, y, x + s, y + s}, color);
}

}  // namespace

// Called before any measuring as well as before painting, since widths taken in another font would
// not fit the text drawn later. A negative height asks for the height of the characters without
// the internal leading; at 192 dpi it becomes -22.
void TMenuPainter::UseMenuFont(TCanvas& canvas) {
  TFont& f = canvas.Font();
  f.SetName("MS Sans Serif");
  f.SetHeight(Px(-11));
  f.SetStyle({});
  f.SetColor(clMenuText);
}

// Gives one rectangle per item, left empty for hidden ones, so that an index means the same here
// and in root. In a bar 200 wide with lines of 20, titles 90, 80 and 60 wide start at 0 and 90;
// the third would end at 230, so it wraps to x 0, y 20.
std::vector<TRect> TMenuPainter::BarLayout(TCanvas& canvas, const TMenuItem& root, const TRect& bar, int lineHeight) {
  UseMenuFont(canvas);
  std::vector<TRect> rects(static_cast<std::size_t>(root.Count()));
  int x = bar.left, y = bar.top;
  bool lineEmpty = true;
  for (int i = 0; i < root.Count(); ++i) {
    const TMenuItem& item = *root.Items(i);
    if (!item.Visible()) continue;
    int w = canvas.TextWidth(item.DisplayCaption()) + 2 * Px(TMenuMetrics::kBarPadding);
    // A title wider than a whole line still gets a line of its own.
    if (x + w > bar.right && !lineEmpty) {
      x = bar.left;
      y += lineHeight;
    }
    rects[static_cast<std::size_t>(i)] = TRect{x, y, x + w, y + lineHeight};
    x += w;
    // Not set back after a wrap, because the wrapped title fills the new line at once.
    lineEmpty = false;
  }
  return rects;
}

int TMenuPainter::BarLines(const std::vector<TRect>& rects, const TRect& bar, int lineHeight) {
  int lines = 1;
  for (const TRect& r : rects)
    if (!r.IsEmpty()) lines = std::max(lines, static_cast<int>((r.top - bar.top) / std::max(1, lineHeight)) + 1);
  return lines;
}

// Works in two passes: each row spans the whole width, so the widest caption and shortcut must be
// known before any row is placed. Hidden items add no height and keep an empty rectangle, which
// the painter skips.
TPopupLayout TMenuPainter::PopupLayout(TCanvas& canvas, const TMenuItem& menu) {
  UseMenuFont(canvas);
  int captionWidth = 0, shortCutWidth = 0, height = 0;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem& item = *menu.Items(i);
    if (!item.Visible()) continue;
    if (item.IsLine()) {
      height += Px(TMenuMetrics::kLineHeight);
      continue;
    }
    height += Px(TMenuMetrics::kRowHeight);
    // The default item is drawn bold, so it is measured bold; the plain width could let its
    // caption run into the shortcut column.
    int textWidth = item.Default() ? ScreenBoldWidth(canvas, item.DisplayCaption(), UiPictureScale())
                                   : canvas.TextWidth(item.DisplayCaption());
    captionWidth = std::max(captionWidth, textWidth);
    shortCutWidth = std::max(shortCutWidth, canvas.TextWidth(ShortCutToText(item.ShortCut())));
  }
  const int b = TMenuMetrics::kBorder * UiPictureScale();
  int width = 2 * b + Px(TMenuMetrics::kCheckColumn) + captionWidth + Px(TMenuMetrics::kRightMargin);
  // The gap is added only when some row has a shortcut, so a menu without any stays narrower.
  if (shortCutWidth > 0) width += Px(TMenuMetrics::kShortCutGap) + shortCutWidth;
  TPopupLayout layout;
  layout.bounds = TRect{0, 0, width, height + 2 * b};
  // Counted from the pop-up's left edge; PaintPopup adds bounds.left to it.
  layout.shortCutLeft = b + Px(TMenuMetrics::kCheckColumn) + captionWidth + Px(TMenuMetrics::kShortCutGap);
  int y = b;
  layout.rows.resize(static_cast<std::size_t>(menu.Count()));
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem& item = *menu.Items(i);
    if (!item.Visible()) continue;
    // Must match the heights summed in the first pass, or the rows would no longer fill the space
    // between the borders.
    int h = item.IsLine() ? Px(TMenuMetrics::kLineHeight) : Px(TMenuMetrics::kRowHeight);
    layout.rows[static_cast<std::size_t>(i)] = TRect{b, y, width - b, y + h};
    y += h;
  }
  return layout;
}

void TMenuPainter::DrawCaption(TCanvas& canvas, int x, int y, const TMenuItem& item, TColor color, bool embossed) {
  const int s = UiPictureScale();
  // The embossed look is a light copy one picture pixel down and right, with the real caption
  // drawn over it. The inner call passes false, so it goes no deeper.
  if (embossed) DrawCaption(canvas, x + s, y + s, item, clBtnHighlight, false);
  std::string shown = item.DisplayCaption();
  std::size_t accel = item.AccelIndex();
  // The default item is bold as the platform makes a screen font bold.
  auto width = [&](std::string_view text) {
    return item.Default() ? ScreenBoldWidth(canvas, text, s) : canvas.TextWidth(text);
  };
  // With a clear brush the text leaves its background alone; a solid one would paint over the
  // light copy and the row's highlight.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(color);
  if (item.Default()) DrawScreenBold(canvas, {x, y, x + width(shown) + s, y + canvas.TextHeight("Xg")}, x, y, shown, s);
  else canvas.TextOut(x, y, shown);
  if (accel != std::string::npos && accel < shown.size()) {
    // The underline is a line of the text's colour below the letter, as the font's
    // underline would put it, drawn alone so kerning cannot shift the letter.
    int from = x + width(std::string_view(shown).substr(0, accel));
    // Both ends are measured from the start of the text: for "E&xit" the line runs from the width
    // of "E" to the width of "Ex".
    int to = x + width(std::string_view(shown).substr(0, accel + 1));
    int baseline = y + canvas.TextHeight(shown) - 2 * s;
    ThickLine(canvas, from, baseline, to, color);
  }
  canvas.Brush().SetStyle(bsSolid);
}

// The mark is centred on cx, cy. Each X of the pattern becomes a block of s pixels, with column 3
// and row 3 starting at the centre point: at scale 2 the tick's columns start from cx - 6 to cx +
// 6.
void TMenuPainter::DrawCheckMark(TCanvas& canvas, int cx, int cy, bool radio, TColor color) {
  const int s = UiPictureScale();
  if (radio) {
    static const char* const kDot[] = {".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."};
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 6; ++col)
        if (kDot[row][col] == 'X') PlotBlock(canvas, cx + (col - 3) * s, cy + (row - 3) * s, s, color);
    return;
  }
  // The era's seven by seven tick.
  static const char* const kTick[] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (kTick[row][col] == 'X') PlotBlock(canvas, cx + (col - 3) * s, cy + (row - 3) * s, s, color);
}

void TMenuPainter::PaintBar(TCanvas& canvas, const TMenuItem& root, const std::vector<TRect>& rects, int selected) {
  UseMenuFont(canvas);
  // Bounded by both counts, so a layout made before items were added or removed is not read past
  // its end. A selected of -1 matches no title.
  for (int i = 0; i < root.Count() && i < static_cast<int>(rects.size()); ++i) {
    const TRect& r = rects[static_cast<std::size_t>(i)];
    if (r.IsEmpty()) continue;
    const TMenuItem& item = *root.Items(i);
    bool hot = i == selected;
    // Each title fills its whole cell, which also wipes the highlight it had before.
    FillSolid(canvas, r, hot ? clHighlight : clMenu);
    int y = r.top + (r.Height() - canvas.TextHeight("Xg")) / 2;
    int x = r.left + Px(TMenuMetrics::kBarPadding);
    // A disabled title is embossed only while unlit; lit, it is plain grey on the highlight.
    if (!item.Enabled()) DrawCaption(canvas, x, y, item, hot ? clGrayText : clBtnShadow, !hot);
    else DrawCaption(canvas, x, y, item, hot ? clHighlightText : clMenuText, false);
  }
}

void TMenuPainter::PaintPopup(TCanvas& canvas, const TMenuItem& menu, const TPopupLayout& layout, int selected) {
  UseMenuFont(canvas);
  // A copy, so that layout.bounds stays as it was for placing the shortcuts below.
  TRect frame = layout.bounds;
  const int s = UiPictureScale();
  DrawEdge3D(canvas, frame, true, true, s);
  FillSolid(canvas, frame, clMenu);
  int textHeight = canvas.TextHeight("Xg");
  for (int i = 0; i < menu.Count() && i < static_cast<int>(layout.rows.size()); ++i) {
    const TRect& r = layout.rows[static_cast<std::size_t>(i)];
    if (r.IsEmpty()) continue;
    const TMenuItem& item = *menu.Items(i);
    if (item.IsLine()) {
      // Centres the dark and light pair in the row: at scale 1 a row 8 high has the dark line at 3
      // and the light one at 4.
      int mid = r.top + r.Height() / 2 - s;
      ThickLine(canvas, r.left, mid, r.right, clBtnShadow);
      ThickLine(canvas, r.left, mid + s, r.right, clBtnHighlight);
      continue;
    }
    bool hot = i == selected;
    if (hot) FillSolid(canvas, r, clHighlight);
    bool enabled = item.Enabled();
    // Disabled is decided first, then lit: a lit disabled row gets grey text, not the highlight's
    // text colour.
    TColor ink = !enabled ? (hot ? clGrayText : clBtnShadow) : hot ? clHighlightText : clMenuText;
    bool emboss = !enabled && !hot;
    int y = r.top + (r.Height() - textHeight) / 2;
    if (item.Checked()) {
      int cx = r.left + Px(TMenuMetrics::kCheckColumn) / 2, cy = r.top + r.Height() / 2;
      // The light copy goes first, as in DrawCaption, so the mark itself lies on top.
      if (emboss) DrawCheckMark(canvas, cx + s, cy + s, item.RadioItem(), clBtnHighlight);
      DrawCheckMark(canvas, cx, cy, item.RadioItem(), ink);
    }
    DrawCaption(canvas, r.left + Px(TMenuMetrics::kCheckColumn), y, item, ink, emboss);
    std::string keys = ShortCutToText(item.ShortCut());
    if (!keys.empty()) {
      int x = layout.bounds.left + layout.shortCutLeft;
      // Set again because DrawCaption leaves the brush solid when it returns.
      canvas.Brush().SetStyle(bsClear);
      if (emboss) {
        canvas.Font().SetColor(clBtnHighlight);
        canvas.TextOut(x + s, y + s, keys);
      }
      canvas.Font().SetColor(ink);
      canvas.TextOut(x, y, keys);
      canvas.Brush().SetStyle(bsSolid);
    }
  }
}

}  // namespace vcl
