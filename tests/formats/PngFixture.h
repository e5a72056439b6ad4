// PNG streams for the reader tests, built with stored deflate blocks so no compressor is needed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BmpFixture.h"

namespace fixture {

// Builds a complete PNG in memory: Png lays out the rows, Stored wraps them as zlib data, and
// Chunk frames each part with its length and a checksum from Crc32. That checksum is the usual
// reflected CRC-32, worked out bit by bit, starting from all ones and inverted at the end.
inline std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The subtraction makes a mask without a branch: all ones when the low bit is set, zero
    // otherwise.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// A zlib stream of stored (uncompressed) deflate blocks.
inline Bytes Stored(const Bytes& raw) {
  Bytes z = {0x78, 0x01};
  std::size_t at = 0;
  // The body runs once even for empty input, because the stream still needs a block marked last.
  do {
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    // The last-block flag, then the length and its complement, low byte first: 300 bytes are
    // written as 2C 01 D3 FE.
    z.insert(z.end(),
             {std::uint8_t(last), std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 is taken over the raw bytes, not the blocks, and is stored high byte first, unlike
  // the block lengths.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  z.insert(z.end(),
           {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8), std::uint8_t(adler)});
  return z;
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
inline Bytes Chunk(const char* type, const Bytes& data) {
  Bytes c(4, 0);
  c.reserve(12 + data.size());
  for (int i = 0; i < 4; ++i) c[i] = static_cast<std::uint8_t>(data.size() >> (24 - 8 * i));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  const std::uint32_t crc = Crc32(c.data() + 4, c.size() - 4);
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  return c;
}

// An RGBA PNG of one colour (0xAARRGGBB) whose header may claim another size.
inline Bytes Png(int size, std::uint32_t argb, std::uint32_t claimed = 0) {
  Bytes raw;
  for (int y = 0; y < size; ++y) {
    // Each row starts with its filter type; 0 leaves the bytes as they are.
    raw.push_back(0);
    for (int x = 0; x < size; ++x)
      raw.insert(raw.end(),
                 {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24)});
  }
  const Bytes packed = Stored(raw);
  // Only the header takes the claimed side; the rows still have the real size.
  const std::uint32_t side = claimed ? claimed : static_cast<std::uint32_t>(size);
  Bytes ihdr = {std::uint8_t(side >> 24),
                std::uint8_t(side >> 16),
                std::uint8_t(side >> 8),
                std::uint8_t(side),
                std::uint8_t(side >> 24),
                std::uint8_t(side >> 16),
                std::uint8_t(side >> 8),
                std::uint8_t(side),
                8,
                6,
                0,
                0,
                0};
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : {Chunk("IHDR", ihdr), Chunk("IDAT", packed), Chunk("IEND", {})})
    png.insert(png.end(), c.begin(), c.end());
  return png;
}

}  // namespace fixture
