// libspng behind our limits: size checked before allocation, chunk sizes capped.
#include "formats/Png.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace formats {

namespace {
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
}  // namespace

bool IsPng(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

gdi::DibStatus DecodePng(std::span<const std::uint8_t> data, gdi::Dib& out) {
  if (!IsPng(data)) return gdi::DibStatus::Invalid;
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) return gdi::DibStatus::TooLarge;
  // No chunk can be longer than the stream; what libspng keeps of ancillary chunks
  // (text, profiles) is bounded too, so a small file cannot make it buffer much.
  constexpr std::size_t kCacheFloor = std::size_t{16} << 20;
  // The larger of 16 MiB and the stream's size, but no more than the memory available: a 1 MiB
  // stream gets 16 MiB, a 40 MiB one gets 40.
  const std::uint64_t cache =
      std::min<std::uint64_t>(gdi::PictureMemoryAvailable(), std::max(kCacheFloor, data.size()));
  spng_set_chunk_limits(ctx.get(), data.size(), static_cast<std::size_t>(cache));
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  if (spng_set_png_buffer(ctx.get(), data.data(), data.size()) != 0) return gdi::DibStatus::Invalid;

  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return gdi::DibStatus::Invalid;
  if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > 0x7FFFFFFF || ihdr.height > 0x7FFFFFFF)
    return gdi::DibStatus::Invalid;
  // With both sides at most 0x7FFFFFFF, the product times 4 stays below 2^64, so it cannot wrap
  // and slip under the limit.
  const std::uint64_t bytes = std::uint64_t{ihdr.width} * ihdr.height * 4;
  if (!gdi::FitsPictureLimit(bytes)) return gdi::DibStatus::TooLarge;
  std::size_t outSize = 0;
  // The decoder is given `outSize` as the buffer's length, so it must equal the four bytes per
  // pixel that the picture holds.
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize) != 0 || outSize != bytes)
    return gdi::DibStatus::Invalid;

  gdi::Dib dib;
  try {
    dib = gdi::Dib(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), gdi::Dib::Fill::Uninitialized);
  } catch (const std::bad_alloc&) {
    return gdi::DibStatus::TooLarge;
  }
  // Decodes straight into the picture's own memory; the flag turns a tRNS chunk into alpha values.
  if (spng_decode_image(ctx.get(), dib.Bits(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
    return gdi::DibStatus::Invalid;
  // RGBA bytes to 0xAARRGGBB words.
  std::uint32_t* p = dib.Bits();
  // Alpha values are ANDed together, so this stays 0xFF only if every pixel is opaque; a single
  // 0x80 leaves 0x80 and marks the picture as having alpha.
  std::uint32_t seen = 0xFF;
  for (std::size_t i = 0, n = dib.PixelCount(); i < n; ++i) {
    std::uint8_t px[4];
    // The pixel is copied out first because its word is overwritten in place: bytes 10 20 30 FF
    // (hex) become 0xFF102030.
    std::memcpy(px, p + i, 4);
    seen &= px[3];
    p[i] = (std::uint32_t{px[3]} << 24) | (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
  }
  dib.SetHasAlpha(seen != 0xFF);
  // Assigned only after everything has succeeded, so a failed decode leaves the caller's picture
  // as it was.
  out = std::move(dib);
  return gdi::DibStatus::Ok;
}

}  // namespace formats
