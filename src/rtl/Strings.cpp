// Letter case, IntToStr and Format.
#include "rtl/Strings.h"

#include "rtl/SysUtils.h"
#include "win/FileNameCase.h"

namespace rtl {

// Provides case mapping, comparison and Format on byte strings. The plain functions change ASCII
// letters only, while the Ansi ones hand over to the Windows layer's file-name rules. Format walks
// its text once: ReadDirective parses a directive, FormatArgument converts the next argument, and
// Format pads the result to the width. Malformed directives and mismatched argument types leave
// through Invalid as an exception, so no partial text is returned.
char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char LowCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowCase(c);
  return out;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpCase(c);
  return out;
}

std::string AnsiLowerCase(std::string_view s) { return win::FileNameLower(s); }
std::string AnsiUpperCase(std::string_view s) { return win::FileNameUpper(s); }

int CompareText(std::string_view a, std::string_view b) {
  std::string x = UpperCase(a), y = UpperCase(b);
  // Folding to upper case decides where punctuation sorts: '_' comes after 'B', so "a_" is greater
  // than "ab".
  return x < y ? -1 : x > y ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  return true;
}

int AnsiCompareText(std::string_view a, std::string_view b) { return win::CompareFileNames(a, b); }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

namespace {

std::string Digits(std::uint64_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  // The test comes last so that zero still yields one digit, "0".
  do {
    out.insert(out.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

[[noreturn]] void Invalid(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// One "%[-][width][.precision]type" after its '%'.
struct Directive {
  // hasPrecision tells "%.0s", which cuts the text to nothing, from "%s", which keeps it whole;
  // precision is 0 in both.
  bool left = false, hasPrecision = false;
  std::size_t width = 0, precision = 0;
  char type = 0;
};

std::size_t ReadNumber(std::string_view format, std::size_t& i) {
  std::size_t n = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    n = n * 10 + static_cast<std::size_t>(format[i++] - '0');
    // Checked after each digit, so n never gets past 40969 and cannot overflow. Without digits the
    // result is 0 and i stays put.
    if (n > 4096) Invalid(format);
  }
  return n;
}

// Reads the directive starting at format[i] and leaves i on its type.
Directive ReadDirective(std::string_view format, std::size_t& i) {
  Directive directive;
  // The caller must have made sure that i is inside the format.
  if (format[i] == '-') {
    directive.left = true;
    ++i;
  }
  directive.width = ReadNumber(format, i);
  if (i < format.size() && format[i] == '.') {
    directive.hasPrecision = true;
    ++i;
    directive.precision = ReadNumber(format, i);
  }
  // A format that ends before the type, such as "%5", is rejected here.
  if (i >= format.size()) Invalid(format);
  directive.type = format[i];
  return directive;
}

// The argument as the directive's type shows it, before padding to the width.
std::string FormatArgument(std::string_view format, const Directive& directive, const TVarRec& arg) {
  std::string text;
  switch (directive.type) {
    case 'd':
    case 'D':
    case 'u':
    case 'U': {
      bool negative = false;
      std::uint64_t magnitude;
      if (arg.GetKind() == TVarRec::Kind::Int) {
        negative = arg.Int() < 0;
        // Negating as unsigned also covers the lowest 64-bit value, whose magnitude has no signed
        // counterpart.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(arg.Int()) : static_cast<std::uint64_t>(arg.Int());
      } else if (arg.GetKind() == TVarRec::Kind::UInt) {
        magnitude = arg.UInt();
      } else {
        Invalid(format);
      }
      text = Digits(magnitude, 10, false);
      if (directive.hasPrecision && text.size() < directive.precision)
        text.insert(0, directive.precision - text.size(), '0');
      // The sign goes on after the zeros and does not count as a digit: "%.3d" with -5 gives
      // "-005".
      if (negative) text.insert(text.begin(), '-');
      return text;
    }
    case 'x':
    case 'X': {
      if (arg.GetKind() == TVarRec::Kind::String) Invalid(format);
      // A negative number shows its 64-bit two's complement, whatever integer type was passed: -1
      // gives sixteen F's.
      std::uint64_t v = arg.GetKind() == TVarRec::Kind::Int ? static_cast<std::uint64_t>(arg.Int()) : arg.UInt();
      text = Digits(v, 16, true);
      if (directive.hasPrecision && text.size() < directive.precision)
        text.insert(0, directive.precision - text.size(), '0');
      return text;
    }
    case 's':
    case 'S':
      if (arg.GetKind() != TVarRec::Kind::String) Invalid(format);
      text = arg.String();
      // Precision counts bytes, not characters of a multi-byte encoding.
      if (directive.hasPrecision && text.size() > directive.precision) text.resize(directive.precision);
      return text;
    default: Invalid(format);
  }
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
  const TVarRec* next = args.begin();
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (++i >= format.size()) Invalid(format);
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    // i now rests on the type letter, and the loop's own increment steps past it.
    const Directive directive = ReadDirective(format, i);
    if (next == args.end()) throw EConvertError("No argument for format '" + std::string(format) + "'");
    // Each directive uses up one argument, in order; "%%" takes none, and surplus arguments are
    // ignored.
    std::string text = FormatArgument(format, directive, *next++);
    // The width is a minimum and never cuts: "%5d" with 42 puts three spaces in front, "%-5d" puts
    // them behind.
    if (text.size() < directive.width) {
      if (directive.left) text.append(directive.width - text.size(), ' ');
      else text.insert(0, directive.width - text.size(), ' ');
    }
    out += text;
  }
  return out;
}

}  // namespace rtl
