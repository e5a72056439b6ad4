// Conformance of the metafile readers and player over the shared corpus, per folder.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/Corpus.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/Gdi.h"

namespace fs = std::filesystem;

namespace {

const fs::path& kCorpus = corpus::Root();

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
  void SetUp() override { LUMORA_NEED_CORPUS(); }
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
    std::printf("[ conformance ] %-28s %3d of %3d as expected, %3d refused\n", folder.path, asExpected, total, refused);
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

}  // namespace
