// Wide round pens row by row: the pieces that reach each row in view, dots on one row taken together, as bits.
#include "win/gdi/RoundPen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace gdi {

namespace {

// A convex piece: the rows it may cover and its edges, as ScanPolygons takes them.
struct ConvexPiece {
  int first = 0, last = 0;  // rows first <= y < last
  double left = 0, right = 0;
  long long columns0 = 0, columns1 = 0;  // no sample outside [columns0, columns1)
  std::size_t edgeBegin = 0, edgeEnd = 0;
};

// std::ceil, without the call a target lacking a rounding instruction makes of it.
double Ceil(double v) {
  if (!(std::fabs(v) < 4e18)) return v;
  const double t = static_cast<double>(static_cast<long long>(v));
  return t < v ? t + 1 : t;
}

// Dots on one row of origins, standing side by side: their left edges at x, x + 1, ..., last.
struct DotRun {
  long long top = 0, x = 0, last = 0;
};

// One row of the box as runs of columns: sorted, apart, merged as they come, so a run costs
// the same whatever its length.
class RowRuns {
 public:
  void Reset(int left, int right) {
    left_ = left;
    right_ = right;
    runs_.clear();
  }
  // Columns [a, b), clipped to the box.
  void Set(long long a, long long b) {
    a = std::max<long long>(a, left_);
    b = std::min<long long>(b, right_);
    if (a >= b) return;
    // The first run that ends at or after a, and the first that starts after b.
    auto lo = std::lower_bound(runs_.begin(), runs_.end(), a, [](const Run& r, long long v) { return r.second < v; });
    auto hi = lo;
    while (hi != runs_.end() && hi->first <= b) ++hi;
    if (lo == hi) {
      runs_.insert(lo, {a, b});
      return;
    }
    lo->first = std::min(lo->first, a);
    lo->second = std::max(std::prev(hi)->second, b);
    runs_.erase(lo + 1, hi);
  }
  // Whether every column of [a, b) inside the box is set already.
  bool Covered(long long a, long long b) const {
    a = std::max<long long>(a, left_);
    b = std::min<long long>(b, right_);
    if (a >= b) return true;
    auto it = std::upper_bound(runs_.begin(), runs_.end(), a, [](long long v, const Run& r) { return v < r.first; });
    return it != runs_.begin() && std::prev(it)->second >= b;
  }
  bool Full() const { return runs_.size() == 1 && runs_[0].first <= left_ && runs_[0].second >= right_; }
  template <typename F>
  void Runs(F&& f) const {
    for (const Run& r : runs_) f(static_cast<int>(r.first), static_cast<int>(r.second));
  }

 private:
  using Run = std::pair<long long, long long>;
  int left_ = 0, right_ = 0;
  std::vector<Run> runs_;
};

// The samples of row yc inside a convex piece, as ScanPolygons finds them: [ceil(xa), ceil(xb)).
bool PieceRow(const std::vector<ScanEdge>& edges, const ConvexPiece& p, double yc, double& xa, double& xb) {
  xa = 1e300;
  xb = -1e300;
  for (std::size_t i = p.edgeBegin; i < p.edgeEnd; ++i) {
    const ScanEdge& e = edges[i];
    if (!(e.yTop <= yc && yc < e.yBottom)) continue;
    const double x = e.x0 + (yc - e.y0) * e.slope;
    xa = std::min(xa, x);
    xb = std::max(xb, x);
  }
  return xa < xb;
}

}  // namespace

