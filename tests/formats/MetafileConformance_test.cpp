// Conformance of the metafile readers and player over the shared corpus, per folder.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "formats/Png.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/Gdi.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(LUMORA_SOURCE_DIR) / ".." / "shared" / "corpus";

enum class Expect { Valid, Refuse, RefuseOrSurvive };

struct Folder {
  const char* path;
  Expect expect;
};

// What each folder's source says of its files; the three plain Windows metafiles of
// libwmf lack the placeable header and are refused.
const Folder kFolders[] = {
    {"libwmf", Expect::Valid},
    {"libemf2svg/emf", Expect::Valid},
    {"libemf2svg/emf-ea", Expect::Valid},
    {"libemf2svg/libuemf-ref", Expect::Valid},
    {"libemf2svg/emf-corrupted", Expect::RefuseOrSurvive},
    {"pillow/wmf-emf", Expect::Valid},
    {"libgdiplus", Expect::Valid},
};
const char* const kNotPlaceable[] = {"p0000001.wmf", "p0000016.wmf", "text.wmf"};

bool IsMetafile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == ".wmf" || ext == ".emf";
}

struct Outcome {
  std::shared_ptr<const gdi::Metafile> picture;
  std::string error;
};

Outcome Load(const fs::path& file) {
  Outcome out;
  int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) {
    out.error = "cannot open";
    return out;
  }
  try {
    out.picture = formats::ReadMetafile(fd);
  } catch (const rtl::Exception& e) {
    out.error = e.Message();
  }
  close(fd);
  return out;
}

gdi::Dib Render(const gdi::Metafile& picture, int width, int height) {
  gdi::Dib target(width, height);
  std::fill(target.Bits(), target.Bits() + target.PixelCount(), 0xFFFFFFFFu);
  HDC dc = gdi::CreateDibDC(&target);
  picture.Play(dc, RECT{0, 0, width, height});
  DeleteDC(dc);
  return target;
}

class MetafileConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "corpus not found at " << kCorpus;
  }
};

// Every valid file loads; every refused one is refused with the metafile message;
// corrupted files either way.
TEST_F(MetafileConformance, LoadVerdictsPerFolder) {
  for (const Folder& folder : kFolders) {
    int total = 0, asExpected = 0, refused = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus / folder.path)) {
      if (!IsMetafile(entry.path())) continue;
      ++total;
      std::string name = entry.path().filename().string();
      Expect expect = folder.expect;
      if (std::find(std::begin(kNotPlaceable), std::end(kNotPlaceable), name) != std::end(kNotPlaceable))
        expect = Expect::Refuse;
      Outcome outcome = Load(entry.path());
      refused += outcome.picture == nullptr;
      bool good = false;
      switch (expect) {
        case Expect::Valid: good = outcome.picture != nullptr; break;
        case Expect::Refuse: good = outcome.error == "Metafile is not valid"; break;
        case Expect::RefuseOrSurvive: good = true; break;
      }
      EXPECT_TRUE(good) << folder.path << "/" << name << ": " << (outcome.picture ? "loaded" : outcome.error);
      asExpected += good;
    }
    std::printf("[ conformance ] %-28s %3d of %3d as expected, %3d refused\n", folder.path, asExpected, total,
                refused);
  }
}

// Whatever loads, corrupted files included, plays into a small bitmap and returns.
TEST_F(MetafileConformance, EveryLoadedFilePlays) {
  int played = 0;
  for (const Folder& folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(kCorpus / folder.path)) {
      if (!IsMetafile(entry.path())) continue;
      Outcome outcome = Load(entry.path());
      if (!outcome.picture) continue;
      Render(*outcome.picture, 64, 48);
      ++played;
    }
  }
  std::printf("[ conformance ] %d files played\n", played);
}

// Distance between a rendering and a reference: both reduced to blocks of 4 x 4 pixels
// (averaged), a block differs when any channel is off by more than 48 of 255; the
// picture matches when at most 10 % of its blocks differ. Fonts, anti-aliasing and the
// rounding of curves differ between every two renderers; shapes, colours and
// placement must agree.
struct Tolerance {
  static constexpr int kBlock = 4;
  static constexpr int kChannel = 48;
  static constexpr double kBlocks = 0.10;
};

