// TIcon: the chosen entry brought to the standard size once, drawn with its mask or alpha.
#include "vcl/Icon.h"

#include "formats/Ico.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"

namespace vcl {
namespace {

// The platform brings an icon of another size to the standard size when it loads it,
// with the default stretch mode.
std::shared_ptr<const gdi::Dib> ToStandardSize(const std::shared_ptr<const gdi::Dib>& dib) {
  if (!dib || (dib->Width() == kStandardIconSize && dib->Height() == kStandardIconSize)) return dib;
  return std::make_shared<gdi::Dib>(gdi::StretchBlackOnWhite(*dib, kStandardIconSize, kStandardIconSize));
}

}  // namespace

gdi::Dib TIcon::WithAlpha() const {
  if (!image_.color) return {};
  const gdi::Dib& color = *image_.color;
  gdi::Dib out(color.Width(), color.Height());
  out.SetHasAlpha(true);
  for (int y = 0; y < color.Height(); ++y)
    for (int x = 0; x < color.Width(); ++x) {
      std::uint32_t px = color.Row(y)[x];
      // A mask pixel counts as transparent when any of its low 24 bits is set; the top byte is
      // ignored, because an opaque mask pixel is stored as 0xFF000000. Transparent pixels become 0
      // as a whole, so no colour is left behind under zero alpha.
      if (image_.mask) px = (image_.mask->Row(y)[x] & 0xFFFFFF) ? 0 : (px | 0xFF000000u);
      else if (!color.HasAlpha()) px |= 0xFF000000u;
      out.Row(y)[x] = px;
    }
  return out;
}

void TIcon::SetIconImage(Image image) {
  // Empty() looks at the colour pointer alone, so a colour image without pixels is turned into no
  // image, and its mask goes with it.
  if (image.color && image.color->Empty()) image = {};
  image.color = ToStandardSize(image.color);
  image.mask = ToStandardSize(image.mask);
  image_ = std::move(image);
  Changed();
}

void TIcon::Draw(TCanvas& canvas, const RECT& rect) const {
  HDC dc = canvas.Handle();
  if (!dc || Empty()) return;
  gdi::DrawIcon(dc, rect.left, rect.top, *image_.color, image_.mask.get());
}

void TIcon::ReadDescriptor(int fd) {
  formats::IconPicture picture = formats::ReadIco(fd);
  Image image;
  std::shared_ptr<gdi::Dib> mask;
  if (!picture.image.HasAlpha() && !picture.mask.empty()) {
    const gdi::Dib& color = picture.image;
    // The loop below reads one mask entry for each colour pixel, so the two counts must agree
    // before it starts.
    if (picture.mask.size() != color.PixelCount()) throw rtl::EInvalidGraphic("Icon image is not valid");
    mask = std::make_shared<gdi::Dib>(color.Width(), color.Height(), gdi::Dib::Fill::Uninitialized);
    for (std::size_t i = 0; i < color.PixelCount(); ++i) mask->Bits()[i] = picture.mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
  }
  // The mask has to be built before this line, since the move takes the pixels that its size was
  // read from. image_ is replaced last, so a throw above leaves the old icon in place.
  image.color = ToStandardSize(std::make_shared<gdi::Dib>(std::move(picture.image)));
  image.mask = ToStandardSize(mask);
  image_ = std::move(image);
}

}  // namespace vcl
