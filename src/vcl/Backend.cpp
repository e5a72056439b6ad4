// The chosen backend, the platform's double-click rule and where its pop-ups go.
#include "vcl/Backend.h"

#include <algorithm>
#include <cstdlib>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {
// Keeps the program's single backend in a function-local static, so it is ready whenever it is
// first asked for, and holds the placement rule for pop-ups and the double-click test.
std::unique_ptr<TBackend>& Slot() {
  static std::unique_ptr<TBackend> backend;
  return backend;
}
}  // namespace

TBackend& CurrentBackend() {
  if (!Slot()) throw rtl::EInvalidOperation("No window system is available");
  return *Slot();
}

void SetBackend(std::unique_ptr<TBackend> backend) { Slot() = std::move(backend); }

bool HasBackend() { return Slot() != nullptr; }

POINT PlacePopup(const RECT& anchor, SIZE size, const RECT& work) {
  POINT at{anchor.left, anchor.bottom};
  if (at.x + size.cx > work.right) at.x = work.right - size.cx;
  if (at.y + size.cy > work.bottom) {
    // With the anchor from 700 to 720, a height of 100 and a work area from 0 to 768, the bottom
    // would be 820, so the pop-up goes to 600.
    if (anchor.top - size.cy >= work.top) at.y = anchor.top - size.cy;
    else at.y = work.bottom - size.cy;
  }
  // Applied last, so a pop-up larger than the work area keeps its top-left corner visible.
  at.x = std::max<LONG>(at.x, work.left);
  at.y = std::max<LONG>(at.y, work.top);
  return at;
}

bool TDoubleClickDetector::Press(std::uint32_t surface, int button, int x, int y, std::int64_t now) {
  bool isDouble = armed_ && surface == surface_ && button == button_ && now - time_ <= kTimeMs &&
                  std::abs(x - x_) <= kBoxWidth / 2 && std::abs(y - y_) <= kBoxHeight / 2;
  // A third press starts a new pair, as on the platform.
  armed_ = !isDouble;
  surface_ = surface;
  button_ = button;
  x_ = x;
  y_ = y;
  time_ = now;
  return isDouble;
}

}  // namespace vcl
