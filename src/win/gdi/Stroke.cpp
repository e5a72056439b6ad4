// Pens: styled one-pixel lines (last pixel excluded, as on the platform) and wide pens with caps and joins.
#include "win/gdi/Stroke.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "win/gdi/RoundPen.h"

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Dash patterns of cosmetic pens in pixels, and of geometric pens in pen widths; on first.
std::vector<double> StylePattern(const PenObject& pen, double width, bool cosmetic) {
  const double u = cosmetic ? 1 : width;
  switch (pen.Style()) {
    case PS_DASH: return cosmetic ? std::vector<double>{18, 6} : std::vector<double>{3 * u, u};
    case PS_DOT: return cosmetic ? std::vector<double>{3, 3} : std::vector<double>{u, u};
    case PS_DASHDOT: return cosmetic ? std::vector<double>{9, 6, 3, 6} : std::vector<double>{3 * u, u, u, u};
    case PS_DASHDOTDOT:
      return cosmetic ? std::vector<double>{9, 3, 3, 3, 3, 3} : std::vector<double>{3 * u, u, u, u, u, u};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
      std::vector<double> p;
      double total = 0;
      for (DWORD v : pen.user) {
        p.push_back(std::max<double>(v, 0) * (cosmetic ? 1 : 1));
        total += p.back();
      }
      if (total <= 0) return {};
      return p;
    }
    default: return {};
  }
}

struct StyleCursor {
  const std::vector<double>* pattern = nullptr;
  double total = 0;
  double position = 0;
  // Whether the dash is on at `offset` past the current position.
  bool On(double offset) const {
    if (!pattern || pattern->empty()) return true;
    double p = std::fmod(position + offset, total);
    for (std::size_t i = 0; i < pattern->size(); ++i) {
      if (p < (*pattern)[i]) return i % 2 == 0;
      p -= (*pattern)[i];
    }
    return true;
  }
};

void CosmeticLine(SpanPainter& on, SpanPainter* off, int x0, int y0, int x1, int y1, StyleCursor& style) {
  const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long n = std::max(adx, ady);
  if (n == 0) return;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // Only the steps near the clip box are walked, so a line across 2^28 pixels is cheap.
  const RECT& box = on.ClipBox();
  double t0 = 0, t1 = 1;
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 <= t1;
  };
  const bool visible =
      clip(-static_cast<double>(dx), x0 - (box.left - 1.0)) && clip(static_cast<double>(dx), (box.right + 1.0) - x0) &&
      clip(-static_cast<double>(dy), y0 - (box.top - 1.0)) && clip(static_cast<double>(dy), (box.bottom + 1.0) - y0);
  if (visible) {
    const long long first = std::max<long long>(0, static_cast<long long>(std::floor(t0 * n)) - 1);
    const long long last = std::min<long long>(n, static_cast<long long>(std::ceil(t1 * n)) + 1);
    for (long long i = first; i < last; ++i) {
      long long x, y;
      // A step exactly halfway between two pixels takes the upper (x-major) or the left
      // (y-major) one, whichever way the line runs.
      if (adx >= ady) {
        x = x0 + sx * i;
        y = y0 + sy * ((2 * i * ady + adx - (sy < 0 ? 0 : 1)) / (2 * adx));
      } else {
        y = y0 + sy * i;
        x = x0 + sx * ((2 * i * adx + ady - (sx < 0 ? 0 : 1)) / (2 * ady));
      }
      if (style.On(static_cast<double>(i))) on.Pixel(static_cast<int>(x), static_cast<int>(y));
      else if (off) off->Pixel(static_cast<int>(x), static_cast<int>(y));
    }
  }
  style.position = std::fmod(style.position + static_cast<double>(n), std::max(style.total, 1.0));
}

double SignedArea(const PolygonF& p) {
  double a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  return a / 2;
}

void AddOriented(std::vector<PolygonF>& out, PolygonF p) {
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  out.push_back(std::move(p));
}

