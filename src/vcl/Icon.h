// TIcon: an icon image drawn at the system's standard size (32 x 32) at the rectangle's top-left, with transparency.
#pragma once

#include <memory>

#include "vcl/Graphic.h"
#include "win/gdi/Dib.h"

namespace vcl {

// The standard icon size of the display (SM_CXICON, SM_CYICON).
constexpr int kStandardIconSize = 32;

class TIcon : public TGraphic {
 public:
  // What an icon draws with. With alpha (32-bit and PNG entries) the colour is blended
  // over the destination; otherwise, the platform's way: destination AND mask, then
  // XOR colour, so a masked pixel with a non-black colour inverts what is under it.
  struct Image {
    std::shared_ptr<const gdi::Dib> color;  // 0xAARRGGBB
    std::shared_ptr<const gdi::Dib> mask;   // same size; non-zero = transparent; null when color has alpha
  };

  TIcon() = default;
  std::string ClassName() const override { return "TIcon"; }

  // Always the standard size, whatever the file holds; 0 x 0 while empty.
  int Width() const override { return Empty() ? 0 : kStandardIconSize; }
  int Height() const override { return Empty() ? 0 : kStandardIconSize; }
  bool Empty() const override { return !image_.color; }

  // At kStandardIconSize x kStandardIconSize at rect's top-left, whatever rect's size
  // (an entry of another size is scaled to the standard size first, as DrawIcon does).
  void Draw(TCanvas& canvas, const RECT& rect) const override;

  const Image& IconImage() const { return image_; }
  // The picture at its own size with straight alpha, as window systems take icons: the
  // mask's pixels clear (one that would invert the screen too), the others opaque.
  gdi::Dib WithAlpha() const;
  void SetIconImage(Image image);

  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
  std::uint64_t HeldBytes() const override {
    return 4 * ((image_.color ? std::uint64_t{image_.color->PixelCount()} : 0) +
                (image_.mask ? std::uint64_t{image_.mask->PixelCount()} : 0));
  }

 protected:
  void ReadDescriptor(int fd) override;

 private:
  Image image_;
};

}  // namespace vcl
