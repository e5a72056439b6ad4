// Polygon scan conversion with an active edge list (included by Raster.h).
#pragma once

#include <algorithm>
#include <cmath>

namespace gdi {

struct ScanEdge {
  double yTop, yBottom;  // rows sampled: yTop <= y < yBottom
  double x0, y0, slope;  // x at y: x0 + (y - y0) * slope
  int dir;
};

template <typename F>
void ScanPolygons(const std::vector<PolygonF>& polygons, int fillMode, int rowMin, int rowMax, int colMin, int colMax,
                  F&& span) {
  std::vector<ScanEdge> edges;
  double yMinAll = 1e300, yMaxAll = -1e300;
  for (const PolygonF& poly : polygons) {
    const std::size_t n = poly.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const PointF a = poly[i], b = poly[(i + 1) % n];
      if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return;
      if (a.y == b.y) continue;
      ScanEdge e;
      e.dir = a.y < b.y ? 1 : -1;
      const PointF& top = a.y < b.y ? a : b;
      const PointF& bottom = a.y < b.y ? b : a;
      e.yTop = top.y;
      e.yBottom = bottom.y;
      if (e.yBottom <= rowMin || e.yTop >= rowMax) continue;
      e.x0 = top.x;
      e.y0 = top.y;
      e.slope = (bottom.x - top.x) / (bottom.y - top.y);
      yMinAll = std::min(yMinAll, e.yTop);
      yMaxAll = std::max(yMaxAll, e.yBottom);
      edges.push_back(e);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.yTop < b.yTop; });
  const int first = std::max(rowMin, static_cast<int>(std::max(-2e9, std::ceil(yMinAll))));
  const int last = std::min(rowMax, static_cast<int>(std::min(2e9, std::ceil(yMaxAll))));
  std::vector<const ScanEdge*> active;
  std::vector<std::pair<double, int>> crossings;
  std::vector<int> buckets;
  constexpr std::size_t kBucketThreshold = 256;
  std::size_t next = 0;
  for (int y = first; y < last; ++y) {
    const double yc = y;
    while (next < edges.size() && edges[next].yTop <= yc) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const ScanEdge* e) { return e->yBottom <= yc; }),
                 active.end());
    if (active.empty()) {
      if (next >= edges.size()) break;
      continue;
    }
    auto emit = [&](double xa, double xb) {
      const double lo = std::max<double>(colMin, std::ceil(xa));
      const double hi = std::min<double>(colMax, std::ceil(xb));
      if (lo < hi) span(y, static_cast<int>(lo), static_cast<int>(hi));
    };
    if (active.size() > kBucketThreshold && colMax > colMin) {
      // Many crossings: count them per pixel column instead of sorting, so a row costs
      // its edges plus its width.
      const int width = colMax - colMin;
      buckets.assign(static_cast<std::size_t>(width), 0);
      for (const ScanEdge* e : active) {
        const double c = std::ceil(e->x0 + (yc - e->y0) * e->slope);
        if (!(c < colMax)) continue;
        const int b = c <= colMin ? 0 : static_cast<int>(c) - colMin;
        buckets[static_cast<std::size_t>(b)] += fillMode == WINDING ? e->dir : 1;
      }
      int sum = 0, start = -1;
      for (int b = 0; b < width; ++b) {
        sum += buckets[static_cast<std::size_t>(b)];
        const bool inside = fillMode == WINDING ? sum != 0 : (sum & 1) != 0;
        if (inside && start < 0) start = b;
        if (!inside && start >= 0) {
          span(y, colMin + start, colMin + b);
          start = -1;
        }
      }
      if (start >= 0) span(y, colMin + start, colMax);
      continue;
    }
    crossings.clear();
    for (const ScanEdge* e : active)
      if (e->yTop <= yc) crossings.emplace_back(e->x0 + (yc - e->y0) * e->slope, e->dir);
    std::sort(crossings.begin(), crossings.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (fillMode == WINDING) {
      int winding = 0;
      double start = 0;
      for (const auto& c : crossings) {
        const int before = winding;
        winding += c.second;
        if (before == 0 && winding != 0) start = c.first;
        else if (before != 0 && winding == 0) emit(start, c.first);
      }
    } else {
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) emit(crossings[i].first, crossings[i + 1].first);
    }
  }
}

}  // namespace gdi
