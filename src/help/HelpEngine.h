// THelpEngine: what the engine does with each request: who still needs it, which file, which topic.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "help/HelpLocator.h"
#include "help/HelpRequesters.h"
#include "win/HelpProtocol.h"

namespace help {

class HelpFile;
class THelpWnd;

class THelpEngine {
 public:
  THelpEngine(THelpWnd& window, THelpLocator locator);

  // Acts on one request (nothing: a line that could not be read) from the process peer
  // (0: not known). Returns true when the engine should end: the last program that used
  // it has quit. Never throws.
  bool Handle(const std::optional<win::HelpRequest>& request, pid_t peer = 0);

  const THelpRequesters& Requesters() const { return requesters_; }
  // The file shown, resolved; empty while none is.
  const std::string& FilePath() const { return path_; }

 private:
  // Resolves and reads the requested file, keeping the one shown when it is the same
  // and unchanged; false, with the engine's message shown, when it cannot be.
  bool Open(const win::HelpRequest& request);
  void Bring(const win::HelpRequest* request);

  THelpWnd& window_;
  THelpLocator locator_;
  THelpRequesters requesters_;
  std::string path_;
  std::string name_;
  struct timespec mtime_ {};
  off_t size_ = -1;
};

}  // namespace help
