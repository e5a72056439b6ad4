// Bit-block transfers: the 256 ternary raster operations, nearest-neighbour stretching, blending.
#pragma once

#include "win/gdi/Raster.h"

namespace gdi {

// Bit i of the operation's index byte is the result for P = i>>2 & 1, S = i>>1 & 1, D = i & 1.
inline std::uint32_t Rop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i)
    if ((rop >> i) & 1) out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return out;
}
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

// A logical rectangle as a device rectangle (x, y, width, height), extents signed.
void DeviceBox(const DcState& state, int x, int y, int width, int height, BlitRequest& out);

}  // namespace gdi