void RoundPenRows(const RoundPenPieces& pieces, const RECT& box, const std::function<void(int, int, int)>& span) {
  if (box.left >= box.right || box.top >= box.bottom) return;
  // The convex pieces' edges, exactly as ScanPolygons builds them; a point that is not a
  // number leaves the whole outline undrawn there, so it does here.
  std::vector<ScanEdge> edges;
  std::vector<ConvexPiece> convex;
  for (const PolygonF& poly : pieces.convex) {
    const std::size_t n = poly.size();
    if (n < 2) continue;
    ConvexPiece piece;
    piece.edgeBegin = edges.size();
    double top = 1e300, bottom = -1e300;
    piece.left = 1e300;
    piece.right = -1e300;
    for (std::size_t i = 0; i < n; ++i) {
      const PointF a = poly[i], b = poly[i + 1 < n ? i + 1 : 0];
      if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return;
      piece.left = std::min(piece.left, a.x);
      piece.right = std::max(piece.right, a.x);
      if (a.y == b.y) continue;
      ScanEdge e;
      e.dir = a.y < b.y ? 1 : -1;
      const PointF& hi = a.y < b.y ? a : b;
      const PointF& lo = a.y < b.y ? b : a;
      e.yTop = hi.y;
      e.yBottom = lo.y;
      e.x0 = hi.x;
      e.y0 = hi.y;
      e.slope = (lo.x - hi.x) / (lo.y - hi.y);
      top = std::min(top, e.yTop);
      bottom = std::max(bottom, e.yBottom);
      edges.push_back(e);
    }
    piece.edgeEnd = edges.size();
    if (piece.edgeEnd == piece.edgeBegin) continue;
    // Rows within the box, however far the piece lies outside it either way.
    piece.first = static_cast<int>(std::clamp(std::ceil(top), static_cast<double>(box.top), 2e9));
    piece.last = static_cast<int>(std::clamp(std::ceil(bottom), -2e9, static_cast<double>(box.bottom)));
    // Pieces that miss the box draw nothing.
    if (piece.first >= piece.last || piece.right < box.left - 1 || piece.left >= box.right) continue;
    piece.columns0 = static_cast<long long>(std::max(-4e18, Ceil(piece.left)));
    piece.columns1 = static_cast<long long>(std::min(4e18, Ceil(piece.right))) + 1;
    convex.push_back(piece);
  }
  std::sort(convex.begin(), convex.end(), [](const ConvexPiece& a, const ConvexPiece& b) { return a.first < b.first; });

  // Dots side by side on one row of origins act as one: their row runs overlap or touch.
  const long long dotHeight = static_cast<long long>(pieces.dotRows.size());
  std::vector<DotRun> dots;
  {
    std::map<long long, std::vector<long long>> byRow;
    for (const auto& [x, y] : pieces.dotOrigins)
      if (y + dotHeight > box.top && y < box.bottom) byRow[y].push_back(x);
    for (auto& [y, xs] : byRow) {
      std::sort(xs.begin(), xs.end());
      xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
      for (std::size_t i = 0; i < xs.size();) {
        std::size_t j = i;
        while (j + 1 < xs.size() && xs[j + 1] == xs[j] + 1) ++j;
        dots.push_back({y, xs[i], xs[j]});
        i = j + 1;
      }
    }
  }

  int first = box.bottom, last = box.top;
  for (const ConvexPiece& p : convex) {
    first = std::min(first, p.first);
    last = std::max(last, p.last);
  }
  if (!dots.empty()) {
    first = static_cast<int>(std::min<long long>(first, std::max<long long>(box.top, dots.front().top)));
    last = static_cast<int>(std::max<long long>(last, std::min<long long>(box.bottom, dots.back().top + dotHeight)));
  }
  RowRuns bits;
  std::vector<const ConvexPiece*> active;
  std::size_t nextPiece = 0, dotBegin = 0, dotEnd = 0;
  int nextExpiry = last;  // the first row at which an active piece has ended
  for (int y = first; y < last; ++y) {
    bits.Reset(box.left, box.right);
    // Dots whose rows reach this one: origins in (y - height, y].
    while (dotEnd < dots.size() && dots[dotEnd].top <= y) ++dotEnd;
    while (dotBegin < dotEnd && dots[dotBegin].top + dotHeight <= y) ++dotBegin;
    // The dots whose widest rows lie on this one first, outwards from there, until the row
    // is full: a pen wider than the view fills each of its rows from a few dots.
    if (dotBegin < dotEnd) {
      const long long middle = y - dotHeight / 2;
      std::size_t up =
          static_cast<std::size_t>(std::lower_bound(dots.begin() + static_cast<std::ptrdiff_t>(dotBegin),
                                                    dots.begin() + static_cast<std::ptrdiff_t>(dotEnd), middle,
                                                    [](const DotRun& d, long long v) { return d.top < v; }) -
                                   dots.begin());
      std::size_t down = up;  // [down, up) done
      for (int done = 0; down > dotBegin || up < dotEnd; ++done) {
        const bool takeUp = up < dotEnd && (down == dotBegin || dots[up].top - middle <= middle - dots[down - 1].top);
        const DotRun& d = takeUp ? dots[up++] : dots[--down];
        for (const auto& [a, b] : pieces.dotRows[static_cast<std::size_t>(y - d.top)]) bits.Set(d.x + a, d.last + b);
        if (done % 8 == 7 && bits.Full()) break;
      }
    }
    while (nextPiece < convex.size() && convex[nextPiece].first <= y) {
      nextExpiry = std::min(nextExpiry, convex[nextPiece].last);
      active.push_back(&convex[nextPiece++]);
    }
    // Pieces leave the list only on the rows where one ends.
    if (y >= nextExpiry) {
      std::erase_if(active, [&](const ConvexPiece* p) { return p->last <= y; });
      nextExpiry = last;
      for (const ConvexPiece* p : active) nextExpiry = std::min(nextExpiry, p->last);
    }
    const double yc = y;
    if (!active.empty() && !bits.Full()) {
      for (const ConvexPiece* p : active) {
        // Within what is set already, a piece can add nothing.
        if (bits.Covered(p->columns0, p->columns1)) continue;
        double xa, xb;
        if (PieceRow(edges, *p, yc, xa, xb))
          bits.Set(static_cast<long long>(std::max(-4e18, Ceil(xa))), static_cast<long long>(std::min(4e18, Ceil(xb))));
      }
    }
    bits.Runs([&](int x0, int x1) { span(y, x0, x1); });
  }
}

}  // namespace gdi
