// Rectangle arithmetic.
#include "vcl/Types.h"

#include <algorithm>

namespace vcl {

// Computes the overlap and the bounding box of two rectangles; an empty operand adds nothing to
// the bounding box.
TRect TRect::Intersect(const TRect& o) const {
  TRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  // Rectangles that merely touch or lie apart give all zeros, not inverted sides.
  if (r.IsEmpty()) return {};
  return r;
}

TRect TRect::Union(const TRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

}  // namespace vcl
