// The chosen backend and the platform's double-click rule.
#include "vcl/Backend.h"

#include <cstdlib>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {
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
