// The drive letters: which folder each letter stands for and what kind of drive it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinDef.h"

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

namespace win {

struct Drive {
  char letter = 'c';  // lower case
  UINT type = DRIVE_FIXED;
  std::string root;   // Unix folder without trailing slash ("/" for c:); empty: no medium
  bool ready = true;  // false forces "not ready" whatever the folder holds
};

// Read once at first use from the mount table and sysfs (see docs/drives.md), or given
// whole by a test. Letters a to z; each at most once.
class DriveTable {
 public:
  // Builds a table from a mount table's text (mountinfo or mounts format) and a sysfs root.
  static std::vector<Drive> FromMountTable(std::string_view mountTable, const std::string& sysRoot);

  // Replace the table used by the process; for tests and for the program's start.
  static void Use(std::vector<Drive> drives);
  static void UseMountTable(const std::string& mountTablePath, const std::string& sysRoot);

  static const std::vector<Drive>& Drives();
  static const Drive* Find(char letter);
  // The drive whose root is the longest prefix of an absolute Unix path, and the rest
  // of the path after that root (no leading slash).
  static const Drive* ForUnixPath(std::string_view path, std::string_view* rest);
};

}  // namespace win

// "x:\" (or "x:", "x", null for the current drive).
UINT GetDriveTypeA(LPCSTR rootPathName);

// Figures as the platform gives them: counts clamped to 32 bits; FALSE with
// ERROR_NOT_READY for a drive without medium, ERROR_PATH_NOT_FOUND for no such drive.
BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);
