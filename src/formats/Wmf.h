// Reading of placeable Windows metafiles (.wmf) into checked, playable pictures.
#pragma once

#include <memory>

#include "win/gdi/Metafile.h"

namespace formats {

// Reads the placeable metafile open on `fd` by position, checks it whole and returns
// it with its natural size (the bounding box at the header's units per inch, in screen
// pixels at 96 per inch; 0 units per inch is taken as 1440). mtSize is not trusted: the
// records end at META_EOF or at the end of the file. Refusals, as rtl exceptions:
//   "Metafile is not valid" (EInvalidGraphic): no placeable key (a plain Windows
//       metafile included), a wrong checksum, a METAHEADER the platform refuses, or a
//       record that runs past the file or whose counts do not fit it.
//   "Out of memory" (EOutOfMemory): the file exceeds gdi::PictureMemoryLimit().
std::shared_ptr<const gdi::Metafile> ReadWmf(int fd);

}  // namespace formats