double DifferingBlocks(const gdi::Dib& a, const gdi::Dib& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1;
  int bw = a.Width() / Tolerance::kBlock, bh = a.Height() / Tolerance::kBlock;
  if (bw == 0 || bh == 0) return 1;
  const gdi::Dib* pics[2] = {&a, &b};
  int differing = 0;
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      int sum[2][3] = {};
      for (int y = by * Tolerance::kBlock; y < (by + 1) * Tolerance::kBlock; ++y) {
        for (int x = bx * Tolerance::kBlock; x < (bx + 1) * Tolerance::kBlock; ++x) {
          for (int k = 0; k < 2; ++k) {
            std::uint32_t p = pics[k]->Row(y)[x];
            // Transparent reference pixels count as the white background.
            if (pics[k]->HasAlpha() && (p >> 24) < 128) p = 0xFFFFFFFF;
            sum[k][0] += (p >> 16) & 0xFF;
            sum[k][1] += (p >> 8) & 0xFF;
            sum[k][2] += p & 0xFF;
          }
        }
      }
      constexpr int n = Tolerance::kBlock * Tolerance::kBlock;
      bool off = false;
      for (int c = 0; c < 3; ++c) off |= std::abs(sum[0][c] - sum[1][c]) / n > Tolerance::kChannel;
      differing += off;
    }
  }
  return static_cast<double>(differing) / (bw * bh);
}

bool ReadPng(const fs::path& file, gdi::Dib& out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return formats::DecodePng(bytes, out) == gdi::DibStatus::Ok;
}

struct Reference {
  std::string file;
  int naturalWidth = 0, naturalHeight = 0, width = 0, height = 0;
  std::string png;
  bool mustMatch = false;
};

// tests/data/metafile-ref/references.tsv (its README says how it was made).
std::vector<Reference> ReadReferences() {
  std::vector<Reference> refs;
  std::ifstream in(fs::path(LUMORA_TEST_DATA) / "metafile-ref" / "references.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference r;
    std::string status;
    fields >> r.file >> r.naturalWidth >> r.naturalHeight >> r.width >> r.height >> r.png >> status;
    r.mustMatch = status == "match";
    refs.push_back(r);
  }
  return refs;
}

// Natural sizes equal Windows' exactly; renderings match Windows' within the
// tolerance, per folder, and every row that matched when the table was made still does.
TEST_F(MetafileConformance, RenderingsMatchWindowsReferences) {
  std::vector<Reference> refs = ReadReferences();
  ASSERT_FALSE(refs.empty());
  std::map<std::string, std::pair<int, int>> perFolder;  // matched, total
  for (const Reference& ref : refs) {
    Outcome outcome = Load(kCorpus / ref.file);
    ASSERT_TRUE(outcome.picture) << ref.file << ": " << outcome.error;
    EXPECT_EQ(outcome.picture->Width(), ref.naturalWidth) << ref.file;
    EXPECT_EQ(outcome.picture->Height(), ref.naturalHeight) << ref.file;
    gdi::Dib expected;
    ASSERT_TRUE(ReadPng(fs::path(LUMORA_TEST_DATA) / "metafile-ref" / ref.png, expected)) << ref.png;
    double off = DifferingBlocks(Render(*outcome.picture, ref.width, ref.height), expected);
    auto& counts = perFolder[fs::path(ref.file).parent_path().string()];
    counts.first += off <= Tolerance::kBlocks;
    ++counts.second;
    if (ref.mustMatch) EXPECT_LE(off, Tolerance::kBlocks) << ref.file << " no longer matches " << ref.png;
    else if (off <= Tolerance::kBlocks)
      std::printf("[ conformance ] %s now matches (%.3f of its blocks differ): mark it so in references.tsv\n", ref.file.c_str(), off);
  }
  for (const auto& [folder, counts] : perFolder)
    std::printf("[ conformance ] %-28s %3d of %3d match Windows\n", folder.c_str(), counts.first, counts.second);
}

// Pillow's reference of drawing.emf was rendered by Windows itself, at the size of the
// bounds (1625 x 1625) with the frame mapped onto it, as PlayEnhMetaFile does.
TEST_F(MetafileConformance, DrawingEmfMatchesTheWindowsRendering) {
  gdi::Dib expected;
  ASSERT_TRUE(ReadPng(kCorpus / "pillow/ref/drawing_emf_ref.png", expected));
  Outcome outcome = Load(kCorpus / "pillow/wmf-emf/drawing.emf");
  ASSERT_TRUE(outcome.picture) << outcome.error;
  double off = DifferingBlocks(Render(*outcome.picture, expected.Width(), expected.Height()), expected);
  EXPECT_LE(off, Tolerance::kBlocks);
}

}  // namespace
