// Nearest-neighbour stretching against a plain per-pixel model: sizes, mirroring, clipping, self-copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "win/gdi/Gdi.h"

namespace {

// A distinct value per pixel, with junk in the top byte so the opaque result shows.
std::uint32_t SourcePixel(int x, int y) {
  return (static_cast<std::uint32_t>(x * 131 + y * 7919 + 17) & 0xFFFFFF) | (static_cast<std::uint32_t>(x + y) << 24);
}
std::uint32_t BackgroundPixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(0x800000 + x * 256 + y); }

struct Box {
  int x, y, w, h;      // destination, device pixels, signed extents
  int sx, sy, sw, sh;  // source rectangle, signed extents
};

// The start of a signed span: a negative extent from v covers [v + extent + 1, v + 1).
int SpanStart(int v, int extent) { return extent < 0 ? v + extent + 1 : v; }

// The platform's nearest stretch along one axis, the long way: source pixel k of s and
// destination pixel j of d meet where the index on the shorter axis is (the index on the
// longer one * small + (small - 1) / 2) / large; of the pixels a shrink merges, a row takes
// the first and a column the last (and a single column the last but one), as Windows GDI
// picks them under Wine.
long long PlatformIndex(long long j, long long s, long long d, bool columns) {
  if (s <= d) return (j * s + (s - 1) / 2) / d;
  if (columns && d == 1) return s - 2;
  long long pick = -1;
  for (long long k = 0; k < s; ++k)
    if ((k * d + (d - 1) / 2) / s == j) {
      if (!columns) return k;
      pick = k;
    }
  return pick;
}

// One axis of the model: the source index for destination offset i, or -1 outside the source.
int ModelIndex(int i, int destExtent, int srcStart, int srcExtent, int srcSize, bool columns) {
  const long long ad = std::abs(destExtent), as = std::abs(srcExtent);
  long long k = PlatformIndex(destExtent < 0 ? ad - 1 - i : i, as, ad, columns);
  if (srcExtent < 0) k = as - 1 - k;
  const long long index = SpanStart(srcStart, srcExtent) + k;
  return index >= 0 && index < srcSize ? static_cast<int>(index) : -1;
}

// What the surface should hold after the blit; `inClip` says which pixels may change.
template <typename Clip>
std::vector<std::uint32_t> Model(const gdi::Dib& before, const gdi::Dib& src, const Box& b, Clip inClip) {
  std::vector<std::uint32_t> out(before.Bits(), before.Bits() + before.PixelCount());
  const int left = SpanStart(b.x, b.w), top = SpanStart(b.y, b.h);
  for (int y = std::max(top, 0); y < std::min(top + std::abs(b.h), before.Height()); ++y) {
    const int sy = ModelIndex(y - top, b.h, b.sy, b.sh, src.Height(), false);
    if (sy < 0) continue;
    for (int x = std::max(left, 0); x < std::min(left + std::abs(b.w), before.Width()); ++x) {
      const int sx = ModelIndex(x - left, b.w, b.sx, b.sw, src.Width(), true);
      if (sx < 0 || !inClip(x, y)) continue;
      out[static_cast<std::size_t>(y) * before.Width() + x] = src.Row(sy)[sx] | 0xFF000000;
    }
  }
  return out;
}

std::shared_ptr<gdi::Dib> MakeSource(int w, int h) {
  auto dib = std::make_shared<gdi::Dib>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->Row(y)[x] = SourcePixel(x, y);
  return dib;
}

void FillBackground(gdi::Dib& dib) {
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) dib.Row(y)[x] = BackgroundPixel(x, y);
}

// First differing pixel, for a readable failure.
std::string FirstDifference(const gdi::Dib& got, const std::vector<std::uint32_t>& want) {
  for (std::size_t i = 0; i < want.size(); ++i)
    if (got.Bits()[i] != want[i]) {
      const int w = got.Width();
      return "at (" + std::to_string(i % w) + ", " + std::to_string(i / w) + "): got " + std::to_string(got.Bits()[i]) +
             ", want " + std::to_string(want[i]);
    }
  return "";
}