void AddCircle(std::vector<PolygonF>& out, PointF c, double r) {
  const int n = ClampCount(std::ceil(r * 2), 8, 256);
  PolygonF p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  AddOriented(out, std::move(p));
}

// A round cap or join: the ellipse inscribed in the pen's square on the pixel grid, as
// the platform fills it (two pixels across are the whole square).
void AddRoundDot(std::vector<PolygonF>& out, PointF c, double width) {
  const int w = static_cast<int>(width);
  if (w < 2 || w > kExactShapeMax) {
    AddCircle(out, c, width / 2);
    return;
  }
  const long long left = RoundCoord(c.x) - w / 2, top = RoundCoord(c.y) - w / 2;
  auto square = [&](long long x0, long long y0, long long x1, long long y1) {
    const double l = static_cast<double>(x0), t = static_cast<double>(y0);
    const double r = static_cast<double>(x1), b = static_cast<double>(y1);
    out.push_back({{l, t}, {r, t}, {r, b}, {l, b}});
  };
  if (w == 2) {
    square(left, top, left + 2, top + 2);
    return;
  }
  PixelRows rows;
  const RECT all{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + w),
                 static_cast<LONG>(top + w)};
  if (!EllipseRows({left, top, left + w, top + w}, all, false, rows)) {
    AddCircle(out, c, width / 2);
    return;
  }
  for (std::size_t i = 0; i < rows.fill.size(); ++i)
    for (auto [x0, x1] : rows.fill[i])
      square(x0, rows.top + static_cast<long long>(i), x1, rows.top + static_cast<long long>(i) + 1);
}

PointF Normal(PointF a, PointF b, double half) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  return {-dy / len * half, dx / len * half};
}

// A segment's body. Along an axis: the width centred on the line, the odd pixel after it.
// Slanted, as the platform builds it: the width across each axis, w |dy| / len and
// w |dx| / len, is split into two whole halves, the larger (rounding up) on the side
// towards +x and the smaller on the other, so that the band lands on the pixels the
// platform's does.
std::array<PointF, 4> SegmentBody(PointF a, PointF b, double width, PointF normal, PointF direction) {
  const double dx = direction.x, dy = direction.y;
  if (dx == 0 || dy == 0)
    return {{{a.x + normal.x, a.y + normal.y},
             {b.x + normal.x, b.y + normal.y},
             {b.x - normal.x, b.y - normal.y},
             {a.x - normal.x, a.y - normal.y}}};
  const double len = std::hypot(dx, dy);
  const double acrossX = width * std::fabs(dy) / len, acrossY = width * std::fabs(dx) / len;
  auto round = [](double v) { return std::floor(v + 0.5); };
  const PointF larger{round((acrossX + 1) / 2), round((acrossY + 1) / 2)};
  const PointF smaller{round(acrossX / 2), round(acrossY / 2)};
  const double up = (dx > 0) == (dy > 0) ? -1 : 1;  // the +x side's direction in y
  const PointF right{larger.x, up * larger.y}, left{-smaller.x, -up * smaller.y};
  return {{{a.x + right.x, a.y + right.y},
           {b.x + right.x, b.y + right.y},
           {b.x + left.x, b.y + left.y},
           {a.x + left.x, a.y + left.y}}};
}

// How far a square cap pushes each end of a segment out along it: half the width, split
// into whole halves across each axis as the body is (the larger at the start of a segment
// running down, at its end for one running up); along an axis the odd pixel stays out.
void SquareCapReach(PointF a, PointF b, double width, PointF& start, PointF& end) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  if (dx == 0 || dy == 0) {
    const double reach = std::floor(width / 2);
    start = end = {dx == 0 ? 0 : sx * reach, dy == 0 ? 0 : sy * reach};
    return;
  }
  const double len = std::hypot(dx, dy);
  const double alongX = width * std::fabs(dx) / len, alongY = width * std::fabs(dy) / len;
  const PointF larger{sx * std::floor((alongX + 1) / 2 + 0.5), sy * std::floor((alongY + 1) / 2 + 0.5)};
  const PointF smaller{sx * std::floor(alongX / 2 + 0.5), sy * std::floor(alongY / 2 + 0.5)};
  start = dy < 0 ? larger : smaller;
  end = dy < 0 ? smaller : larger;
}

