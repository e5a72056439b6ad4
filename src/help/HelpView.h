// THelpView: one help topic laid out with word wrap, emphasis and links, with a vertical scroll bar.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "help/HelpFile.h"
#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/ScrollBar.h"

namespace help {

class THelpView : public vcl::TCustomControl {
 public:
  static constexpr int kMargin = 10;
  static constexpr int kItemIndent = 18;
  static constexpr vcl::TColor kLinkColor = vcl::clGreen;

  explicit THelpView(vcl::TComponent* AOwner);
  ~THelpView() override;

  // Shows a topic from its top; the view keeps its own copy.
  void SetTopic(const HelpTopic& topic);
  const HelpTopic& Topic() const { return topic_; }

  // A stretch of text placed on one line, in content coordinates (0 is the top of the
  // topic, not of the window); the text in Windows-1252, as the canvas draws it.
  struct TPiece {
    vcl::TRect box;
    std::string text;
    vcl::TFontStyles style;
    int height = 0;  // font height (negative: character height)
    std::string link;
    int anchor = -1;  // which link of the topic, counted from 0; -1 for plain text
  };
  const std::vector<TPiece>& Pieces() const { return pieces_; }
  int ContentHeight() const { return contentHeight_; }
  int ScrollPos() const { return bar_.Position(); }
  void SetScrollPos(int position);
  bool ScrollBarShown() const { return bar_.Visible(); }
  // The link target under a client point, if any.
  std::optional<std::string> LinkAt(int x, int y) const;

  // The links of the topic, in reading order. Tab and Shift+Tab move the focus through
  // them (round), with a dotted rectangle while the view has the keyboard; Enter
  // follows the focused one.
  int LinkCount() const { return linkCount_; }
  int FocusedLink() const { return focusedLink_; }
  // The focused link's target; empty when none is focused.
  std::string FocusedTarget() const;
  void FocusLink(int index);
  // Where the focus rectangles go, in content coordinates: one per line of the link.
  std::vector<vcl::TRect> FocusBoxes() const;
  bool WantTabs() const override { return linkCount_ > 0; }

  // A link was clicked; the argument is its target as the file writes it.
  std::function<void(const std::string& target)> OnLink;

  bool DoMouseWheel(vcl::TShiftState shift, int delta, vcl::TPoint mousePos) override;
  void CancelMode() override;

 protected:
  void Paint() override;
  void BoundsChanged() override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, vcl::TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  std::unique_ptr<vcl::TAccessible> CreateAccessible() override;

 private:
  struct TToken;
  static std::vector<TToken> Tokens(const HelpParagraph& paragraph, int& links);
  std::vector<TToken> SplitLongWords(std::vector<TToken> tokens, bool heading, int height, int width);
  // Word wrap of the whole topic into pieces for a text column of the given width.
  void Layout(int width);
  void Relayout();
  void LayoutParagraph(const HelpParagraph& paragraph, int left, int width, int& y);
  void Measure(const vcl::TFontStyles& style, int height);
  int LineHeight() const;

  HelpTopic topic_;
  std::vector<TPiece> pieces_;
  int contentHeight_ = 0;
  vcl::TScrollBar bar_{vcl::sbVertical};
  std::optional<std::string> pressedLink_;
  int linkCount_ = 0;
  int focusedLink_ = -1;
  gdi::Dib measureDib_{1, 1};
  vcl::TCanvas measure_{&measureDib_};
  bool measureValid_ = false;
  vcl::TFontStyles measureStyle_;
  int measureHeight_ = 0;
};

}  // namespace help