struct Case {
  const char* name;
  int srcW, srcH;
  Box box;
};

// Surfaces are 40 x 30. Row counts that are not multiples of four exercise the row
// groups' remainders; width 1 and odd sizes the column loop's tail.
const Case kCases[] = {
    {"one pixel", 1, 1, {3, 4, 1, 1, 0, 0, 1, 1}},
    {"one pixel stretched", 1, 1, {2, 1, 7, 5, 0, 0, 1, 1}},
    {"width one, tall shrink", 1, 97, {5, 2, 1, 19, 0, 0, 1, 97}},
    {"shrink to one pixel", 5, 3, {0, 0, 1, 1, 0, 0, 5, 3}},
    {"odd stretch", 13, 7, {1, 2, 31, 23, 0, 0, 13, 7}},
    {"odd shrink", 37, 29, {4, 3, 5, 3, 0, 0, 37, 29}},
    {"shrink across only", 37, 29, {0, 0, 9, 29, 0, 0, 37, 29}},
    {"stretch across, shrink down", 9, 29, {2, 0, 37, 6, 0, 0, 9, 29}},
    {"large shrink", 400, 300, {1, 1, 37, 23, 0, 0, 400, 300}},
    {"large shrink, odd rows", 401, 303, {0, 0, 39, 27, 0, 0, 401, 303}},
    {"part of the source", 50, 40, {3, 3, 17, 11, 7, 5, 29, 31}},
    {"mirrored across", 23, 17, {30, 2, -21, 13, 0, 0, 23, 17}},
    {"mirrored down", 23, 17, {2, 28, 21, -25, 0, 0, 23, 17}},
    {"mirrored source both ways", 23, 17, {2, 2, 21, 25, 23, 17, -23, -17}},
    {"source rect wider than the source, enlarged", 5, 4, {0, 0, 37, 29, -3, 0, 10, 4}},
    {"source rect taller than the source", 6, 4, {1, 0, 12, 30, 0, -2, 6, 8}},
    {"destination past every edge", 31, 19, {-5, -7, 52, 44, 0, 0, 31, 19}},
    {"destination wholly outside", 8, 8, {41, 0, 5, 5, 0, 0, 8, 8}},
    {"natural size, scrolled", 50, 40, {-3, -5, 50, 40, 0, 0, 50, 40}},
    {"natural size, part of the source", 50, 40, {2, 2, 20, 15, 10, 12, 20, 15}},
    {"natural size, mirrored", 20, 15, {25, 2, -20, 15, 0, 0, 20, 15}},
    {"natural size across, stretched down", 20, 7, {1, 1, 20, 26, 0, 0, 20, 7}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The case's source selected into a memory DC, and a 40 x 30 surface to draw on.
class BlitNearest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    source = MakeSource(GetParam().srcW, GetParam().srcH);
    bitmap = gdi::CreateBitmapFromDib(source);
    srcDc = CreateCompatibleDC(nullptr);
    SelectObject(srcDc, bitmap);
    FillBackground(surface);
    dc = gdi::CreateDibDC(&surface);
    SetStretchBltMode(dc, COLORONCOLOR);
  }
  void TearDown() override {
    DeleteDC(dc);
    DeleteDC(srcDc);
    DeleteObject(bitmap);
  }
  BOOL Stretch() {
    const Box& b = GetParam().box;
    return StretchBlt(dc, b.x, b.y, b.w, b.h, srcDc, b.sx, b.sy, b.sw, b.sh, SRCCOPY);
  }

  std::shared_ptr<gdi::Dib> source;
  HBITMAP bitmap = nullptr;
  HDC srcDc = nullptr;
  gdi::Dib surface{40, 30};
  HDC dc = nullptr;
};

TEST_P(BlitNearest, StretchBltMatchesTheModel) {
  const std::vector<std::uint32_t> want = Model(surface, *source, GetParam().box, [](int, int) { return true; });
  EXPECT_TRUE(Stretch());
  EXPECT_EQ(FirstDifference(surface, want), "");
}

