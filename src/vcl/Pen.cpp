// TPen: attributes with change notification, realised with CreatePen; modes as ROP2 codes.
#include "vcl/Pen.h"

namespace vcl {

// Holds the attributes of a pen and makes its GDI handle only when Handle is asked for. Setters
// and Assign ignore equal values and otherwise store the new ones and call Changed. The mix mode
// stays out of the handle and is translated here to a ROP2 code instead.
int PenModeToRop2(TPenMode mode) {
  // Indexed by TPenMode, so the order must match that enum entry for entry.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  // A negative mode becomes a huge unsigned index, so one range test catches both ends and falls
  // back to plain copying.
  auto index = static_cast<unsigned>(mode);
  return index < std::size(kRop2) ? kRop2[index] : R2_COPYPEN;
}

TPen::~TPen() {
  if (handle_) DeleteObject(handle_);
}

// The handle is left out: both pens would delete the same one. The copy makes its own on first
// use.
TPen::TPen(const TPen& other)
    : TGraphicsObject(other), color_(other.color_), width_(other.width_), style_(other.style_), mode_(other.mode_) {}

TPen& TPen::operator=(const TPen& other) {
  Assign(other);
  return *this;
}

void TPen::Assign(const TPen& source) {
  if (color_ == source.color_ && width_ == source.width_ && style_ == source.style_ && mode_ == source.mode_) return;
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  mode_ = source.mode_;
  Changed();
}

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TPen::SetWidth(int width) {
  if (width < 0) width = 0;
  if (width == width_) return;
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TPen::SetMode(TPenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Changed();
}

HPEN TPen::Handle() const {
  if (!handle_) {
    // TPenStyle follows the PS_ numbering: solid, dash, dot, dash-dot, dash-dot-dot, null, inside frame.
    handle_ = CreatePen(static_cast<int>(style_), width_, ColorToRGB(color_));
  }
  return handle_;
}

// Ownership passes to the caller, and the next Handle call makes a new pen from the current
// attributes.
HGDIOBJ TPen::TakeHandle() {
  HGDIOBJ old = handle_;
  handle_ = nullptr;
  return old;
}

}  // namespace vcl
