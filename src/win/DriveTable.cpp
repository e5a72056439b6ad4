// The drive table from the mount table and sysfs, GetDriveTypeA and GetDiskFreeSpaceA.
#include "win/DriveTable.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "win/DosPath.h"
#include "win/WinError.h"

namespace win {
namespace {

// Builds the table of drive letters from mount table text and sysfs, and answers drive type and
// free space queries from it. FromMountTable parses the lines, picks the mounts that get a letter
// and classifies them with TypeOf; Use stores the result in one shared state behind a mutex.
// Drives loads that state at first use, Find and ForUnixPath search it, and the two API functions
// at the end reach it through DriveOfRoot. Pointers handed out lead into the stored vector, so
// they must not be kept across a later Use.
struct Mount {
  std::string point;
  std::string fsType;
  std::string source;
};

// Mount points are written with octal escapes for space, tab, newline and backslash.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A first digit of at most 3 keeps the value within one byte: "\040" gives 0*64 + 4*8 + 0 =
    // 32, a space. A backslash without three such digits is copied as it is.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0' &&
        field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

// mountinfo: "id parent maj:min root point options [optional...] - type source superoptions"
// mounts:    "source point type options freq pass"
std::vector<Mount> ParseMounts(std::string_view text) {
  std::vector<Mount> mounts;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    auto f = Fields(line);
    auto dash = std::find(f.begin(), f.end(), "-");
    // The lone "-" tells the two formats apart. In "36 35 98:0 / /mnt/a rw - ext4 /dev/sda1 rw" it
    // is field 6, the mount point is field 4, and type and source follow the dash. Optional fields
    // push it further right, hence the search. A line that fits neither form is dropped.
    if (dash != f.end() && dash - f.begin() >= 6 && f.end() - dash >= 3) {
      mounts.push_back({Unescape(f[4]), std::string(*(dash + 1)), Unescape(*(dash + 2))});
    } else if (f.size() >= 3 && dash == f.end()) {
      mounts.push_back({Unescape(f[1]), std::string(f[2]), Unescape(f[0])});
    }
  }
  return mounts;
}

// A small file of the kernel's whole (read() rather than a stream: this runs at every start).
bool ReadSmallFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  // True only when reading reached the end of the file. After a read error text keeps what came
  // before it; when open fails it is left untouched.
  return n == 0;
}

const std::set<std::string, std::less<>> kNetwork = {
    "nfs",       "nfs4",           "cifs",  "smb3",       "smbfs",      "ncpfs", "afs",
    "ceph",      "glusterfs",      "9p",    "fuse.sshfs", "fuse.davfs", "davfs", "fuse.rclone",
    "fuse.s3fs", "fuse.glusterfs", "lustre"};
const std::set<std::string, std::less<>> kOptical = {"iso9660", "udf"};
// These still need a user mount point to get a letter, so a tmpfs on /tmp is passed over.
const std::set<std::string, std::less<>> kRam = {"tmpfs", "ramfs"};
// File systems that are part of the system's plumbing or a container's, never a drive.
const std::set<std::string, std::less<>> kSkipped = {
    "proc",   "sysfs",       "devtmpfs",    "devpts",          "cgroup",     "cgroup2",   "securityfs",
    "pstore", "debugfs",     "tracefs",     "configfs",        "fusectl",    "mqueue",    "hugetlbfs",
    "bpf",    "binfmt_misc", "autofs",      "efivarfs",        "rpc_pipefs", "nsfs",      "overlay",
    "aufs",   "squashfs",    "fuse.portal", "fuse.gvfsd-fuse", "fuse.lxcfs", "selinuxfs", "ramfs-pseudo",
    "none"};

// Levels of a mount point below a folder: /media/ann/USB is 2 below /media; 0 if outside.
int DepthUnder(std::string_view path, std::string_view folder) {
  if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder || path[folder.size()] != '/') {
    return 0;
  }
  int depth = 1;
  for (char c : path.substr(folder.size() + 1)) depth += c == '/' ? 1 : 0;
  return depth;
}

// Where people and the desktop mount media: /media/<label>, /media/<user>/<label>,
// /run/media/<user>/<label>, /mnt/<name>, /mnt/<group>/<name>. Deeper mounts there
// belong to sandboxes and tools, not to the user.
bool UserMountPoint(std::string_view point) {
  int media = DepthUnder(point, "/media"), runMedia = DepthUnder(point, "/run/media"), mnt = DepthUnder(point, "/mnt");
  return (media >= 1 && media <= 2) || runMedia == 2 || (mnt >= 1 && mnt <= 2);
}

std::string ReadFirstLine(const std::string& path) {
  std::string text;
  if (!ReadSmallFile(path, text)) return {};
  return text.substr(0, text.find('\n'));
}

