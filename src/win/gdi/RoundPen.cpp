// Wide round pens row by row in view: dots along chains as one run a row, bodies only near their long sides.
#include "win/gdi/RoundPen.h"

#include "win/gdi/Transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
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

// The dot as one run [a, b) a row. Dots along a chain of small steps whose rows run one
// way, each meeting the next on every row both reach, are one run on each row: from the
// least left end to the greatest right end of the dots that reach it, a pass over a window
// of the chain's points with no runs to keep.
struct DotShape {
  long long h = 0;
  std::vector<long long> a, b;
  static constexpr int kStep = 4;
  // meets[sy][sx + kStep]: dots (sx, sy) apart, sy 0 or 1, touch on every row both reach.
  bool meets[2][2 * kStep + 1] = {};
  // Every pixel nearer than `inner` to the centre, `centre` from the origin on both axes,
  // is the dot's.
  double centre = 0, inner = 0;

  bool Make(const std::vector<std::vector<std::pair<int, int>>>& rows) {
    h = static_cast<long long>(rows.size());
    if (h == 0) return false;
    for (const auto& r : rows) {
      if (r.size() != 1 || r[0].first >= r[0].second) return false;
      a.push_back(r[0].first);
      b.push_back(r[0].second);
    }
    for (long long sx = -kStep; sx <= kStep; ++sx) {
      bool flat = true, down = true;
      for (std::size_t j = 0; j < a.size(); ++j) {
        flat = flat && b[j] - a[j] >= std::llabs(sx);
        if (j > 0) down = down && std::max(a[j], sx + a[j - 1]) <= std::min(b[j], sx + b[j - 1]);
      }
      meets[0][sx + kStep] = flat;
      meets[1][sx + kStep] = down;
    }
    // The nearest pixel outside: beside each row's run, or on the rows just above and below.
    centre = static_cast<double>(h - 1) / 2;
    const long long mid0 = static_cast<long long>(std::floor(centre)), mid1 = static_cast<long long>(std::ceil(centre));
    double nearest = 1e300;
    for (long long k = -1; k <= h; ++k) {
      const double dy = static_cast<double>(k) - centre;
      for (long long x : {mid0, mid1, k >= 0 && k < h ? a[static_cast<std::size_t>(k)] - 1 : mid0,
                          k >= 0 && k < h ? b[static_cast<std::size_t>(k)] : mid1}) {
        const bool in = k >= 0 && k < h && x >= a[static_cast<std::size_t>(k)] && x < b[static_cast<std::size_t>(k)];
        const double dx = static_cast<double>(x) - centre;
        if (!in) nearest = std::min(nearest, dx * dx + dy * dy);
      }
    }
    inner = std::sqrt(nearest);
    return true;
  }
  bool Meets(long long sx, long long sy) const {
    return std::llabs(sx) <= kStep && sy >= 0 && sy <= 1 && meets[sy][sx + kStep];
  }
};

struct Origin {
  long long x, y;
};

// A run found for one row: [l, r).
struct RowRun {
  long long row, l, r;
};

// Most runs the chained way holds at once; past it the pieces go row by row instead, in
// memory that grows with the pieces only.
constexpr std::size_t kMostRuns = std::size_t{1} << 19;
// Most points the chains' rows pass over in one call: a pen far wider than the view along a
// chain of very many points goes row by row instead, where a full row stops early.
constexpr std::size_t kMostChainWork = std::size_t{1} << 26;

// One chain's run on each row in [rowLo, rowHi) that it reaches; its points' rows never fall.
// Points on one row are taken together, [x0 + a, x1 + b) on each row, as the chain's steps
// meet. False when the runs would pass kMostRuns or the work kMostChainWork.
bool ChainRuns(const DotShape& dot, const std::vector<Origin>& points, long long rowLo, long long rowHi,
               std::vector<RowRun>& out, std::size_t& work) {
  struct Row {
    long long x0, x1, y;
  };
  std::vector<Row> p;
  for (const Origin& o : points) {
    if (!p.empty() && p.back().y == o.y) {
      p.back().x0 = std::min(p.back().x0, o.x);
      p.back().x1 = std::max(p.back().x1, o.x);
    } else {
      p.push_back({o.x, o.x, o.y});
    }
  }
  const long long y0 = std::max(rowLo, p.front().y), y1 = std::min(rowHi, p.back().y + dot.h);
  if (y0 >= y1) return true;
  if (out.size() + static_cast<std::size_t>(y1 - y0) > kMostRuns) return false;
  const long long* a = dot.a.data();
  const long long* b = dot.b.data();
  // The points whose dots reach row y: rows in (y - h, y].
  std::size_t first = 0, last = 0;
  for (long long y = y0; y < y1; ++y) {
    while (first < p.size() && p[first].y <= y - dot.h) ++first;
    while (last + 1 < p.size() && p[last + 1].y <= y) ++last;
    long long l = std::numeric_limits<long long>::max(), r = std::numeric_limits<long long>::min();
    work += last - first + 1;
    if (work > kMostChainWork) return false;
    for (std::size_t i = first; i <= last; ++i) {
      const std::size_t row = static_cast<std::size_t>(y - p[i].y);
      l = std::min(l, p[i].x0 + a[row]);
      r = std::max(r, p[i].x1 + b[row]);
    }
    out.push_back({y, l, r});
  }
  return true;
}

