// Letter case, Format and file name parts.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

namespace {

using namespace rtl;

TEST(StringsTest, LowerCaseTouchesOnlyAToZ) {
  EXPECT_EQ(LowerCase("C:\\Windows\\SETUP.BMP"), "c:\\windows\\setup.bmp");
  // The plain functions leave the accented letters alone; the Ansi ones further down change them.
  EXPECT_EQ(LowerCase("ÉCOLE & Über"), "École & Über");
  EXPECT_EQ(UpperCase("abc-é"), "ABC-é");
  // The letters' ends and their neighbours, which differ by 32 too.
  EXPECT_EQ(LowerCase("@AZ[`az{"), "@az[`az{");
  EXPECT_EQ(UpperCase("@AZ[`az{"), "@AZ[`AZ{");
  EXPECT_TRUE(SameText("Shift+Z", "sHIFT+z"));
  // These two characters also differ by exactly 32, so a comparison that merely ignored that bit
  // would call them equal.
  EXPECT_FALSE(SameText("[", "{"));
  EXPECT_FALSE(SameText("a", "ab"));
  // The multiplication and division signs sit among the Latin-1 letters but have no case.
  EXPECT_EQ(AnsiUpperCase("\xC3\xB7\xC3\xA0"), "\xC3\xB7\xC3\x80");
  EXPECT_EQ(AnsiLowerCase("\xC3\x97\xC3\x80"), "\xC3\x97\xC3\xA0");
  EXPECT_EQ(AnsiLowerCase("ÉCOLE ÜBER ΑΘΗΝΑ МОСКВА"), "école über αθηνα москва");
  EXPECT_EQ(AnsiUpperCase("école"), "ÉCOLE");
  // Each mapping undoes the other over the letters that have both cases.
  const std::string upper = "ÀÉÎÕÜÞĀĲŁŽŸΆΈΌΏΑΣΩЁЖЯ";
  // The two lists pair up letter by letter. Some pairs are not a fixed distance apart: ÿ lies in
  // Latin-1 but its capital Ÿ does not.
  const std::string lower = "àéîõüþāĳłžÿάέόώασωёжя";
  EXPECT_EQ(AnsiLowerCase(upper), lower);
  EXPECT_EQ(AnsiUpperCase(lower), upper);
  // A byte that is not valid UTF-8 passes through unchanged.
  EXPECT_EQ(AnsiLowerCase("bad\xff"), "bad\xff");
  // Case is ignored, so c against D decides, and c comes first.
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_EQ(AnsiCompareText("école", "ÉCOLE"), 0);
  EXPECT_EQ(IntToStr(-3221225472LL), "-3221225472");
}

TEST(StringsTest, Format) {
  // The table holds only formats and results; the arguments differ in number and type, so each row
  // is called by its index below.
  struct Case {
    std::string format;
    std::string expected;
  } cases[] = {
      {"%s %s %d bytes", "c:\\x.bmp 1998-05-11 20:01 3430 bytes"},
      {"I/O error %d", "I/O error 3430"},
      {"[%5s|%-5s]", "[c:\\x.bmp|c:\\x.bmp]"},
      {"[%8d][%-8d][%.6d]", "[    3430][3430    ][003430]"},
      {"%x %.8x %%", "D66 00000D66 %"},
      {"%.3s", "c:\\"},
  };
  EXPECT_EQ(Format(cases[0].format, {"c:\\x.bmp", "1998-05-11 20:01", 3430}), cases[0].expected);
  EXPECT_EQ(Format(cases[1].format, {3430}), cases[1].expected);
  // A width is a minimum: the eight characters are not cut to five.
  EXPECT_EQ(Format(cases[2].format, {"c:\\x.bmp", "c:\\x.bmp"}), cases[2].expected);
  // The width pads 3430 with blanks on the left, or on the right with a minus, while the precision
  // pads with zeros.
  EXPECT_EQ(Format(cases[3].format, {3430, 3430, 3430}), cases[3].expected);
  // 3430 is D66 in hexadecimal, and the doubled percent sign takes no argument.
  EXPECT_EQ(Format(cases[4].format, {3430u, 3430u}), cases[4].expected);
  // For a string the precision is a maximum, so three characters remain.
  EXPECT_EQ(Format(cases[5].format, {"c:\\x.bmp"}), cases[5].expected);
  EXPECT_EQ(Format("%d bytes", {3221225472LL}), "3221225472 bytes");
  EXPECT_EQ(Format("%u", {18446744073709551615ULL}), "18446744073709551615");
  EXPECT_EQ(Format("%d", {-5}), "-5");
}

TEST(StringsTest, FormatErrors) {
  // Arguments are not converted to suit the format: text for %d and a number for %s are both
  // errors.
  EXPECT_THROW(Format("%d", {"text"}), EConvertError);
  EXPECT_THROW(Format("%s", {5}), EConvertError);
  EXPECT_THROW(Format("%d %d", {5}), EConvertError);
  EXPECT_THROW(Format("%", {5}), EConvertError);
  EXPECT_THROW(Format("%q", {5}), EConvertError);
  // An excessive width is refused instead of being padded out.
  EXPECT_THROW(Format("%99999d", {5}), EConvertError);
  try {
    Format("%d", {});
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "No argument for format '%d'");
  }
}

TEST(FileNamesTest, Parts) {
  struct Case {
    const char* name;
    const char* drive;
    // The path keeps its last separator and the folder drops it, except for a root such as "c:\",
    // where it stays. A bare "c:" is the same in both.
    const char* path;
    const char* dir;
    const char* file;
    // Only the last dot of the file part counts: "x.tar.gz" gives ".gz", and the dot in "a.dir"
    // gives nothing.
    const char* ext;
  } cases[] = {
      {"c:\\pics\\x.bmp", "c:", "c:\\pics\\", "c:\\pics", "x.bmp", ".bmp"},
      {"c:\\x.bmp", "c:", "c:\\", "c:\\", "x.bmp", ".bmp"},
      {"c:x.bmp", "c:", "c:", "c:", "x.bmp", ".bmp"},
      {"x.tar.gz", "", "", "", "x.tar.gz", ".gz"},
      {"c:\\a.dir\\noext", "c:", "c:\\a.dir\\", "c:\\a.dir", "noext", ""},
      {"c:/a/b.ico", "c:", "c:/a/", "c:/a", "b.ico", ".ico"},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileDrive(c.name), c.drive) << c.name;
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
  }
}

TEST(ErrorMessagesTest, InOutErrorNamesTheCommonCauses) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {2, "File not found"}, {3, "Invalid filename"}, {4, "Too many open files"},       {5, "File access denied"},
      {21, "I/O error 21"},  {32, "I/O error 32"},    {100, "Read beyond end of file"}, {101, "Disk full"},
      {123, "I/O error 123"}};
  for (const auto& c : cases) {
    // InOutError returns the exception without throwing it; RaiseInOutError below throws. Codes
    // such as 21 and 32 have no text of their own and show the number.
    EInOutError e = InOutError(c.code);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.ErrorCode(), c.code);
  }
  EXPECT_THROW(RaiseInOutError(21), EInOutError);
}

}  // namespace
