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
  // the first touch of each page to the producer.
  Dib(int width, int height, Fill fill = Fill::Zero);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  std::uint32_t* Bits() { return bits_.get(); }
  const std::uint32_t* Bits() const { return bits_.get(); }
  std::uint32_t* Row(int y) { return bits_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* Row(int y) const { return bits_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }

  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool hasAlpha_ = false;
  std::unique_ptr<std::uint32_t[], DibRelease> bits_{nullptr, DibRelease{0}};
};

}  // namespace gdi