// The dots cut into chains: steps of at most a few pixels whose rows run one way, each
// step one the dot's rows meet across. Any other step starts a new chain. False when the
// runs or the work would pass their budgets.
bool DotChains(const DotShape& dot, const std::vector<std::pair<long long, long long>>& origins, long long rowLo,
               long long rowHi, std::vector<RowRun>& out) {
  std::vector<Origin> chain;
  int direction = 0;
  bool ok = true;
  std::size_t work = 0;
  auto flush = [&] {
    if (chain.empty()) return;
    if (direction < 0) std::reverse(chain.begin(), chain.end());
    ok = ok && ChainRuns(dot, chain, rowLo, rowHi, out, work);
    chain.clear();
    direction = 0;
  };
  for (const auto& [x, y] : origins) {
    if (chain.empty()) {
      chain.push_back({x, y});
      continue;
    }
    const Origin last = chain.back();
    const long long sx = x - last.x, sy = y - last.y;
    if (sx == 0 && sy == 0) continue;
    const int way = sy > 0 ? 1 : sy < 0 ? -1 : 0;
    // Rows running the other way: the new chain starts from the turning point.
    if (way != 0 && direction != 0 && way != direction) {
      flush();
      chain.push_back(last);
    }
    const int along = way != 0 ? way : direction;
    const bool meets = along >= 0 ? dot.Meets(sx, sy) : dot.Meets(-sx, -sy);
    if (!meets) {
      flush();
      chain.push_back({x, y});
      continue;
    }
    if (way != 0) direction = way;
    chain.push_back({x, y});
    if (!ok) return false;
  }
  flush();
  return ok;
}

// A segment's body between the dots at its ends reaches past them only near its long
// sides: a point of it nearer its segment than T lies within `inner` of the centre of the
// dot at one end, so only the rows of the two strips beyond T need the body. Fills rows
// and columns with the [first, last) of each strip and gives their number; -1 when the
// body needs all its rows.
int BodyStripRows(const DotShape& dot, const std::array<PointF, 4>& body, PointF a, PointF b, long long rows[2][2],
                  long long columns[2][2]) {
  // Square roots rather than hypot: the margins below take the rounding.
  const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  if (!(len > 0) || !std::isfinite(len)) return -1;
  const PointF d{(b.x - a.x) / len, (b.y - a.y) / len}, n{-d.y, d.x};
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  for (const PointF& q : body) {
    const double u = (q.x - a.x) * d.x + (q.y - a.y) * d.y, v = (q.x - a.x) * n.x + (q.y - a.y) * n.y;
    u0 = std::min(u0, u);
    u1 = std::max(u1, u);
    v0 = std::min(v0, v);
    v1 = std::max(v1, v);
  }
  const double along = std::max({-u0, u1 - len, len / 2, 0.0});
  const long long half = dot.h / 2;
  auto offCentre = [&](PointF p) {
    const double cx = static_cast<double>(RoundCoord(p.x) - half) + dot.centre;
    const double cy = static_cast<double>(RoundCoord(p.y) - half) + dot.centre;
    return std::sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
  };
  const double r = dot.inner - std::max(offCentre(a), offCentre(b)) - 1e-4;
  if (!(r > along)) return -1;
  const double t = std::sqrt(r * r - along * along) - 1e-4;
  int count = 0;
  for (double side : {1.0, -1.0}) {
    const double far = side > 0 ? v1 : -v0;
    if (!(far > t)) continue;
    double top = 1e300, bottom = -1e300, left = 1e300, right = -1e300;
    for (double u : {u0, u1})
      for (double v : {t, far}) {
        const double x = a.x + u * d.x + side * v * n.x, y = a.y + u * d.y + side * v * n.y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    rows[count][0] = static_cast<long long>(std::clamp(std::floor(top), -4e18, 4e18));
    rows[count][1] = static_cast<long long>(std::clamp(std::ceil(bottom), -4e18, 4e18)) + 1;
    columns[count][0] = static_cast<long long>(std::clamp(std::floor(left), -4e18, 4e18));
    columns[count][1] = static_cast<long long>(std::clamp(std::ceil(right), -4e18, 4e18)) + 1;
    ++count;
  }
  return count;
}

// A convex polygon's edges that are not level, as ScanPolygons takes them.
void PolygonEdges(const PointF* q, std::size_t n, std::vector<ScanEdge>& edges) {
  edges.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const PointF a = q[i], b = q[i + 1 < n ? i + 1 : 0];
    if (a.y == b.y) continue;
    const PointF& hi = a.y < b.y ? a : b;
    const PointF& lo = a.y < b.y ? b : a;
    ScanEdge e;
    e.yTop = hi.y;
    e.yBottom = lo.y;
    e.x0 = hi.x;
    e.y0 = hi.y;
    e.slope = (lo.x - hi.x) / (lo.y - hi.y);
    e.dir = 1;
    edges.push_back(e);
  }
}

