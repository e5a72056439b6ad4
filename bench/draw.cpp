// Nearest-neighbour picture drawing: our DrawPicture beside pixman's nearest filter and the memory floor, per frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "win/gdi/Gdi.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSources[] = {{8000, 6000}, {8000, 6000}, {640, 480}};
constexpr Size kTargets[] = {{1920, 1080}, {556, 300}, {1920, 1080}};

// Pictures are made once per size: an 8000 x 6000 one is 192 MB.
const gdi::Dib& Picture(int index) {
  static std::unique_ptr<gdi::Dib> pictures[3];
  auto& p = pictures[index];
  if (!p) {
    const Size s = kSources[index];
    p = std::make_unique<gdi::Dib>(s.w, s.h, gdi::Dib::Fill::Uninitialized);
    for (int y = 0; y < s.h; ++y) {
      std::uint32_t* row = p->Row(y);
      for (int x = 0; x < s.w; ++x)
        row[x] = 0xFF000000u | ((static_cast<std::uint32_t>(x * 7) << 8) ^ static_cast<std::uint32_t>(y * 13));
    }
  }
  return *p;
}

void Label(benchmark::State& state, int index) {
  const Size s = kSources[index], t = kTargets[index];
  state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h) + " -> " + std::to_string(t.w) + "x" +
                 std::to_string(t.h));
}

void BM_DrawPictureNearest(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const gdi::Dib& picture = Picture(index);
  const Size t = kTargets[index];
  gdi::Dib target(t.w, t.h);
  HDC dc = gdi::CreateDibDC(&target);
  for (auto _ : state) {
    gdi::DrawPicture(dc, RECT{0, 0, t.w, t.h}, picture);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  DeleteDC(dc);
  Label(state, index);
}

void BM_PixmanNearest(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const gdi::Dib& picture = Picture(index);
  const Size s = kSources[index], t = kTargets[index];
  gdi::Dib target(t.w, t.h);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, s.w, s.h, const_cast<std::uint32_t*>(picture.Bits()), s.w * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, t.w, t.h, target.Bits(), t.w * 4);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(s.w) / t.w),
                              pixman_double_to_fixed(static_cast<double>(s.h) / t.h));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, t.w, t.h);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Label(state, index);
}

// Natural size: a 1920 x 1080 window onto the 8000 x 6000 picture, scrolled into its middle.
constexpr int kScrollX = 3001, kScrollY = 2003;

void BM_DrawPictureNatural(benchmark::State& state) {
  const gdi::Dib& picture = Picture(0);
  gdi::Dib target(1920, 1080);
  HDC dc = gdi::CreateDibDC(&target);
  for (auto _ : state) {
    gdi::DrawPicture(dc, RECT{-kScrollX, -kScrollY, picture.Width() - kScrollX, picture.Height() - kScrollY}, picture);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  DeleteDC(dc);
  state.SetLabel("8000x6000 at 1:1 into 1920x1080");
}

void BM_PixmanNatural(benchmark::State& state) {
  const gdi::Dib& picture = Picture(0);
  gdi::Dib target(1920, 1080);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, picture.Width(), picture.Height(),
                                                 const_cast<std::uint32_t*>(picture.Bits()), picture.Width() * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, 1920, 1080, target.Bits(), 1920 * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, kScrollX, kScrollY, 0, 0, 0, 0, 1920, 1080);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetLabel("8000x6000 at 1:1 into 1920x1080");
}

