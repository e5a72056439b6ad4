// THelpServer: listening, the peer check, and one request line per connection without blocking.
#include "help/HelpServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/SysUtils.h"

namespace help {

namespace {

bool MakeAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whether an engine holds path right now. Never waits: one whose queue is full (stopped,
// hung) holds it as much as one that answers.
bool SomeoneAnswers(const sockaddr_un& address) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  close(fd);
  return answers;
}

}  // namespace

THelpServer::THelpServer(std::string path) : path_(std::move(path)) {}

THelpServer::~THelpServer() {
  for (auto& p : pending_) close(p.fd);
  if (listenFd_ >= 0) close(listenFd_);
  // Only the socket we bound: an engine that refused to start leaves the other's alone.
  if (bound_) unlink(path_.c_str());
}

bool THelpServer::PeerAllowed(uid_t peerUid, uid_t selfUid) { return peerUid == selfUid; }

void THelpServer::Listen() {
  sockaddr_un address;
  if (!MakeAddress(path_, address)) throw rtl::Exception("The help socket path is too long: " + path_);
  struct stat st;
  if (lstat(path_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid())
      throw rtl::Exception("Something other than a help engine holds " + path_);
    if (SomeoneAnswers(address)) throw rtl::Exception("Another help engine is already running at " + path_);
    unlink(path_.c_str());  // stale: its engine ended without cleaning up
  }
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) throw rtl::Exception(std::string("Cannot create the help socket: ") + std::strerror(errno));
  // The mode is right from the moment the name appears, not after a chmod.
  mode_t old = umask(0177);
  int rc = bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int bindErrno = errno;
  umask(old);
  if (rc != 0) throw rtl::Exception("Cannot listen at " + path_ + ": " + std::strerror(bindErrno));
  bound_ = true;
  if (listen(listenFd_, 16) != 0) throw rtl::Exception("Cannot listen at " + path_ + ": " + std::strerror(errno));
}

bool THelpServer::Wait(int timeoutMs) const {
  std::vector<pollfd> fds;
  fds.push_back({listenFd_, POLLIN, 0});
  for (auto& p : pending_) fds.push_back({p.fd, POLLIN, 0});
  int n;
  do n = poll(fds.data(), fds.size(), timeoutMs);
  while (n < 0 && errno == EINTR);
  return n > 0;
}

void THelpServer::AcceptAll(std::int64_t nowMs) {
  while (pending_.size() < kMaxPending) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN, or a peer that went away before we took it
    }
    ucred cred{};
    socklen_t length = sizeof cred;
    // Another user's peer is closed before a byte of it is read.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred ||
        !PeerAllowed(cred.uid, getuid())) {
      close(fd);
      continue;
    }
    pending_.push_back({fd, cred.pid, nowMs, {}});
  }
}

bool THelpServer::ReadSome(TPending& pending, const THandler& handler) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pending.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    if (n == 0) {
      // A line cut short by the peer's end counts as malformed.
      if (!pending.line.empty()) handler(std::nullopt, pending.peer);
      return true;
    }
    pending.line.append(buffer, static_cast<std::size_t>(n));
    auto newline = pending.line.find('\n');
    if (newline != std::string::npos) {
      handler(newline < win::HelpProtocol::kMaxLine
                  ? win::HelpProtocol::Decode(std::string_view(pending.line).substr(0, newline + 1))
                  : std::nullopt,
              pending.peer);
      return true;
    }
    if (pending.line.size() >= win::HelpProtocol::kMaxLine) {
      handler(std::nullopt, pending.peer);
      return true;
    }
  }
}

void THelpServer::Poll(std::int64_t nowMs, const THandler& handler) {
  if (listenFd_ < 0) return;
  AcceptAll(nowMs);
  // The handler may run a nested loop that polls again: work on a list of our own.
  std::vector<TPending> work;
  work.swap(pending_);
  std::vector<TPending> keep;
  for (auto& p : work) {
    bool done = ReadSome(p, handler);
    if (!done && nowMs - p.started > kLineTimeoutMs) done = true;
    if (done) close(p.fd);
    else keep.push_back(std::move(p));
  }
  for (auto& p : pending_) keep.push_back(std::move(p));
  pending_ = std::move(keep);
}

}  // namespace help
