// The blit engine and the blit calls: PatBlt, BitBlt, StretchBlt, MaskBlt, AlphaBlend, TransparentBlt.
#include "win/gdi/Blit.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

// The start of a span of `extent` pixels from `v`: a negative extent mirrors and, as the
// platform's blits take it, covers [v + extent + 1, v + 1).
int SpanStart(int v, int extent) { return extent < 0 ? v + extent + 1 : v; }

// Which source pixel each visible destination pixel takes, as the platform's nearest
// stretch (COLORONCOLOR) picks it: of d destination pixels from s source pixels, pixel j
// takes floor((j * s + b) / d). Enlarging, b = (s - 1) / 2; shrinking, the groups of the
// midpoint rule (StretchSources) give rows their first pixel and columns their last. A
// mirrored destination runs j backwards; a mirrored source takes s - 1 - i. Stepped as a
// quotient and remainder, since a division per entry costs more than the copy of a small
// picture.
std::vector<int> IndexMap(int destStart, int destCount, int visibleStart, int visibleEnd, int srcStart, int srcCount,
                          bool mirrorDest, bool mirrorSource, bool columns) {
  std::vector<int> map(static_cast<std::size_t>(std::max(0, visibleEnd - visibleStart)));
  if (map.empty()) return map;
  const long long s = srcCount, d = destCount;
  const long long bias = s <= d ? (s - 1) / 2 : columns ? s - 1 - (d - 1) / 2 : d - 1 - (d - 1) / 2;
  long long j = visibleStart - destStart;
  if (mirrorDest) j = d - 1 - j;
  const long long first = j * s + bias, stepQ = s / d, stepR = s % d;
  long long q = first / d, r = first % d;
  // Measured under Wine: a shrink into a single column takes the last source pixel but one.
  const bool lastButOne = columns && d == 1 && s >= 2;
  for (int& entry : map) {
    const long long i = lastButOne ? s - 2 : q;
    entry = static_cast<int>(srcStart + (mirrorSource ? s - 1 - i : i));
    if (!mirrorDest) {
      q += stepQ;
      r += stepR;
      if (r >= d) {
        r -= d;
        ++q;
      }
    } else {
      q -= stepQ;
      r -= stepR;
      if (r < 0) {
        r += d;
        --q;
      }
    }
  }
  return map;
}

// What a sampled source pixel does to its destination pixel, for the three common blits.
// kRowsRepeat: the result does not depend on the destination, so a destination row
// sampled from the same source row as the one above may be copied from it.
struct CopyPixel {
  static constexpr bool kRowsRepeat = true;
  void operator()(std::uint32_t& d, std::uint32_t s) const { d = s | 0xFF000000; }
};

struct StraightAlphaPixel {
  static constexpr bool kRowsRepeat = false;
  void operator()(std::uint32_t& d, std::uint32_t s) const {
    const unsigned a = s >> 24;
    if (a == 255) d = s;
    else if (a != 0) d = BlendStraight(s, d, a);
  }
};

struct TransparentPixel {
  static constexpr bool kRowsRepeat = false;  // skipped pixels keep what each row held
  std::uint32_t key;
  void operator()(std::uint32_t& d, std::uint32_t s) const {
    if ((s & 0xFFFFFF) != key) d = s | 0xFF000000;
  }
};

// Nearest sampling of N destination rows at once, each from a source row of its own.
// Shrinking reads a new cache line for nearly every pixel; walking several rows side by
// side keeps that many streams of reads going, which the hardware prefetchers follow.
template <int N, typename Put>
void SampleRows(const std::uint32_t* const* inRows, std::uint32_t* const* outRows, const int* map, int count,
                const Put& put) {
  const std::uint32_t* in[N];
  std::uint32_t* out[N];
  for (int r = 0; r < N; ++r) {
    in[r] = inRows[r];
    out[r] = outRows[r];
  }
  int x = 0;
  for (; x + 2 <= count; x += 2) {
    const int a = map[x], b = map[x + 1];
    for (int r = 0; r < N; ++r) {
      put(out[r][x], in[r][a]);
      put(out[r][x + 1], in[r][b]);
    }
  }
  if (x < count)
    for (int r = 0; r < N; ++r) put(out[r][x], in[r][map[x]]);
}