// "sda1" -> "sda", "nvme0n1p2" -> "nvme0n1", "mmcblk0p1" -> "mmcblk0".
std::string DiskOf(std::string name) {
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  if (end == name.size()) return name;
  // A "p" between digits marks a partition, so "nvme0n1p2" loses "p2". In "sdp1" the "p" follows a
  // letter and belongs to the disk's name, so the last line returns "sdp".
  if (end > 0 && name[end - 1] == 'p' && end >= 2 && std::isdigit(static_cast<unsigned char>(name[end - 2]))) {
    return name.substr(0, end - 1);
  }
  // The trailing digit is part of the name here; without this, "nvme0n1" would be cut to "nvme0n".
  if (name.compare(0, 4, "nvme") == 0 || name.compare(0, 6, "mmcblk") == 0) return name;
  return name.substr(0, end);
}

UINT TypeOf(const Mount& m, const std::string& sysRoot) {
  if (kNetwork.count(m.fsType) || m.source.compare(0, 2, "//") == 0) return DRIVE_REMOTE;
  if (kOptical.count(m.fsType)) return DRIVE_CDROM;
  if (kRam.count(m.fsType)) return DRIVE_RAMDISK;
  if (m.source.compare(0, 5, "/dev/") != 0) return DRIVE_UNKNOWN;
  std::string dev = m.source.substr(5);
  if (dev.compare(0, 2, "sr") == 0) return DRIVE_CDROM;
  if (dev.compare(0, 2, "fd") == 0) return DRIVE_REMOVABLE;
  if (dev.find('/') != std::string::npos) return DRIVE_FIXED;  // mapper, by-uuid links
  // The name itself is tried first, which settles whole disks such as "sdb". A partition such as
  // "sdb1" has no entry directly under /sys/block, so ReadFirstLine yields an empty string and
  // DiskOf's "sdb" decides.
  for (const std::string& name : {dev, DiskOf(dev)}) {
    std::string flag = ReadFirstLine(sysRoot + "/block/" + name + "/removable");
    if (flag == "1") return DRIVE_REMOVABLE;
    if (flag == "0") return DRIVE_FIXED;
  }
  return DRIVE_FIXED;
}

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::vector<Drive> drives;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

std::vector<Drive> DriveTable::FromMountTable(std::string_view mountTable, const std::string& sysRoot) {
  // A later mount on the same point hides the earlier one.
  std::map<std::string, Mount> byPoint;
  // The map also puts the mount points in byte order, which later decides who gets which letter.
  for (auto& m : ParseMounts(mountTable)) byPoint[m.point] = m;

  std::vector<Drive> drives;
  std::set<std::string> mountedDevices;
  std::vector<Drive> others;
  for (auto& [point, m] : byPoint) {
    if (m.source.compare(0, 5, "/dev/") == 0) mountedDevices.insert(m.source.substr(5));
    if (point == "/") {
      // The root is settled before the skip list is consulted, so a container's overlay root still
      // becomes c:. Its source is no device, so TypeOf says unknown and the drive is entered as
      // fixed.
      drives.push_back({'c', TypeOf(m, sysRoot) == DRIVE_UNKNOWN ? DRIVE_FIXED : TypeOf(m, sysRoot), "/", true});
      continue;
    }
    if (kSkipped.count(m.fsType) || m.fsType.compare(0, 6, "cgroup") == 0) continue;
    bool network = kNetwork.count(m.fsType) > 0 || m.source.compare(0, 2, "//") == 0;
    bool optical = kOptical.count(m.fsType) > 0;
    // Network and optical mounts count wherever they are. A local disk mounted at /home gets no
    // letter of its own, and its files are reached through c: instead.
    if (!UserMountPoint(point) && !network && !optical) continue;
    UINT type = TypeOf(m, sysRoot);
    if (m.source == "/dev/fd0" || m.source == "/dev/fd1") {
      drives.push_back({m.source.back() == '0' ? 'a' : 'b', DRIVE_REMOVABLE, point, true});
      continue;
    }
    others.push_back({'?', type, point, true});
  }
  if (std::none_of(drives.begin(), drives.end(), [](const Drive& d) { return d.letter == 'c'; })) {
    drives.push_back({'c', DRIVE_FIXED, "/", true});
  }
  // Floppy and optical drives present in sysfs without a medium still get their letters.
  for (const char* fd : {"fd0", "fd1"}) {
    char letter = fd[2] == '0' ? 'a' : 'b';
    bool taken = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == letter; });
    if (!taken && access((sysRoot + "/block/" + fd + "/removable").c_str(), F_OK) == 0)
      drives.push_back({letter, DRIVE_REMOVABLE, "", true});
  }
  // An empty root marks a drive without a medium: it holds a letter, but ForUnixPath passes over
  // it and GetDiskFreeSpaceA reports it as not ready.
  for (int n = 0; n < 8; ++n) {
    std::string sr = "sr" + std::to_string(n);
    if (!mountedDevices.count(sr) && access((sysRoot + "/block/" + sr + "/removable").c_str(), F_OK) == 0)
      others.push_back({'?', DRIVE_CDROM, "", true});
  }
  // Mounted points come first, then empty optical drives: /media/ann/USB, /mnt/backup and an empty
  // sr0 become d:, e: and f:. There are 23 letters from d to z; whatever is left after them gets
  // none.
  char letter = 'd';
  for (auto& d : others) {
    if (letter > 'z') break;
    d.letter = letter++;
    drives.push_back(d);
  }
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  return drives;
}

