// THelpView: word wrap into pieces, painting them, links, scrolling by bar, wheel and keys.
#include "help/HelpView.h"

#include <algorithm>
#include <climits>

#include "help/AnsiText.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"

using namespace vcl;

namespace help {

// Turns a help topic into positioned pieces of text, then paints, scrolls and hit-tests them.
// SetTopic and BoundsChanged go through Relayout, which runs Layout: Tokens makes words,
// SplitLongWords cuts those wider than the column, and LayoutParagraph wraps them into pieces_.
// Pieces stay in content coordinates; Paint and LinkAt bring in the scroll position of bar_. Links
// are numbered from the topic's text, not its wrapping, so focusedLink_ keeps its meaning when a
// resize rebuilds the pieces. Clicks and Enter both end in OnLink, whose handler may replace the
// topic.
struct THelpView::TToken {
  std::string text;
  const HelpRun* run;
  bool spaceBefore;
  bool breakBefore = false;  // a piece of a word too long for the column
  int width = 0;
  int anchor = -1;
};

// Words of a paragraph with whether a space stood before each; a line breaks only there.
// Runs of one link that follow each other (its text in several styles) are one link.
std::vector<THelpView::TToken> THelpView::Tokens(const HelpParagraph& paragraph, int& links) {
  // Tokens point into the paragraph's runs, so the paragraph must outlive them. The caller passes
  // one running links counter for the whole topic, which keeps anchors unique across paragraphs.
  std::vector<TToken> tokens;
  bool space = false;
  const HelpRun* previous = nullptr;
  for (auto& run : paragraph.runs) {
    // Two neighbouring runs to one target raise the count once, from 0 to 1, and both get anchor
    // 0. With plain text between them they are two links.
    if (!run.link.empty() && !(previous && previous->link == run.link)) ++links;
    const int anchor = run.link.empty() ? -1 : links - 1;
    previous = &run;
    const std::string& t = run.text;
    std::size_t i = 0;
    while (i < t.size()) {
      if (t[i] == ' ') {
        // Remembered across runs: "see " followed by a link run "this" gives "this" a space before
        // it, while a "." run after that is glued on.
        space = true;
        ++i;
        continue;
      }
      std::size_t j = t.find(' ', i);
      if (j == std::string::npos) j = t.size();
      // Spaces ahead of the first word are dropped. The conversion leaves one byte per character,
      // which SplitLongWords needs to cut by index.
      tokens.push_back({Utf8ToAnsi(t.substr(i, j - i)), &run, space && !tokens.empty(), false, 0, anchor});
      space = false;
      i = j;
    }
  }
  return tokens;
}

namespace {

TFontStyles StyleOf(const HelpRun& run, bool heading) {
  TFontStyles style;
  if (run.bold || heading) style = style + TFontStyles{fsBold};
  if (run.italic) style = style + TFontStyles{fsItalic};
  if (!run.link.empty()) style = style + TFontStyles{fsUnderline};
  return style;
}

}  // namespace

THelpView::THelpView(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  // The bar is a member and not a child control, so it asks the view to repaint.
  bar_.OnInvalidate = [this] { Invalidate(); };
}

THelpView::~THelpView() = default;

void THelpView::SetTopic(const HelpTopic& topic) {
  topic_ = topic;
  // Both belong to the old topic; a kept index would point at an unrelated link of the new one.
  pressedLink_.reset();
  focusedLink_ = -1;
  Relayout();
  bar_.SetPosition(0);
  Invalidate();
}

// Sets the font that the following TextWidth and TextHeight calls on measure_ use, so it must come
// before them whenever the style may differ.
void THelpView::Measure(const TFontStyles& style, int height) {
  // Selecting a font is the dear part of measuring: only when the look changes.
  if (measureValid_ && measureStyle_ == style && measureHeight_ == height) return;
  measureValid_ = true;
  measureStyle_ = style;
  measureHeight_ = height;
  measure_.Font().Assign(Font());
  measure_.Font().SetHeight(height);
  measure_.Font().SetStyle(style);
}

int THelpView::LineHeight() const {
  // A negative height counts by its size: -13 gives 17. The floor of 8 keeps scroll steps usable
  // with tiny fonts.
  int h = Font().Height();
  return std::max(8, (h < 0 ? -h : h) + 4);
}

// Cuts each word wider than the column into pieces that fit, one character at least.
std::vector<THelpView::TToken> THelpView::SplitLongWords(std::vector<TToken> tokens, bool heading, int height,
                                                         int width) {
  std::vector<TToken> out;
  for (auto& token : tokens) {
    Measure(StyleOf(*token.run, heading), height);
    // Tokens left the width at 0; wrapping depends on the value filled in here.
    token.width = measure_.TextWidth(token.text);
    if (token.width <= width) {
      out.push_back(std::move(token));
      continue;
    }
    // Widths of single characters, summed: each character measured once.
    int charWidth[256];
    // -1 marks a width not yet measured. The table starts afresh for each long word, since the
    // next may have another style.
    for (int c = 0; c < 256; ++c) charWidth[c] = -1;
    std::size_t start = 0;
    bool first = true;
    while (start < token.text.size()) {
      std::size_t length = 0;
      int used = 0;
      while (start + length < token.text.size()) {
        auto c = static_cast<unsigned char>(token.text[start + length]);
        if (charWidth[c] < 0) charWidth[c] = measure_.TextWidth(std::string(1, static_cast<char>(c)));
        // The first character is taken even if it is wider than the column, or start would never
        // advance. With a column of 100 and characters 8 wide, a piece takes 12 of them, 96 in
        // all.
        if (length > 0 && used + charWidth[c] > width) break;
        used += charWidth[c];
        ++length;
      }
      // The first piece keeps the word's space; the later ones carry breakBefore, which makes
      // LayoutParagraph start a new line.
      out.push_back(
          {token.text.substr(start, length), token.run, first && token.spaceBefore, !first, used, token.anchor});
      first = false;
      start += length;
    }
  }
  return out;
}

// y comes in as the paragraph's top and goes out just below its last line, so the caller stacks
// paragraphs by passing the same variable on.
void THelpView::LayoutParagraph(const HelpParagraph& paragraph, int left, int width, int& y) {
  const bool heading = paragraph.kind == HelpParagraphKind::Heading;
  const int base = Font().Height();
  // For a negative height this is larger: -13 becomes -15.
  const int height = heading ? base - 2 : base;
  Measure({}, height);
  const int lineHeight = measure_.TextHeight("Ag") + 2;
  int x = left;
  bool lineStarted = false;
  auto tokens = SplitLongWords(Tokens(paragraph, linkCount_), heading, height, width);
  std::size_t i = 0;
  while (i < tokens.size()) {
    // A unit is the words glued together without a space; it breaks only where a word
    // too long for the column was cut.
    std::size_t end = i + 1;
    while (end < tokens.size() && !tokens[end].spaceBefore && !tokens[end].breakBefore) ++end;
    // For a bold "file" followed by a plain ".", both widths count, so the full stop cannot wrap
    // onto a line of its own.
    int unitWidth = 0;
    for (std::size_t k = i; k < end; ++k) unitWidth += tokens[k].width;
    // SplitLongWords left measure_ at the last token's style, and the space must be measured in
    // this one's.
    Measure(StyleOf(*tokens[i].run, heading), height);
    int space = tokens[i].spaceBefore && lineStarted ? measure_.TextWidth(" ") : 0;
    // In a column from 10 to 290, a unit of 40 after a space of 4 at x 250 would end at 294, so it
    // moves down and loses its space. Testing lineStarted avoids an empty line before the first
    // unit.
    if (lineStarted && (x + space + unitWidth > left + width || tokens[i].breakBefore)) {
      y += lineHeight;
      x = left;
      space = 0;
    }
    for (std::size_t k = i; k < end; ++k) {
      const HelpRun& run = *tokens[k].run;
      TFontStyles style = StyleOf(run, heading);
      int w = tokens[k].width;
      int gap = k == i ? space : 0;
      // Words of one style and link on one line make one piece, so a link's
      // underline runs on under the spaces between its words.
      if (!pieces_.empty() && gap > 0 && lineStarted) {
        // The last piece must end exactly at x on this line. If it ends at 50, a space of 4 and a
        // word of 30 stretch it to 84.
        TPiece& last = pieces_.back();
        if (last.box.top == y && last.style == style && last.anchor == tokens[k].anchor && last.height == height &&
            last.box.right == x) {
          last.text += " " + tokens[k].text;
          last.box.right = x + gap + w;
          x += gap + w;
          continue;
        }
      }
      x += gap;
      pieces_.push_back(
          {TRect(x, y, x + w, y + lineHeight), tokens[k].text, style, height, run.link, tokens[k].anchor});
      x += w;
      lineStarted = true;
    }
    i = end;
  }
  // A paragraph without words still takes one blank line.
  if (lineStarted || tokens.empty()) y += lineHeight;
}

void THelpView::Layout(int width) {
  // Relayout may run two passes, so pieces and link numbers must both start again or the second
  // pass would add to the first.
  pieces_.clear();
  linkCount_ = 0;
  int y = kMargin;
  const int left = kMargin;
  const int textWidth = std::max(40, width - 2 * kMargin);
  // The title, larger, as the topic's first heading.
  if (!topic_.title.empty()) {
    const int height = Font().Height() * 4 / 3;
    TFontStyles bold{fsBold};
    Measure(bold, height);
    int lineHeight = measure_.TextHeight("Ag") + 2;
    std::string title = Utf8ToAnsi(topic_.title);
    pieces_.push_back({TRect(left, y, left + measure_.TextWidth(title), y + lineHeight), title, bold, height, {}});
    y += lineHeight + LineHeight() / 2;
  }
  HelpParagraphKind previous = HelpParagraphKind::Text;
  bool first = true;
  for (auto& paragraph : topic_.paragraphs) {
    if (!first) {
      bool list = paragraph.kind == HelpParagraphKind::Item && previous == HelpParagraphKind::Item;
      // With a line height of 17, neighbouring items stand 2 apart and other paragraphs 8; a
      // heading gets 5 more.
      y += list ? 2 : LineHeight() / 2;
      if (paragraph.kind == HelpParagraphKind::Heading) y += LineHeight() / 3;
    }
    first = false;
    previous = paragraph.kind;
    if (paragraph.kind == HelpParagraphKind::Item) {
      Measure({}, Font().Height());
      const std::string bullet = "\x95";  // U+2022 in the canvas's code page
      // y stays put, so the bullet shares the item's first line, and wrapped lines align at
      // kItemIndent.
      pieces_.push_back({TRect(left + 4, y, left + 4 + measure_.TextWidth(bullet), y + measure_.TextHeight("Ag") + 2),
                         bullet,
                         {},
                         Font().Height(),
                         {}});
      LayoutParagraph(paragraph, left + kItemIndent, textWidth - kItemIndent, y);
    } else {
      LayoutParagraph(paragraph, left, textWidth, y);
    }
  }
  contentHeight_ = y + kMargin;
}

void THelpView::Relayout() {
  measureValid_ = false;  // the control's font may have changed since
  const int width = Width(), height = Height();
  // The full width is tried first. If the content is too tall, a second pass wraps it in the
  // column left beside the bar; a view no wider than three bars keeps the first layout and gives
  // the bar empty bounds.
  Layout(width);
  const int bar = TScrollBar::Size();  // thicker on a dense display
  if (contentHeight_ > height && width > bar * 3) {
    Layout(width - bar);
    bar_.SetBounds(TRect(width - bar, 0, width, height));
  } else {
    bar_.SetBounds(TRect(0, 0, 0, 0));
  }
  // Comes after the last pass, because a narrower column can change contentHeight_.
  bar_.SetParams(contentHeight_, std::max(1, height));
  bar_.SetSteps(LineHeight());
}

void THelpView::BoundsChanged() {
  TCustomControl::BoundsChanged();
  Relayout();
  Invalidate();
}

void THelpView::SetScrollPos(int position) {
  // Callers may pass positions out of range, such as contentHeight_ for the End key; limiting them
  // is left to bar_.
  if (bar_.SetPosition(position)) Invalidate();
}

void THelpView::Paint() {
  TCanvas& canvas = Canvas();
  const int scroll = bar_.Position();
  const int textRight = bar_.Visible() ? bar_.Bounds().left : Width();
  canvas.Brush().SetStyle(bsClear);
  for (auto& piece : pieces_) {
    // With scroll 100 and a view 200 high, pieces ending at or above 100 or starting at or below
    // 300 are skipped.
    if (piece.box.bottom <= scroll || piece.box.top >= scroll + Height() || piece.box.left >= textRight) continue;
    canvas.Font().Assign(Font());
    canvas.Font().SetHeight(piece.height);
    canvas.Font().SetStyle(piece.style);
    canvas.Font().SetColor(piece.link.empty() ? Font().Color() : kLinkColor);
    canvas.TextRect(TRect(piece.box.left, piece.box.top - scroll, std::min<int>(piece.box.right, textRight),
                          piece.box.bottom - scroll),
                    piece.box.left, piece.box.top - scroll, piece.text);
  }
  canvas.Brush().SetStyle(bsSolid);
  // The focused link, boxed as the platform marks the focus, only while the keys come here.
  if (focusedLink_ >= 0 && Focused()) {
    canvas.Font().SetColor(Font().Color());
    for (const TRect& box : FocusBoxes())
      if (box.left < textRight)
        canvas.DrawFocusRect(
            TRect(box.left, box.top - scroll, std::min<int>(box.right, textRight), box.bottom - scroll));
  }
  if (bar_.Visible()) bar_.Paint(canvas);
}

std::vector<TRect> THelpView::FocusBoxes() const {
  // One box per line of the link, however many looks its text has there.
  std::vector<TRect> boxes;
  for (auto& piece : pieces_) {
    // Plain pieces have anchor -1, the same value as no focus, hence the second test.
    if (piece.anchor != focusedLink_ || focusedLink_ < 0) continue;
    if (!boxes.empty() && boxes.back().top == piece.box.top) {
      // Pieces from 10 to 40 and 44 to 80 on one line give a single box from 9 to 81.
      boxes.back().right = std::max<LONG>(boxes.back().right, piece.box.right + 1);
      continue;
    }
    boxes.push_back(TRect(piece.box.left - 1, piece.box.top, piece.box.right + 1, piece.box.bottom));
  }
  return boxes;
}

std::string THelpView::FocusedTarget() const {
  for (auto& piece : pieces_)
    if (piece.anchor == focusedLink_ && focusedLink_ >= 0) return piece.link;
  return {};
}

void THelpView::FocusLink(int index) {
  focusedLink_ = index >= 0 && index < linkCount_ ? index : -1;
  // Brought into view: its first piece, and as much of the rest as fits.
  int top = INT_MAX, bottom = INT_MIN;
  for (auto& piece : pieces_)
    if (piece.anchor == focusedLink_ && focusedLink_ >= 0) {
      top = std::min<int>(top, piece.box.top);
      bottom = std::max<int>(bottom, piece.box.bottom);
    }
  // With the margin around it; a link on the topic's first page shows that page whole.
  if (top != INT_MAX) {
    // Bottom first, then top, so the start of a link taller than the view wins. In a view 200 high
    // at scroll 0, a link at 500 to 515 scrolls to 325; one at 40 to 55 seen from scroll 300 goes
    // back to 0.
    if (bottom + kMargin > ScrollPos() + Height()) SetScrollPos(bottom + kMargin - Height());
    if (top < ScrollPos()) SetScrollPos(bottom + kMargin <= Height() ? 0 : top - kMargin);
  }
  Invalidate();
}

void THelpView::DoEnter() {
  TCustomControl::DoEnter();
  // Paint boxes the focused link only while the view has the keyboard, so gaining or losing it
  // needs a repaint.
  Invalidate();
}

void THelpView::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

std::optional<std::string> THelpView::LinkAt(int x, int y) const {
  // The bar wins over a piece that reaches beneath it.
  if (bar_.Visible() && bar_.Bounds().Contains(x, y)) return std::nullopt;
  for (auto& piece : pieces_)
    if (!piece.link.empty() && piece.box.Contains(x, y + bar_.Position())) return piece.link;
  return std::nullopt;
}

void THelpView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A press on empty space stores no link, so its release follows nothing.
  if (Button == mbLeft && !bar_.MouseDown(X, Y)) pressedLink_ = LinkAt(X, Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void THelpView::MouseMove(TShiftState Shift, int X, int Y) {
  if (bar_.Tracking()) {
    bar_.MouseMove(X, Y);
  } else {
    SetCursor(LinkAt(X, Y) ? crHandPoint : crDefault);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void THelpView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (bar_.Tracking()) {
    bar_.MouseUp();
  } else if (Button == mbLeft && pressedLink_) {
    // A link goes only when the button comes up over the link it went down on.
    auto link = LinkAt(X, Y);
    // Copied and reset before the call, since the handler may call SetTopic. The view is still
    // used afterwards, so the handler must not destroy it.
    std::string target = *pressedLink_;
    pressedLink_.reset();
    if (link && *link == target && OnLink) OnLink(target);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THelpView::CancelMode() {
  bar_.Cancel();
  // Forgetting the press keeps a later button release from following the link.
  pressedLink_.reset();
  TCustomControl::CancelMode();
}

bool THelpView::DoMouseWheel(TShiftState, int delta, TPoint) {
  // One notch of 120 moves three lines, 51 pixels at a line height of 17; a positive delta scrolls
  // towards the top.
  SetScrollPos(ScrollPos() - delta / 120 * 3 * LineHeight());
  return true;
}

void THelpView::KeyDown(WORD& Key, TShiftState Shift) {
  // A page keeps one line of the old view in sight: 183 of 200 pixels at a line height of 17.
  const int page = std::max(LineHeight(), Height() - LineHeight());
  switch (Key) {
    case VK_UP: SetScrollPos(ScrollPos() - LineHeight()); break;
    case VK_DOWN: SetScrollPos(ScrollPos() + LineHeight()); break;
    case VK_PRIOR: SetScrollPos(ScrollPos() - page); break;
    case VK_NEXT: SetScrollPos(ScrollPos() + page); break;
    case VK_HOME: SetScrollPos(0); break;
    case VK_END: SetScrollPos(contentHeight_); break;
    case VK_TAB:
      // Returning with Key untouched leaves these keys unhandled here, for others to use.
      if (linkCount_ == 0 || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
      // With no focus (-1), Shift+Tab starts at the last link and Tab at the first.
      if (Shift.Contains(ssShift)) FocusLink(focusedLink_ <= 0 ? linkCount_ - 1 : focusedLink_ - 1);
      else FocusLink(focusedLink_ + 1 >= linkCount_ ? 0 : focusedLink_ + 1);
      break;
    case VK_RETURN: {
      std::string target = FocusedTarget();
      if (target.empty() || !Shift.Empty()) return;
      // Cleared before the handler runs, as this branch returns without reaching the common reset
      // below.
      Key = 0;
      if (OnLink) OnLink(target);
      return;
    }
    default: TCustomControl::KeyDown(Key, Shift); return;
  }
  Key = 0;
}

namespace {

const bool registered = [] {
  TClassRegistry::Register<THelpView>("THelpView", "TWinControl");
  return true;
}();

}  // namespace

}  // namespace help
