// Telling the two metafile kinds apart by their first bytes.
#include "formats/WmfOrEmf.h"

#include "formats/Emf.h"
#include "formats/FileReader.h"
#include "formats/Wmf.h"
#include "rtl/SysUtils.h"

namespace formats {

std::shared_ptr<const gdi::Metafile> ReadMetafile(int fd) {
  FileReader file(fd);
  if (file.Size() < 4) throw rtl::EInvalidGraphic("Metafile is not valid");
  std::vector<BYTE> first = file.Read(0, 4);
  if (gdi::MetafileBytes(first).U32(0) == META_PLACEABLE_KEY) return ReadWmf(fd);
  return ReadEmf(fd);
}

}  // namespace formats
