// Runs drawn by glyph index next to the same runs by character, and a hostile run of distinct indices.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi/FontEngine.h"

namespace {

std::shared_ptr<const gdi::Font> Arial(int height, int escapement = 0) {
  gdi::FontRequest r;
  r.faceName = "Arial";
  r.height = height;
  r.escapement = escapement;
  return gdi::RealizeFont(r);
}

const std::string kLine = "Quarterly results 1997: turnover up 12 %";

std::vector<std::uint16_t> IndicesOf(const gdi::Font& font, const std::string& text) {
  std::vector<std::uint16_t> out;
  for (char c : text) out.push_back(font.GlyphOf(static_cast<unsigned char>(c)));
  return out;
}

void BM_LineByCharacter(benchmark::State& state) {
  auto font = Arial(-16);
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->Render(kLine, nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_LineByCharacter);

void BM_LineByGlyphIndex(benchmark::State& state) {
  auto font = Arial(-16);
  const std::vector<std::uint16_t> glyphs = IndicesOf(*font, kLine);
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->RenderGlyphs(glyphs, nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_LineByGlyphIndex);

void BM_ExtentByGlyphIndex(benchmark::State& state) {
  auto font = Arial(-13);
  const std::vector<std::uint16_t> glyphs = IndicesOf(*font, kLine);
  for (auto _ : state) benchmark::DoNotOptimize(font->GlyphExtent(glyphs));
}
BENCHMARK(BM_ExtentByGlyphIndex);

// Every glyph of the face once, at a size whose bitmaps are kept: more glyphs than the
// index cache holds, so most are rasterized afresh each time.
void BM_EveryGlyphOfTheFace(benchmark::State& state) {
  auto font = Arial(-static_cast<int>(state.range(0)));
  std::vector<std::uint16_t> glyphs(static_cast<std::size_t>(font->GlyphCount()));
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint16_t>(i);
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->RenderGlyphs(glyphs, nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_EveryGlyphOfTheFace)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond);

// A hostile record: the biggest size, slanted, eight thousand indices past the face.
void BM_HugeRunPastTheFace(benchmark::State& state) {
  auto font = Arial(-gdi::kMaxFontPixels, 450);
  const std::vector<std::uint16_t> glyphs(8192, 0xFFFF);
  gdi::GlyphMask mask;
  for (auto _ : state) {
    font->RenderGlyphs(glyphs, nullptr, 0, mask);
    benchmark::DoNotOptimize(mask.coverage.data());
  }
}
BENCHMARK(BM_HugeRunPastTheFace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
