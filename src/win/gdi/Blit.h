// Bit-block transfers: the 256 ternary raster operations, nearest-neighbour stretching, blending.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win/gdi/Raster.h"

namespace gdi {

// A ternary raster operation as bitwise logic on whole pixels, its table taken apart
// once per blit: bit i of the operation's index byte is the result for P = i>>2 & 1,
// S = i>>1 & 1, D = i & 1, and each input selects between halves of the table in turn.
class RopLogic {
 public:
  explicit RopLogic(std::uint8_t rop) {
    for (int i = 0; i < 8; ++i) bit_[i] = (rop >> i) & 1 ? 0xFFFFFFFFu : 0;
  }
  std::uint32_t operator()(std::uint32_t p, std::uint32_t s, std::uint32_t d) const {
    auto pick = [](std::uint32_t select, std::uint32_t zero, std::uint32_t one) {
      return zero ^ (select & (zero ^ one));
    };
    const std::uint32_t noP = pick(s, pick(d, bit_[0], bit_[1]), pick(d, bit_[2], bit_[3]));
    const std::uint32_t withP = pick(s, pick(d, bit_[4], bit_[5]), pick(d, bit_[6], bit_[7]));
    return pick(p, noP, withP);
  }

 private:
  std::uint32_t bit_[8];
};

inline bool RopUsesSource(std::uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
inline bool RopUsesPattern(std::uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }

// Pixels to read: a Dib, with the colours a monochrome one takes.
struct BlitSource {
  const Dib* dib = nullptr;
  bool monochrome = false;
  std::uint32_t fore = 0, back = 0xFFFFFF;  // monochrome 0 and 1 pixels
  std::uint32_t monoKey = 0xFFFFFF;         // colour that becomes 1 in a monochrome destination
};

enum class BlendMode { Rop, StraightAlpha, Premultiplied, Transparent };

struct BlitRequest {
  // Device rectangle; a negative extent mirrors.
  int x = 0, y = 0, width = 0, height = 0;
  // Source rectangle in source pixels.
  int sx = 0, sy = 0, sw = 0, sh = 0;
  DWORD rop = SRCCOPY;
  BlendMode mode = BlendMode::Rop;
  BYTE constantAlpha = 255;
  bool useSourceAlpha = false;
  std::uint32_t transparent = 0;  // Transparent: source pixels of this colour are skipped
  const Dib* mask = nullptr;      // MaskBlt: 1 (white) bits use the foreground operation
  int maskX = 0, maskY = 0;
  // The DC's stretch mode: BLACKONWHITE and WHITEONBLACK keep the pixels that a shrink
  // drops by ANDing or ORing them into the ones kept.
  int stretchMode = COLORONCOLOR;
};

bool Blit(Target& target, const BlitSource* source, const BlitRequest& request);

// What a blit has settled before its pixels: where, from where, through which clip.
struct BlitPlan {
  Dib& dst;
  const Region& clip;
  RECT visible;
  const Dib* src;               // null when the operation reads no source
  std::vector<int> xmap, ymap;  // the source pixel of each visible column and row
  int srcLeft, srcTop;
};

// The blit pixel by pixel, for every operation, mask and monochrome source or
// destination: its inner loop put together once per call from how source pixels reach
// the operation, the operation, and how results land (BlitPixels.cpp).
void BlitEachPixel(const BlitPlan& plan, const BlitSource* source, const BlitRequest& q, const Ink& pattern,
                   bool destMono);

// Straight alpha as the platform draws it (an icon's): the colours premultiplied, each
// rounded, then blended over the destination.
inline std::uint32_t BlendStraight(std::uint32_t s, std::uint32_t d, unsigned alpha) {
  const unsigned inv = 255 - alpha;
  auto channel = [&](int shift) {
    return ((((s >> shift) & 0xFF) * alpha + 127) / 255 + (((d >> shift) & 0xFF) * inv + 127) / 255) << shift;
  };
  return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

// AlphaBlend's rule: the source is premultiplied; constant alpha scales all of it.
inline std::uint32_t BlendPremultiplied(std::uint32_t s, std::uint32_t d, unsigned constant, bool useAlpha) {
  auto scale = [&](unsigned v) { return (v * constant + 127) / 255; };
  const unsigned sa = useAlpha ? scale(s >> 24) : constant;
  const unsigned inv = 255 - sa;
  auto channel = [&](int shift) {
    const unsigned v = scale((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * inv + 127) / 255;
    return std::min(v, 255u) << shift;
  };
  return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

// A logical rectangle as a device rectangle (x, y, width, height), extents signed.
void DeviceBox(const DcState& state, int x, int y, int width, int height, BlitRequest& out);

}  // namespace gdi
