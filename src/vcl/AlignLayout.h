// Alignment layout as a pure function of a container's client rectangle and its children.
#pragma once

#include <vector>

#include "vcl/Types.h"

namespace vcl {

struct TAlignItem {
  TAlign align = alNone;
  TRect bounds;  // current bounds in the container's client coordinates
  bool visible = true;
};

// New bounds for every item, in the same order. Edges are served top, bottom, left,
// right, then the filling items; on one edge the item lying further out goes first
// (ties keep the given order); an aligned item keeps its extent across the edge and
// spans what is still free along it. Hidden and unaligned items keep their bounds.
std::vector<TRect> AlignItems(const TRect& client, const std::vector<TAlignItem>& items);

}  // namespace vcl
