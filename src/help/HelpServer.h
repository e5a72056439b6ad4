// THelpServer: the engine's end of the help socket, served a little at a time from the message loop.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/HelpProtocol.h"

namespace help {

class THelpServer {
 public:
  // A connection that has not sent its whole line by then is dropped.
  static constexpr std::int64_t kLineTimeoutMs = 2000;
  // Connections read at once; more wait in the listen queue.
  static constexpr std::size_t kMaxPending = 32;

  explicit THelpServer(std::string path);
  ~THelpServer();
  THelpServer(const THelpServer&) = delete;
  THelpServer& operator=(const THelpServer&) = delete;

  // Binds the socket with mode 0600. A socket of ours that nobody answers on is stale
  // and removed first. Throws rtl::Exception when another engine answers there or
  // something else holds the path.
  void Listen();
  const std::string& Path() const { return path_; }
  int Fd() const { return listenFd_; }

  // A decoded request, or nothing for a line that was malformed, with the process that
  // sent it (from the connection's credentials).
  using THandler = std::function<void(const std::optional<win::HelpRequest>& request, pid_t peer)>;
  // Accepts what waits, reads what has arrived and hands on every finished line;
  // never blocks. nowMs is a monotonic clock for the line timeout.
  void Poll(std::int64_t nowMs, const THandler& handler);
  // Waits up to timeoutMs for a connection or data; true when there is something to poll.
  bool Wait(int timeoutMs) const;
  std::size_t PendingCount() const { return pending_.size(); }

  // Whether a peer with these credentials may talk to an engine running as self.
  static bool PeerAllowed(uid_t peerUid, uid_t selfUid);

 private:
  struct TPending {
    int fd;
    pid_t peer;
    std::int64_t started;
    std::string line;
  };
  void AcceptAll(std::int64_t nowMs);
  // True when the connection is finished with (a line, its end, an error or too long).
  bool ReadSome(TPending& pending, const THandler& handler);

  std::string path_;
  int listenFd_ = -1;
  bool bound_ = false;
  std::vector<TPending> pending_;
};

}  // namespace help
