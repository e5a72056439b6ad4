// The screen object: the screen-wide pointer, the active form and the display's size.
#pragma once

#include <vector>

#include "win/gdi/Dib.h"

#include "vcl/Backend.h"
#include "vcl/Controls.h"

namespace vcl {

class TForm;

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);

  // While not crDefault it overrides the pointer of every window; set back to
  // crDefault, the window under the mouse shows its own pointer at once.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  // The window system's shape for a pointer number (crDefault is the arrow).
  static TSystemCursor Cursors(TCursor cursor);

  TForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const;
  int Width() const;
  int Height() const;
  // The display's density; 96 when the window system reports none.
  int PixelsPerInch() const;
  // The whole multiple at which pictures of the user interface are drawn: 2 at 192 dpi,
  // 1 up to 191, so a glyph's pixels stay square blocks instead of blurring.
  int PictureScale() const { return PictureScaleFor(PixelsPerInch()); }
  static int PictureScaleFor(int pixelsPerInch);
  // A length that text sets (a system font's height, a caption's or a menu row's, a
  // dialog's layout) grows with the density itself, as the platform's system metrics do:
  // 11 at 96 dpi is 14 at 120, 17 at 144, 22 at 192. At whole multiples of 96 it is the
  // picture scale's multiple, so a dense display's layout and pictures agree.
  int TextScale(int at96) const { return TextScaleFor(at96, PixelsPerInch()); }
  static int TextScaleFor(int at96, int pixelsPerInch);
  int FormCount() const;
  TForm* Forms(int index) const;

  void SetActiveForm(TForm* form) { activeForm_ = form; }

 private:
  TCursor cursor_ = crDefault;
  TForm* activeForm_ = nullptr;
};

extern TScreen* Screen;

// Each pixel of a picture as a factor x factor block (nearest neighbour).
gdi::Dib ScaleUpPicture(const gdi::Dib& picture, int factor);

// Screen's PictureScale, 1 without a screen.
int UiPictureScale();
// Screen's TextScale, the length itself without a screen.
int UiTextScale(int at96);

}  // namespace vcl
