// THelpRequesters: who counts as a user of the engine.
#include "help/HelpRequesters.h"

#include "win/WinHelp.h"

namespace help {

bool THelpRequesters::Apply(const win::HelpRequest& request) {
  if (request.command == HELP_QUIT) {
    // A quit from someone who never asked (the viewer always quits at its end) must
    // not end an engine that others use.
    if (owners_.erase(request.owner) == 0) return false;
    return owners_.empty();
  }
  owners_.insert(request.owner);
  return false;
}

}  // namespace help
