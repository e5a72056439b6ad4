// Font engine costs: realizing fonts, advances, and rendering runs as the UI and metafiles do.
#include <benchmark/benchmark.h>

#include <string>

#include "win/gdi/FontEngine.h"

namespace {

gdi::FontRequest Req(const char* face, int height, int escapement = 0) {
  gdi::FontRequest r;
  r.faceName = face;
  r.height = height;
  r.escapement = escapement;
  return r;
}

// The main window's repaint: one realized font, a status bar line.
void BM_RenderCachedUiLine(benchmark::State& state) {
  auto font = gdi::RealizeFont(Req("System", -14));
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->Render("c:\\pictures\\holiday\\beach.bmp  12.05.1997 14:02  1,234,567 bytes", nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_RenderCachedUiLine);

void BM_RealizeCached(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gdi::RealizeFont(Req("MS Sans Serif", -13)));
}
BENCHMARK(BM_RealizeCached);

void BM_Extent(benchmark::State& state) {
  auto font = gdi::RealizeFont(Req("MS Sans Serif", -13));
  for (auto _ : state) benchmark::DoNotOptimize(font->Extent("for bitmaps, icons and metafiles"));
}
BENCHMARK(BM_Extent);

// A metafile that keeps changing size: every realization misses the cache.
void BM_RealizeAndRenderNewSize(benchmark::State& state) {
  int i = 0;
  gdi::GlyphMask mask;
  for (auto _ : state) {
    auto font = gdi::RealizeFont(Req("Times New Roman", -(8 + i++ % 200)));
    font->Render("Quarterly results", nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_RealizeAndRenderNewSize);

void BM_RenderRotated(benchmark::State& state) {
  auto font = gdi::RealizeFont(Req("Arial", -24, static_cast<int>(state.range(0))));
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->Render("Axis label, rotated", nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_RenderRotated)->Arg(0)->Arg(450)->Arg(900);

// A hostile record: the biggest size, slanted, ten thousand characters.
void BM_RenderHugeRun(benchmark::State& state) {
  auto font = gdi::RealizeFont(Req("Arial", -gdi::kMaxFontPixels, 450));
  std::string text(10000, 'W');
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->Render(text, nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_RenderHugeRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
