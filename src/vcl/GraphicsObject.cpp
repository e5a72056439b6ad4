// The change notification shared by fonts, pens and brushes.
#include "vcl/GraphicsObject.h"

namespace vcl {

void TGraphicsObject::Changed() {
  HGDIOBJ old = TakeHandle();
  if (onChange_) onChange_(this);
  if (old) DeleteObject(old);
}

}  // namespace vcl
