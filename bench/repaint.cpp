// Zoom-mode repaints of metafiles whose records pile up work: thousands of clip cells, ellipses under a wide pen.
//
//   bench_repaint [benchmark options]          the Google Benchmark cases below
//   bench_repaint --write DIR                  writes the metafiles, for Windows GDI's side
//   bench_repaint --repaint FILE W H N         N repaints of FILE into W x H, one time a line (ms)
//
// bench/repaint-vs-wine runs ours and Windows GDI's (under 32-bit Wine) side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Picture.h"
#include "win/gdi/Dib.h"

namespace {

class EmfWriter {
 public:
  void Record(std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
    Put(type);
    Put(static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (std::uint32_t v : fields) Put(v);
    ++records_;
  }
  // The header for a frame of width x height reference pixels (one a millimetre) and a
  // table of `handles` slots, then the records and EMR_EOF.
  std::vector<std::uint8_t> Finish(int width, int height, std::uint32_t handles = 1) {
    Record(14, {0, 0, 20});  // EMR_EOF
    EmfWriter head;
    const std::uint32_t w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    for (std::uint32_t v : {1u,
                            88u,
                            0u,
                            0u,
                            w - 1,
                            h - 1,
                            0u,
                            0u,
                            w * 100,
                            h * 100,
                            0x464D4520u,
                            0x10000u,
                            static_cast<std::uint32_t>(88 + body_.size()),
                            records_ + 1,
                            handles,
                            0u,
                            0u,
                            0u,
                            1000u,
                            1000u,
                            1000u,
                            1000u})
      head.Put(v);
    head.body_.insert(head.body_.end(), body_.begin(), body_.end());
    return head.body_;
  }

 private:
  void Put(std::uint32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    body_.insert(body_.end(), b, b + 4);
  }
  std::vector<std::uint8_t> body_;
  std::uint32_t records_ = 0;
};

constexpr std::uint32_t kStock = 0x80000000u;

// A sheet of cols x rows cells, each cut out of the clip by its own EMR_EXCLUDECLIPRECT,
// then one gray rectangle over the whole sheet: only the rules between the cells show.
std::vector<std::uint8_t> ClipCells(int cols, int rows) {
  constexpr int kCell = 10, kGap = 2;
  EmfWriter w;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::uint32_t x = kGap + c * kCell, y = kGap + r * kCell;
      w.Record(29, {x, y, x + kCell - kGap, y + kCell - kGap});  // EMR_EXCLUDECLIPRECT
    }
  const int width = cols * kCell + kGap, height = rows * kCell + kGap;
  w.Record(37, {kStock | 2});                                                                   // GRAY_BRUSH
  w.Record(37, {kStock | 8});                                                                   // NULL_PEN
  w.Record(43, {0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});  // EMR_RECTANGLE
  return w.Finish(width, height);
}

// 2,000 ellipses (the default white brush inside) under one round pen 1,000 units wide, in a
// square frame of `frame` units: 48 KB. In a frame of 1,000 the pen is wider than the view
// and covers it; in one of 10,000 it is a tenth of the picture.
std::vector<std::uint8_t> WidePenEllipses(int frame) {
  EmfWriter w;
  w.Record(38, {1, 0, 1000, 0, 0x0000FF});  // EMR_CREATEPEN: solid, red
  w.Record(37, {1});
  std::uint32_t seed = 1;
  auto next = [&seed](int n) {
    seed = (seed * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return static_cast<std::uint32_t>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t size = static_cast<std::uint32_t>(frame / 50) + next(frame * 3 / 10);
    const std::uint32_t x = next(frame - static_cast<int>(size)), y = next(frame - static_cast<int>(size));
    w.Record(42, {x, y, x + size, y + size * 2 / 3});  // EMR_ELLIPSE
  }
  return w.Finish(frame, frame, 2);
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> (*make)();
};

const Case kCases[] = {
    {"clip-cells-20000", [] { return ClipCells(200, 100); }},
    {"clip-cells-40000", [] { return ClipCells(200, 200); }},
    {"wide-pen-over-the-view", [] { return WidePenEllipses(1000); }},
    {"wide-pen-tenth", [] { return WidePenEllipses(10000); }},
};

std::string WriteCase(const Case& c, const std::string& folder) {
  const std::string path = folder + "/" + c.name + ".emf";
  const std::vector<std::uint8_t> bytes = c.make();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// One repaint as the pane makes it in zoom mode: its colour, then the picture stretched over it.
void Repaint(const vcl::TPicture& picture, gdi::Dib& surface) {
  std::fill(surface.Bits(), surface.Bits() + surface.PixelCount(), 0xFFC0C0C0u);
  vcl::TCanvas canvas(&surface);
  canvas.StretchDraw(RECT{0, 0, surface.Width(), surface.Height()}, *picture.Graphic());
}

std::string TempFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/lumora-repaint-XXXXXX";
    const char* made = mkdtemp(name);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

void BM_ZoomRepaint(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  vcl::TPicture picture;
  picture.LoadFromFile(WriteCase(c, TempFolder()));
  gdi::Dib surface(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  for (auto _ : state) Repaint(picture, surface);
  state.SetLabel(c.name);
}

int RepaintFile(const char* file, int width, int height, int count) {
  vcl::TPicture picture;
  picture.LoadFromFile(file);
  gdi::Dib surface(width, height);
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Repaint(picture, surface);
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return 0;
}

}  // namespace

BENCHMARK(BM_ZoomRepaint)
    ->ArgsProduct({{0, 1, 2, 3}, {997}, {661}})
    ->ArgsProduct({{0, 1, 2, 3}, {1920}, {1080}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    for (const Case& c : kCases) std::puts(WriteCase(c, argv[2]).c_str());
    return 0;
  }
  if (argc == 6 && std::strcmp(argv[1], "--repaint") == 0)
    return RepaintFile(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string folder = TempFolder();
  for (const Case& c : kCases) unlink((folder + "/" + c.name + ".emf").c_str());
  rmdir(folder.c_str());
  return 0;
}
