// THelpLocator: the search for a help file by name.
#include "help/HelpLocator.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <climits>

namespace help {

namespace {

// Finds the file behind a help name by trying a list of folders in order and returning the first
// regular file that matches. Installed builds the list from the running executable's location;
// Resolve vets the name and asks FindIn about each folder. Every path returned has passed this
// test, which uses lstat so that a symbolic link is not followed.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::optional<std::string> FindIn(const std::string& folder, const std::string& name) {
  // Join would return the bare name for an empty folder, and the search would move to the current
  // directory.
  if (folder.empty()) return std::nullopt;
  std::string exact = Join(folder, name);
  if (IsRegularFile(exact)) return exact;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* entry = readdir(dir))
    if (strcasecmp(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
  closedir(dir);
  // readdir promises no order, so sorting keeps the choice stable.
  std::sort(matches.begin(), matches.end());
  // A folder or link that sorts first is passed over for a later regular file.
  for (auto& m : matches)
    if (IsRegularFile(Join(folder, m))) return Join(folder, m);
  return std::nullopt;
}

std::string ExecutableFolder() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  // readlink adds no terminator, so the count sets the length.
  if (n <= 0) return {};
  std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

}  // namespace

THelpLocator THelpLocator::Installed() {
  std::vector<std::string> folders;
  std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    folders.push_back(exe + "/../share/lumora");
    folders.push_back(exe);
  }
#ifdef LUMORA_HELP_SOURCE_DIR
  folders.push_back(LUMORA_HELP_SOURCE_DIR);
#endif
  return THelpLocator(std::move(folders));
}

std::optional<std::string> THelpLocator::Resolve(const std::string& file) const {
  // c_str() would end at an embedded zero, and a shorter name than the one given would be tested.
  if (file.empty() || file.find('\0') != std::string::npos) return std::nullopt;
  if (file.front() == '/') {
    if (IsRegularFile(file)) return file;
    return std::nullopt;
  }
  if (file.find('/') != std::string::npos || file == "." || file == "..") return std::nullopt;
  for (auto& folder : dataFolders_)
    if (auto found = FindIn(folder, file)) return found;
  return std::nullopt;
}

}  // namespace help
