// The screen object: the screen-wide pointer, the active form and the display's size.
#pragma once

#include <vector>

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
  int FormCount() const;
  TForm* Forms(int index) const;

  void SetActiveForm(TForm* form) { activeForm_ = form; }

 private:
  TCursor cursor_ = crDefault;
  TForm* activeForm_ = nullptr;
};

extern TScreen* Screen;

}  // namespace vcl
