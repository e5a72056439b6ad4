// TBitmap: pixels shared until written, nearest-neighbour drawing, glyph transparency, a canvas of its own.
#include "vcl/Bitmap.h"

#include <algorithm>

#include "formats/Bmp.h"
#include "vcl/Canvas.h"

namespace vcl {
namespace {

// Keeps a bitmap's pixels in a shared buffer that copies of the bitmap use together until one of
// them needs its own. Asking for the canvas makes the buffer private, and from then on each method
// that replaces the buffer calls Retarget, which keeps it private and points the canvas at it. The
// canvas holds only a plain pointer to the buffer, so a new path that replaces dib_ must do the
// same.
TColor PixelToColor(std::uint32_t argb) {
  return static_cast<TColor>(RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)));
}

}  // namespace

TBitmap::TBitmap() : dib_(std::make_shared<gdi::Dib>()) {}

TBitmap::~TBitmap() = default;

// Shares the pixels but not the canvas; the copy makes its own when first asked.
TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(other),
      dib_(other.dib_),
      transparent_(other.transparent_),
      transparentMode_(other.transparentMode_),
      transparentColor_(other.transparentColor_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  dib_ = other.dib_;
  Retarget();
  transparent_ = other.transparent_;
  transparentMode_ = other.transparentMode_;
  transparentColor_ = other.transparentColor_;
  Changed();
  return *this;
}

int TBitmap::Width() const { return dib_->Width(); }
int TBitmap::Height() const { return dib_->Height(); }
bool TBitmap::Empty() const { return dib_->Empty(); }

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  auto resized = std::make_shared<gdi::Dib>();
  if (width > 0 && height > 0) {
    resized = std::make_shared<gdi::Dib>(width, height, gdi::Dib::Fill::Uninitialized);
    // Added area is opaque white; the old pixels are then copied over from row 0, column 0, so
    // growing 10 x 10 to 20 x 5 keeps 10 pixels in each of 5 rows.
    std::fill(resized->Bits(), resized->Bits() + resized->PixelCount(), 0xFFFFFFFFu);
    int keepW = std::min(width, Width()), keepH = std::min(height, Height());
    for (int y = 0; y < keepH; ++y) std::copy_n(dib_->Row(y), keepW, resized->Row(y));
    resized->SetHasAlpha(dib_->HasAlpha());
  }
  dib_ = std::move(resized);
  Retarget();
  Changed();
}

void TBitmap::SetDib(std::shared_ptr<gdi::Dib> dib) {
  // Null stands for an empty bitmap, so dib_ is never null and the other methods need not check.
  dib_ = dib ? std::move(dib) : std::make_shared<gdi::Dib>();
  Retarget();
  Changed();
}

void TBitmap::Unshare() {
  // A count of 1 means this bitmap is the sole holder, so nothing is copied.
  if (dib_.use_count() <= 1) return;
  auto copy = std::make_shared<gdi::Dib>();
  if (!dib_->Empty()) {
    copy = std::make_shared<gdi::Dib>(dib_->Width(), dib_->Height(), gdi::Dib::Fill::Uninitialized);
    std::copy_n(dib_->Bits(), dib_->PixelCount(), copy->Bits());
    copy->SetHasAlpha(dib_->HasAlpha());
  }
  dib_ = std::move(copy);
}

// A canvas that exists may be drawn on at any time, so it never draws on shared pixels.
void TBitmap::Retarget() {
  if (!canvas_) return;
  Unshare();
  if (canvas_->Target() != dib_.get()) canvas_->SetTarget(dib_.get());
}

TCanvas& TBitmap::Canvas() {
  // Whoever asks for the canvas may draw: the pixels become this bitmap's own.
  Unshare();
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(dib_.get());
  else if (canvas_->Target() != dib_.get()) canvas_->SetTarget(dib_.get());
  return *canvas_;
}

void TBitmap::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return transparentColor_;
  if (Empty()) return clDefault;
  // In automatic mode the colour is the first pixel of the last row, without its alpha: 0xFF112233
  // becomes 0x00332211, as RGB puts red in the low byte.
  return PixelToColor(dib_->Row(dib_->Height() - 1)[0]);
}

void TBitmap::SetTransparentColor(TColor color) {
  transparentColor_ = color;
  transparentMode_ = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == transparentMode_) return;
  if (mode == tmAuto) transparentColor_ = clDefault;
  else transparentColor_ = TransparentColor();
  transparentMode_ = mode;
  Changed();
}

void TBitmap::Draw(TCanvas& canvas, const RECT& rect) const {
  HDC dc = canvas.Handle();
  if (!dc || Empty()) return;
  if (!transparent_) {
    gdi::DrawPicture(dc, rect, *dib_);
    return;
  }
  HDC source = CreateCompatibleDC(dc);
  HBITMAP bitmap = gdi::CreateBitmapFromDib(dib_);
  HGDIOBJ old = SelectObject(source, bitmap);
  TransparentBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, Width(),
                 Height(), ColorToRGB(TransparentColor()));
  // The old bitmap goes back first, since GDI does not delete a bitmap still selected into a
  // device context.
  SelectObject(source, old);
  DeleteObject(bitmap);
  DeleteDC(source);
}

void TBitmap::ReadDescriptor(int fd) {
  // The file is read completely before dib_ is replaced, so a read that throws leaves the old
  // picture in place.
  auto dib = std::make_shared<gdi::Dib>(formats::ReadBmp(fd));
  dib_ = std::move(dib);
  Retarget();
}

}  // namespace vcl
