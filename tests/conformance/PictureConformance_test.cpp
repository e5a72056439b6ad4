// Every corpus metafile and icon drawn as the viewer draws it, held pixel by pixel to
// Windows GDI's drawing of it (tests/data/metafile-ref, whose README says how it was made).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PixelRule.h"
#include "backend/headless/HeadlessBackend.h"
#include "common/Corpus.h"
#include "formats/Png.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"
#include "vcl/Metafile.h"
#include "vcl/Picture.h"
#include "win/gdi/Gdi.h"

namespace fs = std::filesystem;
using conformance::Box;
using conformance::PixelVerdict;
using conformance::RunPlaced;
using conformance::TextRuns;

namespace {

// Walks the corpus folders, loads each picture, draws it at the sizes listed in references.tsv and
// compares the result with stored PNGs and text boxes. The tables are read first into maps keyed
// by the path relative to the corpus root, and Judge turns one file and its Reference into an
// Outcome. The main test then weighs the outcomes against verdicts.tsv, so that a known difference
// passes and a new one fails. A second test holds a single picture to a reference kept in the
// corpus itself.
const fs::path& kCorpus = corpus::Root();
const fs::path kReferences = fs::path(LUMORA_TEST_DATA) / "metafile-ref";
// Red, green and blue without alpha. The surface is filled with it and ComparePixels takes it as
// the background, so the two uses must agree or untouched pixels would count as inked.
constexpr std::uint32_t kPane = 0xC0C0C0;

// Paths below the corpus root. The walk does not descend into subfolders, which is why nested ones
// have entries of their own.
const char* const kFolders[] = {"libwmf",         "libemf2svg/emf", "libemf2svg/emf-ea", "libemf2svg/libuemf-ref",
                                "pillow/wmf-emf", "libgdiplus",     "image-rs/ico",      "pillow/ico"};

bool IsPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == ".wmf" || ext == ".emf" || ext == ".ico";
}

// Empty fields in the middle are kept, so columns stay in place: "a", tab, tab, "b" gives three
// fields. A trailing tab adds none, so a row whose last column is empty comes out one field short.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, '\t')) out.push_back(f);
  return out;
}

// One size of one picture as Windows drew it.
struct Drawing {
  std::string label;  // "natural" or "300x200"
  int width = 0, height = 0;
  std::string png;
  std::vector<Box> runs;  // per text record, in file order
};

struct Reference {
  int naturalWidth = 0, naturalHeight = 0;
  bool refused = false;
  std::vector<Drawing> drawings;
};

// Joins two tables: references.tsv gives the drawings, then runs.tsv adds text boxes to the
// drawing with the same file and label. The order matters, since a box finds its drawing only once
// that exists.
std::map<std::string, Reference> ReadReferences() {
  std::map<std::string, Reference> refs;
  std::ifstream in(kReferences / "references.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Fields(line);
    if (f.size() < 9) continue;
    // A file has one row per size; the rows meet in the same entry and each appends its drawing.
    Reference& r = refs[f[0]];
    r.naturalWidth = std::stoi(f[1]);
    r.naturalHeight = std::stoi(f[2]);
    // A refused picture has nothing to compare, so its row adds no drawing. The size columns are
    // parsed before this, so they must hold numbers even here.
    if (f[8] == "refused") {
      r.refused = true;
      continue;
    }
    r.drawings.push_back({f[3], std::stoi(f[4]), std::stoi(f[5]), f[6], {}});
  }
  std::ifstream runs(kReferences / "runs.tsv");
  for (std::string line; std::getline(runs, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Fields(line);
    if (f.size() < 7) continue;
    for (Drawing& d : refs[f[0]].drawings) {
      if (d.label != f[1]) continue;
      Box box;
      // A dash leaves the box at its zeros, which counts as empty. It is still appended, because
      // boxes are later paired with ours by position.
      if (f[4] != "-") box = {std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6])};
      d.runs.push_back(box);
    }
  }
  return refs;
}

// What a file is expected to do where it does not simply match: tests/data/metafile-ref/verdicts.tsv.
// "differs": ours or fonts, the cause says which; "reference": Windows GDI under Wine is not
// the platform there, the cause names the small file in tests/data/wine-limits that shows it.
struct Expectation {
  std::string verdict;
  std::string cause;
};

// Keyed by the same relative path as the references. If a file is named twice, the later row wins.
std::map<std::string, Expectation> ReadExpectations() {
  std::map<std::string, Expectation> out;
  std::ifstream in(kReferences / "verdicts.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Fields(line);
    if (f.size() >= 3) out[f[0]] = {f[1], f[2]};
  }
  return out;
}

