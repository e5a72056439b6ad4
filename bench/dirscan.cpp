// Re-reading a folder as the file list does, from 1,000 to 1,000,000 files, with 3% and with
// 100% pictures, against readdir plus a case-insensitive sort of every name.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "vcl/FileCtrl.h"
#include "win/DosPath.h"
#include "win/DriveTable.h"
#include "win/WorkPool.h"

namespace {

namespace fs = std::filesystem;

// Camera-style names with mixed case. Folders are made once and kept in the temporary
// folder (remove /tmp/lumora-bench-folders to get the space back).
const std::string& Folder(int count, int percent) {
  static std::map<std::pair<int, int>, std::string> made;
  auto it = made.find({count, percent});
  if (it != made.end()) return it->second;
  const fs::path dir =
      fs::temp_directory_path() / "lumora-bench-folders" / (std::to_string(count) + "-" + std::to_string(percent));
  if (!fs::exists(dir / ".done")) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    static const char* pictureExt[] = {".bmp", ".ICO", ".Wmf"};
    static const char* otherExt[] = {".jpg", ".JPG", ".png", ".txt", ".bmp.bak", ".tif"};
    for (int i = 0; i < count; ++i) {
      char name[64];
      // Pictures spread evenly: every one when percent is 100, about one in 33 at 3%.
      const bool picture = static_cast<long long>(i) * percent % 100 < percent;
      if (picture) {
        std::snprintf(name, sizeof name, "%s_%07d%s", i % 2 ? "Photo" : "scan", i, pictureExt[i % 3]);
      } else {
        std::snprintf(name, sizeof name, "%s%07d%s", i % 3 ? "IMG_" : "Dsc", i, otherExt[i % 6]);
      }
      const int fd = open((dir / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) close(fd);
    }
    std::ofstream(dir / ".done");
    // Old enough that nothing about it counts as just changed.
    fs::last_write_time(dir, fs::last_write_time(dir) - std::chrono::minutes(1));
  }
  return made.emplace(std::make_pair(count, percent), dir.string()).first->second;
}

void BM_BaselineReaddirSort(benchmark::State& state) {
  const std::string& dir = Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t count = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    count = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["names"] = static_cast<double>(count);
}

// The floor of a folder whose names are all pictures: readdir, then one user.DOSATTRIB read
// per name (getxattrat from the folder's descriptor, the cheapest the kernel offers), shared
// among as many threads as the list uses; no matching, no sort, nothing kept. What the list
// pays beyond the baseline's readdir and sort is at least this less the readdir.
void BM_FloorReaddirXattr(benchmark::State& state) {
  const std::string& dir = Folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t count = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    const int fd = dirfd(d);
    const std::size_t parts = std::clamp<std::size_t>(names.size() / 128, 1, win::MostParts());
    std::atomic<std::size_t> found{0};
    win::RunParts(parts, [&](std::size_t part) {
      char value[64];
      std::size_t here = 0;
      for (std::size_t i = names.size() * part / parts; i < names.size() * (part + 1) / parts; ++i) {
        struct {
          std::uint64_t value;
          std::uint32_t size, flags;
        } args{reinterpret_cast<std::uintptr_t>(value), sizeof value, 0};
        if (syscall(464, fd, names[i].c_str(), 0, "user.DOSATTRIB", &args, sizeof args) >= 0) ++here;
      }
      found += here;
    });
    closedir(d);
    count = names.size();
    benchmark::DoNotOptimize(found.load());
  }
  state.counters["names"] = static_cast<double>(count);
}

std::size_t HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A list that has read nothing yet, so nothing is shared between rounds: the folder's names
// read, matched against the default mask, the matches examined and sorted.
void BM_FileListReRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& dir = Folder(count, static_cast<int>(state.range(1)));
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, dir, true}});
  SetCurrentDirectoryA("d:\\");
  std::size_t listed = 0;
  double heldPerFile = 0;
  for (auto _ : state) {
    const std::size_t before = HeapBytes();
    vcl::TFileListBox list(nullptr);
    list.SetMask("*.bmp;*.ico;*.wmf");
    listed = list.Items().size();
    heldPerFile = static_cast<double>(HeapBytes() - before) / count;
  }
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["bytes_per_file"] = heldPerFile;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int percent : {3, 100})
    for (int count : {1000, 10000, 100000, 300000, 1000000}) b->Args({count, percent});
  // Wall time, and the CPU time of every thread: under outside load the two part.
  b->ArgNames({"files", "percent"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_BaselineReaddirSort)->Apply(Sizes);
BENCHMARK(BM_FileListReRead)->Apply(Sizes);
#if defined(__linux__) && defined(__x86_64__)
BENCHMARK(BM_FloorReaddirXattr)->Apply([](benchmark::internal::Benchmark* b) {
  for (int count : {1000, 10000, 100000, 300000, 1000000}) b->Args({count, 100});
  b->ArgNames({"files", "percent"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
});
#endif

}  // namespace

BENCHMARK_MAIN();
