// Metafile benchmarks: loading and playing the corpus's largest EMF and a synthetic one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/WmfOrEmf.h"
#include "win/gdi/Gdi.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(std::vector<std::uint8_t>& b, std::initializer_list<std::uint32_t> values) {
  for (std::uint32_t v : values) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    b.insert(b.end(), bytes, bytes + 4);
  }
}

// 100,000 records of what drawing programs write most: pens and brushes created,
// selected and deleted, polygons, poly-lines, rectangles, ellipses and text.
std::vector<std::uint8_t> SyntheticEmf(int records) {
  std::vector<std::uint8_t> b;
  Put(b, {1, 88, 0, 0, 1000, 1000, 0, 0, 26458, 26458, 0x464D4520, 0x10000, 0, 0, 0x4, 0, 0, 0, 1000, 1000, 265, 265});
  b.resize(88, 0);
  int n = 0;
  for (int i = 0; n < records; ++i) {
    std::uint32_t x = (i * 37) % 900, y = (i * 53) % 900, c = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    std::uint32_t penWidth = 1 + i % 3;
    Put(b, {38, 28, 1, 0, penWidth, 0, c});   // EMR_CREATEPEN
    Put(b, {37, 12, 1});                      // EMR_SELECTOBJECT
    Put(b, {39, 24, 2, 0, c ^ 0xFFFFFF, 0});  // EMR_CREATEBRUSHINDIRECT
    Put(b, {37, 12, 2});
    Put(b, {86, 40, x, y, x + 90, y + 90, 3, (y << 16) | x, ((y + 90) << 16) | (x + 40), (y << 16) | (x + 90)});
    Put(b, {42, 24, x, y, x + 60, y + 40});            // EMR_ELLIPSE
    Put(b, {43, 24, x + 10, y + 10, x + 50, y + 30});  // EMR_RECTANGLE
    Put(b, {87, 40, x, y, x + 90, y + 90, 3, (y << 16) | x, ((y + 20) << 16) | (x + 90), ((y + 90) << 16) | x});
    Put(b, {37, 12, 0x80000000 | 7});  // stock black pen
    Put(b, {40, 12, 1});               // EMR_DELETEOBJECT
    n += 10;
  }
  Put(b, {14, 20, 0, 16, 20});
  std::uint32_t size = static_cast<std::uint32_t>(b.size()), count = static_cast<std::uint32_t>(n + 2);
  std::memcpy(&b[48], &size, 4);
  std::memcpy(&b[52], &count, 4);
  return b;
}

std::shared_ptr<const gdi::Metafile> Load(const std::vector<std::uint8_t>& bytes) {
  int fd = memfd_create("bench", 0);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  auto picture = formats::ReadMetafile(fd);
  close(fd);
  return picture;
}

std::vector<std::uint8_t> Input(int which) {
  if (which == 0) return SyntheticEmf(100000);
  return ReadFile(std::filesystem::path(LUMORA_CORPUS) / "libemf2svg" / "emf" / "test-172.emf");
}

// The corpus (LUMORA_CORPUS, beside the repository by default) may be absent: its case is
// then skipped with a message, and the synthetic one still runs.
bool HaveInput(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty()) return true;
  state.SkipWithError("the corpus's libemf2svg/emf/test-172.emf is absent: the corpus case is skipped");
  return false;
}

std::size_t RecordCount(const gdi::Metafile& m) {
  return m.Emf() ? m.Emf()->Records().size() : m.Wmf()->Records().size();
}

// Load and check only: read from a file descriptor, every record checked.
void BM_LoadEmf(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = Input(static_cast<int>(state.range(0)));
  if (!HaveInput(state, bytes)) return;
  std::size_t records = RecordCount(*Load(bytes));
  for (auto _ : state) benchmark::DoNotOptimize(Load(bytes));
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
}

// Playback at natural size (capped at 1000 pixels a side) into a white DIB.
void BM_PlayEmf(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Input(static_cast<int>(state.range(0)));
  if (!HaveInput(state, bytes)) return;
  auto picture = Load(bytes);
  int w = std::clamp(picture->Width(), 1, 1000), h = std::clamp(picture->Height(), 1, 1000);
  gdi::Dib target(w, h);
  HDC dc = gdi::CreateDibDC(&target);
  for (auto _ : state) {
    std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
    picture->Play(dc, RECT{0, 0, w, h});
  }
  DeleteDC(dc);
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(RecordCount(*picture)), benchmark::Counter::kIsIterationInvariantRate);
}

// Zoom mode: each repaint after a resize plays the held picture into a new size.
void BM_RedrawAtNewSize(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Input(static_cast<int>(state.range(0)));
  if (!HaveInput(state, bytes)) return;
  auto picture = Load(bytes);
  gdi::Dib target(1200, 900);
  HDC dc = gdi::CreateDibDC(&target);
  int step = 0;
  for (auto _ : state) {
    int w = 600 + (step * 97) % 600, h = 450 + (step * 61) % 450;
    ++step;
    std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
    picture->Play(dc, RECT{0, 0, w, h});
  }
  DeleteDC(dc);
}

}  // namespace

// Argument 0: the synthetic 100,000-record EMF; 1: the corpus's largest valid EMF.
BENCHMARK(BM_LoadEmf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayEmf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAtNewSize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
