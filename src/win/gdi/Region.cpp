// Region arithmetic: a sweep over the bands of both operands, spans combined row group by row group.
#include "win/gdi/Region.h"

#include <algorithm>
#include <climits>

#include "win/gdi/Gdi.h"
#include "win/gdi/Transform.h"

namespace gdi {

namespace {

int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return false;
  }
}

// Merges two span lists under a boolean operation.
void CombineSpans(const std::vector<int>* a, const std::vector<int>* b, int mode, std::vector<int>& out) {
  static const std::vector<int> none;
  const std::vector<int>& sa = a ? *a : none;
  const std::vector<int>& sb = b ? *b : none;
  out.clear();
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  while (i < sa.size() || j < sb.size()) {
    const int xa = i < sa.size() ? sa[i] : INT_MAX;
    const int xb = j < sb.size() ? sb[j] : INT_MAX;
    const int x = std::min(xa, xb);
    if (xa == x) { inA = !inA; ++i; }
    if (xb == x) { inB = !inB; ++j; }
    const bool now = Apply(mode, inA, inB);
    if (now != inOut) {
      if (!now && !out.empty() && out.back() == x) out.pop_back();  // empty span
      else out.push_back(x);
      inOut = now;
    }
  }
}

}  // namespace

RECT NormalizeRect(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

bool IntersectRects(const RECT& a, const RECT& b, RECT& out) {
  out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (out.left >= out.right || out.top >= out.bottom) {
    out = {};
    return false;
  }
  return true;
}

Region::Region(const RECT& rect) {
  const RECT r = NormalizeRect(rect);
  if (r.left < r.right && r.top < r.bottom) AppendBand(r.top, r.bottom, {r.left, r.right});
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  return rects_ == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return {};
  RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const RegionBand& band : bands_) {
    box.left = std::min(box.left, band.x.front());
    box.right = std::max(box.right, band.x.back());
  }
  return box;
}

std::size_t Region::RectCount() const { return rects_; }

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  out.reserve(rects_);
  for (const RegionBand& band : bands_)
    for (std::size_t i = 0; i + 1 < band.x.size(); i += 2) out.push_back({band.x[i], band.top, band.x[i + 1], band.bottom});
  return out;
}

bool Region::Contains(int x, int y) const {
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const RegionBand& b) { return v < b.bottom; });
  if (it == bands_.end() || y < it->top) return false;
  auto xs = std::upper_bound(it->x.begin(), it->x.end(), x);
  return (xs - it->x.begin()) % 2 == 1;
}

bool Region::Intersects(const RECT& rect) const {
  const RECT r = NormalizeRect(rect);
  if (r.left >= r.right || r.top >= r.bottom) return false;
  for (const RegionBand& band : bands_) {
    if (band.bottom <= r.top) continue;
    if (band.top >= r.bottom) break;
    for (std::size_t i = 0; i + 1 < band.x.size(); i += 2)
      if (band.x[i] < r.right && band.x[i + 1] > r.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RegionBand& band : bands_) {
    band.top = SaturatingAdd(band.top, dy);
    band.bottom = SaturatingAdd(band.bottom, dy);
    for (int& x : band.x) x = SaturatingAdd(x, dx);
  }
  // Saturation can collapse bands or spans to nothing; rebuild when it did.
  bool degenerate = false;
  for (const RegionBand& band : bands_) {
    if (band.top >= band.bottom) degenerate = true;
    for (std::size_t i = 0; i + 1 < band.x.size(); i += 2)
      if (band.x[i] >= band.x[i + 1]) degenerate = true;
  }
  if (degenerate) {
    Region copy;
    copy.bands_ = std::move(bands_);
    bands_.clear();
    rects_ = 0;
    for (RegionBand& band : copy.bands_) {
      if (band.top >= band.bottom) continue;
      std::vector<int> x;
      for (std::size_t i = 0; i + 1 < band.x.size(); i += 2)
        if (band.x[i] < band.x[i + 1]) { x.push_back(band.x[i]); x.push_back(band.x[i + 1]); }
      AppendBand(band.top, band.bottom, x);
    }
  }
}

bool Region::AppendBand(int top, int bottom, const std::vector<int>& x) {
  if (top >= bottom || x.empty()) return true;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().x == x) {
    bands_.back().bottom = bottom;
    return true;
  }
  if (rects_ + x.size() / 2 > kMaxRects) return false;
  bands_.push_back({top, bottom, x});
  rects_ += x.size() / 2;
  return true;
}

bool Region::Combine(const Region& a, const Region& b, int mode, Region& out) {
  Region result;
  std::vector<int> ys;
  ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
  for (const Region* r : {&a, &b})
    for (const RegionBand& band : r->bands_) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::size_t ia = 0, ib = 0;
  std::vector<int> spans;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    const std::vector<int>* sa = ia < a.bands_.size() && a.bands_[ia].top <= y0 ? &a.bands_[ia].x : nullptr;
    const std::vector<int>* sb = ib < b.bands_.size() && b.bands_[ib].top <= y0 ? &b.bands_[ib].x : nullptr;
    if (!sa && !sb) continue;
    CombineSpans(sa, sb, mode, spans);
    if (!result.AppendBand(y0, y1, spans)) return false;
  }
  out = std::move(result);
  return true;
}

bool Region::Intersect(const RECT& rect) {
  return Combine(*this, Region(rect), RGN_AND, *this);
}

}  // namespace gdi
