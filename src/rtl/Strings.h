// Letter case, numbers and Format, as the run-time library provides them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

// Only A-Z / a-z change; accented letters are kept.
char UpCase(char c);
char LowCase(char c);
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// The system's rules for file names (Latin, Greek and Cyrillic letters too).
std::string AnsiLowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
// Comparison without regard to case: A-Z only, or by the file-name rules.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);

std::string IntToStr(std::int64_t value);

// One argument of Format.
class TVarRec {
 public:
  enum class Kind { Int, UInt, String };
  TVarRec(int v) : kind_(Kind::Int), int_(v) {}
  TVarRec(long v) : kind_(Kind::Int), int_(v) {}
  TVarRec(long long v) : kind_(Kind::Int), int_(v) {}
  TVarRec(unsigned v) : kind_(Kind::UInt), uint_(v) {}
  TVarRec(unsigned long v) : kind_(Kind::UInt), uint_(v) {}
  TVarRec(unsigned long long v) : kind_(Kind::UInt), uint_(v) {}
  TVarRec(const char* v) : kind_(Kind::String), string_(v ? v : "") {}
  TVarRec(std::string_view v) : kind_(Kind::String), string_(v) {}
  TVarRec(const std::string& v) : kind_(Kind::String), string_(v) {}

  Kind GetKind() const { return kind_; }
  std::int64_t Int() const { return int_; }
  std::uint64_t UInt() const { return uint_; }
  const std::string& String() const { return string_; }

 private:
  Kind kind_;
  std::int64_t int_ = 0;
  std::uint64_t uint_ = 0;
  std::string string_;
};

// "%[-][width][.precision]type" with types d, u, x (X), s, and "%%". For d and u the
// precision is the least number of digits; for s, the most characters. A missing or
// mismatched argument raises EConvertError ("Format '%s' invalid or incompatible with
// argument", "No argument for format '%s'").
std::string Format(std::string_view format, std::initializer_list<TVarRec> args);

}  // namespace rtl