// Of a body's two points at one end, the one on the side `side` (+1 or -1) of the normal.
PointF OnSide(PointF p, PointF q, PointF centre, PointF normal, double side) {
  return ((p.x - centre.x) * normal.x + (p.y - centre.y) * normal.y) * side >= 0 ? p : q;
}

// `cut`, when given, is the direction of the segment each of a dash's segments was cut
// from: it sizes their bodies, as the platform's do.
void Widen(const Figure& f, const std::vector<PointF>* cut, double width, DWORD style, double miterLimit,
           std::vector<PolygonF>& out) {
  const bool closed = f.closed;
  std::vector<PointF> pts, along;
  for (std::size_t i = 0; i < f.points.size(); ++i) {
    const PointF& p = f.points[i];
    if (!pts.empty() && p.x == pts.back().x && p.y == pts.back().y) continue;
    if (cut && !pts.empty() && i - 1 < cut->size()) along.push_back((*cut)[i - 1]);
    pts.push_back(p);
  }
  if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  // The direction that sizes the body of segment i.
  auto direction = [&](std::size_t i) {
    const PointF a = pts[i % pts.size()], b = pts[(i + 1) % pts.size()];
    return i < along.size() ? along[i] : PointF{b.x - a.x, b.y - a.y};
  };
  const double half = width / 2;
  const DWORD cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
  if (pts.size() == 1) {
    if (cap == PS_ENDCAP_ROUND) AddRoundDot(out, pts[0], width);
    return;
  }
  const std::size_t n = pts.size();
  const std::size_t segments = closed ? n : n - 1;
  // Each body: start +x side, end +x side, end other side, start other side.
  std::vector<std::array<PointF, 4>> bodies;
  bodies.reserve(segments);
  for (std::size_t i = 0; i < segments; ++i) {
    PointF a = pts[i], b = pts[(i + 1) % n];
    const PointF d = direction(i);
    const PointF nrm = Normal({0, 0}, d, half);
    bodies.push_back(SegmentBody(a, b, width, nrm, d));
    if (!closed && cap == PS_ENDCAP_SQUARE && (i == 0 || i == segments - 1)) {
      PointF start, end;
      SquareCapReach(a, b, width, start, end);
      if (i == 0) a = {a.x - start.x, a.y - start.y};
      if (i == segments - 1) b = {b.x + end.x, b.y + end.y};
      const std::array<PointF, 4> body = SegmentBody(a, b, width, nrm, d);
      AddOriented(out, PolygonF(body.begin(), body.end()));
    } else {
      AddOriented(out, PolygonF(bodies.back().begin(), bodies.back().end()));
    }
  }
  if (!closed && cap == PS_ENDCAP_ROUND) {
    AddRoundDot(out, pts.front(), width);
    AddRoundDot(out, pts.back(), width);
  }
  for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    const PointF v = pts[i];
    if (join == PS_JOIN_ROUND) {
      AddRoundDot(out, v, width);
      continue;
    }
    const PointF d1 = direction((i + segments - 1) % segments), d2 = direction(i % segments);
    const PointF n1 = Normal({0, 0}, d1, half), n2 = Normal({0, 0}, d2, half);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    const double s = cross > 0 ? -1 : 1;  // the outer side of the turn
    // The outer corners of the two bodies where they meet, on the pixel grid as they are.
    const std::array<PointF, 4>& before = bodies[(i + segments - 1) % segments];
    const std::array<PointF, 4>& after = bodies[i % segments];
    const PointF p1 = OnSide(before[1], before[2], v, n1, s), p2 = OnSide(after[0], after[3], v, n2, s);
    // The bodies' end edges pass beside the vertex once their corners are on whole pixels:
    // the slivers between them and the vertex belong to the join too.
    const PointF q1 = OnSide(before[1], before[2], v, n1, -s), q2 = OnSide(after[0], after[3], v, n2, -s);
    AddOriented(out, {q1, p1, v});
    AddOriented(out, {q2, p2, v});
    if (join == PS_JOIN_MITER) {
      const double cosTheta = (n1.x * n2.x + n1.y * n2.y) / (half * half);
      const double ratio = 1 / std::sqrt(std::max(1e-12, (1 + cosTheta) / 2));
      if (ratio <= miterLimit) {
        const PointF mid{(n1.x + n2.x) / 2, (n1.y + n2.y) / 2};
        const double len = std::hypot(mid.x, mid.y);
        if (len > 0) {
          const double scale = half * ratio / len;
          AddOriented(out, {v, p1, RoundToPixel({v.x + s * mid.x * scale, v.y + s * mid.y * scale}), p2});
          continue;
        }
      }
    }
    AddOriented(out, {v, p1, p2});
  }
}

