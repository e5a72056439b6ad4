// The exact render of every corpus picture, held to tests/data/render-snapshot.tsv: a
// checksum of the pixels per file and size, or the message a refused file gives. The
// yardstick against Windows GDI tolerates small differences; this one does not, so any
// change to what the viewer draws shows here and is taken on purpose (tests/formats/README.md
// says how to regenerate it and look at what changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "common/Corpus.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"
#include "vcl/Picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSnapshot = fs::path(LUMORA_TEST_DATA) / "render-snapshot.tsv";
constexpr std::uint32_t kPane = 0xFFC0C0C0u;
// Natural sizes past this on a side are drawn smaller, keeping the aspect, so the test stays quick.
constexpr int kLargestSide = 1024;

bool IsPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  for (const char* kind : {".bmp", ".dib", ".ico", ".cur", ".wmf", ".emf"})
    if (ext == kind) return true;
  return false;
}

std::uint64_t Checksum(const gdi::Dib& dib) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a, a byte at a time
  for (std::size_t i = 0; i < dib.PixelCount(); ++i)
    for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((dib.Bits()[i] >> shift) & 0xFF)) * 1099511628211ull;
  return h;
}

struct Render {
  std::string key;   // file and size, as the snapshot's first two fields
  std::string line;  // the whole row
  gdi::Dib pixels;
};

gdi::Dib Draw(const vcl::TGraphic& graphic, int width, int height) {
  gdi::Dib out(width, height, gdi::Dib::Fill::Uninitialized);
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), kPane);
  vcl::TCanvas canvas(&out);
  canvas.StretchDraw(RECT{0, 0, width, height}, graphic);
  return out;
}

void Add(std::vector<Render>& out, const std::string& file, const std::string& size, gdi::Dib pixels) {
  char row[64];
  std::snprintf(row, sizeof row, "\t%d\t%d\t%016llx", pixels.Width(), pixels.Height(),
                static_cast<unsigned long long>(Checksum(pixels)));
  out.push_back({file + '\t' + size, file + '\t' + size + row, std::move(pixels)});
}

// Each picture at its natural size (bounded), stretched to a non-proportional 300 x 200 and
// shrunk to an odd 61 x 47, over the pane's grey.
std::vector<Render> RenderCorpus() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus::Root()))
    if (entry.is_regular_file() && IsPicture(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Render> out;
  for (const fs::path& path : files) {
    const std::string file = fs::relative(path, corpus::Root()).string();
    vcl::TPicture picture;
    try {
      picture.LoadFromFile(path.string());
    } catch (const rtl::Exception& e) {
      out.push_back({file + "\trefused", file + "\trefused\t" + e.Message(), {}});
      continue;
    }
    int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0 || !picture.Graphic()) {
      out.push_back({file + "\tempty", file + "\tempty", {}});
      continue;
    }
    if (const int side = std::max(w, h); side > kLargestSide) {
      w = std::max(1, static_cast<int>(static_cast<long long>(w) * kLargestSide / side));
      h = std::max(1, static_cast<int>(static_cast<long long>(h) * kLargestSide / side));
    }
    Add(out, file, "natural", Draw(*picture.Graphic(), w, h));
    Add(out, file, "300x200", Draw(*picture.Graphic(), 300, 200));
    Add(out, file, "61x47", Draw(*picture.Graphic(), 61, 47));
  }
  return out;
}

std::map<std::string, std::string> ReadSnapshot() {
  std::map<std::string, std::string> rows;
  std::ifstream in(kSnapshot);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    rows[line.substr(0, line.find('\t', tab + 1))] = line;
  }
  return rows;
}

// Where the renders that differ from the snapshot are written, to be looked at.
fs::path ChangedFolder() {
  const char* dir = std::getenv("LUMORA_RENDER_SNAPSHOT_DIR");
  return dir && *dir ? fs::path(dir) : fs::path(LUMORA_BINARY_DIR) / "render-snapshot-changed";
}

void Keep(const Render& r) {
  if (r.pixels.PixelCount() == 0) return;
  std::string name = r.key;
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\t', '.');
  fs::create_directories(ChangedFolder());
  backend::WritePng(r.pixels, (ChangedFolder() / (name + ".png")).string());
}

// LUMORA_RENDER_SNAPSHOT=update rewrites the snapshot from this build's renders instead of checking it.
bool Updating() {
  const char* v = std::getenv("LUMORA_RENDER_SNAPSHOT");
  return v && std::string(v) == "update";
}

TEST(RenderSnapshot, EveryCorpusPictureDrawsExactlyAsRecorded) {
  LUMORA_NEED_CORPUS();
  const std::vector<Render> renders = RenderCorpus();
  ASSERT_FALSE(renders.empty());
  std::map<std::string, std::string> recorded = ReadSnapshot();
  if (!Updating()) {
    ASSERT_FALSE(recorded.empty()) << "no snapshot at " << kSnapshot;
  }

  fs::remove_all(ChangedFolder());
  int changed = 0;
  for (const Render& r : renders) {
    auto it = recorded.find(r.key);
    const bool same = it != recorded.end() && it->second == r.line;
    if (!same) {
      ++changed;
      Keep(r);
      if (!Updating())
        ADD_FAILURE() << "render differs from the snapshot:\n  recorded: "
                      << (it == recorded.end() ? std::string("(none)") : it->second) << "\n  now:      " << r.line;
    }
    if (it != recorded.end()) recorded.erase(it);
  }
  for (const auto& [key, line] : recorded) {
    ++changed;
    if (!Updating()) ADD_FAILURE() << "the snapshot names a render the corpus no longer gives: " << line;
  }
  if (changed) std::printf("[ snapshot ] %d renders differ; ours are in %s\n", changed, ChangedFolder().c_str());

  if (Updating()) {
    std::ofstream out(kSnapshot);
    out << "# The exact render of every corpus picture (tests/snapshot/RenderSnapshot_test.cpp):\n"
           "# file, size, width, height and the FNV-1a checksum of the pixels, or \"refused\" and its message.\n"
           "# Regenerate on purpose: LUMORA_RENDER_SNAPSHOT=update build/release/tests/snapshot_tests\n";
    for (const Render& r : renders) out << r.line << '\n';
  }
}

}  // namespace
