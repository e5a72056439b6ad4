// Bitmap and icon readers against the public corpus: per file an expected outcome, per folder a tally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/Corpus.h"
#include "formats/Bmp.h"
#include "formats/Ico.h"
#include "formats/Png.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// Exact: loads and equals a reference. Near: within 1 per channel (bit fields wider than
// 8 bits, whose references are the 8-bit originals). Colour, NearColour: the same for the
// colours, wherever the reference is not wholly transparent; its alpha is not the
// platform's, which draws bitmaps opaque. Loads: loads; the reference differs on purpose or
// there is none (README.md says why). Otherwise the refusal's message.
enum class Expect { Exact, Near, Colour, NearColour, Loads, Refused };

// One expectation about one corpus file. How `detail` is read depends on `expect`: for Refused it
// is the whole message, for Loads a note for the reader that RunTable does not look at, and
// otherwise a list of reference paths.
struct Row {
  // Written with forward slashes and at least one folder: Folder() cuts at the last slash, and
  // ExpectEveryFileListed compares this exact spelling with the paths it builds from the
  // directory.
  const char* file;  // under the corpus
  Expect expect;
  // Reference names are split at white space, so a path with a space in it cannot be named here.
  // Each name is relative to the corpus root, and the closest of several references counts.
  const char* detail;  // references separated by spaces (PNG or another .bmp), or the message
};

// RunTable compares these with the exception's message in full, so a change of wording in a reader
// has to be made here too.
const char* const kInvalidBmp = "Bitmap image is not valid";
const char* const kInvalidIco = "Icon image is not valid";
const char* const kRead = "Stream read error";
const char* const kMemory = "Out of memory";