// The samples of row yc inside the polygon of these edges, as ScanPolygons finds them:
// [ceil(xa), ceil(xb)).
bool EdgesRow(const std::vector<ScanEdge>& edges, double yc, double& xa, double& xb) {
  xa = 1e300;
  xb = -1e300;
  for (const ScanEdge& e : edges) {
    if (!(e.yTop <= yc && yc < e.yBottom)) continue;
    const double x = e.x0 + (yc - e.y0) * e.slope;
    xa = std::min(xa, x);
    xb = std::max(xb, x);
  }
  return xa < xb;
}

// The rows [first, last) a convex polygon's samples may lie on.
void PolygonRows(const PointF* q, std::size_t n, long long& first, long long& last) {
  double top = 1e300, bottom = -1e300;
  for (std::size_t i = 0; i < n; ++i) {
    top = std::min(top, q[i].y);
    bottom = std::max(bottom, q[i].y);
  }
  first = static_cast<long long>(std::clamp(Ceil(top), -4e18, 4e18));
  last = static_cast<long long>(std::clamp(Ceil(bottom), -4e18, 4e18));
}

// The chained way: the dots by chains, each body only on the rows where it may reach past
// the dots at its ends, any other piece on each of its rows; then each row's runs joined.
// False when the dot is not one run a row, or the runs or the work would pass their budgets.
bool RowsByChains(const RoundPenPieces& pieces, const RECT& box, const std::function<void(int, int, int)>& span) {
  DotShape dot;
  if (!dot.Make(pieces.dotRows)) return false;
  // A point that is not a number leaves the whole outline undrawn, as it does the outline.
  auto finite = [](const PointF& q) { return std::isfinite(q.x) && std::isfinite(q.y); };
  for (const PolygonF& poly : pieces.convex)
    if (!std::all_of(poly.begin(), poly.end(), finite)) return true;
  for (const RoundPenPieces::Body& b : pieces.bodies)
    if (!std::all_of(b.quad.begin(), b.quad.end(), finite) || !finite(b.a) || !finite(b.b)) return true;

  // Scratch kept from call to call: a record's pen is drawn thousands of times a repaint.
  thread_local std::vector<RowRun> runs, chains, byRow, row;
  thread_local std::vector<std::size_t> chainEnd, start;
  thread_local std::vector<ScanEdge> edges;
  runs.clear();
  // Past the budget nothing was drawn yet: the scratch is let go and the caller goes row by row.
  auto overBudget = [&] {
    std::vector<RowRun>().swap(runs);
    std::vector<RowRun>().swap(chains);
    return false;
  };
  const std::size_t rows = static_cast<std::size_t>(box.bottom - box.top);
  // Runs of row k in `sorted`: [k == 0 ? 0 : ends[k - 1], ends[k]).
  auto byRows = [&](const std::vector<RowRun>& from, std::vector<RowRun>& sorted, std::vector<std::size_t>& ends) {
    ends.assign(rows + 1, 0);
    for (const RowRun& r : from) ++ends[static_cast<std::size_t>(r.row - box.top) + 1];
    for (std::size_t k = 0; k < rows; ++k) ends[k + 1] += ends[k];
    sorted.resize(from.size());
    for (const RowRun& r : from) sorted[ends[static_cast<std::size_t>(r.row - box.top)]++] = r;
  };
  if (!DotChains(dot, pieces.dotOrigins, box.top, box.bottom, runs)) return overBudget();
  byRows(runs, chains, chainEnd);
  runs.clear();
  // What falls inside a chain's run on its row adds nothing; most of a body's rows do. A
  // curve's row meets a few chains; past a few the rest are not looked at (the run is kept).
  auto inChain = [&](long long y, long long l, long long r) {
    const std::size_t k = static_cast<std::size_t>(y - box.top);
    const std::size_t begin = k == 0 ? 0 : chainEnd[k - 1];
    for (std::size_t i = begin, end = std::min(chainEnd[k], begin + 8); i < end; ++i)
      if (chains[i].l <= l && r <= chains[i].r) return true;
    return false;
  };
  // Rows [first, last) of a piece; with `within`, a row whose part of the piece outside
  // the dots lies within those columns and a chain's run is not scanned at all.
  auto scan = [&](const PointF* q, std::size_t n, long long first, long long last, const long long* within) {
    first = std::max<long long>(first, box.top);
    last = std::min<long long>(last, box.bottom);
    if (first >= last) return true;
    if (runs.size() + static_cast<std::size_t>(last - first) > kMostRuns) return false;
    bool made = false;
    for (long long y = first; y < last; ++y) {
      if (within && inChain(y, within[0], within[1])) continue;
      if (!made) PolygonEdges(q, n, edges);
      made = true;
      double xa, xb;
      if (!EdgesRow(edges, static_cast<double>(y), xa, xb)) continue;
      const long long l = static_cast<long long>(std::max(-4e18, Ceil(xa)));
      const long long r = static_cast<long long>(std::min(4e18, Ceil(xb)));
      if (l < r && !inChain(y, l, r)) runs.push_back({y, l, r});
    }
    return true;
  };
  for (const RoundPenPieces::Body& b : pieces.bodies) {
    long long first, last;
    PolygonRows(b.quad.data(), 4, first, last);
    if (last <= box.top || first >= box.bottom) continue;
    long long strips[2][2], columns[2][2];
    const int count = BodyStripRows(dot, b.quad, b.a, b.b, strips, columns);
    if (count < 0) {
      if (!scan(b.quad.data(), 4, first, last, nullptr)) return overBudget();
      continue;
    }
    for (int i = 0; i < count; ++i)
      if (!scan(b.quad.data(), 4, std::max(first, strips[i][0]), std::min(last, strips[i][1]), columns[i]))
        return overBudget();
  }
  for (const PolygonF& poly : pieces.convex) {
    if (poly.size() < 2) continue;
    long long first, last;
    PolygonRows(poly.data(), poly.size(), first, last);
    if (!scan(poly.data(), poly.size(), first, last, nullptr)) return overBudget();
  }

  // Each row's runs in order, joined where they meet or overlap, within the box.
  byRows(runs, byRow, start);
  for (std::size_t k = 0; k < rows; ++k) {
    row.assign(chains.begin() + static_cast<std::ptrdiff_t>(k == 0 ? 0 : chainEnd[k - 1]),
               chains.begin() + static_cast<std::ptrdiff_t>(chainEnd[k]));
    row.insert(row.end(), byRow.begin() + static_cast<std::ptrdiff_t>(k == 0 ? 0 : start[k - 1]),
               byRow.begin() + static_cast<std::ptrdiff_t>(start[k]));
    if (row.empty()) continue;
    std::sort(row.begin(), row.end(), [](const RowRun& p, const RowRun& q) { return p.l < q.l; });
    const int y = box.top + static_cast<int>(k);
    long long l = 0, r = 0;
    bool open = false;
    for (const RowRun& run : row) {
      const long long a = std::max<long long>(run.l, box.left), b = std::min<long long>(run.r, box.right);
      if (a >= b) continue;
      if (open && a <= r) {
        r = std::max(r, b);
        continue;
      }
      if (open) span(y, static_cast<int>(l), static_cast<int>(r));
      l = a;
      r = b;
      open = true;
    }
    if (open) span(y, static_cast<int>(l), static_cast<int>(r));
  }
  // A large call's scratch is not kept.
  if (runs.capacity() + chains.capacity() > (std::size_t{1} << 16)) {
    std::vector<RowRun>().swap(runs);
    std::vector<RowRun>().swap(byRow);
    std::vector<RowRun>().swap(chains);
  }
  return true;
}

// Row by row from the pieces that reach each row: any dot, any pieces.
void RowsByPieces(const RoundPenPieces& pieces, const RECT& box, const std::function<void(int, int, int)>& span) {
  // The convex pieces' edges, exactly as ScanPolygons builds them; a point that is not a
  // number leaves the whole outline undrawn there, so it does here.
  std::vector<ScanEdge> edges;
  std::vector<ConvexPiece> convex;
  std::vector<PolygonF> polygons = pieces.convex;
  for (const RoundPenPieces::Body& b : pieces.bodies) polygons.emplace_back(b.quad.begin(), b.quad.end());
  for (const PolygonF& poly : polygons) {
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

}  // namespace

void RoundPenRows(const RoundPenPieces& pieces, const RECT& box, const std::function<void(int, int, int)>& span) {
  if (box.left >= box.right || box.top >= box.bottom) return;
  if (!RowsByChains(pieces, box, span)) RowsByPieces(pieces, box, span);
}

}  // namespace gdi
