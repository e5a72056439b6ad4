// The metafile readers: kinds told apart by content, natural sizes, and their messages.
#include <gtest/gtest.h>

#include "../gdi/MetafileTestBuilder.h"
#include "WmfTestFile.h"
#include "formats/Emf.h"
#include "formats/Wmf.h"
#include "formats/WmfOrEmf.h"
#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

using metafiletest::EmfBuilder;
using metafiletest::MemoryFile;
using metafiletest::PutU16;
using metafiletest::PutU32;
using metafiletest::WmfBuilder;

namespace {

std::shared_ptr<const gdi::Metafile> Read(const std::vector<BYTE>& bytes) {
  MemoryFile file(bytes);
  return formats::ReadMetafile(file.Fd());
}

// The message of the exception a read throws, and that it is of the expected kind.
template <typename E>
std::string Refusal(const std::vector<BYTE>& bytes) {
  try {
    Read(bytes);
  } catch (const E& e) {
    return e.Message();
  } catch (const rtl::Exception& e) {
    return "wrong kind: " + e.Message();
  }
  return "loaded";
}

std::vector<BYTE> Prefix(std::vector<BYTE> bytes, std::size_t n) {
  bytes.resize(n);
  return bytes;
}

TEST(MetafileReader, PlaceableNaturalSizeIsTheBoxAtItsUnitsPerInch) {
  struct {
    RECT box;
    WORD inch;
    int width, height;
  } cases[] = {
      {{0, 0, 1440, 720}, 1440, 96, 48},    {{-100, -50, 100, 50}, 1000, 19, 10},  // 19.2 and 9.6 round to nearest
      {{0, 0, 1369, 1369}, 1200, 110, 110},                                        // pillow's drawing.wmf
      {{0, 0, 2880, 1440}, 0, 192, 96},                                            // no units per inch: twips
      {{100, 0, 0, 100}, 96, -100, 100},  // right left of left: kept, the image ignores it
  };
  for (const auto& c : cases) {
    auto picture = Read(WmfBuilder(c.box, c.inch).Record(META_SETBKMODE, {1}).Finish());
    EXPECT_FALSE(picture->Enhanced());
    EXPECT_EQ(picture->Width(), c.width) << c.box.right << "/" << c.inch;
    EXPECT_EQ(picture->Height(), c.height);
  }
}

TEST(MetafileReader, EnhancedNaturalSizeAndKindByContent) {
  auto picture = Read(EmfBuilder({0, 0, 5080, 2540}, {1000, 1000}, {254, 254}).Finish());
  EXPECT_TRUE(picture->Enhanced());
  EXPECT_EQ(picture->Width(), 200);
  EXPECT_EQ(picture->Height(), 100);
  // The same bytes through each reader: only the matching one accepts them.
  MemoryFile emf(EmfBuilder().Finish());
  EXPECT_NO_THROW(formats::ReadEmf(emf.Fd()));
  EXPECT_THROW(formats::ReadWmf(emf.Fd()), rtl::EInvalidGraphic);
  MemoryFile wmf(WmfBuilder().Finish());
  EXPECT_NO_THROW(formats::ReadWmf(wmf.Fd()));
  EXPECT_THROW(formats::ReadEmf(wmf.Fd()), rtl::EInvalidGraphic);
}

TEST(MetafileReader, InvalidFilesAreRefusedWithTheMetafileMessage) {
  const std::string invalid = "Metafile is not valid";
  std::vector<BYTE> wrongChecksum = WmfBuilder().Finish();
  PutU16(wrongChecksum, 20, static_cast<WORD>(wrongChecksum[20] ^ 1));
  std::vector<BYTE> recordPastEnd = WmfBuilder().Record(META_LINETO, {1, 2}).Finish();
  PutU32(recordPastEnd, 22 + METAHEADER_SIZE, 50);
  std::vector<BYTE> emfBrokenRecord = EmfBuilder().Record(EMR_SAVEDC, {}).Finish();
  PutU32(emfBrokenRecord, ENHMETAHEADER_MIN_SIZE + 4, 6);
  struct {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"empty", {}},
      {"threeBytes", {1, 2, 3}},
      {"random", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {"notPlaceable", WmfBuilder().Record(META_SETBKMODE, {1}).Finish(false)},
      {"placeableHeaderOnly", Prefix(WmfBuilder().Finish(), 22)},
      {"wrongChecksum", wrongChecksum},
      {"wmfRecordPastEnd", recordPastEnd},
      {"emfBrokenRecord", emfBrokenRecord},
      // Too short to show the recorded length: not yet an enhanced metafile.
      {"emfCutBeforeItsLength", Prefix(EmfBuilder().Finish(), 51)},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal<rtl::EInvalidGraphic>(c.bytes), invalid) << c.name;
}

// The checksum covers all ten words before it, the reserved ones too.
TEST(MetafileReader, PlaceableChecksumCoversTheReservedWords) {
  std::vector<BYTE> reserved = WmfBuilder().Finish();
  PutU16(reserved, 18, 0x1234);
  PutU16(reserved, 20, static_cast<WORD>((reserved[20] | reserved[21] << 8) ^ 0x1234));
  MemoryFile file(reserved);
  EXPECT_NO_THROW(formats::ReadWmf(file.Fd()));
}

TEST(MetafileReader, EnhancedShorterThanItsLengthIsAStreamReadError) {
  const std::vector<BYTE> whole = EmfBuilder().Record(EMR_SAVEDC, {}).Finish();
  // nBytes still counts what was cut off: in the records, in the header once its type,
  // signature and length can be read.
  for (std::size_t length : {whole.size() - 8, std::size_t{ENHMETAHEADER_MIN_SIZE}, std::size_t{60}, std::size_t{52}})
    EXPECT_EQ(Refusal<rtl::EReadError>(Prefix(whole, length)), "Stream read error") << length;
}

// The memory is asked for before the data is read: a length over the limit is out of
// memory even when the file is also short; a placeable file is limited by its size.
TEST(MetafileReader, RecordedLengthOverTheLimitIsOutOfMemory) {
  gdi::SetPictureMemoryLimit(1 << 20);
  std::vector<BYTE> emf = EmfBuilder().Finish();
  PutU32(emf, 48, (1 << 20) + 4);
  std::vector<BYTE> wmf = WmfBuilder().Finish();
  wmf.resize((1 << 20) + 24);
  std::vector<BYTE> withinLimit = EmfBuilder().Finish();
  PutU32(withinLimit, 48, 1 << 20);
  EXPECT_EQ(Refusal<rtl::EOutOfMemory>(emf), "Out of memory");
  EXPECT_EQ(Refusal<rtl::EOutOfMemory>(wmf), "Out of memory");
  EXPECT_EQ(Refusal<rtl::EReadError>(withinLimit), "Stream read error");
  gdi::SetPictureMemoryLimit(0);
}

}  // namespace
