// Encoding and decoding of help requests, and where their socket lives.
#include "win/HelpProtocol.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "win/UriEscape.h"

namespace win {
namespace {

// Turns help requests into single text lines and back, and settles where the socket lives and who
// may be at its other end. Encode writes the magic word and six key=value fields in a fixed order,
// and Decode accepts only that order, so the two must change together. SocketPath picks a folder
// private to the user, and PeerIsSameUser checks a connected descriptor. ClientId supplies a
// nonzero process identity, the kind Decode insists on for the client field.
constexpr std::string_view kMagic = "LUMORA-HELP/2";

// Paths stay readable; spaces, which separate the fields, and "=" never appear raw.
constexpr const char* kKeep = "/\\:";

template <typename T>
bool Number(std::string_view text, T& value, int base = 10) {
  // from_chars stops at the first character it cannot use, so comparing end with the end of the
  // text rejects trailing junk: "12x" fails, and so does "0x1f" in base 16. Overflow is reported
  // through ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string Hex(std::uint64_t value) {
  // A 64-bit value needs at most 16 hex digits, so the conversion always fits.
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, 16);
  (void)ec;
  return std::string(text, end);
}

// "left,top,right,bottom", or "-" for none.
std::string RectText(const std::optional<RECT>& rect) {
  if (!rect) return "-";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + "," + std::to_string(rect->right) + "," +
         std::to_string(rect->bottom);
}

bool ParseRect(std::string_view text, std::optional<RECT>& rect) {
  if (text == "-") {
    rect.reset();
    return true;
  }
  LONG v[4];
  for (int i = 0; i < 4; ++i) {
    // The fourth number takes all the remaining text, so a fifth value leaves a comma inside it
    // and Number refuses it.
    auto comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !Number(text.substr(0, comma), v[i])) return false;
    // After the last number comma + 1 lies past the end, where substr would throw; min turns that
    // into an empty rest.
    text = text.substr(std::min(comma + 1, text.size()));
  }
  // Zero width or height passes; only inverted edges are refused.
  if (v[2] < v[0] || v[3] < v[1]) return false;
  rect = RECT{v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace

std::string HelpProtocol::Encode(const HelpRequest& r) {
  // The handles go out in hex without a prefix, as Decode reads them in base 16.
  return std::string(kMagic) + " cmd=" + std::to_string(r.command) + " data=" + std::to_string(r.data) +
         " client=" + Hex(r.client) + " owner=" + Hex(r.owner) + " rect=" + RectText(r.ownerRect) +
         " file=" + UriEscape(r.file, kKeep) + "\n";
}

std::optional<HelpRequest> HelpProtocol::Decode(std::string_view line) {
  // The limit counts the newline too, since it is checked before that is stripped.
  if (line.size() > kMaxLine) return std::nullopt;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    auto space = line.find(' ');
    // Two spaces in a row give an empty field, which upsets the field count or a key check below.
    fields.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  static constexpr std::string_view keys[] = {"cmd=", "data=", "client=", "owner=", "rect=", "file="};
  constexpr std::size_t kFields = std::size(keys);
  if (fields.size() != kFields + 1 || fields[0] != kMagic) return std::nullopt;
  std::string_view values[kFields];
  for (std::size_t i = 0; i < kFields; ++i) {
    if (fields[i + 1].substr(0, keys[i].size()) != keys[i]) return std::nullopt;
    values[i] = fields[i + 1].substr(keys[i].size());
  }
  HelpRequest r;
  if (!Number(values[0], r.command) || !Number(values[1], r.data) || !Number(values[2], r.client, 16) ||
      !Number(values[3], r.owner, 16) || r.client == 0 || !ParseRect(values[4], r.ownerRect)) {
    return std::nullopt;
  }
  auto file = UriUnescape(values[5]);
  if (!file) return std::nullopt;
  r.file = std::move(*file);
  return r;
}

std::optional<std::string> HelpProtocol::SocketPath(bool create, std::string* problem) {
  const uid_t uid = getuid();
  // A runtime folder that fails any of these tests is not an error; the search goes on to the
  // temporary folder.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    struct stat st;
    if (lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0) {
      return std::string(runtime) + "/lumora-help";
    }
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp");
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/lumora-" + std::to_string(uid);
  auto refuse = [&](const std::string& why) -> std::optional<std::string> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  // A folder that already exists is accepted here and judged by the checks on the opened
  // descriptor below.
  if (create && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return refuse("the folder " + folder + " cannot be made (" + std::strerror(errno) + ")");
  // What is checked is what was opened, and a link is not followed to somewhere else.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && !create) return refuse("");
    if (errno == ELOOP || errno == ENOTDIR) {
      // Which of the two the system reports for a link varies; the entry itself says.
      struct stat entry;
      bool link = lstat(folder.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
      return refuse(folder + (link ? " is a link, not a folder" : " is not a folder"));
    }
    return refuse("the folder " + folder + " cannot be opened (" + std::strerror(errno) + ")");
  }
  struct stat st;
  int rc = fstat(fd, &st);
  // Saved because close may overwrite errno before the message is built.
  int fstatErrno = errno;
  close(fd);
  if (rc != 0) return refuse("the folder " + folder + " cannot be opened (" + std::strerror(fstatErrno) + ")");
  if (st.st_uid != uid) return refuse("the folder " + folder + " belongs to another user");
  // The mask covers every group and other permission bit: 0700 passes, while 0750 leaves 050 and
  // is refused.
  if ((st.st_mode & 077) != 0) return refuse("other users can open the folder " + folder);
  return folder + "/help";
}

std::uint64_t HelpProtocol::ClientId() {
  // Drawn again in a forked child, which is a requester of its own.
  static std::mutex mutex;
  static pid_t drawnIn = 0;
  static std::uint64_t id = 0;
  std::lock_guard lock(mutex);
  // A forked child inherits both statics, but its pid differs from drawnIn, so it draws a new id;
  // later calls in the same process return the stored one.
  if (drawnIn != getpid()) {
    drawnIn = getpid();
    if (getrandom(&id, sizeof id, 0) != static_cast<ssize_t>(sizeof id)) {
      // No random source: the process and the moment it asks still tell it apart.
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      // The shifts spread pid, seconds and nanoseconds over the 64 bits; the ranges overlap, so
      // they are mixed with XOR.
      id = (static_cast<std::uint64_t>(getpid()) << 40) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
           static_cast<std::uint64_t>(now.tv_nsec);
    }
    // Zero is kept out because Decode rejects a request whose client is 0.
    if (id == 0) id = 1;
  }
  return id;
}

bool HelpProtocol::PeerIsSameUser(int fd) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  // The kernel supplies these credentials, not the peer's own messages; if they cannot be read in
  // full, the answer is no.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
  return cred.uid == getuid();
}

}  // namespace win
