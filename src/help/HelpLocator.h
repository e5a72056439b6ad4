// THelpLocator: where the engine finds the help file a program names (docs/help-engine.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace help {

class THelpLocator {
 public:
  // The folders searched, in order.
  explicit THelpLocator(std::vector<std::string> dataFolders) : dataFolders_(std::move(dataFolders)) {}
  // The program's own installation: ../share/lumora beside the executable, the
  // executable's folder, and for a build run in place the source's help folder.
  static THelpLocator Installed();

  // An absolute name is taken as it stands; a bare name is looked for in the data
  // folders only, never where the requester stands, so a folder being browsed cannot
  // pass its own file off as the program's help. In each folder the exact name wins,
  // else the first name in byte order that matches without regard to case. Only regular
  // files count (not links). A relative name with a folder finds nothing.
  std::optional<std::string> Resolve(const std::string& file) const;
  const std::vector<std::string>& DataFolders() const { return dataFolders_; }

 private:
  std::vector<std::string> dataFolders_;
};

}  // namespace help
