// Allocation of DIB pixel stores.
#include "win/gdi/Dib.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace gdi {

namespace {
// Below this a plain aligned heap block is cheaper than a mapping of its own.
constexpr std::size_t kMapThreshold = std::size_t{1} << 21;
constexpr std::size_t kAlign = 64;
}  // namespace

Dib::Dib(int width, int height, Fill fill) {
  if (width <= 0 || height <= 0) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > (SIZE_MAX / 4) - kAlign) throw std::bad_alloc();
  std::size_t bytes = count * 4;
  void* p = nullptr;
  if (bytes >= kMapThreshold) {
    p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);  // a hint: fewer first-touch faults where THP is on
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

void DibRelease::operator()(std::uint32_t* p) const {
  if (!p) return;
  if (bytes >= kMapThreshold)
    munmap(p, bytes);
  else
    std::free(p);
}

}  // namespace gdi
