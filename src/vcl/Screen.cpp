// The screen object: the screen-wide pointer and the display's figures.
#include "vcl/Screen.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Forms.h"

namespace vcl {

// Null until a screen is assigned; UiPictureScale and UiTextScale test for that and then leave
// sizes unscaled.
TScreen* Screen = nullptr;

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

void TScreen::SetCursor(TCursor v) {
  // Setting the value already held must not make every form refresh its pointer.
  if (v == cursor_) return;
  cursor_ = v;
  // Every window shows the new shape now, not at the next mouse move.
  if (Application)
    for (TForm* form : Application->Forms()) form->UpdateCursor();
}

// Several numbers share one shape: crSQLWait shows the hourglass's, crVSplit and crHSplit the
// sizing arrows', crNoDrop that of crNo. A number not listed falls to the arrow.
TSystemCursor TScreen::Cursors(TCursor cursor) {
  switch (cursor) {
    case crIBeam: return TSystemCursor::IBeam;
    case crHourGlass:
    case crSQLWait: return TSystemCursor::Wait;
    case crCross: return TSystemCursor::Cross;
    case crUpArrow: return TSystemCursor::UpArrow;
    case crSize: return TSystemCursor::SizeAll;
    case crSizeNESW: return TSystemCursor::SizeNESW;
    case crSizeNS:
    case crVSplit: return TSystemCursor::SizeNS;
    case crSizeNWSE: return TSystemCursor::SizeNWSE;
    case crSizeWE:
    case crHSplit: return TSystemCursor::SizeWE;
    case crNo:
    case crNoDrop: return TSystemCursor::No;
    case crHandPoint: return TSystemCursor::Hand;
    case crAppStart: return TSystemCursor::AppStarting;
    case crHelp: return TSystemCursor::Help;
    default: return TSystemCursor::Arrow;
  }
}

TWinControl* TScreen::ActiveControl() const { return activeForm_ ? activeForm_->ActiveControl() : nullptr; }

int TScreen::Width() const { return HasBackend() ? CurrentBackend().ScreenSize().cx : 0; }
int TScreen::Height() const { return HasBackend() ? CurrentBackend().ScreenSize().cy : 0; }

int TScreen::PixelsPerInch() const {
  int ppi = HasBackend() ? CurrentBackend().PixelsPerInch() : 0;
  // Zero or less counts as unreported, so callers always get a positive density.
  return ppi > 0 ? ppi : 96;
}

int TScreen::PictureScaleFor(int pixelsPerInch) {
  // Capped so that a bogus figure cannot multiply a picture's memory without bound.
  return std::clamp(pixelsPerInch / 96, 1, 8);
}

gdi::Dib ScaleUpPicture(const gdi::Dib& picture, int factor) {
  // A factor below 1 is taken as 1, which gives a plain copy.
  factor = std::max(factor, 1);
  gdi::Dib out(picture.Width() * factor, picture.Height() * factor);
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint32_t* from = picture.Row(y);
    std::uint32_t* first = out.Row(y * factor);
    // Only the first output row of each block is built pixel by pixel; the loop below copies it to
    // the other factor - 1 rows.
    for (int x = 0; x < picture.Width(); ++x) std::fill_n(first + x * factor, factor, from[x]);
    for (int k = 1; k < factor; ++k) std::copy_n(first, out.Width(), out.Row(y * factor + k));
  }
  // The flag is not part of the copied pixels, so it is carried over separately.
  out.SetHasAlpha(picture.HasAlpha());
  return out;
}

int UiPictureScale() { return Screen ? Screen->PictureScale() : 1; }

int TScreen::TextScaleFor(int at96, int pixelsPerInch) {
  // MulDiv's rounding, half away from zero; a bogus density is capped as PictureScaleFor caps it.
  const long long ppi = std::clamp(pixelsPerInch > 0 ? pixelsPerInch : 96, 1, 96 * 8);
  // The product is taken in 64 bits so that a large length times the density cannot overflow.
  const long long n = static_cast<long long>(at96) * ppi;
  // 11 at 144 dpi: 1584 + 48 = 1632, and 1632 / 96 = 17. A negative length is negated first, so
  // -11 gives -17.
  return static_cast<int>(n >= 0 ? (n + 48) / 96 : -((-n + 48) / 96));
}

int UiTextScale(int at96) { return Screen ? Screen->TextScale(at96) : at96; }

// Counted from the application's list, so it is 0 while there is no application.
int TScreen::FormCount() const { return Application ? static_cast<int>(Application->Forms().size()) : 0; }

// A negative index turns into a huge unsigned one, which at() rejects like one past the end.
TForm* TScreen::Forms(int index) const { return Application->Forms().at(static_cast<std::size_t>(index)); }

}  // namespace vcl