// One source pixel per destination pixel, in order (natural size): a straight run.
template <typename Put>
void CopyRun(const std::uint32_t* in, std::uint32_t* out, int count, const Put& put) {
  for (int x = 0; x < count; ++x) put(out[x], in[x]);
}

// The copy at natural size, 16 pixels (one cache line) a step. While it copies a row it
// fetches the next row's line at the same place: each row starts a stream anew, and the
// hardware prefetcher is slow to pick one up.
void CopyOpaqueRun(const std::uint32_t* in, std::uint32_t* out, int count, const std::uint32_t* next) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 16 <= count; x += 16) {
    __builtin_prefetch(next + x);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(a, opaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_or_si128(b, opaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 8), _mm_or_si128(c, opaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 12), _mm_or_si128(d, opaque));
  }
#endif
  for (; x < count; ++x) out[x] = in[x] | 0xFF000000u;
}

constexpr int kRowGroup = 4;

template <typename Put>
void SampleGroup(int n, const std::uint32_t* const* in, std::uint32_t* const* out, const int* map, int count,
                 const Put& put) {
  switch (n) {
    case 1: SampleRows<1>(in, out, map, count, put); break;
    case 2: SampleRows<2>(in, out, map, count, put); break;
    case 3: SampleRows<3>(in, out, map, count, put); break;
    default: SampleRows<kRowGroup>(in, out, map, count, put); break;
  }
}

// The destination rows to draw, each with its source row; rows outside the source are left out.
struct RowPlan {
  const Dib& src;
  const std::vector<int>& ymap;
  int top;
  const std::uint32_t* Source(int y) const {
    const int sy = ymap[static_cast<std::size_t>(y - top)];
    return sy >= 0 && sy < src.Height() ? src.Row(sy) : nullptr;
  }
};

// Rows of a simple clip, kRowGroup at a time; repeated source rows are copied when Put allows.
template <typename Put>
void SampleGroupedRows(Dib& dst, const RowPlan& rows, int top, int bottom, int left, const int* map, int count,
                       const Put& put) {
  const std::uint32_t* in[kRowGroup];
  std::uint32_t* out[kRowGroup];
  int pending = 0;
  const std::uint32_t* lastIn = nullptr;
  const std::uint32_t* lastOut = nullptr;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = rows.Source(y);
    if (!row) continue;
    std::uint32_t* target = dst.Row(y) + left;
    // Enlarging repeats source rows: the row already made is copied.
    if (Put::kRowsRepeat && row == lastIn) {
      if (pending) SampleGroup(pending, in, out, map, count, put);
      pending = 0;
      std::memcpy(target, lastOut, static_cast<std::size_t>(count) * 4);
      continue;
    }
    in[pending] = row;
    out[pending] = target;
    lastIn = row;
    lastOut = target;
    if (++pending == kRowGroup) {
      SampleGroup(pending, in, out, map, count, put);
      pending = 0;
    }
  }
  if (pending) SampleGroup(pending, in, out, map, count, put);
}