// A picture with straight alpha, as 32-bit bitmaps and icons with an alpha channel load:
// opaque, clear and partly covered pixels mixed, drawn over what the surface holds.
void BM_DrawPictureNearestAlpha(benchmark::State& state) {
  static std::unique_ptr<gdi::Dib> picture;
  if (!picture) {
    picture = std::make_unique<gdi::Dib>(4000, 3000, gdi::Dib::Fill::Uninitialized);
    picture->SetHasAlpha(true);
    for (int y = 0; y < picture->Height(); ++y) {
      std::uint32_t* row = picture->Row(y);
      for (int x = 0; x < picture->Width(); ++x) {
        const std::uint32_t alpha = (x / 64 + y / 64) % 3 == 0 ? 255 : (x / 64 + y / 64) % 3 == 1 ? 0 : (x * 5) & 0xFF;
        row[x] = (alpha << 24) | ((static_cast<std::uint32_t>(x * 7) << 8) ^ static_cast<std::uint32_t>(y * 13));
      }
    }
  }
  const Size t = kTargets[state.range(0)];
  gdi::Dib target(t.w, t.h);
  for (std::size_t i = 0; i < target.PixelCount(); ++i) target.Bits()[i] = 0xFF808080;
  HDC dc = gdi::CreateDibDC(&target);
  for (auto _ : state) {
    gdi::DrawPicture(dc, RECT{0, 0, t.w, t.h}, *picture);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  DeleteDC(dc);
  state.SetLabel("4000x3000 with alpha -> " + std::to_string(t.w) + "x" + std::to_string(t.h));
}

// The least any nearest sampler must read: one load per cache line of the span each
// destination row samples, in the source row it samples, four rows side by side. When
// shrinking by more than 16 across, the samples stop filling every line and this
// overstates the floor; for the sizes here it is exact to within a line per row.
void BM_ReadSampledLines(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const gdi::Dib& picture = Picture(index);
  const Size s = kSources[index], t = kTargets[index];
  std::vector<const std::uint32_t*> rows;
  for (int y = 0; y < t.h; ++y) {
    const int sy = static_cast<int>((2LL * y + 1) * s.h / (2LL * t.h));
    if (rows.empty() || rows.back() != picture.Row(sy)) rows.push_back(picture.Row(sy));
  }
  constexpr int kLine = 16;  // pixels per 64-byte line
  for (auto _ : state) {
    std::uint32_t sum = 0;
    std::size_t r = 0;
    for (; r + 4 <= rows.size(); r += 4)
      for (int x = 0; x < s.w; x += kLine) sum += rows[r][x] + rows[r + 1][x] + rows[r + 2][x] + rows[r + 3][x];
    for (; r < rows.size(); ++r)
      for (int x = 0; x < s.w; x += kLine) sum += rows[r][x];
    benchmark::DoNotOptimize(sum);
  }
  Label(state, index);
}

// Side by side for each size, in one run.
// The blits beside picture drawing, each 960 x 540 into 1920 x 1080 (stretched), through
// the DC calls metafile records and the controls use: 0 a monochrome source into colour
// (its 0 and 1 pixels in the text and background colours), 1 a raster operation with a
// hatch brush's pattern (PATPAINT), 2 one without (SRCINVERT), 3 MaskBlt, 4 a colour
// source into a monochrome bitmap, 5 AlphaBlend with per-pixel alpha.
void BM_BlitKinds(benchmark::State& state) {
  constexpr int kW = 960, kH = 540, kDw = 1920, kDh = 1080;
  const int kind = static_cast<int>(state.range(0));
  auto colour = std::make_shared<gdi::Dib>(kW, kH, gdi::Dib::Fill::Uninitialized);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      colour->Row(y)[x] = (static_cast<std::uint32_t>((x * 3 + y) & 0xFF) << 24) |
                          static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u);
  std::vector<std::uint8_t> monoBits(static_cast<std::size_t>((kW + 15) / 16 * 2) * kH);
  for (std::size_t i = 0; i < monoBits.size(); ++i) monoBits[i] = static_cast<std::uint8_t>(i * 37 ^ (i >> 7));
  HBITMAP source = kind == 0 ? CreateBitmap(kW, kH, 1, 1, monoBits.data()) : gdi::CreateBitmapFromDib(colour);
  HBITMAP mask = CreateBitmap(kW, kH, 1, 1, monoBits.data());
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, source);
  gdi::Dib target(kDw, kDh);
  HDC dc = gdi::CreateDibDC(&target);
  HBITMAP monoTarget = CreateBitmap(kDw, kDh, 1, 1, nullptr);
  HDC monoDc = CreateCompatibleDC(nullptr);
  SelectObject(monoDc, monoTarget);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 40, 10));
  SelectObject(dc, hatch);
  SetStretchBltMode(dc, COLORONCOLOR);
  SetStretchBltMode(monoDc, COLORONCOLOR);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
  for (auto _ : state) {
    switch (kind) {
      case 0: StretchBlt(dc, 0, 0, kDw, kDh, src, 0, 0, kW, kH, SRCCOPY); break;
      case 1: StretchBlt(dc, 0, 0, kDw, kDh, src, 0, 0, kW, kH, PATPAINT); break;
      case 2: StretchBlt(dc, 0, 0, kDw, kDh, src, 0, 0, kW, kH, SRCINVERT); break;
      case 3: MaskBlt(dc, 0, 0, kW, kH, src, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, SRCAND)); break;
      case 4: StretchBlt(monoDc, 0, 0, kDw, kDh, src, 0, 0, kW, kH, SRCCOPY); break;
      default: AlphaBlend(dc, 0, 0, kDw, kDh, src, 0, 0, kW, kH, blend); break;
    }
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  static const char* const kNames[] = {"monochrome source", "pattern rop", "rop", "mask", "into monochrome", "alpha"};
  state.SetLabel(kNames[kind]);
  DeleteDC(monoDc);
  DeleteDC(src);
  DeleteDC(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(source), static_cast<HGDIOBJ>(mask), static_cast<HGDIOBJ>(monoTarget),
                    static_cast<HGDIOBJ>(hatch)})
    DeleteObject(o);
}

BENCHMARK(BM_DrawPictureNearest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanNearest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSampledLines)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPictureNatural)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanNatural)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPictureNearestAlpha)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitKinds)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
