// Checking of Windows-metafile record streams at load: METAHEADER, record sizes, counts.
#include "win/gdi/WmfFile.h"

#include <gtest/gtest.h>

#include "MetafileTestBuilder.h"

using gdi::MetafileStatus;
using gdi::WmfFile;
using metafiletest::WmfBuilder;

namespace {

// Keeps only the status; the parsed file is dropped on return, so tests that look at records call
// FromBits themselves.
MetafileStatus Load(const std::vector<BYTE>& stream) {
  std::shared_ptr<const WmfFile> file;
  return WmfFile::FromBits(stream, file);
}

// The false leaves out the placeable header, so the bytes begin with the METAHEADER; eof decides
// whether a META_EOF record closes them.
std::vector<BYTE> Stream(const WmfBuilder& builder, bool eof = true) { return builder.Finish(false, eof); }

TEST(WmfFile, RecordsAreListedUpToEof) {
  std::vector<BYTE> bytes = Stream(WmfBuilder().Record(META_SETBKMODE, {1}).Record(META_LINETO, {5, 6}));
  bytes.insert(bytes.end(), {1, 2, 3, 4});  // after META_EOF: never read
  std::shared_ptr<const WmfFile> file;
  ASSERT_EQ(WmfFile::FromBits(bytes, file), MetafileStatus::Ok);
  // Two drawing records plus META_EOF itself, which is listed too; the four trailing bytes add
  // nothing.
  ASSERT_EQ(file->Records().size(), 3u);
  EXPECT_EQ(file->Records()[1].function, META_LINETO);
  // Sizes are listed in bytes although the stream counts words: a 4-byte size, a 2-byte function
  // and two 2-byte parameters make 10.
  EXPECT_EQ(file->Records()[1].size, 10u);
  EXPECT_EQ(file->Records()[2].function, META_EOF);
}

TEST(WmfFile, HeaderFieldsThePlatformRefuses) {
  struct {
    const char* name;
    // Byte offset into the METAHEADER. Offsets 6 and 8 are the low and high words of mtSize, so a
    // 7 at 8 claims over 458,752 words and still loads.
    std::size_t at;
    WORD value;
    MetafileStatus expected;
  } cases[] = {
      {"zeroType", 0, 0, MetafileStatus::Invalid},       {"badHeaderSize", 2, 0, MetafileStatus::Invalid},
      {"zeroVersion", 4, 0, MetafileStatus::Invalid},    {"mtSizeZeroAccepted", 6, 0, MetafileStatus::Ok},
      {"mtSizeLargeAccepted", 8, 7, MetafileStatus::Ok}, {"diskType", 0, 2, MetafileStatus::Ok},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = Stream(WmfBuilder().Record(META_SETBKMODE, {1}));
    metafiletest::PutU16(bytes, c.at, c.value);
    EXPECT_EQ(Load(bytes), c.expected) << c.name;
  }
}

TEST(WmfFile, SizesThatDoNotFitAreRefused) {
  std::vector<BYTE> bytes = Stream(WmfBuilder().Record(META_SETBKMODE, {1}));
  EXPECT_EQ(Load(std::vector<BYTE>(bytes.begin(), bytes.end() - 1)), MetafileStatus::Invalid);  // odd
  EXPECT_EQ(Load({}), MetafileStatus::Invalid);
  // Counted in words, with 3 the least a record can have (size and function). 0 and 2 fall below
  // that, 100 runs past the data, and 0x80000000 would wrap to 0 if doubled to bytes in 32 bits.
  for (DWORD size : {DWORD{0}, DWORD{2}, DWORD{100}, DWORD{0x80000000}}) {
    std::vector<BYTE> copy = bytes;
    metafiletest::PutU32(copy, METAHEADER_SIZE, size);
    EXPECT_EQ(Load(copy), MetafileStatus::Invalid) << size;
  }
}

TEST(WmfFile, StreamWithoutEofEndsAtTheData) {
  EXPECT_EQ(Load(Stream(WmfBuilder().Record(META_SETBKMODE, {1}), false)), MetafileStatus::Ok);
}

struct RecordCase {
  // Becomes the test's name suffix, so it must be unique and hold only characters GoogleTest
  // allows in names.
  const char* name;
  WORD function;
  // The words after the function number, in the order the record stores them.
  std::vector<WORD> params;
  bool valid;
};

class WmfRecordCases : public ::testing::TestWithParam<RecordCase> {};

TEST_P(WmfRecordCases, CheckedAgainstTheRecord) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(Load(Stream(WmfBuilder().Raw(c.function, c.params))),
            c.valid ? MetafileStatus::Ok : MetafileStatus::Invalid);
}

// Counts inside a record are measured against its own words. A polygon of 2 points needs 4 words
// after the count and has them; a count of 3 needs 6 and is refused. PolyPolygon sums its counts:
// 1 + 2 points need 6 words where 4 remain. TextOut rounds its string up to whole words, so 3
// characters take 2, with the position after them.
INSTANTIATE_TEST_SUITE_P(
    Records, WmfRecordCases,
    ::testing::Values(RecordCase{"PolygonFits", META_POLYGON, {2, 0, 0, 5, 5}, true},
                      RecordCase{"PolygonCountTooBig", META_POLYGON, {3, 0, 0, 5, 5}, false},
                      RecordCase{"PolyPolygonFits", META_POLYPOLYGON, {2, 1, 1, 0, 0, 5, 5}, true},
                      RecordCase{"PolyPolygonPointsShort", META_POLYPOLYGON, {2, 1, 2, 0, 0, 5, 5}, false},
                      RecordCase{"PolyPolygonCountsShort", META_POLYPOLYGON, {9, 1}, false},
                      RecordCase{"TextOutFits", META_TEXTOUT, {3, 0x4241, 0x0043, 10, 20}, true},
                      RecordCase{"TextOutStringPastRecord", META_TEXTOUT, {9, 0x4241, 10, 20}, false},
                      RecordCase{"ExtTextOutWithRectFits", META_EXTTEXTOUT, {0, 0, 2, 4, 0, 0, 9, 9, 0x4241}, true},
                      RecordCase{"ExtTextOutStringPastRecord", META_EXTTEXTOUT, {0, 0, 6, 0, 0x4241}, false},
                      RecordCase{"RectangleShort", META_RECTANGLE, {1, 2, 3}, false},
                      RecordCase{"CreatePaletteEntriesPastRecord", META_CREATEPALETTE, {0x300, 4, 0, 0}, false},
                      RecordCase{"DibBitBltWithoutBitmap", META_DIBBITBLT, {0x62, 0xFF, 0, 0, 0, 4, 4, 0, 0}, true},
                      RecordCase{"StretchDibShort", META_STRETCHDIB, {0x20, 0xCC, 0}, false},
                      RecordCase{"EscapeIsNotChecked", META_ESCAPE, {15, 0}, true},
                      RecordCase{"UnknownIsSkipped", 0x0777, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