// A colour source sampled into a colour surface through `put`. Destination pixels whose
// source index falls outside the source are left as they are.
template <typename Put>
void SampleNearest(Dib& dst, const Dib& src, const Region& clip, const RECT& visible, const std::vector<int>& xmap,
                   const std::vector<int>& ymap, const Put& put) {
  // The map is monotonic, so the columns that fall inside the source form one range.
  int left = visible.right, right = visible.left;
  for (int x = visible.left; x < visible.right; ++x)
    if (static_cast<unsigned>(xmap[static_cast<std::size_t>(x - visible.left)]) < static_cast<unsigned>(src.Width())) {
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  if (left >= right) return;
  const int* map = xmap.data() + (left - visible.left);
  const int count = right - left;
  bool run = true;
  for (int i = 1; i < count && run; ++i) run = map[i] == map[i - 1] + 1;
  const RowPlan rows{src, ymap, visible.top};

  if (clip.Kind() != SIMPLEREGION) {
    for (int y = visible.top; y < visible.bottom; ++y) {
      const std::uint32_t* in = rows.Source(y);
      if (!in) continue;
      std::uint32_t* row = dst.Row(y);
      ForEachClipSpan(clip, {left, y, right, y + 1}, [&](int, int x0, int x1) {
        std::uint32_t* out = row + x0;
        if (run) CopyRun(in + map[x0 - left], out, x1 - x0, put);
        else SampleRows<1>(&in, &out, map + (x0 - left), x1 - x0, put);
      });
    }
  } else if (run) {
    for (int y = visible.top; y < visible.bottom; ++y) {
      const std::uint32_t* in = rows.Source(y);
      if (!in) continue;
      if constexpr (std::is_same_v<Put, CopyPixel>) {
        const std::uint32_t* next = y + 1 < visible.bottom ? rows.Source(y + 1) : nullptr;
        CopyOpaqueRun(in + map[0], dst.Row(y) + left, count, (next ? next : in) + map[0]);
      } else {
        CopyRun(in + map[0], dst.Row(y) + left, count, put);
      }
    }
  } else {
    SampleGroupedRows(dst, rows, visible.top, visible.bottom, left, map, count, put);
  }
}

// For the AND and OR stretch modes: a source shrunk to the destination's size, each
// pixel the combination of the source pixels it stands for. Then the blit maps 1:1.
bool Reduce(const BlitSource& source, BlitRequest& q, Dib& out) {
  if (q.stretchMode != BLACKONWHITE && q.stretchMode != WHITEONBLACK) return false;
  const long long dw = std::abs(q.width), dh = std::abs(q.height), sw = std::abs(q.sw), sh = std::abs(q.sh);
  if (dw >= sw && dh >= sh) return false;
  const int sl = SpanStart(q.sx, q.sw), st = SpanStart(q.sy, q.sh);
  const Dib& src = *source.dib;
  if (sl < 0 || st < 0 || sl + sw > src.Width() || st + sh > src.Height()) return false;
  const int ow = static_cast<int>(std::min(dw, sw)), oh = static_cast<int>(std::min(dh, sh));
  out = Dib(ow, oh, Dib::Fill::Uninitialized);
  const bool useAnd = q.stretchMode == BLACKONWHITE;
  for (int oy = 0; oy < oh; ++oy) {
    const SourceRun rows = StretchSources(oy, sh, oh);
    std::uint32_t* row = out.Row(oy);
    for (int ox = 0; ox < ow; ++ox) {
      const SourceRun cols = StretchSources(ox, sw, ow);
      std::uint32_t v = useAnd ? 0xFFFFFFFF : 0;
      for (std::int64_t y = rows.first; y < rows.last; ++y) {
        const std::uint32_t* in = src.Row(static_cast<int>(st + y)) + sl;
        for (std::int64_t x = cols.first; x < cols.last; ++x) v = useAnd ? (v & in[x]) : (v | in[x]);
      }
      row[ox] = v | 0xFF000000;
    }
  }
  // Mirroring stays with the signs of the extents.
  q.sx = q.sw < 0 ? ow - 1 : 0;
  q.sy = q.sh < 0 ? oh - 1 : 0;
  q.sw = q.sw < 0 ? -ow : ow;
  q.sh = q.sh < 0 ? -oh : oh;
  return true;
}

}  // namespace

void DeviceBox(const DcState& state, int x, int y, int width, int height, BlitRequest& out) {
  const Matrix m = DeviceMatrix(state);
  const PointF a = m.Apply(x, y), b = m.Apply(static_cast<double>(x) + width, static_cast<double>(y) + height);
  out.x = RoundCoord(a.x);
  out.y = RoundCoord(a.y);
  out.width = RoundCoord(b.x) - out.x;
  out.height = RoundCoord(b.y) - out.y;
}