bool ReadPng(const fs::path& file, gdi::Dib& out) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return formats::DecodePng(bytes, out) == gdi::DibStatus::Ok;
}

gdi::Dib PaneSurface(int width, int height) {
  gdi::Dib out(width, height, gdi::Dib::Fill::Uninitialized);
  // The surface starts uninitialized, so the fill has to cover all its pixels; it writes
  // 0xFFC0C0C0, the pane made opaque.
  std::fill(out.Bits(), out.Bits() + out.PixelCount(), 0xFF000000u | kPane);
  return out;
}

// A metafile played as TMetafile::Draw plays it, with an observer; an icon through the canvas.
gdi::Dib Draw(const vcl::TGraphic& graphic, int width, int height, bool keepText, std::vector<Box>* runs) {
  gdi::Dib out = PaneSurface(width, height);
  auto* metafile = dynamic_cast<const vcl::TMetafile*>(&graphic);
  // An icon has no records to observe, so it leaves the caller's runs untouched.
  if (!metafile) {
    vcl::TCanvas canvas(&out);
    canvas.StretchDraw(RECT{0, 0, width, height}, graphic);
    return out;
  }
  // The observer keeps a reference to the surface being drawn on and compares it before and after
  // each text record. Without keepText it suppresses those records and collects no boxes.
  TextRuns observer(out, metafile->Enhanced(), keepText);
  HDC dc = gdi::CreateDibDC(&out);
  int saved = SaveDC(dc);
  metafile->Content()->Play(dc, RECT{0, 0, width, height}, &observer);
  RestoreDC(dc, saved);
  DeleteDC(dc);
  if (runs) *runs = std::move(observer.boxes);
  return out;
}

struct SizeOutcome {
  std::string label;
  PixelVerdict geometry;
  int runs = 0, runsPlaced = 0;
  bool runCountsAgree = true;
  bool TextMatches() const {
    // The cast rounds down, so few runs leave no room for error: with a share of 0.05, 19 runs
    // allow no misplaced one, 20 allow one and 40 allow two.
    return runCountsAgree && (runs - runsPlaced) <= static_cast<int>(runs * conformance::kFailingShare);
  }
};

struct Outcome {
  std::string file, folder, kind;  // kind: WMF, EMF, EMF with text, icon
  bool loaded = false, refusedByWindows = false, naturalSizeAgrees = false;
  std::string error;
  std::vector<SizeOutcome> sizes;
  bool Matches() const {
    // Where Windows refused the file, matching means that we refuse it too.
    if (refusedByWindows) return !loaded;
    // Without the check for empty sizes, a picture that was never compared would pass the loop
    // below.
    if (!loaded || !naturalSizeAgrees || sizes.empty()) return false;
    for (const SizeOutcome& s : sizes)
      if (!s.geometry.Matches() || !s.TextMatches()) return false;
    return true;
  }
};

