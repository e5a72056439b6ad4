// A device-independent bitmap in memory: the pixel store of pictures and of drawing surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gdi {

// Frees a pixel store the way it was allocated.
struct DibRelease {
  std::size_t bytes;
  void operator()(std::uint32_t* p) const;
};

// Pixels are 32-bit 0xAARRGGBB (bytes B, G, R, A in memory, as a 32-bit Windows DIB),
// rows top-down, stride equal to the width. Unless HasAlpha() is set the top byte is
// ignored by every reader of the pixels, so opaque producers need not write it; with
// HasAlpha() it is straight (not premultiplied) alpha.
class Dib {
 public:
  enum class Fill { Zero, Uninitialized };

  Dib() = default;
  // Throws std::bad_alloc when the memory cannot be had. Large buffers are page aligned
  // and backed by huge pages where the system offers them; Fill::Uninitialized leaves
  // every pixel to the producer, which must write them all: it may be given the store of
  // a picture freed before (see ReleaseSparePixels).
  Dib(int width, int height, Fill fill = Fill::Zero);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  std::uint32_t* Bits() { return bits_.get(); }
  const std::uint32_t* Bits() const { return bits_.get(); }
  std::uint32_t* Row(int y) { return bits_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* Row(int y) const {
    return bits_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool hasAlpha_ = false;
  std::unique_ptr<std::uint32_t[], DibRelease> bits_{nullptr, DibRelease{0}};
};

// The platform's stretch along one axis of `src` pixels onto `dst`: destination pixel d
// takes the source pixels [first, last), one when enlarging, a group when shrinking.
// Source pixel i meets destination pixel j where j (or i, when enlarging) is
// (k * small + (small - 1) / 2) / large for k the index on the longer axis, small and large
// the shorter and the longer length: the platform's midpoint line walk. Any lengths > 0.
struct SourceRun {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
SourceRun StretchSources(std::int64_t d, std::int64_t src, std::int64_t dst);

// `src` brought to width x height as the stretch mode BLACKONWHITE brings it: enlarged
// axes repeat pixels, shrunk ones merge them by bitwise AND (the top byte included).
// The result keeps HasAlpha(). Throws std::bad_alloc as the constructor does.
Dib StretchBlackOnWhite(const Dib& src, int width, int height);

// Gives the big pixel store kept for reuse back to the system (a program about to idle;
// benchmarks that measure a load into fresh memory).
void ReleaseSparePixels();

}  // namespace gdi
