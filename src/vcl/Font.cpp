// TFont: attributes with change notification, and the LOGFONT they are realised from.
#include "vcl/Font.h"

#include <cmath>
#include <cstring>

namespace vcl {

// Holds a font's attributes and builds an HFONT from them on demand. Each setter ignores an
// unchanged value, otherwise stores it and calls Changed. Handle caches what it creates from
// LogFont, and TakeHandle gives that handle up, so the next Handle call builds one from the
// current attributes. Pixels per inch serve only to convert between height and points.
TFont::TFont() = default;

TFont::~TFont() {
  if (handle_) DeleteObject(handle_);
}

// handle_ is left out: each font deletes its own handle, and sharing one would delete it twice.
TFont::TFont(const TFont& other)
    : TGraphicsObject(other),
      name_(other.name_),
      height_(other.height_),
      color_(other.color_),
      style_(other.style_),
      charset_(other.charset_),
      pitch_(other.pitch_),
      pixelsPerInch_(other.pixelsPerInch_) {}

TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

bool TFont::SameAs(const TFont& other) const {
  // Pixels per inch are not compared, as they don't enter the LOGFONT.
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ && style_ == other.style_ &&
         charset_ == other.charset_ && pitch_ == other.pitch_;
}

void TFont::Assign(const TFont& source) {
  if (this == &source) return;
  // Taken before the comparison, so it is copied even when the rest is equal and no change is
  // raised.
  pixelsPerInch_ = source.pixelsPerInch_;
  if (SameAs(source)) return;
  name_ = source.name_;
  height_ = source.height_;
  color_ = source.color_;
  style_ = source.style_;
  charset_ = source.charset_;
  pitch_ = source.pitch_;
  Changed();
}

void TFont::SetName(const std::string& name) {
  // An empty name would fall back silently; the platform keeps the old one.
  if (name.empty() || name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

// Rounded half away from zero, as MulDiv rounds.
static int MulDivRound(int value, int numerator, int denominator) {
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  // Division truncates toward zero, so the magnitude is rounded and the sign put back. For -11 *
  // 72 / 96 that is (792 + 48) / 96 = 8, hence -8; adding half to -792 directly would give -7.
  long long q = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
  return static_cast<int>(q);
}

int TFont::Size() const { return -MulDivRound(height_, 72, pixelsPerInch_); }

// 8 points at 96 pixels per inch become (768 + 36) / 72 = 11, so the height is -11. If the height
// is already that, SetHeight raises no change.
void TFont::SetSize(int points) { SetHeight(-MulDivRound(points, pixelsPerInch_, 72)); }

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Changed();
}

LOGFONTA TFont::LogFont() const {
  LOGFONTA lf{};
  lf.lfHeight = height_;
  lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  switch (pitch_) {
    case fpFixed: lf.lfPitchAndFamily = FIXED_PITCH; break;
    case fpVariable: lf.lfPitchAndFamily = VARIABLE_PITCH; break;
    default: lf.lfPitchAndFamily = DEFAULT_PITCH; break;
  }
  // Longer names are cut to leave room for the terminating NUL.
  std::size_t n = std::min(name_.size(), sizeof(lf.lfFaceName) - 1);
  std::memcpy(lf.lfFaceName, name_.data(), n);
  lf.lfFaceName[n] = '\0';
  return lf;
}

HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTA lf = LogFont();
    // If creation fails, handle_ stays null and the next call tries again.
    handle_ = CreateFontIndirectA(&lf);
  }
  return handle_;
}

HGDIOBJ TFont::TakeHandle() {
  HGDIOBJ old = handle_;
  handle_ = nullptr;
  return old;
}

}  // namespace vcl