bool Blit(Target& t, const BlitSource* source, const BlitRequest& request) {
  // Coordinates from records may be anything: bounded here, all sums below stay in range.
  BlitRequest q = request;
  for (int* v : {&q.x, &q.y, &q.width, &q.height, &q.sx, &q.sy, &q.sw, &q.sh, &q.maskX, &q.maskY})
    *v = std::clamp(*v, -(1 << 29), 1 << 29);
  if (q.width == 0 || q.height == 0) return true;
  const std::uint8_t rop = static_cast<std::uint8_t>(q.rop >> 16);
  const bool usesSource = q.mode != BlendMode::Rop || q.mask || RopUsesSource(rop);
  if (usesSource && (!source || !source->dib || source->dib->Empty() || q.sw == 0 || q.sh == 0)) return false;
  BlitSource reducedSource;
  Dib reduced;
  if (usesSource && q.mode == BlendMode::Rop && !q.mask && Reduce(*source, q, reduced)) {
    reducedSource = *source;
    reducedSource.dib = &reduced;
    source = &reducedSource;
  }
  const int destLeft = SpanStart(q.x, q.width), destTop = SpanStart(q.y, q.height);
  const RECT dest{destLeft, destTop, destLeft + std::abs(q.width), destTop + std::abs(q.height)};
  const Region& clip = *t.clip;
  RECT visible;
  if (!IntersectRects(dest, clip.Box(), visible)) return true;
  // A surface copied onto itself (scrolling) must read its pixels as they were before the copy.
  BlitSource snapshotSource;
  Dib snapshot;
  if (usesSource && source->dib == t.surface) {
    try {
      snapshot = Dib(t.surface->Width(), t.surface->Height(), Dib::Fill::Uninitialized);
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::memcpy(snapshot.Bits(), t.surface->Bits(), t.surface->PixelCount() * 4);
    snapshot.SetHasAlpha(t.surface->HasAlpha());
    snapshotSource = *source;
    snapshotSource.dib = &snapshot;
    source = &snapshotSource;
  }
  DcState& s = t.dc->state;
  const Ink pattern = BrushInk(s, *s.brush);
  const bool destMono = t.dc->memory && t.dc->state.bitmap && t.dc->state.bitmap->monochrome;

  BlitPlan plan{*t.surface, clip, visible, usesSource ? source->dib : nullptr, {}, {}, 0, 0};
  if (usesSource) {
    plan.srcLeft = SpanStart(q.sx, q.sw);
    plan.srcTop = SpanStart(q.sy, q.sh);
    plan.xmap = IndexMap(dest.left, dest.right - dest.left, visible.left, visible.right, plan.srcLeft, std::abs(q.sw),
                         q.width < 0, q.sw < 0, true);
    plan.ymap = IndexMap(dest.top, dest.bottom - dest.top, visible.top, visible.bottom, plan.srcTop, std::abs(q.sh),
                         q.height < 0, q.sh < 0, false);
  }

  // The common blits: no pattern, no mask, no colour mapping.
  if (usesSource && !q.mask && !source->monochrome && !destMono) {
    const Dib& src = *plan.src;
    const bool copy =
        (q.mode == BlendMode::Rop && q.rop == SRCCOPY) || (q.mode == BlendMode::StraightAlpha && !src.HasAlpha());
    if (copy) {
      SampleNearest(plan.dst, src, clip, visible, plan.xmap, plan.ymap, CopyPixel{});
      return true;
    }
    if (q.mode == BlendMode::StraightAlpha) {
      SampleNearest(plan.dst, src, clip, visible, plan.xmap, plan.ymap, StraightAlphaPixel{});
      return true;
    }
    if (q.mode == BlendMode::Transparent) {
      SampleNearest(plan.dst, src, clip, visible, plan.xmap, plan.ymap, TransparentPixel{q.transparent});
      return true;
    }
  }
  BlitEachPixel(plan, source, q, pattern, destMono);
  return true;
}

}  // namespace gdi

using namespace gdi;

