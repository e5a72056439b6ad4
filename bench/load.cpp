// Picture load time, file name to pixels ready to draw, beside stb_image, Pillow and a plain read
// into a reused aligned buffer; in process and as whole processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/Bmp.h"
#include "rtl/SysUtils.h"
#include "win/gdi/Dib.h"

#if __has_include(<stb/stb_image.h>)  // libstb-dev
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#define LUMORA_HAVE_STB 1
#endif

namespace {

namespace fs = std::filesystem;

// The test pictures, written once into a scratch folder by our own small writer.
struct Variant {
  const char* name;
  int width;
  int height;
  int bitCount;
  unsigned compression;  // 0 BI_RGB, 1 RLE8, 2 RLE4, 3 BI_BITFIELDS
  bool flat = false;     // one colour instead of a photograph's gradients and noise
};

const Variant kVariants[] = {
    {"24bit_8000x6000", 8000, 6000, 24, 0}, {"32bit_bitfields_8000x6000", 8000, 6000, 32, 3},
    {"8bit_8000x6000", 8000, 6000, 8, 0},   {"rle8_8000x6000", 8000, 6000, 8, 1},
    {"rle4_8000x6000", 8000, 6000, 4, 2},   {"1bit_8000x6000", 8000, 6000, 1, 0},
    {"24bit_640x480", 640, 480, 24, 0},     {"24bit_flat_640x480", 640, 480, 24, 0, true},
};

void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// Photo-like content: smooth gradients with some noise, so RLE has runs of varied length.
std::uint8_t Shade(int x, int y, int channel) {
  const unsigned noise = (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 29;
  return static_cast<std::uint8_t>((x / 37 + y / 23 + channel * 80 + (noise & 1)) & 255);
}

std::string RleRows(const Variant& v) {
  std::string bits;
  const int maxIndex = v.bitCount == 8 ? 255 : 15;
  for (int y = 0; y < v.height; ++y) {
    int x = 0;
    while (x < v.width) {
      // Alternate runs and short absolute stretches, as real RLE files do.
      const int run = std::min(v.width - x, 8 + (x / 13 + y) % 40);
      const int index = (x / 29 + y / 31) % (maxIndex + 1);
      if ((x / 64 + y) % 5 == 0 && v.width - x >= 6) {
        const int n = std::min(v.width - x, 6);
        bits.push_back(0);
        bits.push_back(static_cast<char>(n));
        if (v.bitCount == 8) {
          for (int i = 0; i < n; ++i) bits.push_back(static_cast<char>((index + i) & maxIndex));
        } else {
          for (int i = 0; i < n; i += 2) bits.push_back(static_cast<char>(((index & 15) << 4) | ((index + 1) & 15)));
        }
        if (bits.size() % 2) bits.push_back(0);
        x += n;
        continue;
      }
      bits.push_back(static_cast<char>(run));
      bits.push_back(static_cast<char>(v.bitCount == 8 ? index : ((index << 4) | ((index + 3) & 15))));
      x += run;
    }
    bits.push_back(0);
    bits.push_back(0);
  }
  bits.push_back(0);
  bits.push_back(1);
  return bits;
}

std::string WriteBmp(const Variant& v) {
  std::string bits;
  if (v.compression == 1 || v.compression == 2) {
    bits = RleRows(v);
  } else {
    const std::size_t stride = (static_cast<std::size_t>(v.width) * v.bitCount + 31) / 32 * 4;
    bits.assign(stride * v.height, '\0');
    for (int y = 0; y < v.height; ++y) {
      char* row = bits.data() + stride * y;
      for (int x = 0; x < v.width; ++x) {
        if (v.bitCount >= 24) {
          for (int c = 0; c < 3; ++c)
            row[x * (v.bitCount / 8) + c] = static_cast<char>(v.flat ? 0x12 * (c + 1) : Shade(x, y, c));
        } else if (v.bitCount == 8) {
          row[x] = static_cast<char>(Shade(x, y, 0));
        } else if (Shade(x, y, 0) & 64) {
          row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
      }
    }
  }
  const int colors = v.bitCount <= 8 ? 1 << v.bitCount : 0;
  const int masks = v.compression == 3 ? 12 : 0;
  const std::uint32_t offBits = 14 + 40 + masks + colors * 4;
  std::string file = "BM";
  Put(file, offBits + static_cast<std::uint32_t>(bits.size()), 4);
  Put(file, 0, 4);
  Put(file, offBits, 4);
  Put(file, 40, 4);
  Put(file, static_cast<std::uint32_t>(v.width), 4);
  Put(file, static_cast<std::uint32_t>(v.height), 4);
  Put(file, 1, 2);
  Put(file, static_cast<std::uint32_t>(v.bitCount), 2);
  Put(file, v.compression, 4);
  Put(file, v.compression == 1 || v.compression == 2 ? static_cast<std::uint32_t>(bits.size()) : 0, 4);
  Put(file, 2835, 4);
  Put(file, 2835, 4);
  Put(file, static_cast<std::uint32_t>(colors), 4);
  Put(file, 0, 4);
  if (masks) {
    Put(file, 0xFF0000, 4);
    Put(file, 0xFF00, 4);
    Put(file, 0xFF, 4);
  }
  for (int i = 0; i < colors; ++i) {
    const int g = colors == 2 ? i * 255 : i * 255 / (colors - 1);
    Put(file, static_cast<std::uint32_t>(g | ((255 - g) << 8) | ((g / 2) << 16)), 4);
  }
  file.append(bits);
  return file;
}

fs::path FileFor(const Variant& v) {
  const fs::path dir = fs::temp_directory_path() / "lumora-bench-load";
  fs::create_directories(dir);
  const fs::path path = dir / (std::string(v.name) + ".bmp");
  if (!fs::exists(path)) {
    const std::string bytes = WriteBmp(v);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

void SetBytes(benchmark::State& state, const fs::path& path) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(path)));
}

// As the viewer loads one picture after another: the store of the picture before is
// reused (gdi::Dib keeps the last big one freed).
void Lumora(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    gdi::Dib picture = formats::ReadBmp(fd);
    close(fd);
    benchmark::DoNotOptimize(picture.Bits());
  }
  SetBytes(state, path);
}

// The same into fresh memory every time, as a program's first picture.
void LumoraFresh(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
  for (auto _ : state) {
    state.PauseTiming();
    gdi::ReleaseSparePixels();
    state.ResumeTiming();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    gdi::Dib picture = formats::ReadBmp(fd);
    close(fd);
    benchmark::DoNotOptimize(picture.Bits());
    state.PauseTiming();
    picture = gdi::Dib();
    state.ResumeTiming();
  }
  gdi::ReleaseSparePixels();
  SetBytes(state, path);
}

void Stb(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
#ifndef LUMORA_HAVE_STB
  state.SkipWithError("libstb-dev is not installed");
  return;
#endif
  for (auto _ : state) {
#ifdef LUMORA_HAVE_STB
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
      state.SkipWithError(("stb_image cannot read it: " + std::string(stbi_failure_reason())).c_str());
      break;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
#endif
  }
  SetBytes(state, path);
}

// Pillow runs in its own interpreter; it times each load itself and we report those times.
void Pillow(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
  const std::string script =
      "import sys,time\n"
      "from PIL import Image\n"
      "for _ in range(int(sys.argv[2])):\n"
      "  t=time.perf_counter()\n"
      "  try:\n"
      "    im=Image.open(sys.argv[1]); im.load()\n"
      "    if im.mode!='RGBA': im=im.convert('RGBA')\n"
      "  except Exception as e:\n"
      "    print('error',e); sys.exit(0)\n"
      "  print(time.perf_counter()-t, flush=True)\n";
  const std::string command =
      "/usr/bin/python3 -c \"" + script + "\" " + path.string() + " " + std::to_string(state.max_iterations) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    state.SkipWithError("cannot start python3");
    return;
  }
  char line[512];
  for (auto _ : state) {
    if (!fgets(line, sizeof line, pipe)) {
      state.SkipWithError("Pillow stopped");
      break;
    }
    if (std::strncmp(line, "error", 5) == 0) {
      state.SkipWithError(("Pillow cannot read it: " + std::string(line)).c_str());
      break;
    }
    state.SetIterationTime(std::atof(line));
  }
  pclose(pipe);
  SetBytes(state, path);
}

