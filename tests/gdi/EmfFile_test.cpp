// Checking of enhanced metafiles at load: header fields, record sizes, counts and offsets.
#include "win/gdi/EmfFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "MetafileTestBuilder.h"
#include "win/gdi/DibDecode.h"

using gdi::EmfFile;
using gdi::MetafileStatus;
using metafiletest::EmfBuilder;
using metafiletest::PutU32;

namespace {

// Runs one buffer through EmfFile::FromBits. The file is handed on whatever the status is, so a
// test that goes on to use it asserts Ok first.
MetafileStatus Load(const std::vector<BYTE>& bytes, std::shared_ptr<const EmfFile>* out = nullptr) {
  std::shared_ptr<const EmfFile> file;
  MetafileStatus status = EmfFile::FromBits(bytes, file);
  if (out) *out = file;
  return status;
}

TEST(EmfFile, HeaderOnlyWithEofLoadsWithRecordsInOrder) {
  std::vector<BYTE> bytes = EmfBuilder().Record(EMR_SAVEDC, {}).Finish();
  std::shared_ptr<const EmfFile> file;
  ASSERT_EQ(Load(bytes, &file), MetafileStatus::Ok);
  // The header itself counts as record 0, so one EMR_SAVEDC and the end record make three.
  ASSERT_EQ(file->Records().size(), 3u);
  EXPECT_EQ(file->Records()[1].type, EMR_SAVEDC);
  EXPECT_EQ(file->Records()[2].type, EMR_EOF);
  // EMR_SAVEDC has no parameters and takes just 8 bytes, its type and its size, so the end record
  // starts 8 bytes after the header.
  EXPECT_EQ(file->Records()[2].offset, ENHMETAHEADER_MIN_SIZE + 8);
}

TEST(EmfFile, RecordsAfterEofAreNotRead) {
  std::vector<BYTE> bytes = EmfBuilder().Finish();
  // Garbage after EMR_EOF but inside nBytes: the platform stops at the end record.
  for (DWORD v : {DWORD{0xDEAD}, DWORD{3}}) metafiletest::AppendU32(bytes, v);
  // nBytes has to grow over the two added words, or they would merely lie outside the file. Read
  // as a record, they would have size 3, which is under 8 and unaligned, so Ok proves that reading
  // stopped at EMR_EOF.
  PutU32(bytes, 48, static_cast<DWORD>(bytes.size()));
  std::shared_ptr<const EmfFile> file;
  ASSERT_EQ(Load(bytes, &file), MetafileStatus::Ok);
  EXPECT_EQ(file->Records().back().type, EMR_EOF);
}

TEST(EmfFile, BytesBeyondNBytesAreIgnored) {
  std::vector<BYTE> bytes = EmfBuilder().Finish();
  bytes.resize(bytes.size() + 7, 0xEE);
  std::shared_ptr<const EmfFile> file;
  ASSERT_EQ(Load(bytes, &file), MetafileStatus::Ok);
  // What is kept ends at nBytes; the seven trailing bytes are dropped even though the buffer held
  // them.
  EXPECT_EQ(file->Bytes().size(), bytes.size() - 7);
}

struct HeaderCase {
  const char* name;
  // Edits a well-formed file in place, so each case differs from a loadable one only by this
  // change.
  std::function<void(std::vector<BYTE>&)> corrupt;
  MetafileStatus expected;
};

class EmfHeaderCases : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EmfHeaderCases, RefusedAsExpected) {
  // NBytesHuge depends on this: 0xFFFFFFFC is a multiple of 4 and far over 64 MiB, so it gives
  // TooLarge, where a value just past the buffer gives Truncated.
  gdi::SetPictureMemoryLimit(64 << 20);  // the same limit on every machine
  std::vector<BYTE> bytes = EmfBuilder().Record(EMR_SETBKMODE, {1}).Finish();
  GetParam().corrupt(bytes);
  EXPECT_EQ(Load(bytes), GetParam().expected);
  // The limit outlives the test, so it must be set back. The check above is an EXPECT, which
  // carries on after a mismatch, so this line is still reached.
  gdi::SetPictureMemoryLimit(0);
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores. The offsets patched are those of ENHMETAHEADER: 4 nSize, 40
// dSignature, 48 nBytes, 52 nRecords, 56 nHandles.
INSTANTIATE_TEST_SUITE_P(
    Header, EmfHeaderCases,
    ::testing::Values(HeaderCase{"Intact", [](auto&) {}, MetafileStatus::Ok},
                      HeaderCase{"ZeroSignature", [](auto& b) { PutU32(b, 40, 0); }, MetafileStatus::Invalid},
                      HeaderCase{"NotAHeaderRecord", [](auto& b) { PutU32(b, 0, EMR_EOF); }, MetafileStatus::Invalid},
                      HeaderCase{"NBytesNotMultipleOf4",
                                 [](auto& b) { PutU32(b, 48, static_cast<DWORD>(b.size() - 2)); },
                                 MetafileStatus::Invalid},
                      HeaderCase{"NBytesBeyondBuffer", [](auto& b) { PutU32(b, 48, static_cast<DWORD>(b.size() + 4)); },
                                 MetafileStatus::Truncated},
                      HeaderCase{"NBytesHuge", [](auto& b) { PutU32(b, 48, 0xFFFFFFFC); }, MetafileStatus::TooLarge},
                      HeaderCase{"HeaderSizeTooSmall", [](auto& b) { PutU32(b, 4, 84); }, MetafileStatus::Invalid},
                      HeaderCase{"HeaderSizeUnaligned", [](auto& b) { PutU32(b, 4, 90); }, MetafileStatus::Invalid},
                      HeaderCase{"HeaderSizeBeyondFile",
                                 [](auto& b) { PutU32(b, 4, static_cast<DWORD>(b.size() + 8)); },
                                 MetafileStatus::Invalid},
                      HeaderCase{"NoHandleSlots", [](auto& b) { metafiletest::PutU16(b, 56, 0); }, MetafileStatus::Ok},
                      HeaderCase{"DescriptionPastHeader",
                                 [](auto& b) {
                                   // A description of 4 WCHARs at offset 84 takes bytes 84 to 92,
                                   // but the header record ends at 88.
                                   PutU32(b, 60, 4);
                                   PutU32(b, 64, 84);
                                 },
                                 MetafileStatus::Invalid},
                      HeaderCase{"RecordCountIgnored", [](auto& b) { PutU32(b, 52, 999); }, MetafileStatus::Ok},
                      HeaderCase{"VersionIgnored", [](auto& b) { PutU32(b, 44, 7); }, MetafileStatus::Ok},
                      HeaderCase{"EndWithoutEofIsAccepted",
                                 [](auto& b) {
                                   // Cuts off the 20-byte EMR_EOF. nBytes must shrink with it, or
                                   // the file would be refused as Truncated before its records
                                   // mattered.
                                   b.resize(b.size() - 20);
                                   PutU32(b, 48, static_cast<DWORD>(b.size()));
                                 },
                                 MetafileStatus::Ok}),
    [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
  const char* name;
  DWORD type;
  // The DWORDs after type and size, so params[i] sits at byte 8 + 4 * i of the record. Offsets
  // stored inside a record count from its start.
  std::vector<DWORD> params;
  bool valid;
};

class EmfRecordCases : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EmfRecordCases, CheckedAgainstTheRecord) {
  const RecordCase& c = GetParam();
  std::vector<BYTE> bytes = EmfBuilder().Raw(c.type, c.params).Finish();
  EXPECT_EQ(Load(bytes), c.valid ? MetafileStatus::Ok : MetafileStatus::Invalid);
}

// rclBounds as the first four parameters of the drawing records.
const std::vector<DWORD> B = {0, 0, 10, 10};
// Takes its first list by value, so the shared B stays unchanged. With B in front, the next
// parameter is at byte 24.
std::vector<DWORD> Cat(std::vector<DWORD> a, const std::vector<DWORD>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Valid and invalid cases often differ by one element. Polygon16 has points from byte 28 in a
// 36-byte record: two of 4 bytes fit, three would need 40. Two cases target 32-bit wrapping:
// 0x20000000 points of 8 bytes come to 0, and counts 0xFFFFFFFF + 2 come to 1, the recorded total.
// StretchDIBitsBitsPastRecord puts 4 bytes at 124 in a record that ends there.
// ExtTextOutWDxPastRecord needs 8 bytes at 80 of an 84-byte record. ClipRegionCountTooBig needs 32
// + 2 * 16 = 64 bytes but declares 48.
INSTANTIATE_TEST_SUITE_P(
    Records, EmfRecordCases,
    ::testing::Values(
        RecordCase{"Polygon16Fits", EMR_POLYGON16, Cat(B, {2, 0x00010001, 0x00050005}), true},
        RecordCase{"Polygon16CountTooBig", EMR_POLYGON16, Cat(B, {3, 0x00010001, 0x00050005}), false},
        RecordCase{"PolygonHugeCount", EMR_POLYGON, Cat(B, {0x20000000, 1, 1}), false},
        RecordCase{"PolylineShort", EMR_POLYLINE, {0, 0, 10}, false},
        RecordCase{"PolyPolygon16PointsShort", EMR_POLYPOLYGON16, Cat(B, {2, 3, 1, 2, 0, 0}), false},
        RecordCase{"PolyPolygon16Fits", EMR_POLYPOLYGON16, Cat(B, {2, 3, 1, 2, 0, 0, 0}), true},
        RecordCase{"PolyPolygonCountsDisagree", EMR_POLYPOLYGON16, Cat(B, {2, 3, 1, 5, 0, 0, 0, 0}), false},
        RecordCase{"PolyPolygonOverflowingCounts", EMR_POLYPOLYGON, Cat(B, {2, 1, 0xFFFFFFFF, 2, 0, 0}), false},
        RecordCase{"SetMapModeShort", EMR_SETMAPMODE, {}, false},
        RecordCase{"CreatePenFits", EMR_CREATEPEN, {1, 0, 1, 0, 0xFF}, true},
        RecordCase{"CreatePenShort", EMR_CREATEPEN, {1, 0, 1}, false},
        RecordCase{"StretchDIBitsBitsPastRecord", EMR_STRETCHDIBITS,
                   Cat(B, {0, 0, 0, 0, 1, 1, 80, 40, 124, 4, 0, 0xCC0020, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                   false},
        RecordCase{"StretchDIBitsInside", EMR_STRETCHDIBITS,
                   Cat(B, {0, 0, 0, 0, 1, 1, 80, 12, 92, 4, 0, 0xCC0020, 1, 1, 0, 0, 0, 0}), true},
        RecordCase{"ExtTextOutWStringPastRecord", EMR_EXTTEXTOUTW, Cat(B, {1, 0, 0, 0, 0, 5, 76, 0, 0, 0, 0, 0, 0}),
                   false},
        RecordCase{"ExtTextOutWFits", EMR_EXTTEXTOUTW, Cat(B, {1, 0, 0, 0, 0, 2, 76, 0, 0, 0, 0, 0, 0, 0x00420041, 0}),
                   true},
        RecordCase{"ExtTextOutWDxPastRecord", EMR_EXTTEXTOUTW,
                   Cat(B, {1, 0, 0, 0, 0, 2, 76, 0, 0, 0, 0, 0, 80, 0x00420041, 0}), false},
        RecordCase{"ClipRegionCountTooBig", EMR_EXTSELECTCLIPRGN, {48, 5, 32, 1, 2, 32, 0, 0, 1, 1, 0, 0, 1, 1}, false},
        RecordCase{"ClipRegionFits", EMR_EXTSELECTCLIPRGN, {48, 5, 32, 1, 1, 16, 0, 0, 1, 1, 0, 0, 1, 1}, true},
        RecordCase{"ClipRegionEmptyResets", EMR_EXTSELECTCLIPRGN, {0, 5}, true},
        RecordCase{"PaletteEntriesPastRecord", EMR_CREATEPALETTE, {1, 0x00050300, 0}, false},
        RecordCase{"CommentPastRecord", EMR_GDICOMMENT, {12, 0x2B464D45}, false},
        RecordCase{"UnknownRecordSkipped", 4000, {1, 2, 3}, true},
        RecordCase{
            "ExtCreatePenStylesPastRecord", EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0x10007, 5, 0, 0, 0, 9, 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfFile, RecordSizeErrorsAreRefused) {
  struct {
    const char* name;
    // Replaces the size of EMR_SAVEDC. From its start only 28 bytes remain, 8 of its own and 20 of
    // EMR_EOF, so 64 runs past the end.
    DWORD size;
  } cases[] = {{"zero", 0}, {"below8", 4}, {"unaligned", 10}, {"pastFile", 64}};
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = EmfBuilder().Record(EMR_SAVEDC, {}).Finish();
    // The first record after the header starts at ENHMETAHEADER_MIN_SIZE, with its size field 4
    // bytes in.
    PutU32(bytes, ENHMETAHEADER_MIN_SIZE + 4, c.size);
    EXPECT_EQ(Load(bytes), MetafileStatus::Invalid) << c.name;
  }
}

// The frame is in hundredths of a millimetre, so pixels = frame * device / (mm * 100), rounded. In
// the second case the height is 2540 * 1080 / 28600 = 95.9, giving 96. With a zero mm size 96
// pixels per inch is used instead. A reversed frame keeps its sign: -1000 * 1000 / 25400 = -39.4,
// giving -39.
TEST(EmfFile, NaturalSizeIsTheFrameThroughTheReferenceDevice) {
  struct {
    RECT frame;
    SIZE device, mm;
    int width, height;
  } cases[] = {
      {{0, 0, 2540, 5080}, {1000, 1000}, {254, 254}, 100, 200},    // 100 pixels per inch device
      {{100, 100, 2640, 2640}, {1920, 1080}, {508, 286}, 96, 96},  // offset frame
      {{0, 0, 2540, 2540}, {800, 600}, {0, 0}, 96, 96},            // no device size: screen
      {{1000, 0, 0, 1000}, {1000, 1000}, {254, 254}, -39, 39},     // right left of left
  };
  for (const auto& c : cases) {
    std::shared_ptr<const EmfFile> file;
    ASSERT_EQ(Load(EmfBuilder(c.frame, c.device, c.mm).Finish(), &file), MetafileStatus::Ok);
    EXPECT_EQ(file->FrameWidthPixels(), c.width);
    EXPECT_EQ(file->FrameHeightPixels(), c.height);
  }
}

}  // namespace

namespace {

// A STRETCHDIBITS record whose 40-byte header claims width x height at 8 bits, RLE8,
// with one colour and four bytes of bits: tiny on disk, large decoded.
std::vector<DWORD> StretchDIBitsOf(DWORD width, DWORD height) {
  // The bitmap header starts at byte 80, and its 40 bytes plus one 4-byte colour make the 44
  // recorded. The bits follow at 124 and end with the record at 128. RLE8 is what lets four bytes
  // stand for any width and height; uncompressed bits would have to be present in full.
  return {0,        0,  10, 10, 0,     0,      0,          0, 1, 1, 80, 44, 124, 4,          0,
          0xCC0020, 10, 10, 40, width, height, 0x00080001, 1, 4, 0, 0,  1,  0,   0x00FF0000, 0x00010000};
}

TEST(EmfFile, EmbeddedBitmapsCountAgainstTheMemoryLimit) {
  // 64 MiB is 67,108,864 bytes. One 1,000 x 1,000 picture decodes to 4,000,000 and fits, while
  // 5,000 x 5,000 needs 100,000,000.
  gdi::SetPictureMemoryLimit(64 << 20);
  std::shared_ptr<const EmfFile> file;
  std::vector<BYTE> small = EmfBuilder().Raw(EMR_STRETCHDIBITS, StretchDIBitsOf(1000, 1000)).Finish();
  EXPECT_EQ(EmfFile::FromBits(small, file), MetafileStatus::Ok);
  // 5,000 x 5,000 x 4 bytes is over 64 MiB; so are 20 records of 1,000 x 1,000.
  std::vector<BYTE> huge = EmfBuilder().Raw(EMR_STRETCHDIBITS, StretchDIBitsOf(5000, 5000)).Finish();
  EXPECT_EQ(EmfFile::FromBits(huge, file), MetafileStatus::TooLarge);
  EmfBuilder many;
  // Each of these records would load alone, as the first check shows. Only their sum, 80,000,000
  // bytes, passes the limit, so the sizes must be added up over the whole file.
  for (int i = 0; i < 20; ++i) many.Raw(EMR_STRETCHDIBITS, StretchDIBitsOf(1000, 1000));
  EXPECT_EQ(EmfFile::FromBits(many.Finish(), file), MetafileStatus::TooLarge);
  gdi::SetPictureMemoryLimit(0);
}

}  // namespace
