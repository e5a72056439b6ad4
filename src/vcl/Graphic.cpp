// Loading a graphic from a DOS path, an open descriptor or bytes in memory.
#include "vcl/Graphic.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "rtl/SysUtils.h"
#include "win/WinFile.h"
#include "win/gdi/DibDecode.h"

namespace vcl {
namespace {

// Closes what it holds however the load ends.
class FileHandleGuard {
 public:
  explicit FileHandleGuard(HANDLE h) : h_(h) {}
  ~FileHandleGuard() { CloseHandle(h_); }
  FileHandleGuard(const FileHandleGuard&) = delete;
  FileHandleGuard& operator=(const FileHandleGuard&) = delete;

 private:
  HANDLE h_;
};

// The readers take descriptors; an anonymous in-memory file lets embedded pictures go
// through exactly the same checks as files on disk.
class MemoryFile {
 public:
  explicit MemoryFile(std::span<const std::uint8_t> bytes) {
    fd_ = memfd_create("lumora-picture", MFD_CLOEXEC);
    if (fd_ < 0) throw rtl::EOutOfResources();
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        close(fd_);
        throw rtl::EOutOfMemory();
      }
      done += static_cast<std::size_t>(n);
    }
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace

void TGraphic::Changed() {
  if (onChange_) onChange_(this);
}

void TGraphic::LoadFromDescriptor(int fd) {
  // The content stays until the new one has loaded: the two together keep to the limit.
  const gdi::HeldPictureMemory held(HeldBytes());
  try {
    ReadDescriptor(fd);
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  Changed();
}

void TGraphic::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  MemoryFile file(bytes);
  LoadFromDescriptor(file.Fd());
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  // No sharing: while another program holds the file open the platform refuses it too.
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw rtl::EFOpenError(fileName);
  FileHandleGuard guard(file);
  int fd = FileDescriptorOf(file);
  if (fd < 0) throw rtl::EFOpenError(fileName);
  LoadFromDescriptor(fd);
}

}  // namespace vcl
