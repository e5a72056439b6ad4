// TImage: natural size on picture change, stretching, drawing.
#include "vcl/Image.h"

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Picture.h"
#include "vcl/Screen.h"

namespace vcl {

// Shows a picture at the control's corner, centred or stretched, and follows changes to it. The
// control owns the picture and listens to its change event, so SetPicture needs only to assign:
// PictureChanged then fits the bounds when automatic size is on and repaints. Stretch, centre and
// transparent merely mark the control for repainting when their value really changes. After
// loading, a hidden image's bitmap may be replaced by an enlarged one.
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  picture_->SetOnChange([this](TObject*) { PictureChanged(); });
}

TImage::~TImage() = default;

void TImage::SetPicture(const TPicture& picture) { picture_->Assign(picture); }

void TImage::PictureChanged() {
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  PictureChanged();
}

void TImage::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}

void TImage::SetCenter(bool v) {
  if (v == center_) return;
  center_ = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}

void TImage::Paint() {
  const TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  TCanvas& c = Canvas();
  // Stretching wins over centring: the whole client area is filled and center_ is not looked at.
  if (stretch_) {
    c.StretchDraw(ClientRect(), *graphic);
    return;
  }
  int w = graphic->Width(), h = graphic->Height();
  // A 32-pixel picture in a control 105 wide starts at (105 - 32) / 2 = 36. One 205 wide starts at
  // -50, so its middle stays in the middle of the control.
  int x = center_ ? (Width() - w) / 2 : 0;
  int y = center_ ? (Height() - h) / 2 : 0;
  c.StretchDraw(TRect{x, y, x + w, y + h}, *graphic);
}

void TImage::Loaded() {
  TGraphicControl::Loaded();
  const int s = UiPictureScale();
  // Visible() is read here because the loaded properties are in place by now. At scale 1 there is
  // nothing to enlarge.
  if (s <= 1 || Visible()) return;
  const auto* bitmap = dynamic_cast<const TBitmap*>(picture_->Graphic());
  if (!bitmap || bitmap->Empty()) return;
  TBitmap large;
  large.SetDib(std::make_shared<gdi::Dib>(ScaleUpPicture(bitmap->Dib(), s)));
  // The new bitmap is built from pixels alone, so the transparent setting has to be carried over.
  large.SetTransparent(bitmap->Transparent());
  picture_->SetGraphic(&large);
}

namespace {

// Initialising this constant runs the registration, so no other code has to call it.
const bool registered = [] {
  TClassRegistry::Register<TImage>("TImage", "TGraphicControl")
      .Property("Picture",
                [](TComponent& c, const TPropValue& v, TLoadContext& ctx) {
                  // The property holds a resource's name, not the picture: the bytes come from the
                  // load context, and the name goes along with them to the picture.
                  std::string name = TClassInfo::AsString(v);
                  std::string bytes = ctx.ReadResource(name);
                  TClassInfo::Cast<TImage>(c).Picture().LoadFromMemory(
                      name, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
                })
      .Bool<TImage>("AutoSize", &TImage::SetAutoSize)
      .Bool<TImage>("Stretch", &TImage::SetStretch)
      .Bool<TImage>("Center", &TImage::SetCenter)
      .Bool<TImage>("Transparent", &TImage::SetTransparent);
  return true;
}();

}  // namespace

}  // namespace vcl
