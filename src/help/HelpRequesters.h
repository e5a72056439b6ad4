// THelpRequesters: the programs that still need the engine, each known by its process and owner window.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "win/HelpProtocol.h"

namespace help {

class THelpRequesters {
 public:
  // Whether a process still runs; the default asks the system.
  using TAlive = std::function<bool(pid_t pid)>;
  THelpRequesters();
  explicit THelpRequesters(TAlive alive) : alive_(std::move(alive)) {}

  // A request that shows help makes its requester (client and owner window) a user;
  // HELP_QUIT forgets it, and with it every user whose process has ended without its
  // quit. Returns true when this request let the last user go, so the engine should end.
  // pid is the process at the other end of the connection (0: not known).
  bool Apply(const win::HelpRequest& request, pid_t pid = 0);
  bool Empty() const { return users_.empty(); }
  std::size_t Count() const { return users_.size(); }
  bool Has(std::uint64_t client, std::uint64_t owner) const { return users_.count({client, owner}) != 0; }

 private:
  TAlive alive_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, pid_t> users_;
};

}  // namespace help