// The pieces Widen outlines for round joins and caps, for RoundPenRows: the same bodies,
// and the same dots as copies of one, where Widen adds each dot's rows as squares.
void RoundPieces(const std::vector<Figure>& figures, double width, RoundPenPieces& out) {
  const int w = static_cast<int>(width);
  bool exactDot = w >= 2 && w <= kExactShapeMax;
  if (w == 2) {
    out.dotRows = {{{0, 2}}, {{0, 2}}};
  } else if (exactDot) {
    PixelRows rows;
    exactDot = EllipseRows({0, 0, w, w}, RECT{0, 0, w, w}, false, rows) && rows.top == 0 &&
               rows.fill.size() == static_cast<std::size_t>(w);
    for (const PixelRows::Runs& runs : rows.fill) out.dotRows.emplace_back(runs.begin(), runs.end());
  }
  if (!exactDot) out.dotRows.clear();
  for (const Figure& f : figures) {
    std::vector<PointF> pts;
    for (const PointF& p : f.points)
      if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    if (f.closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    const std::size_t n = pts.size();
    for (const PointF& c : pts) {
      if (exactDot) {
        out.dotOrigins.push_back({RoundCoord(c.x) - w / 2, RoundCoord(c.y) - w / 2});
      } else {
        std::vector<PolygonF> circle;
        AddCircle(circle, c, width / 2);
        out.convex.push_back(std::move(circle.front()));
      }
    }
    if (n < 2) continue;
    for (std::size_t i = 0; i < (f.closed ? n : n - 1); ++i) {
      const PointF a = pts[i], b = pts[(i + 1) % n];
      // The normal only shapes bodies along an axis.
      const PointF d{b.x - a.x, b.y - a.y};
      const PointF normal = d.x == 0 || d.y == 0 ? Normal(a, b, width / 2) : PointF{};
      const std::array<PointF, 4> body = SegmentBody(a, b, width, normal, d);
      if (exactDot) out.bodies.push_back({a, b, body});
      else out.convex.emplace_back(body.begin(), body.end());
    }
  }
}

// Splits a figure into its dashes as the platform does, in whole pixels: the pattern is
// walked along each segment's length truncated to whole pixels, so it falls behind on a
// flattened curve's short slanted segments; a dash that ends where a segment does ends
// within that segment; and each dash end is the segment's start plus its share of the
// segment's true length, truncated towards zero.
void Dashes(const Figure& f, const std::vector<double>& pattern, std::vector<Figure>& out,
            std::vector<std::vector<PointF>>& cuts) {
  std::vector<PointF> pts;
  pts.reserve(f.points.size() + 1);
  for (const PointF& p : f.points) pts.push_back(RoundToPixel(p));
  if (f.closed && !pts.empty()) pts.push_back(pts.front());
  std::vector<long long> steps;
  for (double v : pattern) steps.push_back(static_cast<long long>(v));
  std::size_t index = 0;
  long long left = steps[0];
  bool on = true;
  Figure current;
  std::vector<PointF> cut;
  std::size_t budget = kMaxPoints;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const PointF a = pts[i], b = pts[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    const long long whole = static_cast<long long>(length);
    if (on && current.points.empty()) current.points.push_back(a);
    const PointF along{dx, dy};
    long long done = 0;
    while (whole > 0 && whole - done >= left) {
      done += left;
      // Multiplied first, so that a share that is a whole number of pixels stays whole.
      const double run = static_cast<double>(done);
      if (on) cut.push_back(along);
      current.points.push_back({a.x + std::trunc(dx * run / length), a.y + std::trunc(dy * run / length)});
      if (on) {
        out.push_back(std::move(current));
        cuts.push_back(std::move(cut));
        current = {};
        cut = {};
      }
      if (--budget == 0) return;
      on = !on;
      index = (index + 1) % steps.size();
      left = steps[index];
    }
    left -= whole - done;
    if (on) {
      cut.push_back(along);
      current.points.push_back(b);
    }
  }
  if (on && current.points.size() > 1) {
    out.push_back(std::move(current));
    cuts.push_back(std::move(cut));
  }
}

}  // namespace

