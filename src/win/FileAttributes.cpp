// File attributes from Unix metadata and user.DOSATTRIB.
#include "win/FileAttributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "win/WinError.h"
#include "win/WinFile.h"

namespace win {
namespace {

// Turns stat results and the user.DOSATTRIB extended attribute into a DWORD of FILE_ATTRIBUTE
// bits. AttributesOfPath stats the path, lets ReadDosAttrib fetch and ParseDosAttrib decode the
// stored text, then hands both to AttributesFrom, which merges them with the leading-dot rule and
// a write check against the effective user.
bool WritableByUs(const struct stat& st) {
  uid_t uid = geteuid();
  if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (st.st_uid == uid) return (st.st_mode & S_IWUSR) != 0;
  if (st.st_gid == getegid()) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

}  // namespace

DWORD ParseDosAttrib(std::string_view value) {
  while (!value.empty() && value.back() == '\0') value.remove_suffix(1);
  // Ten characters is "0x" plus eight hex digits, the most a 32-bit DWORD holds, so the shift
  // below cannot lose bits.
  if (value.size() < 3 || value.size() > 10 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  DWORD bits = 0;
  for (char c : value.substr(2)) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return 0;
    // For "0x22" this goes 0, 0x2, 0x22, which is HIDDEN plus ARCHIVE.
    bits = (bits << 4) | static_cast<DWORD>(digit);
  }
  return bits;
}

bool ReadDosAttrib(const std::string& unixPath, DWORD& bits) {
  char value[64];
  ssize_t n = getxattr(unixPath.c_str(), "user.DOSATTRIB", value, sizeof value);
  // An empty value counts as absent, like an error; malformed text still returns true, with bits
  // 0.
  if (n <= 0) return false;
  bits = ParseDosAttrib(std::string_view(value, static_cast<std::size_t>(n)));
  return true;
}

DWORD AttributesFrom(const struct stat& st, std::string_view name, bool hasDosAttrib, DWORD dosAttrib) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else if (!S_ISREG(st.st_mode)) {
    attributes |= FILE_ATTRIBUTE_DEVICE;
  }
  if (hasDosAttrib) {
    // Only these three bits are taken from the stored value; directory and read-only come from the
    // stat.
    attributes |= dosAttrib & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  } else if (S_ISREG(st.st_mode)) {
    attributes |= FILE_ATTRIBUTE_ARCHIVE;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (!WritableByUs(st)) attributes |= FILE_ATTRIBUTE_READONLY;
  // NORMAL stands alone, so it is set only when no other bit is.
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return attributes;
}

bool AttributesOfPath(const std::string& unixPath, DWORD& attributes, DWORD& error) {
  struct stat st;
  if (stat(unixPath.c_str(), &st) != 0) {
    error = ErrorFromErrno(errno);
    return false;
  }
  DWORD bits = 0;
  bool has = ReadDosAttrib(unixPath, bits);
  auto slash = unixPath.find_last_of('/');
  std::string_view name =
      slash == std::string::npos ? std::string_view(unixPath) : std::string_view(unixPath).substr(slash + 1);
  attributes = AttributesFrom(st, name, has, bits);
  return true;
}

}  // namespace win
