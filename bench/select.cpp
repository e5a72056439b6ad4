// The cost of one selection in the file list of the main window, in a small and a huge folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Lumora0.h"
#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/FileCtrl.h"
#include "win/DosPath.h"
#include "win/DriveTable.h"

namespace {

namespace fs = std::filesystem;

// A 16 x 16 24-bit bitmap: every selection loads a real picture.
std::string SmallBitmap() {
  std::string file = "BM";
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(v >> (8 * i)));
  };
  const std::uint32_t bits = 16 * 16 * 3;
  put(54 + bits, 4), put(0, 4), put(54, 4), put(40, 4), put(16, 4), put(16, 4), put(1, 2), put(24, 2);
  put(0, 4), put(bits, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  file.append(bits, '\x80');
  return file;
}

// A folder of `count` pictures: hard links to a few files, so even 200,000 cost no space.
const std::string& Folder(int count) {
  static std::map<int, std::string> made;
  auto it = made.find(count);
  if (it != made.end()) return it->second;
  const fs::path dir = fs::temp_directory_path() / ("lumora-bench-select-" + std::to_string(count));
  if (!fs::exists(dir / "done")) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string bitmap = SmallBitmap();
    constexpr int kLinksPerFile = 50000;  // under ext4's limit of links to one inode
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "pic%06d.bmp", i);
      if (i % kLinksPerFile == 0) {
        std::ofstream(dir / name, std::ios::binary) << bitmap;
      } else {
        char first[32];
        std::snprintf(first, sizeof first, "pic%06d.bmp", i / kLinksPerFile * kLinksPerFile);
        fs::create_hard_link(dir / first, dir / name);
      }
    }
    std::ofstream(dir / "done");
  }
  return made.emplace(count, dir.string()).first->second;
}

// Up and down between the first two rows: each key press is one selection, with its
// change event (status bar, picture) and the repaint that follows it.
void BM_SelectInFolder(benchmark::State& state) {
  const std::string& dir = Folder(static_cast<int>(state.range(0)));
  auto owned = std::make_unique<backend::THeadlessBackend>();
  backend::THeadlessBackend* backend = owned.get();
  vcl::StartApplication(std::move(owned));
  win::DriveTable::Use({{'c', DRIVE_FIXED, "/", true}, {'d', DRIVE_FIXED, dir, true}});
  SetCurrentDirectoryA("d:\\");
  vcl::Application->SetTitle("Picture Viewer");
  vcl::Application->CreateForm(MainWnd);
  MainWnd->Show();
  MainWnd->FileList->SetFocus();
  vcl::Application->ProcessMessages();
  const std::uint32_t surface = MainWnd->Surface()->Id();
  bool down = true;
  for (auto _ : state) {
    backend->Key(surface, down ? vcl::VK_DOWN : vcl::VK_UP);
    vcl::Application->ProcessMessages();
    down = !down;
  }
  state.counters["files"] = static_cast<double>(MainWnd->FileList->Count());
  if (MainWnd->FileList->ItemIndex() < 0) state.SkipWithError("nothing was selected");
  vcl::EndApplication();
  MainWnd = nullptr;
}
BENCHMARK(BM_SelectInFolder)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