// Loads one picture and measures it at each reference size. A load error is kept as text instead
// of failing here, since verdicts.tsv may expect it.
Outcome Judge(const std::string& file, const Reference& ref) {
  Outcome out;
  out.file = file;
  out.folder = fs::path(file).parent_path().string();
  std::string ext = fs::path(file).extension().string();
  out.refusedByWindows = ref.refused;
  vcl::TPicture picture;
  try {
    picture.LoadFromFile((kCorpus / file).string());
    out.loaded = picture.Graphic() != nullptr;
  } catch (const rtl::Exception& e) {
    out.error = e.Message();
  }
  // An EMF counts as having text only if some reference run left a mark; text records that drew
  // nothing do not change its kind.
  bool inked = false;
  for (const Drawing& d : ref.drawings)
    for (const Box& b : d.runs) inked |= !b.Empty();
  // Refusal is tested before the extension, so a refused WMF is tallied with the refused files and
  // not with the WMFs.
  out.kind = ref.refused     ? "refused by Windows"
             : ext == ".ico" ? "icon"
             : ext == ".wmf" ? "WMF"
             : inked         ? "EMF with text"
                             : "EMF";
  if (!out.loaded || ref.refused) return out;
  out.naturalSizeAgrees = picture.Width() == ref.naturalWidth && picture.Height() == ref.naturalHeight;
  for (const Drawing& d : ref.drawings) {
    SizeOutcome s;
    s.label = d.label;
    gdi::Dib expected;
    if (!ReadPng(kReferences / d.png, expected)) {
      ADD_FAILURE() << "cannot read " << d.png;
      // The unreadable size is left out of the outcome, but the failure is already recorded and
      // the remaining sizes are still measured.
      continue;
    }
    std::vector<Box> runs;
    // With reference runs, this pass omits the text so that font differences cannot spoil the
    // pixel comparison. Without them it draws everything, and any text record of ours then shows
    // up as a differing run count.
    gdi::Dib geometry = Draw(*picture.Graphic(), d.width, d.height, d.runs.empty(), &runs);
    // Draws again with text, just for the boxes; the picture itself is dropped.
    if (!d.runs.empty()) Draw(*picture.Graphic(), d.width, d.height, true, &runs);
    s.geometry = conformance::ComparePixels(geometry, expected, kPane);
    // LUMORA_CONFORMANCE_DUMP=folder keeps our geometry of each drawing that fails, to look at.
    if (const char* dump = std::getenv("LUMORA_CONFORMANCE_DUMP"); dump && !s.geometry.Matches())
      backend::WritePng(geometry, (fs::path(dump) / (fs::path(d.png).stem().string() + ".ours.png")).string());
    s.runs = static_cast<int>(d.runs.size());
    s.runCountsAgree = runs.size() == d.runs.size();
    // LUMORA_CONFORMANCE_RUNS=file prints that file's misplaced runs, ours against Windows'.
    const char* show = std::getenv("LUMORA_CONFORMANCE_RUNS");
    // Stops at the shorter list. With 5 runs of ours against 7, at most 5 are placed, and the
    // differing counts fail the size anyway.
    for (std::size_t i = 0; i < std::min(runs.size(), d.runs.size()); ++i) {
      const bool placed = RunPlaced(runs[i], d.runs[i]);
      s.runsPlaced += placed;
      // The variable must hold the path as the tables spell it, relative to the corpus root.
      if (!placed && show && file == show) {
        const Box &a = runs[i], &b = d.runs[i];
        std::printf("%s run %zu: ours %d %d %d %d, Windows %d %d %d %d\n", d.label.c_str(), i, a.left, a.top, a.right,
                    a.bottom, b.left, b.top, b.right, b.bottom);
      }
    }
    out.sizes.push_back(s);
  }
  return out;
}

// Percentages are shares of failing pixels, so lower is better. A result may read "natural 1.5% of
// 2000, text 9/10 placed; 300x200 0.0% of 800".
std::string Describe(const Outcome& o) {
  if (o.refusedByWindows) return o.loaded ? "loads; Windows refuses it" : "refused by both";
  if (!o.loaded) return "refused: " + o.error;
  std::string text = o.naturalSizeAgrees ? "" : "natural size differs; ";
  char buf[160];
  for (const SizeOutcome& s : o.sizes) {
    // The separator is left out at the start and after the natural-size note, which brings its
    // own.
    std::snprintf(buf, sizeof buf, "%s%s %.1f%% of %zu", text.empty() || text.back() == ' ' ? "" : "; ",
                  s.label.c_str(), 100 * s.geometry.Share(), s.geometry.inked);
    text += buf;
    if (s.runs) {
      std::snprintf(buf, sizeof buf, ", text %d/%d placed%s", s.runsPlaced, s.runs,
                    s.runCountsAgree ? "" : " (run counts differ)");
      text += buf;
    }
  }
  return text;
}

class PictureConformance : public ::testing::Test {
 protected:
  // The macro returns from the function it stands in, and a skip or fatal failure in SetUp keeps
  // the test body from running.
  void SetUp() override { LUMORA_NEED_CORPUS(); }
};

