// Thin-pen curve drawing: ellipses, pies and round rectangles of growing size on a 512 x 512 DIB.
#include <benchmark/benchmark.h>

#include "win/gdi/Gdi.h"

namespace {

struct Surface {
  Surface() : dib(512, 512) {
    dc = gdi::CreateDibDC(&dib);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
  }
  ~Surface() { DeleteDC(dc); }
  gdi::Dib dib;
  HDC dc = nullptr;
};

// Side of the shape's box; the biggest ones reach far outside the surface.
int Side(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Ellipse(benchmark::State& state) {
  Surface s;
  const int n = Side(state);
  for (auto _ : state) benchmark::DoNotOptimize(Ellipse(s.dc, 4, 4, 4 + n, 4 + n * 3 / 4));
}

void BM_Pie(benchmark::State& state) {
  Surface s;
  const int n = Side(state);
  for (auto _ : state) benchmark::DoNotOptimize(Pie(s.dc, 4, 4, 4 + n, 4 + n, 4 + n, 4, 4, 4 + n));
}

void BM_RoundRect(benchmark::State& state) {
  Surface s;
  const int n = Side(state);
  for (auto _ : state) benchmark::DoNotOptimize(RoundRect(s.dc, 4, 4, 4 + n, 4 + n, n / 3, n / 4));
}

}  // namespace

BENCHMARK(BM_Ellipse)->Arg(16)->Arg(200)->Arg(2000)->Arg(30000)->Arg(1 << 30);
BENCHMARK(BM_Pie)->Arg(16)->Arg(200)->Arg(2000)->Arg(30000);
BENCHMARK(BM_RoundRect)->Arg(16)->Arg(200)->Arg(2000)->Arg(30000);
BENCHMARK_MAIN();
