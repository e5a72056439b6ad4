// TBrush: attributes with change notification, realised as a solid, hatched, pattern or null brush.
#include "vcl/Brush.h"

#include "vcl/Bitmap.h"

namespace vcl {

TBrush::~TBrush() {
  if (handle_) DeleteObject(handle_);
}

TBrush::TBrush(const TBrush& other)
    : TGraphicsObject(other), color_(other.color_), style_(other.style_), bitmap_(other.bitmap_) {}

TBrush& TBrush::operator=(const TBrush& other) {
  Assign(other);
  return *this;
}

void TBrush::Assign(const TBrush& source) {
  if (color_ == source.color_ && style_ == source.style_ && bitmap_ == source.bitmap_) return;
  color_ = source.color_;
  style_ = source.style_;
  bitmap_ = source.bitmap_;
  Changed();
}

void TBrush::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  // As on the platform, giving a clear brush a colour makes it solid.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
  if (bitmap == bitmap_) return;
  bitmap_ = bitmap;
  Changed();
}

HBRUSH TBrush::Handle() const {
  if (handle_) return handle_;
  if (bitmap_ && !bitmap_->Empty()) {
    HBITMAP pattern = gdi::CreateBitmapFromDib(bitmap_->SharedDib());
    handle_ = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own reference to the pixels
  } else if (style_ == bsSolid) {
    handle_ = CreateSolidBrush(ColorToRGB(color_));
  } else if (style_ == bsClear) {
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  } else {
    // bsHorizontal .. bsDiagCross follow HS_HORIZONTAL .. HS_DIAGCROSS.
    handle_ = CreateHatchBrush(static_cast<int>(style_) - static_cast<int>(bsHorizontal), ColorToRGB(color_));
  }
  return handle_;
}

HGDIOBJ TBrush::TakeHandle() {
  HGDIOBJ old = handle_;
  handle_ = nullptr;
  return old;
}

}  // namespace vcl
