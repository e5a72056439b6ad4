// Reading of enhanced metafiles (.emf) into checked, playable pictures.
#pragma once

#include <memory>

#include "win/gdi/Metafile.h"

namespace formats {

// Reads the enhanced metafile open on `fd` by position (the descriptor is neither moved
// nor closed), checks it whole and returns it with its natural size (the frame through
// the reference device). Refusals, as rtl exceptions:
//   "Metafile is not valid" (EInvalidGraphic): no EMR_HEADER with the " EMF" signature
//       (a file too short to show them included),
//       a header field out of range, or a record whose size, counts or offsets do not
//       fit the record or the file.
//   "Out of memory" (EOutOfMemory): the recorded length exceeds gdi::PictureMemoryLimit().
//   "Stream read error" (EReadError): the file is shorter than its recorded length, once
//       it holds enough to be told an enhanced metafile (the record type, the signature
//       and the length: 52 bytes); nothing past the file's end is read.
std::shared_ptr<const gdi::Metafile> ReadEmf(int fd);

}  // namespace formats
