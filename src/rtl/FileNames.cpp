// File name parts and ExpandFileName.
#include "rtl/FileNames.h"

#include "win/DosPath.h"
#include "win/WinDef.h"

namespace rtl {
namespace {

// Splits names purely as text at their last delimiter, without looking at the disk; only
// ExpandFileName goes through the Windows layer's path code. ExtractFilePath and ExtractFileName
// cut at the same place, so their results joined give back the input.
std::size_t LastDelimiter(std::string_view name, std::string_view delimiters) { return name.find_last_of(delimiters); }

}  // namespace

std::string ExtractFileDrive(std::string_view fileName) {
  if (fileName.size() >= 2 && fileName[1] == ':') return std::string(fileName.substr(0, 2));
  return {};
}

std::string ExtractFilePath(std::string_view fileName) {
  auto at = LastDelimiter(fileName, "\\/:");
  return at == std::string_view::npos ? std::string() : std::string(fileName.substr(0, at + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
  auto at = LastDelimiter(fileName, "\\/:");
  if (at == std::string_view::npos) return {};
  // Keep the separator of a root ("c:\", "\") and the colon of "c:".
  bool root = at == 0 || fileName[at] == ':' || (at == 2 && fileName[1] == ':');
  // For "c:\a" the delimiter is at 2, behind the drive's colon, and stays; for "c:\a\b.bmp" it is
  // at 4 and is dropped.
  return std::string(fileName.substr(0, root ? at + 1 : at));
}

std::string ExtractFileName(std::string_view fileName) {
  auto at = LastDelimiter(fileName, "\\/:");
  return std::string(at == std::string_view::npos ? fileName : fileName.substr(at + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  // Searching for separators along with the dot keeps a folder's dot from counting: "c:\a.b\c"
  // stops at the last backslash and has no extension.
  auto at = LastDelimiter(fileName, ".\\/:");
  if (at == std::string_view::npos || fileName[at] != '.') return {};
  return std::string(fileName.substr(at));
}

std::string ExpandFileName(std::string_view fileName) {
  win::FullPath full;
  DWORD error = 0;
  if (!win::MakeFullPath(fileName, full, error)) return std::string(fileName);
  return full.Text();
}

}  // namespace rtl
