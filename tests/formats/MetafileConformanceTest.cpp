// Conformance of the metafile readers and player over the shared corpus, per folder.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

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
// picture matches when at most 8 % of its blocks differ. Fonts, anti-aliasing and the
// rounding of curves differ between every two renderers; shapes, colours and
// placement must agree.
struct Tolerance {
  static constexpr int kBlock = 4;
  static constexpr int kChannel = 48;
  static constexpr double kBlocks = 0.08;
};

double DifferingBlocks(const gdi::Dib& a, const gdi::Dib& b) {
  int bw = a.Width() / Tolerance::kBlock, bh = a.Height() / Tolerance::kBlock;
  if (bw == 0 || bh == 0) return 1;
  int differing = 0;
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      int sum[2][3] = {};
      for (int y = by * Tolerance::kBlock; y < (by + 1) * Tolerance::kBlock; ++y) {
        for (int x = bx * Tolerance::kBlock; x < (bx + 1) * Tolerance::kBlock; ++x) {
          const gdi::Dib* pics[2] = {&a, &b};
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
      int n = Tolerance::kBlock * Tolerance::kBlock;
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
  const char* file;
  const char* png;  // under the corpus, or under tests/data when it starts with "metafile-ref/"
};

// References rendered by Windows GDI itself (see tests/data/metafile-ref/README.md).
const Reference kReferences[] = {
    {"pillow/wmf-emf/drawing.emf", "pillow/ref/drawing_emf_ref.png"},
};

TEST_F(MetafileConformance, RenderingsMatchTheirReferences) {
  int matched = 0, total = 0;
  for (const Reference& ref : kReferences) {
    fs::path png = std::string(ref.png).rfind("metafile-ref/", 0) == 0 ? fs::path(LUMORA_TEST_DATA) / ref.png
                                                                        : kCorpus / ref.png;
    gdi::Dib expected;
    ASSERT_TRUE(ReadPng(png, expected)) << png;
    Outcome outcome = Load(kCorpus / ref.file);
    ASSERT_TRUE(outcome.picture) << ref.file << ": " << outcome.error;
    gdi::Dib actual = Render(*outcome.picture, expected.Width(), expected.Height());
    double off = DifferingBlocks(actual, expected);
    ++total;
    matched += off <= Tolerance::kBlocks;
    EXPECT_LE(off, Tolerance::kBlocks) << ref.file << " differs from " << ref.png;
  }
  std::printf("[ conformance ] references: %d of %d match\n", matched, total);
}

}  // namespace
