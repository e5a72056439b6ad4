// Region arithmetic: a sweep over the bands of both operands, spans combined row group by row group.
#include "win/gdi/Region.h"

#include <algorithm>
#include <climits>

#include "win/gdi/Gdi.h"
#include "win/gdi/Transform.h"

namespace gdi {

namespace {

// The sum is formed in 64 bits, so it cannot overflow before ClampToInt brings it back into range.
int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }

// Every mode gives false when both inputs are false, so rows and columns outside both operands
// stay out of the result. An unknown mode gives false throughout, which makes the combined region
// empty.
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
  // Spans are half-open, so passing an edge flips whether the sweep is inside that operand. XOR of
  // [0, 10) and [5, 15) meets edges 0, 5, 10 and 15, switches the output on, off, on, off, and
  // leaves [0, 5) and [10, 15).
  bool inA = false, inB = false, inOut = false;
  while (i < sa.size() || j < sb.size()) {
    const int xa = i < sa.size() ? sa[i] : INT_MAX;
    const int xb = j < sb.size() ? sb[j] : INT_MAX;
    const int x = std::min(xa, xb);
    if (xa == x) {
      inA = !inA;
      ++i;
    }
    // Not an else: edges of both operands at the same x are taken together before the state is
    // judged. OR of [0, 5) and [5, 9) therefore gives [0, 9) with no seam at 5.
    if (xb == x) {
      inB = !inB;
      ++j;
    }
    const bool now = Apply(mode, inA, inB);
    if (now != inOut) {
      if (!now && !out.empty() && out.back() == x) out.pop_back();  // empty span
      else out.push_back(x);
      inOut = now;
    }
  }
}

// The span pairs of `x` that [l, r) touches: [first, last), as pair indices.
std::pair<std::size_t, std::size_t> TouchedSpans(const std::vector<int>& x, int l, int r) {
  // Half-open bounds again: a pair ending exactly at l or starting exactly at r is not touched.
  // With pairs 0-4, 6-10, 12-20 and [4, 12), the searches give first = 1 and last = 2. The second
  // search starts from the first one's answer, so last is never below first.
  std::size_t a = 0, b = x.size() / 2;
  while (a < b) {  // the first pair ending after l
    const std::size_t m = (a + b) / 2;
    if (x[2 * m + 1] > l) b = m;
    else a = m + 1;
  }
  std::size_t c = a, d = x.size() / 2;
  while (c < d) {  // the first pair starting at or after r
    const std::size_t m = (c + d) / 2;
    if (x[2 * m] >= r) d = m;
    else c = m + 1;
  }
  return {a, c};
}

// x minus [l, r), in place: the pairs it touches give way to what is left of them.
void CutSpans(std::vector<int>& x, int l, int r) {
  const auto [first, last] = TouchedSpans(x, l, r);
  if (first >= last) return;
  // At most two pieces survive: what the first touched pair has left of l, and what the last has
  // right of r. Pairs between them vanish.
  int keep[4];
  int n = 0;
  if (x[2 * first] < l) {
    keep[n++] = x[2 * first];
    keep[n++] = l;
  }
  if (x[2 * last - 1] > r) {
    keep[n++] = r;
    keep[n++] = x[2 * last - 1];
  }
  const auto from = x.begin() + static_cast<std::ptrdiff_t>(2 * first);
  const auto to = x.begin() + static_cast<std::ptrdiff_t>(2 * last);
  const std::ptrdiff_t old = to - from;
  // The kept values overwrite the old ones, and only the difference in length is erased or
  // inserted. The list grows only when one pair is split: 0-10 minus [3, 6) turns two values into
  // 0, 3, 6, 10.
  std::copy(keep, keep + std::min<std::ptrdiff_t>(n, old), from);
  if (n < old) x.erase(from + n, to);
  else if (n > old) x.insert(to, keep + old, keep + n);
}

// x within [l, r), in place.
void IntersectSpans(std::vector<int>& x, int l, int r) {
  const auto [first, last] = TouchedSpans(x, l, r);
  if (first >= last) {
    x.clear();
    return;
  }
  // The tail goes before the head, because erasing the head shifts the positions that last refers
  // to.
  x.erase(x.begin() + static_cast<std::ptrdiff_t>(2 * last), x.end());
  x.erase(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(2 * first));
  // Only the outermost remaining spans can stick out of [l, r), so trimming the two ends is
  // enough.
  x.front() = std::max(x.front(), l);
  x.back() = std::min(x.back(), r);
}

}  // namespace