namespace {

// The pixels a DC offers as a blit source, with their monochrome colours for `dest`.
bool SourceOf(HDC srcDc, const DcState& destState, BlitSource& out, std::shared_ptr<DcObject>& keep) {
  keep = LookupDC(srcDc);
  if (!keep) return false;
  if (keep->memory) {
    if (!keep->state.bitmap || !keep->state.bitmap->pixels) return false;
    out.dib = keep->state.bitmap->pixels.get();
    out.monochrome = keep->state.bitmap->monochrome;
  } else {
    out.dib = keep->target;
  }
  out.fore = ResolveColor(destState, destState.textColor);
  out.back = ResolveColor(destState, destState.bkColor);
  out.monoKey = ResolveColor(keep->state, keep->state.bkColor);
  return out.dib != nullptr;
}

// The source rectangle in the source DC's device pixels.
void SourceBox(const DcState& state, int x, int y, int w, int h, BlitRequest& q) {
  BlitRequest box;
  DeviceBox(state, x, y, w, h, box);
  q.sx = box.x;
  q.sy = box.y;
  q.sw = box.width;
  q.sh = box.height;
}

BOOL StretchFromDc(HDC dc, int x, int y, int w, int h, HDC srcDc, int sx, int sy, int sw, int sh, BlitRequest q) {
  Target t = Resolve(dc);
  if (!t.dc) return FALSE;
  DeviceBox(t.dc->state, x, y, w, h, q);
  q.stretchMode = t.dc->state.stretchMode;
  BlitSource source;
  std::shared_ptr<DcObject> keep;
  const bool needsSource = q.mode != BlendMode::Rop || q.mask || RopUsesSource(static_cast<std::uint8_t>(q.rop >> 16));
  if (needsSource) {
    if (!SourceOf(srcDc, t.dc->state, source, keep)) return FALSE;
    SourceBox(keep->state, sx, sy, sw, sh, q);
  }
  if (!t.ok) return TRUE;
  return Blit(t, needsSource ? &source : nullptr, q) ? TRUE : FALSE;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (RopUsesSource(static_cast<std::uint8_t>(rop >> 16))) return FALSE;
  BlitRequest q;
  q.rop = rop;
  return StretchFromDc(dc, x, y, width, height, nullptr, 0, 0, 0, 0, q);
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  BlitRequest q;
  q.rop = rop;
  return StretchFromDc(dc, x, y, width, height, src, xSrc, ySrc, width, height, q);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
  BlitRequest q;
  q.rop = rop;
  return StretchFromDc(dc, x, y, width, height, src, xSrc, ySrc, wSrc, hSrc, q);
}

BOOL MaskBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, DWORD rop4) {
  if (!mask) return BitBlt(dc, x, y, width, height, src, xSrc, ySrc, rop4 & 0x00FFFFFF);
  const Dib* maskDib = GetBitmapDib(mask);
  if (!maskDib) return FALSE;
  BlitRequest q;
  q.rop = rop4;
  q.mask = maskDib;
  q.maskX = xMask;
  q.maskY = yMask;
  return StretchFromDc(dc, x, y, width, height, src, xSrc, ySrc, width, height, q);
}

BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  BlitRequest q;
  q.mode = BlendMode::Premultiplied;
  q.constantAlpha = blend.SourceConstantAlpha;
  q.useSourceAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  return StretchFromDc(dc, x, y, width, height, src, xSrc, ySrc, wSrc, hSrc, q);
}

BOOL TransparentBlt(HDC dc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    UINT transparent) {
  if (width < 0 || height < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  BlitRequest q;
  q.mode = BlendMode::Transparent;
  q.transparent = ColorRefToPixel(transparent & 0xFFFFFF);
  return StretchFromDc(dc, x, y, width, height, src, xSrc, ySrc, wSrc, hSrc, q);
}

namespace gdi {

BOOL DrawPicture(HDC dc, const RECT& dest, const Dib& picture) {
  Target t = Resolve(dc);
  if (!t.dc) return FALSE;
  if (!t.ok || picture.Empty()) return TRUE;
  BlitRequest q;
  DeviceBox(t.dc->state, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, q);
  q.sw = picture.Width();
  q.sh = picture.Height();
  q.mode = picture.HasAlpha() ? BlendMode::StraightAlpha : BlendMode::Rop;
  BlitSource source;
  source.dib = &picture;
  return Blit(t, &source, q) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, const Dib& color, const Dib* mask, int width, int height) {
  Target t = Resolve(dc);
  if (!t.dc) return FALSE;
  if (!t.ok || color.Empty()) return TRUE;
  BlitRequest q;
  DeviceBox(t.dc->state, x, y, 0, 0, q);
  q.width = width > 0 ? width : color.Width();
  q.height = height > 0 ? height : color.Height();
  q.sw = color.Width();
  q.sh = color.Height();
  // A mask of another size than the colour image is not one the platform would draw.
  if (mask && (mask->Width() != color.Width() || mask->Height() != color.Height())) mask = nullptr;
  BlitSource source;
  source.dib = &color;
  if (color.HasAlpha() || !mask) {
    q.mode = color.HasAlpha() ? BlendMode::StraightAlpha : BlendMode::Rop;
    return Blit(t, &source, q) ? TRUE : FALSE;
  }
  // The platform's icon rule: AND with the mask, then XOR with the colour image.
  BlitSource maskSource;
  maskSource.dib = mask;
  q.rop = SRCAND;
  if (!Blit(t, &maskSource, q)) return FALSE;
  q.rop = SRCINVERT;
  return Blit(t, &source, q) ? TRUE : FALSE;
}

}  // namespace gdi