// The floor: the whole file read into a page-aligned buffer that every read reuses, so it
// pays no first touch of fresh pages.
void AlignedRead(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
  const std::size_t size = fs::file_size(path);
  void* buffer = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) {
    state.SkipWithError("no memory for the buffer");
    return;
  }
  madvise(buffer, size, MADV_HUGEPAGE);
  std::memset(buffer, 1, size);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pread(fd, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    benchmark::DoNotOptimize(buffer);
    close(fd);
  }
  munmap(buffer, size);
  SetBytes(state, path);
}

// ---- Whole processes ----

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// Starts the program and waits for it; false when it did not end with 0. posix_spawn does not
// copy this process's page tables, whose pictures would make every start slower.
bool RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed != 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ProcessLoop(benchmark::State& state, const std::vector<std::string>& args) {
  if (!fs::exists(args[0])) {
    state.SkipWithError(("not built: " + args[0]).c_str());
    return;
  }
  for (auto _ : state) {
    if (!RunProcess(args)) {
      state.SkipWithError((args[0] + " failed").c_str());
      break;
    }
  }
}

// File name to picture ready to draw in a process of its own: lumora-render --info loads it
// through TPicture as the viewer does and prints its size.
void ProcessLumora(benchmark::State& state, const Variant* v) {
  ProcessLoop(state, {(BuildFolder() / "tools" / "lumora-render").string(), "--info", FileFor(*v).string()});
}

