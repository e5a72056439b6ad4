// Reading of Windows icon files (.ico): every entry checked, the one that suits the display decoded.
#pragma once

#include <cstdint>
#include <vector>

#include "win/gdi/Dib.h"

namespace formats {

// The system's standard icon size: an icon's natural size and the size it is drawn at.
constexpr int kIconSize = 32;

// An icon ready to draw at kIconSize x kIconSize.
struct IconPicture {
  // The chosen entry, stretched to kIconSize square when it is not, as the platform's
  // default stretch mode does (a shrink ANDs the pixels it merges, see
  // gdi::StretchBlackOnWhite).
  // With HasAlpha() (32-bit entries with alpha, PNG entries with transparency) it is
  // drawn with its alpha over the background and `mask` is empty.
  gdi::Dib image;
  // Otherwise one byte per pixel, rows top-down: 1 where the AND mask keeps the
  // background. The platform draws dst = (dst AND mask) XOR colour, so such a pixel
  // is transparent where the colour is black and inverts the background elsewhere.
  std::vector<std::uint8_t> mask;
  // What was chosen, as the entry itself records it.
  int entryWidth = 0;
  int entryHeight = 0;
  int entryBitCount = 0;
  bool entryIsPng = false;

  // The pixel the platform would show at (x, y) over `background` (0x00RRGGBB).
  std::uint32_t Compose(int x, int y, std::uint32_t background) const;
};

// Reads the icon file open on `fd` by position (the descriptor is neither moved nor
// closed). Every directory entry is checked against the directory and the file, and
// every entry's own header (DIB or PNG) is parsed; then the entry that best suits a
// kIconSize display at 32 bits per pixel is decoded: the smallest size difference,
// then the colour depth nearest 32, the first of equals, sizes and depths taken from
// the images themselves where the directory disagrees. Refusals, as rtl exceptions:
//   "Stream read error" (EReadError): the file is shorter than its 6-byte header.
//   "Icon image is not valid" (EInvalidGraphic): a reserved field that is not 0, a type
//       that is not 1 (icon), no entries, a directory or entry outside the file or
//       overlapping the directory, an entry whose image needs more bytes than the entry
//       records, a DIB entry with other than a 12- or 40-byte header, compression, odd
//       height, a broken PNG stream.
//   "Out of memory" (EOutOfMemory): an entry larger than gdi::PictureMemoryAvailable(), or
//       a PNG entry whose image would take more than the platform can decode (576 MiB).
IconPicture ReadIco(int fd);

}  // namespace formats