// Every picture of the folders has a reference row; each matches by the rule unless
// verdicts.tsv says why not. The figures per folder and kind are printed, and with
// LUMORA_CONFORMANCE_TABLE set the whole table is written there as Markdown.
TEST_F(PictureConformance, EveryMetafileAndIconAgainstWindowsGdi) {
  const std::map<std::string, Reference> refs = ReadReferences();
  const std::map<std::string, Expectation> expected = ReadExpectations();
  ASSERT_FALSE(refs.empty());
  std::vector<Outcome> outcomes;
  std::set<std::string> seen;
  for (const char* folder : kFolders) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kCorpus / folder))
      if (IsPicture(entry.path())) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the printed lines and the table stable between
    // runs.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      std::string rel = fs::relative(path, kCorpus).string();
      // Recorded before the reference lookup, so a file without a row is not also reported as
      // absent from the corpus.
      seen.insert(rel);
      auto ref = refs.find(rel);
      if (ref == refs.end()) {
        ADD_FAILURE() << rel << " has no reference row";
        continue;
      }
      outcomes.push_back(Judge(rel, ref->second));
    }
  }
  // Catches stale entries, such as a renamed picture whose old name would otherwise stay listed
  // unnoticed.
  for (const auto& [file, e] : expected)
    EXPECT_TRUE(seen.count(file)) << "verdicts.tsv names " << file << ", which is not in the corpus";

  struct Tally {
    int files = 0, matched = 0, referenceWrong = 0;
  };
  std::map<std::string, Tally> perFolder, perKind;
  for (const Outcome& o : outcomes) {
    const bool matches = o.Matches();
    auto e = expected.find(o.file);
    // Requires a mismatch, so a file is never both matched and referenceWrong. The table's last
    // column relies on that: 10 files, 7 matched and 2 with a wrong reference leave 1 that
    // differs.
    const bool referenceWrong = !matches && e != expected.end() && e->second.verdict == "reference";
    for (Tally* t : {&perFolder[o.folder], &perKind[o.kind]}) {
      ++t->files;
      t->matched += matches;
      t->referenceWrong += referenceWrong;
    }
    // Only files missing from verdicts.tsv can fail here. A listed file that differs passes, and
    // one that matches just prints a reminder.
    if (e == expected.end()) {
      EXPECT_TRUE(matches) << o.file << " no longer matches Windows: " << Describe(o);
    } else if (matches) {
      std::printf("[ conformance ] %s matches now (%s): take it out of verdicts.tsv\n", o.file.c_str(),
                  Describe(o).c_str());
    }
  }
  for (const auto* tallies : {&perFolder, &perKind})
    for (const auto& [name, t] : *tallies)
      std::printf("[ conformance ] %-26s %3d of %3d match Windows GDI, %d more where Wine is shown wrong\n",
                  name.c_str(), t.matched, t.files, t.referenceWrong);

  if (const char* table = std::getenv("LUMORA_CONFORMANCE_TABLE")) {
    std::ofstream md(table);
    md << "| folder or kind | files | match | Wine shown wrong | differ |\n| --- | --- | --- | --- | --- |\n";
    for (const auto* tallies : {&perFolder, &perKind})
      for (const auto& [name, t] : *tallies)
        md << "| " << name << " | " << t.files << " | " << t.matched << " | " << t.referenceWrong << " | "
           << t.files - t.matched - t.referenceWrong << " |\n";
    md << "<!-- split -->\n";
    md << "| file | kind | verdict | measured | cause |\n| --- | --- | --- | --- | --- |\n";
    for (const Outcome& o : outcomes) {
      auto e = expected.find(o.file);
      // Measured agreement comes first, so a file still listed in verdicts.tsv shows as a match
      // once it does match.
      const char* verdict = o.Matches()                                               ? "match"
                            : e != expected.end() && e->second.verdict == "reference" ? "Wine wrong"
                                                                                      : "differs";
      md << "| " << o.file << " | " << o.kind << " | " << verdict << " | " << Describe(o) << " | "
         << (e == expected.end() ? "" : e->second.cause) << " |\n";
    }
  }
}

// Pillow's reference of drawing.emf was made by Windows itself (not Wine), on white, at
// the size of the bounds (1625 x 1625) with the frame mapped onto it.
TEST_F(PictureConformance, DrawingEmfAgainstWindowsItself) {
  gdi::Dib expected;
  ASSERT_TRUE(ReadPng(kCorpus / "pillow/ref/drawing_emf_ref.png", expected));
  vcl::TPicture picture;
  picture.LoadFromFile((kCorpus / "pillow/wmf-emf/drawing.emf").string());
  // Takes its size from the reference, because ComparePixels fails pictures of unequal size
  // outright.
  gdi::Dib ours(expected.Width(), expected.Height(), gdi::Dib::Fill::Uninitialized);
  std::fill(ours.Bits(), ours.Bits() + ours.PixelCount(), 0xFFFFFFFFu);
  vcl::TCanvas canvas(&ours);
  // Text is drawn along with the rest here, so differences between fonts count against the same
  // pixel allowance.
  canvas.StretchDraw(RECT{0, 0, ours.Width(), ours.Height()}, *picture.Graphic());
  // The background is the white filled in above, not the pane colour of the other test.
  PixelVerdict v = conformance::ComparePixels(ours, expected, 0xFFFFFF);
  std::printf("[ conformance ] drawing.emf against Windows: %.2f%% of %zu inked pixels fail\n", 100 * v.Share(),
              v.inked);
  EXPECT_TRUE(v.Matches());
}

}  // namespace