void DriveTable::Use(std::vector<Drive> drives) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  // Find lowers the letter it is asked for, so a drive stored as 'D' would not be found.
  for (auto& d : drives) d.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(d.letter)));
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  s.drives = std::move(drives);
  s.loaded = true;
}

void DriveTable::UseMountTable(const std::string& mountTablePath, const std::string& sysRoot) {
  std::string text;
  ReadSmallFile(mountTablePath, text);
  Use(FromMountTable(text, sysRoot));
}

const std::vector<Drive>& DriveTable::Drives() {
  auto& s = TheState();
  {
    std::lock_guard lock(s.mutex);
    if (s.loaded) return s.drives;
  }
  // The lock has to be released by now: UseMountTable ends in Use, which takes the same mutex.
  UseMountTable(access("/proc/self/mountinfo", R_OK) == 0 ? "/proc/self/mountinfo" : "/proc/mounts", "/sys");
  return s.drives;
}

const Drive* DriveTable::Find(char letter) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const auto& d : Drives()) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

const Drive* DriveTable::ForUnixPath(std::string_view path, std::string_view* rest) {
  const Drive* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& d : Drives()) {
    if (d.root.empty()) continue;
    // "/" is compared as an empty prefix, so one test fits every root: the character after the
    // prefix must be a slash. With a drive at /media/usb, "/media/usb2/x" therefore falls to c:.
    std::string_view root = d.root == "/" ? std::string_view() : std::string_view(d.root);
    bool inside =
        path == root || (path.size() > root.size() && path.substr(0, root.size()) == root && path[root.size()] == '/');
    // A root of "/" has length 0 and could not win on length, so the null check lets it in; a
    // longer root then beats it. For "/media/usb/x", 10 beats 0 and the rest is "x".
    if (inside && (best == nullptr || root.size() > bestLength)) {
      best = &d;
      bestLength = root.size();
    }
  }
  if (best && rest) {
    std::string_view r = path.substr(bestLength);
    while (!r.empty() && r.front() == '/') r.remove_prefix(1);
    *rest = r;
  }
  return best;
}

}  // namespace win

namespace {

const win::Drive* DriveOfRoot(LPCSTR rootPathName) {
  char letter;
  if (rootPathName == nullptr || rootPathName[0] == '\0') {
    letter = win::CurrentDosFolder()[0];
  } else {
    letter = rootPathName[0];
    // Only the first two characters are judged: "d", "d:" and "d:\x" all name drive d, while
    // "\\server" names none.
    if (rootPathName[1] != '\0' && rootPathName[1] != ':') return nullptr;
  }
  return win::DriveTable::Find(letter);
}

}  // namespace

UINT GetDriveTypeA(LPCSTR rootPathName) {
  const win::Drive* d = DriveOfRoot(rootPathName);
  return d == nullptr ? DRIVE_NO_ROOT_DIR : d->type;
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
  const win::Drive* d = DriveOfRoot(rootPathName);
  if (d == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  struct statvfs vfs;
  if (!d->ready || d->root.empty() || statvfs(d->root.c_str(), &vfs) != 0) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  constexpr std::uint64_t sector = 512;
  std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // One file system unit becomes one cluster: 4096 bytes give 8 sectors. The floor of 1 keeps the
  // cluster size, a divisor below, from being 0 when the unit is under 512.
  std::uint64_t sectors = std::max<std::uint64_t>(1, unit / sector);
  std::uint64_t cluster = sectors * sector;
  // Larger counts stick at the top instead of wrapping; with 4096-byte clusters that starts at 16
  // TiB.
  auto clamp = [](std::uint64_t v) { return static_cast<DWORD>(std::min<std::uint64_t>(v, 0xFFFFFFFFu)); };
  std::uint64_t total = static_cast<std::uint64_t>(vfs.f_blocks) * unit / cluster;
  // f_bavail leaves out blocks reserved for privileged users, so the figure is what an ordinary
  // process can fill.
  std::uint64_t avail = static_cast<std::uint64_t>(vfs.f_bavail) * unit / cluster;
  if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(sectors);
  if (bytesPerSector) *bytesPerSector = static_cast<DWORD>(sector);
  if (numberOfFreeClusters) *numberOfFreeClusters = clamp(avail);
  if (totalNumberOfClusters) *totalNumberOfClusters = clamp(total);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
