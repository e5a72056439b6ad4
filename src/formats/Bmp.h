// Reading of Windows bitmap files (.bmp) into checked in-memory pictures.
#pragma once

#include "win/gdi/Dib.h"

namespace formats {

// Reads the bitmap file open on `fd` by position (the descriptor is neither moved nor
// closed) and returns its pixels, opaque whatever alpha the header declares (as the
// platform draws bitmaps); an empty file is an empty 0 x 0 picture. The bits are
// decoded from the file in chunks, never held whole. Refusals, as rtl exceptions:
//   "Stream read error" (EReadError): the file ends inside its file header, its
//       bitmap header, its bit masks or its colour table.
//   "Bitmap image is not valid" (EInvalidGraphic): no "BM"; a header, bit count,
//       compression or bit mask that GDI refuses; a bit offset outside the file or
//       inside the headers; a recorded file size or image size beyond the file's end;
//       uncompressed bits that end before the last row.
//   "Out of memory" (EOutOfMemory): the pixels would exceed gdi::PictureMemoryLimit().
gdi::Dib ReadBmp(int fd);

}  // namespace formats
