// TLabel: text layout, automatic size and drawing.
#include "vcl/Label.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/PaintContext.h"

namespace vcl {

// Breaks a caption into lines, fits the control to them and draws them. AdjustBounds and Paint
// both get their lines from Lines() with the same font, width and wrap setting, so the measured
// height matches what is drawn; a change to one side has to be made to the other. A new caption,
// font or wrap setting measures first and then repaints. While the control is loading, measuring
// is put off until Loaded().
TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Splits at each '\n' and drops one '\r' before it. Empty text still gives one empty line, so an
// automatically sized label keeps the height of a line.
std::vector<std::string> TLabel::Lines(TCanvas& canvas, const std::string& text, int width, bool wordWrap) {
  std::vector<std::string> lines;
  std::string plain = StripAccelChars(text);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = plain.find('\n', start);
    std::string para = plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (!wordWrap) {
      lines.push_back(para);
    } else {
      std::string line;
      std::size_t i = 0;
      while (i < para.size()) {
        std::size_t next = para.find(' ', i);
        std::string word = para.substr(i, next == std::string::npos ? std::string::npos : next - i);
        i = next == std::string::npos ? para.size() : next + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        // The test for an empty line keeps a word wider than the label whole on a line of its own,
        // where otherwise an empty line would be pushed before it. Spaces at a paragraph's start
        // vanish, because an empty line takes the next word without a separator.
        if (!line.empty() && canvas.TextWidth(candidate) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void TLabel::AdjustBounds() {
  // Properties arrive one by one during loading, so a size taken now could rest on half of them.
  if (!autoSize_ || IsLoading()) return;
  // A one-pixel image is enough to measure text on, so this works without the control's own
  // canvas.
  gdi::Dib scratch(1, 1);
  TCanvas measure(&scratch);
  measure.SetFont(Font());
  std::vector<std::string> lines = Lines(measure, Caption(), Width(), wordWrap_);
  int lineHeight = measure.TextHeight("Wg");
  int w = 0;
  for (const std::string& l : lines) w = std::max(w, measure.TextWidth(l));
  int h = lineHeight * static_cast<int>(lines.size());
  // With wrapping the width decided the line breaks, so it must stay and the height alone follows.
  if (wordWrap_) SetBounds(Left(), Top(), Width(), h);
  else if (alignment_ == taRightJustify) SetBounds(Left() + Width() - w, Top(), w, h);
  else SetBounds(Left(), Top(), w, h);
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  if (!transparent_) FillSolid(c, r, Color());
  c.SetFont(Font());
  if (!Enabled()) c.Font().SetColor(clGrayText);
  // A clear brush keeps the text from painting a background box, which a transparent label must
  // not have. The solid style is put back at the end.
  c.Brush().SetStyle(bsClear);
  std::vector<std::string> lines = Lines(c, Caption(), Width(), wordWrap_);
  int lineHeight = c.TextHeight("Wg");
  int y = 0;
  for (const std::string& line : lines) {
    int w = c.TextWidth(line);
    int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? r.Width() - w : (r.Width() - w) / 2;
    c.TextRect(r, x, y, line);
    y += lineHeight;
    // Lines that would start at or below the bottom edge cannot show, so the rest are skipped.
    if (y >= r.bottom) break;
  }
  c.Brush().SetStyle(bsSolid);
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<TLabel>("TLabel", "TGraphicControl")
      .Enum<TLabel>("Alignment", &TLabel::SetAlignment,
                    {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}})
      .Bool<TLabel>("AutoSize", &TLabel::SetAutoSize)
      .Bool<TLabel>("WordWrap", &TLabel::SetWordWrap)
      .Bool<TLabel>("Transparent", &TLabel::SetTransparent);
  return true;
}();

}  // namespace

}  // namespace vcl
