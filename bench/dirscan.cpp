// Re-reading a folder of 100,000 files (3,000 pictures) with the default mask, against a
// plain readdir-and-sort baseline.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "win/DirScan.h"
#include "win/DosPath.h"
#include "win/DriveTable.h"
#include "win/WinFind.h"
#include "win/Wildcard.h"

namespace {

std::string folder;

// Camera-style names with mixed case; one picture in every 33 names or so.
void MakeFolder() {
  char pattern[] = "/tmp/lumora-bench-dirscan-XXXXXX";
  folder = mkdtemp(pattern);
  static const char* pictureExt[] = {".bmp", ".ICO", ".Wmf"};
  static const char* otherExt[] = {".jpg", ".JPG", ".png", ".txt", ".bmp.bak", ".tif"};
  int pictures = 0;
  for (int i = 0; i < 100000; ++i) {
    char name[64];
    if (i % 33 == 0 && pictures < 3000) {
      std::snprintf(name, sizeof name, "%s_%05d%s", i % 2 ? "Photo" : "scan", i, pictureExt[pictures % 3]);
      ++pictures;
    } else {
      std::snprintf(name, sizeof name, "%s%05d%s", i % 3 ? "IMG_" : "Dsc", i, otherExt[i % 6]);
    }
    int fd = open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, folder, true}});
}

void BM_BaselineReaddirSort(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_BaselineReaddirSort)->Unit(benchmark::kMillisecond);

void BM_ScanFilesDefaultMask(benchmark::State& state) {
  std::vector<std::string> patterns = win::SplitMask("*.bmp;*.ico;*.wmf");
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<win::ScanEntry> entries;
    DWORD error = 0;
    win::ScanFiles("d:\\", patterns, entries, error);
    found = entries.size();
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_ScanFilesDefaultMask)->Unit(benchmark::kMillisecond);

// The way the platform's list box reads itself: one file search per pattern.
void BM_ThreeFindFirstFileScans(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    for (const char* pattern : {"d:\\*.bmp", "d:\\*.ico", "d:\\*.wmf"}) {
      WIN32_FIND_DATAA data;
      HANDLE h = FindFirstFileA(pattern, &data);
      if (h == INVALID_HANDLE_VALUE) continue;
      do {
        if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
          names.emplace_back(data.cFileName);
        }
      } while (FindNextFileA(h, &data));
      FindClose(h);
    }
    found = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_ThreeFindFirstFileScans)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MakeFolder();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