RECT NormalizeRect(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Rectangles that merely share an edge do not intersect. On false, out is zeroed rather than left
// with crossed edges.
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

// The answer rests on rects_, the number of spans summed over all bands, so code that changes
// bands_ must keep that count in step.
int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  return rects_ == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return {};
  // Bands are sorted, so the first and last give the vertical extent; the horizontal one needs a
  // pass over them all.
  RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const RegionBand& band : bands_) {
    box.left = std::min(box.left, band.x.front());
    box.right = std::max(box.right, band.x.back());
  }
  return box;
}

std::size_t Region::RectCount() const { return rects_; }

// One rectangle per span per band, so a column running through two bands comes out as two
// rectangles.
std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  out.reserve(rects_);
  for (const RegionBand& band : bands_)
    for (std::size_t i = 0; i + 1 < band.x.size(); i += 2)
      out.push_back({band.x[i], band.top, band.x[i + 1], band.bottom});
  return out;
}

bool Region::Contains(int x, int y) const {
  // Finds the first band ending below y. The row may still fall in a gap above that band, hence
  // the test of its top.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const RegionBand& b) { return v < b.bottom; });
  if (it == bands_.end() || y < it->top) return false;
  auto xs = std::upper_bound(it->x.begin(), it->x.end(), x);
  // An odd number of edges at or before x means inside. For the span 2-5, x = 2 counts one edge
  // and is in, while x = 5 counts two and is out.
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
    // AppendBand adds to both bands_ and rects_, so both must start from nothing here.
    bands_.clear();
    rects_ = 0;
    for (RegionBand& band : copy.bands_) {
      if (band.top >= band.bottom) continue;
      std::vector<int> x;
      for (std::size_t i = 0; i + 1 < band.x.size(); i += 2)
        if (band.x[i] < band.x[i + 1]) {
          x.push_back(band.x[i]);
          x.push_back(band.x[i + 1]);
        }
      // Only surviving spans are passed on, so the count cannot rise above what the region held
      // before.
      AppendBand(band.top, band.bottom, x);
    }
  }
}

bool Region::AppendBand(int top, int bottom, const std::vector<int>& x) {
  // Nothing to add counts as success; false is kept for the size limit.
  if (top >= bottom || x.empty()) return true;
  // Extending the last band adds no rectangles, so it works even at the limit.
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
  // Built apart from out, so out may be one of the operands, as CombineRect makes it, and a
  // failure leaves it as it was.
  Region result;
  std::vector<int> ys;
  ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
  for (const Region* r : {&a, &b})
    for (const RegionBand& band : r->bands_) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  std::sort(ys.begin(), ys.end());
  // Between two neighbouring boundaries neither operand changes. Rows [0, 10) and [5, 15) give the
  // groups [0, 5), [5, 10) and [10, 15), the middle one with spans from both.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::size_t ia = 0, ib = 0;
  std::vector<int> spans;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    // The current band ends below y0 but may start later; then this operand has a gap here and
    // takes part with no spans.
    const std::vector<int>* sa = ia < a.bands_.size() && a.bands_[ia].top <= y0 ? &a.bands_[ia].x : nullptr;
    const std::vector<int>* sb = ib < b.bands_.size() && b.bands_[ib].top <= y0 ? &b.bands_[ib].x : nullptr;
    if (!sa && !sb) continue;
    CombineSpans(sa, sb, mode, spans);
    if (!result.AppendBand(y0, y1, spans)) return false;
  }
  out = std::move(result);
  return true;
}

bool Region::Intersect(const RECT& rect) { return CombineRect(rect, RGN_AND); }

