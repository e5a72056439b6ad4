// Encoding and decoding of help requests, and where their socket lives.
#include "win/HelpProtocol.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "win/UriEscape.h"

namespace win {
namespace {

constexpr std::string_view kMagic = "LUMORA-HELP/1";

// Paths stay readable; spaces, which separate the fields, and "=" never appear raw.
constexpr const char* kKeep = "/\\:";

template <typename T>
bool Number(std::string_view text, T& value, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string HelpProtocol::Encode(const HelpRequest& r) {
  char owner[24];
  auto [end, ec] = std::to_chars(owner, owner + sizeof owner, r.owner, 16);
  (void)ec;
  return std::string(kMagic) + " cmd=" + std::to_string(r.command) + " data=" + std::to_string(r.data) +
         " owner=" + std::string(owner, end) + " dir=" + UriEscape(r.directory, kKeep) + " dosdir=" + UriEscape(r.dosDirectory, kKeep) +
         " file=" + UriEscape(r.file, kKeep) + "\n";
}

std::optional<HelpRequest> HelpProtocol::Decode(std::string_view line) {
  if (line.size() > kMaxLine) return std::nullopt;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    auto space = line.find(' ');
    fields.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  if (fields.size() != 7 || fields[0] != kMagic) return std::nullopt;
  static constexpr std::string_view keys[] = {"cmd=", "data=", "owner=", "dir=", "dosdir=", "file="};
  std::string_view values[6];
  for (int i = 0; i < 6; ++i) {
    if (fields[i + 1].substr(0, keys[i].size()) != keys[i]) return std::nullopt;
    values[i] = fields[i + 1].substr(keys[i].size());
  }
  HelpRequest r;
  if (!Number(values[0], r.command) || !Number(values[1], r.data) || !Number(values[2], r.owner, 16)) {
    return std::nullopt;
  }
  auto dir = UriUnescape(values[3]), dosDir = UriUnescape(values[4]), file = UriUnescape(values[5]);
  if (!dir || !dosDir || !file) return std::nullopt;
  r.directory = std::move(*dir);
  r.dosDirectory = std::move(*dosDir);
  r.file = std::move(*file);
  return r;
}

std::string HelpProtocol::SocketPath() {
  uid_t uid = getuid();
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    struct stat st;
    if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0) {
      return std::string(runtime) + "/lumora-help";
    }
  }
  return "/tmp/lumora-help-" + std::to_string(uid);
}

bool HelpProtocol::PeerIsSameUser(int fd) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
  return cred.uid == getuid();
}

}  // namespace win