// A process that reads the file through a reused buffer and ends (bench/peers/read_file.c).
void ProcessRead(benchmark::State& state, const Variant* v) {
  ProcessLoop(state, {(BuildFolder() / "bench" / "bench-peer-read").string(), FileFor(*v).string()});
}

// The same read plus the picture's fresh memory written once (bench/peers/fresh_picture.c).
void ProcessFreshPicture(benchmark::State& state, const Variant* v) {
  ProcessLoop(state, {(BuildFolder() / "bench" / "bench-peer-fresh-picture").string(), FileFor(*v).string(),
                      std::to_string(v->width), std::to_string(v->height)});
}

// stb_image in a process of its own (bench/peers/stb_load.c): load, print the size.
void ProcessStbLoad(benchmark::State& state, const Variant* v) {
  ProcessLoop(state, {(BuildFolder() / "bench" / "bench-peer-stb-load").string(), FileFor(*v).string()});
}

// The render tool's whole job, picture file to PNG, and stb_image's (bench/peers/stb_render.c).
std::string ScratchPng(const char* who) {
  return (fs::temp_directory_path() / "lumora-bench-load" / (std::string(who) + ".png")).string();
}
void ProcessRender(benchmark::State& state, const Variant* v) {
  ProcessLoop(state, {(BuildFolder() / "tools" / "lumora-render").string(), FileFor(*v).string(), ScratchPng("ours")});
}
void ProcessStbRender(benchmark::State& state, const Variant* v) {
  ProcessLoop(state,
              {(BuildFolder() / "bench" / "bench-peer-stb-render").string(), FileFor(*v).string(), ScratchPng("stb")});
}

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// Peak resident memory of a fresh process that loads the picture and keeps it, against
// the decoded size and what the process held before the load.
void PeakMemory(benchmark::State& state, const Variant* v) {
  const fs::path path = FileFor(*v);
  long figures[2] = {0, 0};
  for (auto _ : state) {
    int channel[2];
    if (pipe(channel) != 0) break;
    const pid_t child = fork();
    if (child == 0) {
      // The store this process kept from earlier loads would serve the load and hide its cost.
      gdi::ReleaseSparePixels();
      long result[2] = {StatusKiB("VmRSS:"), 0};
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const gdi::Dib picture = formats::ReadBmp(fd);
      close(fd);
      result[1] = StatusKiB("VmHWM:");
      (void)!write(channel[1], result, sizeof result);
      _exit(picture.Empty() ? 1 : 0);
    }
    close(channel[1]);
    (void)!read(channel[0], figures, sizeof figures);
    close(channel[0]);
    waitpid(child, nullptr, 0);
  }
  const double decodedMiB = static_cast<double>(v->width) * v->height * 4 / (1 << 20);
  state.counters["start_MiB"] = static_cast<double>(figures[0]) / 1024;
  state.counters["peak_MiB"] = static_cast<double>(figures[1]) / 1024;
  state.counters["decoded_MiB"] = decodedMiB;
  state.counters["over_decoded"] = (static_cast<double>(figures[1] - figures[0]) / 1024) / decodedMiB;
}

int Register() {
  for (const Variant& v : kVariants) {
    const bool big = v.width > 1000;
    const int iterations = big ? 8 : 200;
    auto add = [&](const char* who, void (*run)(benchmark::State&, const Variant*)) {
      return benchmark::RegisterBenchmark((std::string(who) + "/" + v.name).c_str(), run, &v)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(iterations);
    };
    add("Lumora", Lumora);
    add("LumoraFresh", LumoraFresh);
    // The peers take up to seconds a big picture: fewer iterations a round, as many rounds.
    add("StbImage", Stb)->Iterations(big ? 2 : iterations);
    add("Pillow", Pillow)->UseManualTime()->Iterations(big ? 2 : iterations);
    add("AlignedRead", AlignedRead);
    // As whole processes: the two variants the read floor is a goal for and the small files,
    // which the render tool is also timed on, beside stb_image's own processes.
    if (v.bitCount >= 24) {
      add("ProcessLumora", ProcessLumora)->UseRealTime();
      add("ProcessRead", ProcessRead)->UseRealTime();
      if (big) add("ProcessFreshPicture", ProcessFreshPicture)->UseRealTime();
    }
    if (!big) {
      add("ProcessStbLoad", ProcessStbLoad)->UseRealTime();
      add("ProcessRender", ProcessRender)->UseRealTime();
      add("ProcessStbRender", ProcessStbRender)->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("PeakMemory/24bit_8000x6000", PeakMemory, &kVariants[0])->Iterations(1);
  return 0;
}

const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
