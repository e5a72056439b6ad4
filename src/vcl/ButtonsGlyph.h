// TButtonGlyph: a button's picture strip (normal, disabled, pressed, down side by side) and the caption layout.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Types.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int;  // 1 to 4

class TButtonGlyph {
 public:
  // The strip: NumGlyphs images of equal width side by side. Empty clears the picture.
  void SetGlyph(const TBitmap& strip);
  void LoadFromMemory(std::span<const std::uint8_t> bytes);
  const TBitmap& Glyph() const { return strip_; }
  TNumGlyphs NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(TNumGlyphs n);
  bool Empty() const { return strip_.Empty(); }
  // One image's size (0 x 0 without a picture).
  SIZE ImageSize() const;

  // Where the picture and the caption go in client: with margin -1 the two are centred
  // together; with spacing -1 the caption is centred in the room beside the picture.
  struct TLayout {
    TPoint glyph;
    TRect text;
  };
  TLayout Layout(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonLayout layout, int margin,
                 int spacing) const;

  // The image for state: a disabled button without an image of its own gets one made
  // from the normal image, white with a grey shadow; pressed and down fall back to normal.
  void Draw(TCanvas& canvas, TPoint at, TButtonState state) const;

 private:
  void Split();
  TBitmap strip_;
  TNumGlyphs numGlyphs_ = 1;
  std::vector<std::unique_ptr<TBitmap>> images_;  // one per state, null where none
};

// The caption of a button with its access letter underlined; grey with a white shadow when disabled.
void DrawButtonCaption(TCanvas& canvas, const TRect& r, const std::string& caption, bool enabled);

}  // namespace vcl