// A clip with a hole takes the span-by-span path.
TEST_P(BlitNearest, ClipWithAHoleMatchesTheModel) {
  HRGN clip = CreateRectRgn(2, 1, 36, 27);
  HRGN hole = CreateRectRgn(9, 6, 20, 15);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  SelectClipRgn(dc, clip);
  auto inClip = [](int x, int y) {
    return x >= 2 && x < 36 && y >= 1 && y < 27 && !(x >= 9 && x < 20 && y >= 6 && y < 15);
  };
  const std::vector<std::uint32_t> want = Model(surface, *source, GetParam().box, inClip);
  Stretch();
  EXPECT_EQ(FirstDifference(surface, want), "");
  DeleteObject(clip);
  DeleteObject(hole);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlitNearest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(BlitNearestPicture, DrawPictureMatchesTheModelAtPaneSizes) {
  // The picture pane's case: a whole picture into rectangles of any size.
  const auto held = MakeSource(1203, 901);
  const gdi::Dib& picture = *held;
  struct Target {
    int w, h;
  };
  for (const Target t : {Target{556, 300}, Target{1, 1}, Target{7, 900}, Target{1203, 901}, Target{2407, 3}}) {
    gdi::Dib surface(t.w + 2, t.h + 2);
    FillBackground(surface);
    HDC dc = gdi::CreateDibDC(&surface);
    const Box b{1, 1, t.w, t.h, 0, 0, picture.Width(), picture.Height()};
    const std::vector<std::uint32_t> want = Model(surface, picture, b, [](int, int) { return true; });
    EXPECT_TRUE(gdi::DrawPicture(dc, RECT{1, 1, 1 + t.w, 1 + t.h}, picture));
    EXPECT_EQ(FirstDifference(surface, want), "") << t.w << " x " << t.h;
    DeleteDC(dc);
  }
}

TEST(BlitNearestPicture, CopyOntoItselfReadsThePixelsAsTheyWereBefore) {
  // Scrolling a surface by copying it onto itself, down and to the right by a few pixels
  // and stretched: every pixel comes from the surface before the copy began.
  for (const Box b : {Box{0, 1, 16, 12, 0, 0, 16, 12}, Box{3, 2, 13, 10, 0, 0, 13, 10}, Box{0, 0, 16, 12, 1, 1, 8, 6},
                      Box{0, 0, 16, 13, 0, 1, 16, 12}}) {
    auto surface = std::make_shared<gdi::Dib>(16, 13);
    FillBackground(*surface);
    gdi::Dib before(16, 13);
    FillBackground(before);
    HBITMAP bitmap = gdi::CreateBitmapFromDib(surface);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    const std::vector<std::uint32_t> want = Model(before, before, b, [](int, int) { return true; });
    EXPECT_TRUE(StretchBlt(dc, b.x, b.y, b.w, b.h, dc, b.sx, b.sy, b.sw, b.sh, SRCCOPY));
    EXPECT_EQ(FirstDifference(*gdi::GetBitmapDib(bitmap), want), "") << b.x << "," << b.y << " " << b.w << "x" << b.h;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

}  // namespace

namespace {

// Alpha values that take each branch of the blend: clear, opaque, and partly covered.
std::uint32_t AlphaOf(int x, int y) {
  static constexpr std::uint32_t kAlphas[] = {0, 255, 1, 128, 254};
  return kAlphas[(x * 37 + y * 11) % 5];
}

// The platform's rule: the colour premultiplied and rounded, then the rest of the destination added.
std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  std::uint32_t out = 0xFF000000;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t c = (((s >> shift) & 0xFF) * a + 127) / 255 + (((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
    out |= c << shift;
  }
  return out;
}

struct PictureCase {
  int srcW, srcH;
  int left, top, right, bottom;  // right < left mirrors
};

const PictureCase kPictureCases[] = {
    {1, 1, 3, 3, 4, 4},     {37, 29, 2, 3, 7, 6},  {13, 7, 1, 2, 32, 25},    {401, 303, 0, 0, 39, 27},
    {23, 17, 30, 2, 9, 15}, {9, 40, 0, 0, 40, 30}, {45, 33, -2, -3, 43, 30}, {20, 15, 25, 2, 5, 17},
};

TEST(BlitNearestPicture, StraightAlphaPictureBlendsOverTheSurface) {
  for (const PictureCase& k : kPictureCases) {
    auto picture = MakeSource(k.srcW, k.srcH);
    for (int y = 0; y < k.srcH; ++y)
      for (int x = 0; x < k.srcW; ++x) picture->Row(y)[x] = (picture->Row(y)[x] & 0xFFFFFF) | (AlphaOf(x, y) << 24);
    picture->SetHasAlpha(true);
    gdi::Dib surface(40, 30);
    FillBackground(surface);
    const Box b{k.left, k.top, k.right - k.left, k.bottom - k.top, 0, 0, k.srcW, k.srcH};
    // The model's copy, then each copied pixel turned into the blend it stands for.
    std::vector<std::uint32_t> want = Model(surface, *picture, b, [](int, int) { return true; });
    for (std::size_t i = 0; i < want.size(); ++i) {
      const std::uint32_t before = surface.Bits()[i];
      if (want[i] == before) continue;
      const std::uint32_t s = want[i];
      const int x = static_cast<int>(i % 40), y = static_cast<int>(i / 40);
      const int left = SpanStart(b.x, b.w), top = SpanStart(b.y, b.h);
      const int sx = ModelIndex(x - left, b.w, 0, k.srcW, k.srcW, true);
      const int sy = ModelIndex(y - top, b.h, 0, k.srcH, k.srcH, false);
      const std::uint32_t alpha = AlphaOf(sx, sy);
      want[i] = alpha == 0 ? before : alpha == 255 ? s : Blend(s, before, alpha);
    }
    HDC dc = gdi::CreateDibDC(&surface);
    EXPECT_TRUE(gdi::DrawPicture(dc, RECT{k.left, k.top, k.right, k.bottom}, *picture));
    EXPECT_EQ(FirstDifference(surface, want), "") << k.srcW << " x " << k.srcH << " into " << b.w << " x " << b.h;
    DeleteDC(dc);
  }
}

TEST(BlitNearestPicture, TransparentBltSkipsTheKeyColour) {
  for (const PictureCase& k : kPictureCases) {
    if (k.right < k.left) continue;  // TransparentBlt refuses mirroring
    auto source = MakeSource(k.srcW, k.srcH);
    const std::uint32_t key = 0x123456;
    for (int y = 0; y < k.srcH; ++y)
      for (int x = 0; x < k.srcW; ++x)
        if ((x + 2 * y) % 3 == 0) source->Row(y)[x] = key | 0x7F000000;  // the top byte must not matter
    HBITMAP bitmap = gdi::CreateBitmapFromDib(source);
    HDC srcDc = CreateCompatibleDC(nullptr);
    SelectObject(srcDc, bitmap);
    gdi::Dib surface(40, 30);
    FillBackground(surface);
    const Box b{k.left, k.top, k.right - k.left, k.bottom - k.top, 0, 0, k.srcW, k.srcH};
    std::vector<std::uint32_t> want = Model(surface, *source, b, [](int, int) { return true; });
    for (std::size_t i = 0; i < want.size(); ++i)
      if ((want[i] & 0xFFFFFF) == key) want[i] = surface.Bits()[i];
    HDC dc = gdi::CreateDibDC(&surface);
    EXPECT_TRUE(TransparentBlt(dc, b.x, b.y, b.w, b.h, srcDc, 0, 0, k.srcW, k.srcH, RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(FirstDifference(surface, want), "") << k.srcW << " x " << k.srcH << " into " << b.w << " x " << b.h;
    DeleteDC(dc);
    DeleteDC(srcDc);
    DeleteObject(bitmap);
  }
}

}  // namespace
