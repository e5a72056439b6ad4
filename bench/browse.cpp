// The browsing controls on big folders: the file list's re-read and filter click, the tree's expansion and drive
// switch.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vcl/FileCtrl.h"
#include "vcl/OutlineDirectory.h"
#include "win/DosPath.h"
#include "win/DriveTable.h"

namespace {

std::string files;    // 100,000 files, 3,000 pictures among them: drive d:
std::string folders;  // a folder with 10,000 subfolders (d:'s neighbour as drive e:)
std::string rootE;    // drive e: with 10,000 entries in its root
std::string rootF;    // drive f: likewise, to switch back and forth

void Touch(const std::string& path) {
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  if (fd >= 0) close(fd);
}

// Old enough that the list may trust a directory read for the length of a click.
void Age(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[0].tv_sec -= 60;
  times[1].tv_sec -= 60;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::string Temp(const char* tag) {
  std::string pattern = std::string("/tmp/lumora-bench-") + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  return mkdtemp(buffer.data());
}

void MakeFiles() {
  files = Temp("files");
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
    Touch(files + "/" + name);
  }
  Age(files);
}

void MakeFolders() {
  folders = Temp("folders");
  std::string parent = folders + "/Albums";
  mkdir(parent.c_str(), 0755);
  for (int i = 0; i < 10000; ++i) mkdir((parent + "/Roll " + std::to_string(i)).c_str(), 0755);
  for (std::string* root : {&rootE, &rootF}) {
    *root = Temp("root");
    for (int i = 0; i < 10000; ++i) {
      std::string name = *root + "/entry" + std::to_string(i);
      if (i % 2) mkdir(name.c_str(), 0755);
      else Touch(name + (i % 10 == 0 ? ".bmp" : ".dat"));
    }
  }
}

void UseDrives() {
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true},
                        {'d', DRIVE_FIXED, files, true},
                        {'e', DRIVE_FIXED, rootE, true},
                        {'f', DRIVE_FIXED, rootF, true},
                        {'g', DRIVE_FIXED, folders, true}});
}

// ---- The file list ----

// A plain re-read: a list that has read nothing yet, so nothing is shared.
void BM_FileListReRead(benchmark::State& state) {
  UseDrives();
  SetCurrentDirectoryA("d:\\");
  std::size_t count = 0;
  for (auto _ : state) {
    vcl::TFileListBox list(nullptr);
    list.SetMask("*.bmp;*.ico;*.wmf");
    count = list.Items().size();
  }
  state.counters["files"] = static_cast<double>(count);
}
BENCHMARK(BM_FileListReRead)->Unit(benchmark::kMillisecond);

// Checking Icons again with the other two on: the filter's four re-reads ("", "*.ico",
// "*.ico;*.bmp", "*.ico;*.bmp;*.wmf"), each with its change event.
void BM_FilterClick(benchmark::State& state) {
  UseDrives();
  SetCurrentDirectoryA("d:\\");
  std::size_t count = 0;
  int changes = 0, reads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* list = new vcl::TFileListBox(nullptr);
    list->SetMask(";*.bmp;*.wmf");
    list->Items();
    list->OnChange = [&](vcl::TObject*) { ++changes; };
    // A click comes long after the list's last read: that read no longer counts.
    Age(files);
    state.ResumeTiming();
    list->SetMask(std::string());
    list->SetMask(list->Mask() + "*.ico");
    list->SetMask(list->Mask() + ";*.bmp");
    list->SetMask(list->Mask() + ";*.wmf");
    count = list->Items().size();
    reads = list->DirectoryReads();
    state.PauseTiming();
    delete list;
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(count);
  state.counters["folder reads"] = reads;
}
BENCHMARK(BM_FilterClick)->Unit(benchmark::kMillisecond);

// ---- The folder tree ----

void BM_BaselineFindSortFolders(benchmark::State& state) {
  std::string command = "cd '" + folders + "/Albums' && find . -maxdepth 1 -type d | sort > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_BaselineFindSortFolders)->Unit(benchmark::kMillisecond);

void BM_ExpandTenThousandSubfolders(benchmark::State& state) {
  UseDrives();
  SetCurrentDirectoryA("g:\\Albums");
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new vcl::TDirectoryOutline(nullptr);
    tree->SetBounds(0, 0, 135, 280);
    tree->EnsureBuilt();
    state.ResumeTiming();
    tree->Expand(tree->Selected());
    rows = tree->VisibleRows().size();
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ExpandTenThousandSubfolders)->Unit(benchmark::kMillisecond);

void BM_BaselineFindSortRoot(benchmark::State& state) {
  std::string command = "cd '" + rootE + "' && find . -maxdepth 1 -type d | sort > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_BaselineFindSortRoot)->Unit(benchmark::kMillisecond);

// A drive tab's work: the tree to the other root, the list following it, as the
// viewer's handler wires them.
void BM_SwitchDriveToABigRoot(benchmark::State& state) {
  UseDrives();
  SetCurrentDirectoryA("e:\\");
  vcl::TDirectoryOutline tree(nullptr);
  vcl::TFileListBox list(nullptr);
  list.SetMask("*.bmp;*.ico;*.wmf");
  tree.OnChange = [&](vcl::TObject*) { list.ApplyFilePath(tree.Directory()); };
  tree.EnsureBuilt();
  std::size_t count = 0;
  bool onE = true;
  for (auto _ : state) {
    onE = !onE;
    tree.SetDrive(onE ? 'e' : 'f');
    count = list.Items().size();
  }
  state.counters["files"] = static_cast<double>(count);
}
BENCHMARK(BM_SwitchDriveToABigRoot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MakeFiles();
  MakeFolders();
  UseDrives();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetCurrentDirectoryA("c:\\");
  std::error_code ec;
  for (const std::string* p : {&files, &folders, &rootE, &rootF}) std::filesystem::remove_all(*p, ec);
  return 0;
}