double PenDeviceWidth(const DcState& state) {
  const PenObject& pen = *state.pen;
  // Only width 0 (and cosmetic extended pens) stay one pixel whatever the transform.
  if (pen.width <= 0 || (pen.extended && !pen.Geometric())) return 1;
  // Whole pixels: the distance between the logical origin and the point the pen's width
  // along x, each rounded, as the platform sizes a pen; so 1.34 pixels draw 1 or 2 as
  // the origin moves, and 1.5 draw 2.
  const Matrix m = DeviceMatrix(state);
  const PointF a = RoundToPixel(m.Apply(0, 0)), b = RoundToPixel(m.Apply(pen.width, 0));
  return std::max(1.0, std::round(std::hypot(b.x - a.x, b.y - a.y)));
}

bool PenVisible(const DcState& state) { return state.pen && state.pen->Style() != PS_NULL; }

Ink PenInk(const DcState& state) {
  const PenObject& pen = *state.pen;
  return SolidInk(ResolveColor(state, pen.dcPen ? state.dcPenColor : pen.color), state.rop2);
}

bool PixelExactPen(const DcState& state) {
  if (!PenVisible(state)) return true;
  const PenObject& pen = *state.pen;
  const int style = pen.Style();
  if (style != PS_SOLID && style != PS_INSIDEFRAME) return false;
  if (pen.extended && pen.Geometric()) return false;
  return PenDeviceWidth(state) <= 1.5;
}

namespace {

// The figures a wide pen draws: its dashes, with the direction each of their segments
// was cut from, or the figures themselves (`cuts` empty).
struct WideFigures {
  std::vector<Figure> dashes;
  std::vector<std::vector<PointF>> cuts;
  const std::vector<Figure>* use = nullptr;
};

// False when too many points.
bool WidePenFigures(const DcState& state, const std::vector<Figure>& figures, double width, WideFigures& out) {
  const PenObject& pen = *state.pen;
  // Wide pens from CreatePen draw their dashes solid, as the platform does.
  const std::vector<double> pattern = pen.extended ? StylePattern(pen, width, false) : std::vector<double>{};
  out.use = &figures;
  if (!pattern.empty()) {
    double total = 0;
    for (double v : pattern) total += v;
    if (total > 0) {
      for (const Figure& f : figures) Dashes(f, pattern, out.dashes, out.cuts);
      out.use = &out.dashes;
    }
  }
  std::size_t count = 0;
  for (const Figure& f : *out.use) {
    count += f.points.size();
    if (count > kMaxPoints) return false;
  }
  return true;
}

}  // namespace

