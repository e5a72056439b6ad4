// Files of resources/ embedded in the program at build time, found by their path under resources/.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class Resources {
 public:
  // "MainWnd.dfm", "glyphs/open.bmp"; a backslash counts as a slash.
  static std::optional<std::string_view> Find(const std::string& name);
  static std::vector<std::string> Names();
  // Called by the generated table before main; data must outlive the program.
  static void Add(std::string_view name, std::string_view data);
};

}  // namespace vcl
