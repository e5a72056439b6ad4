// The placeable-metafile reader: the 22-byte placeable header, then the record stream.
#include "formats/Wmf.h"

#include "formats/FileReader.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace formats {

namespace {

// Loads a placeable metafile in two reads, the fixed-size header first and everything after it
// second. The header's key and checksum must hold before the rest is read. The remaining bytes go
// to gdi::WmfFile::FromBits, and its status decides between a finished picture and one of two
// exceptions.
const char kInvalid[] = "Metafile is not valid";

// Fields are picked by byte offset instead of copying the bytes over the struct, so padding in
// METAPLACEABLEHEADER cannot shift them.
METAPLACEABLEHEADER ReadPlaceable(const gdi::MetafileBytes& b) {
  METAPLACEABLEHEADER h;
  h.key = b.U32(0);
  h.hmf = b.U16(4);
  h.left = b.I16(6);
  h.top = b.I16(8);
  h.right = b.I16(10);
  h.bottom = b.I16(12);
  h.inch = b.U16(14);
  h.reserved = b.U32(16);
  h.checksum = b.U16(20);
  return h;
}

// XORs the ten words at offsets 0 to 18; the word at 20 is the stored checksum and stays out.
WORD PlaceableChecksum(const gdi::MetafileBytes& b) {
  WORD sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= b.U16(i * 2);
  return sum;
}

}  // namespace

std::shared_ptr<const gdi::Metafile> ReadWmf(int fd) {
  FileReader file(fd);
  if (file.Size() < METAPLACEABLEHEADER_SIZE) throw rtl::EInvalidGraphic(kInvalid);
  std::vector<BYTE> head = file.Read(0, METAPLACEABLEHEADER_SIZE);
  gdi::MetafileBytes headBytes(head);
  METAPLACEABLEHEADER placeable = ReadPlaceable(headBytes);
  if (placeable.key != META_PLACEABLE_KEY || placeable.checksum != PlaceableChecksum(headBytes))
    throw rtl::EInvalidGraphic(kInvalid);
  // Cannot wrap: a file shorter than the header was refused above.
  std::uint64_t dataSize = file.Size() - METAPLACEABLEHEADER_SIZE;
  if (!gdi::FitsPictureLimit(dataSize)) throw rtl::EOutOfMemory();
  std::vector<BYTE> data = file.Read(METAPLACEABLEHEADER_SIZE, static_cast<std::size_t>(dataSize));
  std::shared_ptr<const gdi::WmfFile> wmf;
  switch (gdi::WmfFile::FromBits(data, wmf)) {
    case gdi::MetafileStatus::Ok: {
      RECT box{placeable.left, placeable.top, placeable.right, placeable.bottom};
      return std::make_shared<const gdi::Metafile>(std::move(wmf), box, placeable.inch);
    }
    case gdi::MetafileStatus::TooLarge: throw rtl::EOutOfMemory();
    // Both leave the switch for the throw below.
    case gdi::MetafileStatus::Truncated:
    case gdi::MetafileStatus::Invalid: break;
  }
  throw rtl::EInvalidGraphic(kInvalid);
}

}  // namespace formats
