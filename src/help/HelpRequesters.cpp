// THelpRequesters: who counts as a user of the engine.
#include "help/HelpRequesters.h"

#include <signal.h>

#include <cerrno>

#include "win/WinHelp.h"

namespace help {

THelpRequesters::THelpRequesters() : alive_([](pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }) {}

bool THelpRequesters::Apply(const win::HelpRequest& request, pid_t pid) {
  const std::pair key{request.client, request.owner};
  if (request.command != HELP_QUIT) {
    users_[key] = pid;
    return false;
  }
  // A quit from someone who never asked (the viewer always quits at its end) must not
  // end an engine that others use.
  if (users_.erase(key) == 0) return false;
  // Whoever ended without a quit needs no help any more.
  std::erase_if(users_, [&](const auto& user) { return user.second > 0 && !alive_(user.second); });
  return users_.empty();
}

}  // namespace help