bool Region::CombineRect(const RECT& rect, int mode) {
  if (mode != RGN_AND && mode != RGN_DIFF) return Combine(*this, Region(rect), mode, *this);
  const RECT r = NormalizeRect(rect);
  if (r.left >= r.right || r.top >= r.bottom) {
    // An empty rectangle leaves nothing under AND and removes nothing under DIFF.
    if (mode == RGN_AND) Clear();
    return true;
  }
  // The bands that rows [r.top, r.bottom) cross: [lo, hi).
  auto lo =
      std::upper_bound(bands_.begin(), bands_.end(), r.top, [](int v, const RegionBand& b) { return v < b.bottom; });
  auto hi = std::lower_bound(lo, bands_.end(), r.bottom, [](const RegionBand& b, int v) { return b.top < v; });
  std::size_t first = static_cast<std::size_t>(lo - bands_.begin()),
              last = static_cast<std::size_t>(hi - bands_.begin());
  if (mode == RGN_AND) {
    bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(last), bands_.end());
    bands_.erase(bands_.begin(), bands_.begin() + static_cast<std::ptrdiff_t>(first));
    if (bands_.empty()) {
      rects_ = 0;
      return true;
    }
    bands_.front().top = std::max(bands_.front().top, static_cast<int>(r.top));
    bands_.back().bottom = std::min(bands_.back().bottom, static_cast<int>(r.bottom));
    // Counted afresh, since whole bands and single spans may both have gone.
    rects_ = 0;
    for (RegionBand& band : bands_) {
      IntersectSpans(band.x, r.left, r.right);
      rects_ += band.x.size() / 2;
    }
    // Trimming can empty a band or make neighbours equal: spans 0-5 and 0-9 cut to [0, 4) both
    // become 0-4.
    NormalizeBands(0, bands_.size());
    return true;
  }
  if (first == last) return true;
  // A cut splits each span it falls inside at most once; bands it only partly covers keep a copy.
  std::size_t growth = last - first;
  if (bands_[first].top < r.top) growth += bands_[first].x.size() / 2;
  if (bands_[last - 1].bottom > r.bottom) growth += bands_[last - 1].x.size() / 2;
  // The estimate is an upper bound, so passing the limit is not yet a failure: Combine finds the
  // exact result. This comes before any in-place change, which keeps the region whole on false.
  if (rects_ + growth > kMaxRects) {
    Region out;
    if (!Combine(*this, Region(r), RGN_DIFF, out)) return false;
    *this = std::move(out);
    return true;
  }
  // Rows of the end bands that the cut does not cross become bands of their own.
  if (bands_[first].top < r.top) {
    // Cutting rows [4, 6) from a band of rows [0, 10) leaves bands [0, 4), [4, 6) and [6, 10), and
    // only the middle one has its spans cut.
    RegionBand above = bands_[first];
    above.bottom = r.top;
    bands_[first].top = r.top;
    rects_ += above.x.size() / 2;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(first), std::move(above));
    // The insertion moved the bands to be cut down by one place.
    ++first;
    ++last;
  }
  if (bands_[last - 1].bottom > r.bottom) {
    // Copied before CutSpans runs, so it keeps the full spans. It goes in at last, just outside
    // the range being cut.
    RegionBand below = bands_[last - 1];
    below.top = r.bottom;
    bands_[last - 1].bottom = r.bottom;
    rects_ += below.x.size() / 2;
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(last), std::move(below));
  }
  for (std::size_t k = first; k < last; ++k) {
    rects_ -= bands_[k].x.size() / 2;
    CutSpans(bands_[k].x, r.left, r.right);
    rects_ += bands_[k].x.size() / 2;
  }
  // The cut bands, and the bands around them that may now continue them with equal spans.
  NormalizeBands(first > 0 ? first - 1 : 0, std::min(last + 2, bands_.size()));
  return true;
}

void Region::NormalizeBands(std::size_t begin, std::size_t end) {
  // Bands are compacted in place: [begin, out) is finished, and k runs ahead of it.
  std::size_t out = begin;
  for (std::size_t k = begin; k < end; ++k) {
    RegionBand& band = bands_[k];
    if (band.x.empty() || band.top >= band.bottom) {
      rects_ -= band.x.size() / 2;
      continue;
    }
    // Bands before begin are not compared, so a caller must include the neighbour above any band
    // it changed.
    if (out > begin && bands_[out - 1].bottom == band.top && bands_[out - 1].x == band.x) {
      bands_[out - 1].bottom = band.bottom;
      rects_ -= band.x.size() / 2;
      continue;
    }
    // Skipped when the band is already in place, as moving it onto itself could lose its spans.
    if (out != k) bands_[out] = std::move(band);
    ++out;
  }
  bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(out), bands_.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace gdi
