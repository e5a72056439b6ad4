// Allocation of DIB pixel stores; the last big store freed is kept for the next picture.
#include "win/gdi/Dib.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace gdi {

namespace {
// Below this a plain aligned heap block is cheaper than a mapping of its own.
constexpr std::size_t kMapThreshold = std::size_t{1} << 21;
constexpr std::size_t kAlign = 64;

// Fresh pages cost the kernel's zeroing on first touch, which for a big picture is most of
// its load. A viewer going through a folder frees one picture as it loads the next, so the
// one before is kept (its pages given back to the system should memory run short) and the
// next store that needs no zeroing takes it, resized in place.
struct Spare {
  std::mutex mutex;
  void* pages = nullptr;
  std::size_t bytes = 0;
};

Spare& TheSpare() {
  static Spare spare;
  return spare;
}

void* TakeSpare(std::size_t bytes) {
  Spare& s = TheSpare();
  void* p = nullptr;
  std::size_t had = 0;
  {
    std::lock_guard lock(s.mutex);
    p = std::exchange(s.pages, nullptr);
    had = std::exchange(s.bytes, 0);
  }
  if (!p) return nullptr;
  if (had == bytes) return p;
  void* moved = mremap(p, had, bytes, MREMAP_MAYMOVE);
  if (moved != MAP_FAILED) return moved;
  munmap(p, had);
  return nullptr;
}

void KeepSpare(void* p, std::size_t bytes) {
  // Still ours to reuse, but the system may take the pages back instead of swapping.
  madvise(p, bytes, MADV_FREE);
  Spare& s = TheSpare();
  void* old = nullptr;
  std::size_t oldBytes = 0;
  {
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.pages, p);
    oldBytes = std::exchange(s.bytes, bytes);
  }
  if (old) munmap(old, oldBytes);
}

}  // namespace

void ReleaseSparePixels() {
  Spare& s = TheSpare();
  void* p = nullptr;
  std::size_t bytes = 0;
  {
    std::lock_guard lock(s.mutex);
    p = std::exchange(s.pages, nullptr);
    bytes = std::exchange(s.bytes, 0);
  }
  if (p) munmap(p, bytes);
}

Dib::Dib(int width, int height, Fill fill) {
  if (width <= 0 || height <= 0) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > (SIZE_MAX / 4) - kAlign) throw std::bad_alloc();
  std::size_t bytes = count * 4;
  void* p = nullptr;
  if (bytes >= kMapThreshold) {
    // Zeroed pages are best had fresh: the kernel zeroes only the ones touched.
    if (fill == Fill::Uninitialized) p = TakeSpare(bytes);
    if (!p) {
      p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      madvise(p, bytes, MADV_HUGEPAGE);  // a hint: fewer first-touch faults where THP is on
    }
  } else {
    const std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
    p = std::aligned_alloc(kAlign, rounded);
    if (!p) throw std::bad_alloc();
    if (fill == Fill::Zero) std::memset(p, 0, bytes);
  }
  width_ = width;
  height_ = height;
  bits_ = std::unique_ptr<std::uint32_t[], DibRelease>(static_cast<std::uint32_t*>(p), DibRelease{bytes});
}

SourceRun StretchSources(std::int64_t d, std::int64_t src, std::int64_t dst) {
  const std::int64_t small = std::min(src, dst), large = std::max(src, dst), bias = (small - 1) / 2;
  if (src <= dst) {
    const std::int64_t i = (d * small + bias) / large;
    return {i, i + 1};
  }
  // The first source pixel that lands on destination pixel k; bias < small keeps it >= 0.
  auto firstOf = [&](std::int64_t k) { return (k * large - bias + small - 1) / small; };
  return {firstOf(d), firstOf(d + 1)};
}

Dib StretchBlackOnWhite(const Dib& src, int width, int height) {
  Dib out(width, height, Dib::Fill::Uninitialized);
  out.SetHasAlpha(src.HasAlpha());
  SourceRun previous{-1, -1};
  for (int y = 0; y < height; ++y) {
    const SourceRun rows = StretchSources(y, src.Height(), height);
    std::uint32_t* row = out.Row(y);
    // Enlarging repeats source rows: the row just made is copied.
    if (rows.first == previous.first && rows.last == previous.last) {
      std::memcpy(row, out.Row(y - 1), static_cast<std::size_t>(width) * 4);
      continue;
    }
    previous = rows;
    for (int x = 0; x < width; ++x) {
      const SourceRun cols = StretchSources(x, src.Width(), width);
      std::uint32_t v = 0xFFFFFFFFu;
      for (std::int64_t sy = rows.first; sy < rows.last; ++sy) {
        const std::uint32_t* in = src.Row(static_cast<int>(sy));
        for (std::int64_t sx = cols.first; sx < cols.last; ++sx) v &= in[sx];
      }
      row[x] = v;
    }
  }
  return out;
}

void DibRelease::operator()(std::uint32_t* p) const {
  if (!p) return;
  if (bytes >= kMapThreshold) KeepSpare(p, bytes);
  else std::free(p);
}

}  // namespace gdi
