// Form descriptions: the text of the platform's form files parsed into a tree of objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/ClassRegistry.h"

namespace vcl {

// A failure while reading a description: "MainWnd.dfm(12): unknown property 'Colour' of TPanel".
class EFormError : public rtl::Exception {
 public:
  EFormError(const std::string& fileName, int line, const std::string& message)
      : Exception(fileName + "(" + std::to_string(line) + "): " + message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

struct TDfmProperty {
  std::string name;  // may be dotted: "Font.Name"
  TPropValue value;
  int line = 0;
};

struct TDfmObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<TDfmProperty> properties;
  std::vector<TDfmObject> children;
};

class TFormParser {
 public:
  // Deeper nesting than this is refused rather than recursed into.
  static constexpr int kMaxDepth = 64;
  // Parses one top-level object; anything after its end other than blanks and comments
  // is an error.
  static TDfmObject Parse(std::string_view text, const std::string& fileName);
};

}  // namespace vcl
