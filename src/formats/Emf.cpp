// The enhanced-metafile reader: header first, then the whole recorded length.
#include "formats/Emf.h"

#include <algorithm>

#include "formats/FileReader.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace formats {

namespace {
const char kInvalid[] = "Metafile is not valid";
}

std::shared_ptr<const gdi::Metafile> ReadEmf(int fd) {
  FileReader file(fd);
  // Below the point where it can be told an enhanced metafile, a short file is no metafile;
  // past it, one shorter than its recorded length ends early.
  if (file.Size() < gdi::EmfFile::kRecognisedBytes) throw rtl::EInvalidGraphic(kInvalid);
  std::vector<BYTE> head =
      file.Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), ENHMETAHEADER_MIN_SIZE)));
  ENHMETAHEADER header;
  if (!gdi::EmfFile::PeekHeader(head, header)) throw rtl::EInvalidGraphic(kInvalid);
  // The memory is asked for before the data is read, so a recorded length over the
  // limit is out of memory even when the file is also short.
  if (!gdi::FitsPictureLimit(header.nBytes)) throw rtl::EOutOfMemory();
  if (header.nBytes > file.Size()) throw rtl::EReadError();
  if (header.nBytes < ENHMETAHEADER_MIN_SIZE) throw rtl::EInvalidGraphic(kInvalid);
  std::vector<BYTE> bytes = file.Read(0, header.nBytes);
  std::shared_ptr<const gdi::EmfFile> emf;
  switch (gdi::EmfFile::FromBits(bytes, emf)) {
    case gdi::MetafileStatus::Ok: return std::make_shared<const gdi::Metafile>(std::move(emf));
    case gdi::MetafileStatus::TooLarge: throw rtl::EOutOfMemory();
    case gdi::MetafileStatus::Truncated: throw rtl::EReadError();
    case gdi::MetafileStatus::Invalid: break;
  }
  throw rtl::EInvalidGraphic(kInvalid);
}

}  // namespace formats
