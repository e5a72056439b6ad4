// File-name patterns with "*" and "?", matched as the platform's file search matches them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// The platform rewrites a search pattern before matching: "*.*" (and "*.*.") means every
// name; a "*" before a "." stops at the name's last dot; a "." before "*" or "?" also
// matches the end of a name; "?" matches one character or nothing at a dot or the end;
// a final "." is dropped, so "*." matches names without an extension. Letter case is
// ignored. An empty pattern matches nothing.
class Wildcard {
 public:
  explicit Wildcard(std::string_view pattern);

  bool Matches(std::string_view name) const;
  bool Empty() const { return empty_; }
  bool HasWildcards() const { return wild_; }

 private:
  enum : char32_t { kStar = 0x110001, kDosStar, kDosQuestion, kDosDot };
  bool MatchRows(const std::u32string& name, std::size_t lastDot) const;

  std::u32string expr_;
  bool empty_ = false;
  bool wild_ = false;
  // A pattern of the form "*<literal>" without other wildcards, the usual "*.bmp",
  // is checked as an ASCII suffix without decoding the name.
  std::string asciiSuffix_;
  bool suffixOnly_ = false;
};

// Splits a mask at ";" into patterns, keeping empty ones (which match nothing).
std::vector<std::string> SplitMask(std::string_view mask);

}  // namespace win