bool WidenFigures(const DcState& state, const std::vector<Figure>& figures, double width, std::vector<PolygonF>& out) {
  WideFigures wide;
  if (!WidePenFigures(state, figures, width, wide)) return false;
  for (std::size_t i = 0; i < wide.use->size(); ++i)
    Widen((*wide.use)[i], i < wide.cuts.size() ? &wide.cuts[i] : nullptr, width, state.pen->style, state.miterLimit,
          out);
  return true;
}

bool PaintPixelRows(Target& t, const PixelRows& rows) {
  DcState& s = t.dc->state;
  const bool pen = PenVisible(s);
  if (s.brush) {
    const Ink ink = BrushInk(s, *s.brush);
    if (ink.Visible()) {
      SpanPainter painter(*t.surface, *t.clip, ink);
      // The brush covers its runs whole and the pen goes over it, as mix modes show.
      for (std::size_t i = 0; i < rows.fill.size(); ++i)
        for (auto [x0, x1] : rows.fill[i]) painter.Span(rows.top + static_cast<int>(i), x0, x1);
    }
  }
  if (!pen) return true;
  SpanPainter painter(*t.surface, *t.clip, PenInk(s));
  for (std::size_t i = 0; i < rows.pen.size(); ++i)
    for (auto [x0, x1] : rows.pen[i]) painter.Span(rows.top + static_cast<int>(i), x0, x1);
  return true;
}

bool StrokeFigures(Target& target, const std::vector<Figure>& figures) {
  DcState& state = target.dc->state;
  if (!PenVisible(state)) return true;
  const PenObject& pen = *state.pen;
  const Ink ink = PenInk(state);
  SpanPainter painter(*target.surface, *target.clip, ink);
  const double width = PenDeviceWidth(state);
  if (width > 1.5) {
    Ink patterned;
    if (pen.brush) patterned = BrushInk(state, *pen.brush);
    SpanPainter filler(*target.surface, *target.clip, pen.brush ? patterned : ink);
    const RECT& box = filler.ClipBox();
    auto fill = [&](int y, int x0, int x1) { filler.Span(y, x0, x1); };
    // Round joins and caps: a dot at every point of the outline, each as many rows as the
    // pen is wide. Row by row over the view, dots side by side taken together, a pen far
    // wider than the view costs the view rather than its dots' rows.
    if ((pen.style & PS_JOIN_MASK) == PS_JOIN_ROUND && (pen.style & PS_ENDCAP_MASK) == PS_ENDCAP_ROUND) {
      WideFigures wide;
      if (!WidePenFigures(state, figures, width, wide)) return false;
      RoundPenPieces pieces;
      RoundPieces(*wide.use, width, pieces);
      RoundPenRows(pieces, box, fill);
      return true;
    }
    std::vector<PolygonF> outline;
    if (!WidenFigures(state, figures, width, outline)) return false;
    ScanPolygons(outline, WINDING, box.top, box.bottom, box.left, box.right, fill);
    return true;
  }
  const std::vector<double> pattern = StylePattern(pen, 1, true);
  StyleCursor style;
  style.pattern = &pattern;
  for (double v : pattern) style.total += v;
  if (style.total <= 0) style.pattern = nullptr;
  const Ink bkInk = SolidInk(ResolveColor(state, state.bkColor), state.rop2);
  SpanPainter bkPainter(*target.surface, *target.clip, bkInk);
  SpanPainter* off = state.bkMode == OPAQUE ? &bkPainter : nullptr;
  std::size_t count = 0;
  for (const Figure& f : figures) {
    count += f.points.size();
    if (count > kMaxPoints) return false;
    const std::size_t n = f.points.size();
    for (std::size_t i = 0; i + 1 < n + (f.closed ? 1 : 0); ++i) {
      const PointF a = f.points[i], b = f.points[(i + 1) % n];
      CosmeticLine(painter, off, RoundCoord(a.x), RoundCoord(a.y), RoundCoord(b.x), RoundCoord(b.y), style);
    }
  }
  return true;
}

}  // namespace gdi