// A macro and not a constant, because the rows rely on adjacent literals being joined: H
// "pal1.png" becomes "bmpsuite/html-ref/pal1.png". The prefix reaches only the literal next to it,
// so a second reference in the same string would have to spell out its folder. These one-letter
// macros come after the last include, where they cannot replace names inside a header. The blank
// after R further down matters as well: R directly before a quote would start a raw string.
#define H "bmpsuite/html-ref/"
// The order of rows has no effect on the result. Naming a folder here for the first time also
// makes ExpectEveryFileListed demand a row for each .bmp and .dib in it. Many rows share a
// reference because they store the same picture in different ways. Where the reference is itself a
// .bmp, as for hopper_rle8_row_overflow.bmp, it goes through the same reader, so that row shows
// that the two files decode alike and not that either is right.
const Row kBitmaps[] = {
    {"bmpsuite/g/pal1.bmp", Expect::Exact, H "pal1.png"},
    {"bmpsuite/g/pal1bg.bmp", Expect::Exact, H "pal1bg.png"},
    {"bmpsuite/g/pal1wb.bmp", Expect::Exact, H "pal1.png"},
    {"bmpsuite/g/pal4.bmp", Expect::Exact, H "pal4.png"},
    {"bmpsuite/g/pal4gs.bmp", Expect::Exact, H "pal4gs.png"},
    {"bmpsuite/g/pal4rle.bmp", Expect::Exact, H "pal4.png"},
    {"bmpsuite/g/pal8-0.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8gs.bmp", Expect::Exact, H "pal8gs.png"},
    {"bmpsuite/g/pal8nonsquare.bmp", Expect::Exact, H "pal8nonsquare-e.png"},
    {"bmpsuite/g/pal8os2.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8rle.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8topdown.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8v4.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8v5.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/g/pal8w124.bmp", Expect::Exact, H "pal8w124.png"},
    {"bmpsuite/g/pal8w125.bmp", Expect::Exact, H "pal8w125.png"},
    {"bmpsuite/g/pal8w126.bmp", Expect::Exact, H "pal8w126.png"},
    {"bmpsuite/g/rgb16-565.bmp", Expect::Exact, H "rgb16-565.png"},
    {"bmpsuite/g/rgb16-565pal.bmp", Expect::Exact, H "rgb16-565.png"},
    {"bmpsuite/g/rgb16.bmp", Expect::Exact, H "rgb16.png"},
    {"bmpsuite/g/rgb16bfdef.bmp", Expect::Exact, H "rgb16.png"},
    {"bmpsuite/g/rgb24.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/g/rgb24pal.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/g/rgb32.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/g/rgb32bf.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/g/rgb32bfdef.bmp", Expect::Exact, H "rgb24.png"},

    {"bmpsuite/q/pal1huffmsb.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/q/pal1p1.bmp", Expect::Exact, H "pal1p1.png"},
    {"bmpsuite/q/pal2.bmp", Expect::Exact, H "pal2.png"},
    {"bmpsuite/q/pal2color.bmp", Expect::Exact, H "pal2color.png"},
    {"bmpsuite/q/pal4rlecut.bmp", Expect::Exact, H "pal4rlecut-0.png"},
    {"bmpsuite/q/pal4rletrns.bmp", Expect::Exact, H "pal4rletrns-0.png"},
    {"bmpsuite/q/pal8offs.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2-hs.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2-sz.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2sp.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2v2-16.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2v2-40sz.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2v2-sz.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8os2v2.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8oversizepal.bmp", Expect::Exact, H "pal8.png"},
    {"bmpsuite/q/pal8rlecut.bmp", Expect::Exact, H "pal8rlecut-0.png"},
    {"bmpsuite/q/pal8rletrns.bmp", Expect::Exact, H "pal8rletrns-0.png"},
    {"bmpsuite/q/rgb16-231.bmp", Expect::Exact, H "rgb16-231.png"},
    {"bmpsuite/q/rgb16-3103.bmp", Expect::Exact, H "rgb16-3103.png"},
    {"bmpsuite/q/rgb16faketrns.bmp", Expect::Exact, H "rgb16.png"},
    {"bmpsuite/q/rgb24jpeg.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/q/rgb24largepal.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgb24lprof.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgb24png.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/q/rgb24prof.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgb24prof2.bmp", Expect::Loads, "colour profile not applied"},
    {"bmpsuite/q/rgb24rle24.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/q/rgb32-111110.bmp", Expect::Near, H "rgb24.png"},
    {"bmpsuite/q/rgb32-7187.bmp", Expect::Near, H "rgb32-7187.png"},
    {"bmpsuite/q/rgb32-xbgr.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgb32fakealpha.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgb32h52.bmp", Expect::Exact, H "rgb24.png"},
    {"bmpsuite/q/rgba16-1924.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"bmpsuite/q/rgba16-4444.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"bmpsuite/q/rgba16-5551.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"bmpsuite/q/rgba32-1.bmp", Expect::Colour, H "rgba32.png"},
    {"bmpsuite/q/rgba32-1010102.bmp", Expect::Colour, H "rgba32-1010102.png"},
    {"bmpsuite/q/rgba32-2.bmp", Expect::Colour, H "rgba32.png"},
    {"bmpsuite/q/rgba32-61754.bmp", Expect::NearColour, H "rgba32-61754.png"},
    {"bmpsuite/q/rgba32-81284.bmp", Expect::NearColour, H "rgba32-81284.png"},
    {"bmpsuite/q/rgba32abf.bmp", Expect::Colour, H "rgba32.png"},
    {"bmpsuite/q/rgba32h56.bmp", Expect::Colour, H "rgba32.png"},
    {"bmpsuite/q/rgba64.bmp", Expect::Refused, kInvalidBmp},

    {"bmpsuite/b/badbitcount.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/badbitssize.bmp", Expect::Loads, "biSizeImage is advisory for uncompressed bits"},
    {"bmpsuite/b/baddens1.bmp", Expect::Loads, "densities are not used"},
    {"bmpsuite/b/baddens2.bmp", Expect::Loads, "densities are not used"},
    {"bmpsuite/b/badfilesize.bmp", Expect::Loads, "bfSize is advisory; the bits are all there"},
    {"bmpsuite/b/badheadersize.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/badpalettesize.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/badplanes.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/badrle.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badrle4.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badrle4bis.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badrle4ter.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badrlebis.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badrleter.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"bmpsuite/b/badwidth.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/pal8badindex.bmp", Expect::Loads, "indices past the table are black"},
    {"bmpsuite/b/reallybig.bmp", Expect::Refused, kMemory},
    {"bmpsuite/b/rgb16-880.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/rletopdown.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/b/shortfile.bmp", Expect::Refused, kInvalidBmp},
    {"bmpsuite/x/ba-bm.bmp", Expect::Refused, kInvalidBmp},

#define R "image-rs/ref-bmp/"
    {"image-rs/bmp/Core_1_Bit.bmp", Expect::Exact, R "Core_1_Bit.bmp.png"},
    {"image-rs/bmp/Core_4_Bit.bmp", Expect::Exact, R "Core_4_Bit.bmp.png"},
    {"image-rs/bmp/Core_8_Bit.bmp", Expect::Exact, R "Core_8_Bit.bmp.png"},
    {"image-rs/bmp/Info_1_Bit.bmp", Expect::Exact, R "Info_1_Bit.bmp.png"},
    {"image-rs/bmp/Info_1_Bit_Top_Down.bmp", Expect::Exact, R "Info_1_Bit_Top_Down.bmp.png"},
    {"image-rs/bmp/Info_4_Bit.bmp", Expect::Exact, R "Info_4_Bit.bmp.png"},
    {"image-rs/bmp/Info_4_Bit_Top_Down.bmp", Expect::Exact, R "Info_4_Bit_Top_Down.bmp.png"},
    {"image-rs/bmp/Info_8_Bit.bmp", Expect::Exact, R "Info_8_Bit.bmp.png"},
    {"image-rs/bmp/Info_8_Bit_Top_Down.bmp", Expect::Exact, R "Info_8_Bit_Top_Down.bmp.png"},
    {"image-rs/bmp/Info_A8_R8_G8_B8.bmp", Expect::Exact, R "Info_A8_R8_G8_B8.bmp.png"},
    {"image-rs/bmp/Info_A8_R8_G8_B8_Top_Down.bmp", Expect::Exact, R "Info_A8_R8_G8_B8_Top_Down.bmp.png"},
    {"image-rs/bmp/Info_R8_G8_B8.bmp", Expect::Exact, R "Info_R8_G8_B8.bmp.png"},
    {"image-rs/bmp/Info_R8_G8_B8_Top_Down.bmp", Expect::Exact, R "Info_R8_G8_B8_Top_Down.bmp.png"},
    {"image-rs/bmp/Info_X1_R5_G5_B5.bmp", Expect::Exact, R "Info_X1_R5_G5_B5.bmp.png"},
    {"image-rs/bmp/Info_X1_R5_G5_B5_Top_Down.bmp", Expect::Exact, R "Info_X1_R5_G5_B5_Top_Down.bmp.png"},
    {"image-rs/bmp/V3_A1_R5_G5_B5.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp/V3_A1_R5_G5_B5_Top_Down.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp/V3_A4_R4_G4_B4.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp/V3_A4_R4_G4_B4_Top_Down.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp/V3_R5_G6_B5.bmp", Expect::Exact, R "V3_R5_G6_B5.bmp.png"},
    {"image-rs/bmp/V3_R5_G6_B5_Top_Down.bmp", Expect::Exact, R "V3_R5_G6_B5_Top_Down.bmp.png"},
    {"image-rs/bmp/V3_X4_R4_G4_B4.bmp", Expect::Exact, R "V3_X4_R4_G4_B4.bmp.png"},
    {"image-rs/bmp/V3_X4_R4_G4_B4_Top_Down.bmp", Expect::Exact, R "V3_X4_R4_G4_B4_Top_Down.bmp.png"},
    {"image-rs/bmp/V3_X8_R8_G8_B8.bmp", Expect::Exact, R "V3_X8_R8_G8_B8.bmp.png"},
    {"image-rs/bmp/V3_X8_R8_G8_B8_Top_Down.bmp", Expect::Exact, R "V3_X8_R8_G8_B8_Top_Down.bmp.png"},
    {"image-rs/bmp/V4_24_Bit.bmp", Expect::Exact, R "V4_24_Bit.bmp.png"},
    {"image-rs/bmp/V4_A8_R8_G8_B8.bmp", Expect::Exact, R "V4_A8_R8_G8_B8.bmp.png"},
    {"image-rs/bmp/V4_R5_G6_B5.bmp", Expect::Exact, R "V4_R5_G6_B5.bmp.png"},
    {"image-rs/bmp/V5_24_Bit.bmp", Expect::Exact, R "V5_24_Bit.bmp.png"},
    {"image-rs/bmp/V5_A1_R5_G5_B5.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp/V5_A8_R8_G8_B8_Rgb.bmp", Expect::Colour, R "V5_A8_R8_G8_B8_Rgb.bmp.png"},
    {"image-rs/bmp/imagemagick_invalid_run_length_issue_2321.bmp", Expect::Loads, "no reference"},
    {"image-rs/bmp/pal8v4.bmp", Expect::Exact, R "pal8v4.bmp.png"},
    {"image-rs/bmp/rgba16-1924.bmp", Expect::Loads, "16-bit alpha ignored"},
    {"image-rs/bmp-lenient/V5_A8_R8_G8_B8_Rgb_BadMask.bmp", Expect::Loads,
     "an alpha mask other than 0xFF000000 with BI_RGB is ignored"},
    {"image-rs/bmp-lenient/rle_overflow.bmp", Expect::Loads, "runs past the row end are clipped"},
    {"image-rs/bad/Bad_clrsUsed.bmp", Expect::Refused, kRead},
    {"image-rs/bad/Bad_height.bmp", Expect::Refused, kMemory},
    {"image-rs/bad/Bad_unusual_extend_buffer_usage.bmp", Expect::Refused, kInvalidBmp},
    {"image-rs/bad/Bad_width.bmp", Expect::Refused, kMemory},

    {"pillow/bmp/clipboard.dib", Expect::Refused, kInvalidBmp},
    {"pillow/bmp/eps_1.bmp", Expect::Loads, "no reference"},
    {"pillow/bmp/hopper.bmp", Expect::Loads, "no reference"},
    {"pillow/bmp/hopper_rle8.bmp", Expect::Loads, "an 8-bit quantisation of hopper.bmp"},
    {"pillow/bmp/hopper_rle8_grayscale.bmp", Expect::Exact, "pillow/ref/bw_gradient.png"},
    {"pillow/bmp/hopper_rle8_row_overflow.bmp", Expect::Exact, "pillow/bmp/hopper_rle8.bmp"},
    {"pillow/bmp/l2rgb_read.bmp", Expect::Refused, kInvalidBmp},
    {"pillow/bmp/mmap_error.bmp", Expect::Exact, H "pal8.png"},
    {"pillow/bmp/rgb32bf-abgr.bmp", Expect::Exact, H "rgb24.png"},
    {"pillow/bmp/rgb32bf-rgba.bmp", Expect::Loads, "channels deliberately mislabelled"},
    {"libgdiplus/test.bmp", Expect::Loads, "no reference"},
};

#define I "image-rs/ref-ico/"
// Only Exact, Loads and Refused occur here: the icon comparison takes no notice of the colour-only
// flag, so Colour would mean the same as Exact. The folder image-rs/bad appears in both tables,
// and the extensions given to ExpectEveryFileListed decide which table answers for which file. The
// cursor rows pin down that the icon reader refuses .cur files.
const Row kIcons[] = {
    {"image-rs/ico/bmp-24bpp-mask.ico", Expect::Loads, "reference drops masked colour; we XOR it"},
    {"image-rs/ico/bmp-32bpp-alpha.ico", Expect::Exact, I "bmp-32bpp-alpha.ico.png"},
    {"image-rs/ico/bmp-32bpp-conflicting-and-mask.ico", Expect::Loads, "alpha wins over the mask"},
    {"image-rs/ico/bmp_v5_with_icc.ico", Expect::Refused, kInvalidIco},
    {"image-rs/ico/lenient-bpp.ico", Expect::Exact, I "lenient-bpp.ico.png"},
    {"image-rs/ico/multiple_entries_with_different_bit_depth.ico", Expect::Loads, "reference shows the largest entry"},
    {"image-rs/ico/png-32bpp-alpha.ico", Expect::Exact, I "png-32bpp-alpha.ico.png"},
    {"image-rs/ico/png_l8.ico", Expect::Exact, I "png_l8.ico.png"},
    {"image-rs/ico/png_rgb8.ico", Expect::Exact, I "png_rgb8.ico.png"},
    {"image-rs/ico/smile.ico", Expect::Exact, I "smile.ico.png"},
    {"image-rs/ico/truncated_mask_32bpp.ico", Expect::Loads, "no reference"},
    {"image-rs/ico/two-entry-order-test.ico", Expect::Exact, I "two-entry-order-test.ico.png"},
    {"image-rs/bad/Bad_smile-incorrect-image-length.ico", Expect::Refused, kInvalidIco},
    {"image-rs/ico-regression/crash-981fee302fe0fc543ee48292cc3d6ace7e97e633.ico", Expect::Refused, kInvalidIco},
    {"image-rs/ico-regression/oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico", Expect::Refused, kMemory},
    {"image-rs/ico-regression/oom-ff076e7064c13ec1f8e2c5bbbfb7a77a08db2361.ico", Expect::Refused, kInvalidIco},
    {"pillow/ico/black_and_white.ico", Expect::Loads, "no reference"},
    {"pillow/ico/decompression_bomb.ico", Expect::Refused, kInvalidIco},
    {"pillow/ico/hopper.ico", Expect::Loads, "no reference"},
    {"pillow/ico/hopper_256x256.ico", Expect::Loads, "no reference"},
    {"pillow/ico/hopper_draw.ico", Expect::Loads, "no reference"},
    {"pillow/ico/hopper_mask.ico", Expect::Loads, "reference drops masked colour; we XOR it"},
    {"pillow/ico/hopper_unexpected.ico", Expect::Loads, "directory size disagrees; the image's is used"},
    {"pillow/ico/pillow.ico", Expect::Loads, "no reference"},
    {"pillow/ico/python.ico", Expect::Loads, "no reference"},
    {"pillow/cur/deerstalker.cur", Expect::Refused, kInvalidIco},
    {"pillow/cur/mask_1.cur", Expect::Refused, kInvalidIco},
    {"pillow/cur/mask_L.cur", Expect::Refused, kInvalidIco},
    {"pillow/cur/no_cursors.cur", Expect::Refused, kInvalidIco},
    {"libgdiplus/test.ico", Expect::Loads, "no reference"},
    {"libgdiplus/test3.ico", Expect::Loads, "no reference"},
};

const fs::path& CorpusRoot() { return corpus::Root(); }

// A file that cannot be opened gives an empty vector and no error, so the caller notices it only
// through what it makes of the bytes.
std::vector<std::uint8_t> Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  // The empty braces are a default-constructed iterator, which stands for the end of the stream.
  return {std::istreambuf_iterator<char>(f), {}};
}

// Opens the file, hands the descriptor to `read` and closes it whether `read` returns or throws.
// The descriptor is closed as soon as the result has been made, so a reader must not return
// anything that still wants to read from it.
template <class F>
auto WithFd(const fs::path& p, F read) {
  const int fd = open(p.c_str(), O_RDONLY);
  // Deliberately distinct from a refusal: RunTable catches only rtl::Exception, so a file missing
  // from the corpus leaves the loop and fails the test instead of being counted as refused.
  if (fd < 0) throw std::runtime_error("cannot open " + p.string());
  // Refusals arrive as exceptions, so a plain close after the call would be passed over and leak
  // one descriptor per refused file. It is set up after the check above and therefore never closes
  // -1.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  return read(fd);
}

// Decodes a reference by its extension: exactly ".bmp" goes to the bitmap reader, everything else
// is taken for a PNG.
gdi::Dib LoadReference(const fs::path& p) {
  if (p.extension() == ".bmp") return WithFd(p, formats::ReadBmp);
  gdi::Dib d;
  // A failed decode is recorded with the path and the function carries on, returning `d` as the
  // decoder left it. The fatal ASSERT form cannot be used here because the function returns a
  // value.
  EXPECT_EQ(formats::DecodePng(Slurp(p), d), gdi::DibStatus::Ok) << p;
  return d;
}

// Straight-alpha pixels as shown: fully transparent pixels compare equal whatever their
// colour. With `colourOnly`, the colour channels alone, where the reference is not wholly
// transparent.
int WorstChannelDifference(const gdi::Dib& ours, const gdi::Dib& ref, bool colourOnly) {
  // 1000 lies beyond any real channel difference, which is at most 255, so no allowance can accept
  // it. Leaving here also protects the loop below, which counts our pixels and uses the same index
  // for the reference.
  if (ours.Width() != ref.Width() || ours.Height() != ref.Height()) return 1000;
  int worst = 0;
  for (std::size_t i = 0; i < ours.PixelCount(); ++i) {
    // Without an alpha channel the top byte has no meaning, so it is set to opaque on either side.
    // For example, 0x00123456 in a bitmap without alpha becomes 0xFF123456 and equals an opaque
    // reference pixel of that colour; otherwise it would differ by 255 in alpha.
    const std::uint32_t a = ours.Bits()[i] | (ours.HasAlpha() ? 0 : 0xFF000000u);
    const std::uint32_t b = ref.Bits()[i] | (ref.HasAlpha() ? 0 : 0xFF000000u);
    // The conditional binds last: with `colourOnly` the reference's alpha alone decides, otherwise
    // both pixels must be fully transparent to be skipped. If just one of them is, the pixel is
    // still compared and the alpha channel shows the difference.
    if (colourOnly ? (b >> 24) == 0 : (a >> 24) == 0 && (b >> 24) == 0) continue;
    // Shifts 0, 8 and 16 are the colour channels and 24 is alpha, so a limit of 24 leaves alpha
    // out. The channels are made int before subtracting because an unsigned difference would wrap
    // round when ours is the smaller.
    for (int s = 0; s < (colourOnly ? 24 : 32); s += 8)
      worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  }
  return worst;
}

// An icon as the pane shows it: at the standard size over the pane's grey. A reference of
// another size is brought to it as the platform stretches icons (a shrink ANDs pixels,
// checked against Windows GDI by the icon fixtures of tests/vcl/PlatformReference_test.cpp),
// and blended as the platform blends: premultiplied and rounded, then the rest added.
constexpr std::uint32_t kPaneGrey = 0xC0C0C0;
// Compares what the icon looks like over the pane, not its stored pixels, so differing colours
// under full transparency do not count. The unnamed bool is there because RunTable calls both
// comparisons with the same three arguments.
int WorstIconDifference(const formats::IconPicture& icon, const gdi::Dib& reference, bool) {
  const gdi::Dib ref = gdi::StretchBlackOnWhite(reference, formats::kIconSize, formats::kIconSize);
  int worst = 0;
  for (int y = 0; y < formats::kIconSize; ++y) {
    for (int x = 0; x < formats::kIconSize; ++x) {
      const std::uint32_t c = ref.Row(y)[x];
      // A reference without alpha counts as opaque. With 255 the formula below gives back the
      // colour itself, and the grey's share is (192 * 0 + 127) / 255 = 0.
      const std::uint32_t alpha = ref.HasAlpha() ? c >> 24 : 255;
      const std::uint32_t ours = icon.Compose(x, y, kPaneGrey);
      for (int s = 0; s < 24; s += 8) {
        // The two shares are rounded separately, and the +127 makes each division round to the
        // nearest. Merging them into one division changes results: a channel of 1 at alpha 102
        // over 192 gives 0 + 115 = 115 here, but 116 if the sum is rounded once. Exact rows allow
        // no difference, so that single step would fail them.
        const int want =
            int((((c >> s) & 255) * alpha + 127) / 255 + (((kPaneGrey >> s) & 255) * (255 - alpha) + 127) / 255);
        worst = std::max(worst, std::abs(int((ours >> s) & 255) - want));
      }
    }
  }
  return worst;
}

// Counts for the printed summary of a folder. They decide nothing: a test passes or fails by the
// expectations in RunTable and ExpectEveryFileListed.
struct Tally {
  int files = 0;
  // Rows of Colour and NearColour that agree are counted too, while Loads rows are not, so a
  // folder can be entirely as expected with fewer matches than files.
  int matched = 0;  // Exact or Near as expected
  // Counts what happened and not what was expected: a file that loads although its row says
  // Refused is included.
  int loaded = 0;
  int refused = 0;
};

// "bmpsuite/g/pal1.bmp" gives "bmpsuite/g". A name without a slash would come back whole and then
// be taken for a folder.
std::string Folder(const std::string& file) { return file.substr(0, file.rfind('/')); }

// Loads each row's file and holds the outcome against the row. `load` takes a descriptor and
// reports a refusal by throwing rtl::Exception; `compare` takes what `load` returned, a reference
// and the colour-only flag, and returns the worst channel difference. Failures are non-fatal, so
// one run reports on all rows unless some other exception escapes.
template <class Load, class Compare>
void RunTable(const std::vector<Row>& rows, Load load, Compare compare) {
  const fs::path root = CorpusRoot();
  std::map<std::string, Tally> tallies;
  for (const Row& row : rows) {
    // Adds the file's name to every failure raised in this round of the loop, since the messages
    // below do not name it.
    SCOPED_TRACE(row.file);
    // The first row of a folder creates its tally with zeros.
    Tally& t = tallies[Folder(row.file)];
    ++t.files;
    std::string message;
    try {
      const auto picture = WithFd(root / row.file, load);
      ++t.loaded;
      // The `continue` inside matters: the detail of such a row is a message, and going on would
      // take its words for reference files.
      if (row.expect == Expect::Refused) {
        ADD_FAILURE() << "loaded, expected \"" << row.detail << "\"";
        continue;
      }
      // Loading was the whole test for these rows, and their detail is prose that must not reach
      // the parsing below.
      if (row.expect == Expect::Loads) continue;
      // The same value WorstChannelDifference gives for unequal sizes. A failure reporting 1000
      // therefore means that the sizes differ or that the row named no reference.
      int best = 1000;
      std::istringstream refs(row.detail);
      const bool colourOnly = row.expect == Expect::Colour || row.expect == Expect::NearColour;
      // The smallest difference wins, so matching one of the references is enough.
      for (std::string ref; refs >> ref;)
        best = std::min(best, compare(picture, LoadReference(root / ref), colourOnly));
      // The conditional applies to the whole "or": Exact and Colour allow 0, and Near and
      // NearColour, the only others that get this far, allow 1.
      const int allowed = row.expect == Expect::Exact || row.expect == Expect::Colour ? 0 : 1;
      if (best <= allowed) ++t.matched;
      else ADD_FAILURE() << "differs from its reference by up to " << best;
    } catch (const rtl::Exception& e) {
      ++t.refused;
      EXPECT_EQ(row.expect, Expect::Refused) << "refused: " << e.Message();
      // The message is checked only where a refusal was expected. In other rows the detail is a
      // path or a note, and comparing it would add a second, misleading failure.
      if (row.expect == Expect::Refused) {
        EXPECT_EQ(e.Message(), row.detail);
      }
    }
  }
  // Sorted by folder name, because the map keeps its keys in order.
  for (const auto& [folder, t] : tallies)
    std::cout << "  " << folder << ": " << t.files << " files, " << t.matched << " match their reference, " << t.loaded
              << " load, " << t.refused << " refused\n";
}

// Every picture file of the folders named must have a row, so new corpus files are not skipped.
void ExpectEveryFileListed(const std::vector<Row>& rows, const std::set<std::string>& extensions) {
  // Checks one direction only, from the disk to the table. The other, a row whose file is gone,
  // shows up in RunTable when the file cannot be opened.
  std::set<std::string> listed, folders;
  for (const Row& row : rows) {
    listed.insert(row.file);
    folders.insert(Folder(row.file));
  }
  // Looks only into folders that some row names, and not into their subfolders, so a new corpus
  // folder goes unnoticed until it gets its first row. Extensions are compared as written,
  // including the dot and the case.
  for (const std::string& folder : folders)
    for (const auto& entry : fs::directory_iterator(CorpusRoot() / folder))
      if (extensions.count(entry.path().extension().string())) {
        // Built from the row's own folder text and not from the entry's full path, which would
        // begin with the corpus root and match no row.
        const std::string rel = folder + "/" + entry.path().filename().string();
        EXPECT_TRUE(listed.count(rel)) << rel << " has no expectation";
      }
}

class Conformance : public ::testing::Test {
 protected:
  // Runs before the body of each test of this fixture, and so before anything is opened under the
  // corpus root.
  void SetUp() override { LUMORA_NEED_CORPUS(); }
};

TEST_F(Conformance, Bitmaps) {
  const std::vector<Row> rows(std::begin(kBitmaps), std::end(kBitmaps));
  // Comes first but does not stop the test: files without a row are reported and the table still
  // runs. ".dib" is included for the sake of pillow/bmp/clipboard.dib.
  ExpectEveryFileListed(rows, {".bmp", ".dib"});
  RunTable(rows, formats::ReadBmp, WorstChannelDifference);
}

TEST_F(Conformance, Icons) {
  const std::vector<Row> rows(std::begin(kIcons), std::end(kIcons));
  // Cursor files are listed along with the icons so that each of them keeps its row expecting a
  // refusal.
  ExpectEveryFileListed(rows, {".ico", ".cur"});
  RunTable(rows, formats::ReadIco, WorstIconDifference);
}

// Facts the corpus's sources state about particular files.
TEST_F(Conformance, IconFacts) {
  const fs::path root = CorpusRoot();
  // The table asks only that this file loads, because its reference shows a different entry. These
  // checks pin down which entry the reader picks.
  const auto multiple = WithFd(root / "image-rs/ico/multiple_entries_with_different_bit_depth.ico", formats::ReadIco);
  EXPECT_EQ(multiple.entryWidth, 32);
  EXPECT_EQ(multiple.entryBitCount, 32);
  // libgdiplus finds this colour in its 32-bit icon.
  const auto test3 = WithFd(root / "libgdiplus/test3.ico", formats::ReadIco);
  bool found = false;
  // The whole 32-bit word is compared, alpha byte 0x87 included, so the test also fails if the
  // reader makes the icon opaque or changes its partly transparent colours.
  for (std::size_t i = 0; i < test3.image.PixelCount(); ++i) found |= test3.image.Bits()[i] == 0x879EE532u;
  EXPECT_TRUE(found);
  // No 32 x 32 entry: the nearest size wins, stretched to the standard size.
  const auto test = WithFd(root / "libgdiplus/test.ico", formats::ReadIco);
  // `entryWidth` keeps the size of the entry chosen in the file, while `image` has already been
  // brought to the standard size. The two differ here, so code that walks the pixels must go by
  // the image's own width.
  EXPECT_EQ(test.entryWidth, 48);
  EXPECT_EQ(test.image.Width(), formats::kIconSize);
  const auto pillow = WithFd(root / "pillow/ico/pillow.ico", formats::ReadIco);
  EXPECT_EQ(pillow.entryWidth, 32);
  EXPECT_FALSE(pillow.entryIsPng);
}

}  // namespace
