// THelpLocator: where the engine finds the help file a program names (docs/help-engine.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace help {

class THelpLocator {
 public:
  // Folders searched after the requester's own, in order.
  explicit THelpLocator(std::vector<std::string> dataFolders) : dataFolders_(std::move(dataFolders)) {}
  // The installed data folder beside the executable (../share/lumora), and in a build
  // tree the source's help folder.
  static THelpLocator Installed();

  // A name with a folder is taken as given (relative to the requester's folder); a bare
  // name is looked for in the requester's folder, then in the data folders. In each
  // folder the exact name wins, else the first name in byte order that matches without
  // regard to case. Only regular files count.
  std::optional<std::string> Resolve(const std::string& file, const std::string& requesterDir) const;
  const std::vector<std::string>& DataFolders() const { return dataFolders_; }

 private:
  std::vector<std::string> dataFolders_;
};

}  // namespace help
