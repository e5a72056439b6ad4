// TLabel: a line or a word-wrapped paragraph of text, with '&' marking an access character.
#pragma once

#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  // Sizes the label to its text: width and height for one line, height alone with WordWrap.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

  // The caption without its '&' marks, broken into the lines drawn at width.
  static std::vector<std::string> Lines(TCanvas& canvas, const std::string& text, int width, bool wordWrap);

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;

 private:
  void AdjustBounds();
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
};

}  // namespace vcl
