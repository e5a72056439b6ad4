// Alignment layout: edges first, outermost first, then the client fill.
#include "vcl/AlignLayout.h"

#include <algorithm>
#include <numeric>

namespace vcl {

namespace {

// How far out an item lies on its edge: smaller is further out.
long Outness(const TAlignItem& item) {
  switch (item.align) {
    case alTop: return item.bounds.top;
    case alBottom: return -static_cast<long>(item.bounds.bottom);
    case alLeft: return item.bounds.left;
    case alRight: return -static_cast<long>(item.bounds.right);
    default: return 0;
  }
}

}  // namespace

std::vector<TRect> AlignItems(const TRect& client, const std::vector<TAlignItem>& items) {
  std::vector<TRect> result;
  result.reserve(items.size());
  for (const TAlignItem& item : items) result.push_back(item.bounds);
  TRect free = client;
  for (TAlign edge : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].visible && items[i].align == edge) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return Outness(items[a]) < Outness(items[b]); });
    for (std::size_t i : order) {
      const TRect& b = items[i].bounds;
      TRect& r = result[i];
      switch (edge) {
        case alTop:
          r = {free.left, free.top, free.right, free.top + b.Height()};
          free.top = r.bottom;
          break;
        case alBottom:
          r = {free.left, free.bottom - b.Height(), free.right, free.bottom};
          free.bottom = r.top;
          break;
        case alLeft:
          r = {free.left, free.top, free.left + b.Width(), free.bottom};
          free.left = r.right;
          break;
        case alRight:
          r = {free.right - b.Width(), free.top, free.right, free.bottom};
          free.right = r.left;
          break;
        default: r = {free.left, free.top, std::max(free.left, free.right), std::max(free.top, free.bottom)}; break;
      }
      // A container too small for its bars leaves them their extent but no negative span.
      if (r.right < r.left) r.right = r.left;
      if (r.bottom < r.top) r.bottom = r.top;
    }
  }
  return result;
}

}  // namespace vcl
