// PNG streams (icon entries, reference pictures) decoded through libspng with our limits.
#pragma once

#include <cstdint>
#include <span>

#include "win/gdi/Dib.h"
#include "win/gdi/DibDecode.h"

namespace formats {

// The PNG signature, which also tells a PNG icon entry from a DIB one.
bool IsPng(std::span<const std::uint8_t> data);

// Decodes a whole PNG stream into straight-alpha pixels (HasAlpha() set when any pixel
// is not fully opaque). Invalid for a broken or truncated stream or a bad checksum;
// TooLarge when the pixels or the chunks would exceed gdi::PictureMemoryLimit(), checked
// before the pixels are allocated. `out` is only assigned on success.
gdi::DibStatus DecodePng(std::span<const std::uint8_t> data, gdi::Dib& out);

}  // namespace formats
