// File handles over POSIX descriptors.
#include "win/WinFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_map>

#include "win/DosPath.h"
#include "win/FileAttributes.h"
#include "win/WinError.h"

namespace {

// Handles are small numbers that never alias a pointer we hand out elsewhere.
struct HandleTable {
  // Gives out handles that stand for POSIX descriptors. CreateFileA resolves a DOS path, opens the
  // file and enters its descriptor in the table; reads and size queries find it there by handle
  // until CloseHandle takes it out. The mutex guards the map and the next number, while the system
  // calls run outside it. GetFileAttributesA works from the path alone and needs no handle.
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, int> fds;
  // Grows by 4 and is not wound back on close, so 0x1000 is followed by 0x1004 and a closed handle
  // does not come to mean a newer file.
  std::uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

int Lookup(HANDLE h) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.fds.find(reinterpret_cast<std::uintptr_t>(h));
  return it == t.fds.end() ? -1 : it->second;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, SECURITY_ATTRIBUTES*, DWORD creationDisposition, DWORD,
                   HANDLE) {
  if (fileName == nullptr || creationDisposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Any bit besides GENERIC_READ is refused: read and write together, 0xC0000000, leave 0x40000000
  // here. An access of 0 passes.
  if ((desiredAccess & ~GENERIC_READ) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::string unixPath;
  DWORD error = 0;
  if (!win::ResolveDosPath(fileName, unixPath, error)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  // O_NONBLOCK so that a FIFO cannot hold us up; it is refused right after.
  int fd = open(unixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the answer concerns the very file that was opened.
  // A folder gets this far because open accepts one for reading.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  std::uintptr_t id = t.next;
  t.next += 4;
  t.fds.emplace(id, fd);
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(id);
}

BOOL CloseHandle(HANDLE handle) {
  auto& t = Table();
  int fd;
  {
    std::lock_guard lock(t.mutex);
    auto it = t.fds.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.fds.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    fd = it->second;
    // The entry goes before the descriptor is closed: the system may reuse the number at once, and
    // a later lookup must not reach it through the old handle.
    t.fds.erase(it);
  }
  close(fd);
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  int fd = Lookup(file);
  struct stat st;
  if (fd < 0 || size == nullptr) {
    SetLastError(fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fstat(fd, &st) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  size->QuadPart = st.st_size;
  return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, void*) {
  int fd = Lookup(file);
  // Set before the checks, so a refused call also reports 0 bytes.
  if (bytesRead) *bytesRead = 0;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (buffer == nullptr && bytesToRead != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  auto* out = static_cast<char*>(buffer);
  // One read may return less than asked, so it repeats until the request is filled or the file
  // ends. Asked for 100 bytes with 60 left, it gets 60, then 0, and succeeds with 60.
  while (total < bytesToRead) {
    ssize_t n = read(fd, out + total, bytesToRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (bytesRead) *bytesRead = total;
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = total;
  return TRUE;
}

int FileDescriptorOf(HANDLE file) { return Lookup(file); }

DWORD GetFileAttributesA(LPCSTR fileName) {
  std::string unixPath;
  DWORD error = 0;
  win::FullPath full;
  // The full path is made first because its components tell below whether this is a drive's root.
  if (fileName == nullptr || !win::MakeFullPath(fileName, full, error) ||
      !win::ResolveDosPath(full.Text(), unixPath, error)) {
    SetLastError(fileName == nullptr ? ERROR_INVALID_PARAMETER : error);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (!win::AttributesOfPath(unixPath, attributes, error)) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  // A drive's root is never hidden, whatever the Unix name of the folder behind it.
  if (full.components.empty()) attributes &= ~FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}
