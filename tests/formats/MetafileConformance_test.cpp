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

// The device context's state a metafile may change while it plays.
struct DcState {
  int mapMode, graphicsMode, bkMode, rop2;
  COLORREF textColor;
  POINT viewportOrg, current;
  XFORM world;
  bool operator==(const DcState& o) const {
    return mapMode == o.mapMode && graphicsMode == o.graphicsMode && bkMode == o.bkMode && rop2 == o.rop2 &&
           textColor == o.textColor && viewportOrg.x == o.viewportOrg.x && viewportOrg.y == o.viewportOrg.y &&
           current.x == o.current.x && current.y == o.current.y && world.eM11 == o.world.eM11 &&
           world.eM12 == o.world.eM12 && world.eM21 == o.world.eM21 && world.eM22 == o.world.eM22 &&
           world.eDx == o.world.eDx && world.eDy == o.world.eDy;
  }
};

DcState StateOf(HDC dc) {
  DcState s{GetMapMode(dc), GetGraphicsMode(dc), GetBkMode(dc), GetROP2(dc), GetTextColor(dc), {}, {}, {}};
  GetViewportOrgEx(dc, &s.viewportOrg);
  GetCurrentPositionEx(dc, &s.current);
  GetWorldTransform(dc, &s.world);
  return s;
}

// Whatever loads, corrupted files included, plays into a small bitmap and returns, leaving
// the device context as it found it, and draws the same pixels when played again.
TEST_F(MetafileConformance, EveryLoadedFilePlays) {
  int played = 0, valid = 0;
  for (const Folder& folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(kCorpus / folder.path)) {
      if (!IsMetafile(entry.path())) continue;
      Outcome outcome = Load(entry.path());
      if (!outcome.picture) continue;
      SCOPED_TRACE(entry.path().string());
      valid += folder.expect == Expect::Valid;
      gdi::Dib first(64, 48), again(64, 48);
      for (gdi::Dib* target : {&first, &again}) {
        std::fill(target->Bits(), target->Bits() + target->PixelCount(), 0xFFFFFFFFu);
        HDC dc = gdi::CreateDibDC(target);
        const DcState before = StateOf(dc);
        outcome.picture->Play(dc, RECT{0, 0, 64, 48});
        EXPECT_TRUE(StateOf(dc) == before) << "the device context was left changed";
        DeleteDC(dc);
      }
      EXPECT_TRUE(std::equal(first.Bits(), first.Bits() + first.PixelCount(), again.Bits()))
          << "a second play draws otherwise";
      ++played;
    }
  }
  std::printf("[ conformance ] %d files played\n", played);
  EXPECT_GE(valid, 223);  // the valid files of the folders above, all of which load
}

}  // namespace
