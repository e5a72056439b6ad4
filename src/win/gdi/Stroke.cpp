// Pens: styled one-pixel lines (last pixel excluded, as on the platform) and wide pens with caps and joins.
#include "win/gdi/Stroke.h"

#include <algorithm>
#include <cmath>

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
  const bool visible = clip(-static_cast<double>(dx), x0 - (box.left - 1.0)) &&
                       clip(static_cast<double>(dx), (box.right + 1.0) - x0) &&
                       clip(-static_cast<double>(dy), y0 - (box.top - 1.0)) &&
                       clip(static_cast<double>(dy), (box.bottom + 1.0) - y0);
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

PointF Normal(PointF a, PointF b, double half) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  return {-dy / len * half, dx / len * half};
}

void Widen(const std::vector<PointF>& in, bool closed, double width, DWORD style, double miterLimit,
           std::vector<PolygonF>& out) {
  std::vector<PointF> pts;
  for (const PointF& p : in)
    if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  const double half = width / 2;
  const DWORD cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
  if (pts.size() == 1) {
    if (cap == PS_ENDCAP_ROUND) AddCircle(out, pts[0], half);
    return;
  }
  const std::size_t n = pts.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    PointF a = pts[i], b = pts[(i + 1) % n];
    const PointF nrm = Normal(a, b, half);
    if (!closed && cap == PS_ENDCAP_SQUARE) {
      const PointF d{nrm.y, -nrm.x};  // along the segment, half a width
      if (i == 0) a = {a.x - d.x, a.y - d.y};
      if (i == segments - 1) b = {b.x + d.x, b.y + d.y};
    }
    AddOriented(out, {{a.x + nrm.x, a.y + nrm.y}, {b.x + nrm.x, b.y + nrm.y}, {b.x - nrm.x, b.y - nrm.y},
                      {a.x - nrm.x, a.y - nrm.y}});
  }
  if (!closed && cap == PS_ENDCAP_ROUND) {
    AddCircle(out, pts.front(), half);
    AddCircle(out, pts.back(), half);
  }
  for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    const PointF v = pts[i], prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
    if (join == PS_JOIN_ROUND) {
      AddCircle(out, v, half);
      continue;
    }
    const PointF n1 = Normal(prev, v, half), n2 = Normal(v, next, half);
    const double cross = (v.x - prev.x) * (next.y - v.y) - (v.y - prev.y) * (next.x - v.x);
    const double s = cross > 0 ? -1 : 1;  // the outer side of the turn
    const PointF p1{v.x + s * n1.x, v.y + s * n1.y}, p2{v.x + s * n2.x, v.y + s * n2.y};
    if (join == PS_JOIN_MITER) {
      const double cosTheta = (n1.x * n2.x + n1.y * n2.y) / (half * half);
      const double ratio = 1 / std::sqrt(std::max(1e-12, (1 + cosTheta) / 2));
      if (ratio <= miterLimit) {
        const PointF mid{(n1.x + n2.x) / 2, (n1.y + n2.y) / 2};
        const double len = std::hypot(mid.x, mid.y);
        if (len > 0) {
          const double scale = half * ratio / len;
          AddOriented(out, {v, p1, {v.x + s * mid.x * scale, v.y + s * mid.y * scale}, p2});
          continue;
        }
      }
    }
    AddOriented(out, {v, p1, p2});
  }
}

// Splits a figure into its dashes.
void Dashes(const Figure& f, const std::vector<double>& pattern, std::vector<Figure>& out) {
  std::vector<PointF> pts = f.points;
  if (f.closed && !pts.empty()) pts.push_back(pts.front());
  std::size_t index = 0;
  double left = pattern[0];
  bool on = true;
  Figure current;
  std::size_t budget = kMaxPoints;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    PointF a = pts[i];
    const PointF b = pts[i + 1];
    double len = std::hypot(b.x - a.x, b.y - a.y);
    if (on && current.points.empty()) current.points.push_back(a);
    while (len > left) {
      const double t = left / len;
      a = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      len -= left;
      if (on) {
        current.points.push_back(a);
        out.push_back(std::move(current));
        current = {};
      } else {
        current.points.push_back(a);
      }
      if (--budget == 0) return;
      on = !on;
      index = (index + 1) % pattern.size();
      left = pattern[index];
    }
    left -= len;
    if (on) current.points.push_back(b);
  }
  if (on && current.points.size() > 1) out.push_back(std::move(current));
}

}  // namespace

double PenDeviceWidth(const DcState& state) {
  const PenObject& pen = *state.pen;
  // Only width 0 (and cosmetic extended pens) stay one pixel whatever the transform.
  if (pen.width <= 0 || (pen.extended && !pen.Geometric())) return 1;
  const double scale = std::sqrt(std::fabs(DeviceMatrix(state).Determinant()));
  return std::max(1.0, pen.width * scale);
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

bool WidenFigures(const DcState& state, const std::vector<Figure>& figures, double width, std::vector<PolygonF>& out) {
  const PenObject& pen = *state.pen;
  // Wide pens from CreatePen draw their dashes solid, as the platform does.
  const std::vector<double> pattern = pen.extended ? StylePattern(pen, width, false) : std::vector<double>{};
  std::vector<Figure> pieces;
  const std::vector<Figure>* use = &figures;
  if (!pattern.empty()) {
    double total = 0;
    for (double v : pattern) total += v;
    if (total > 0) {
      for (const Figure& f : figures) Dashes(f, pattern, pieces);
      use = &pieces;
    }
  }
  std::size_t count = 0;
  for (const Figure& f : *use) {
    count += f.points.size();
    if (count > kMaxPoints) return false;
    Widen(f.points, f.closed, width, pen.style, state.miterLimit, out);
  }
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
    std::vector<PolygonF> outline;
    if (!WidenFigures(state, figures, width, outline)) return false;
    Ink patterned;
    if (pen.brush) patterned = BrushInk(state, *pen.brush);
    SpanPainter filler(*target.surface, *target.clip, pen.brush ? patterned : ink);
    const RECT& box = filler.ClipBox();
    ScanPolygons(outline, WINDING, box.top, box.bottom, box.left, box.right,
                 [&](int y, int x0, int x1) { filler.Span(y, x0, x1); });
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
