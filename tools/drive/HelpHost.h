// The real help engine inside the driver's process, so scripts can follow help past the request.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "help/HelpEngine.h"
#include "help/HelpLocator.h"
#include "help/HelpWnd.h"
#include "vcl/Application.h"
#include "win/HelpProtocol.h"
#include "win/WinHelp.h"

namespace drive {

class HelpHost {
 public:
  // A request line as the engine would read it from a process (0: the program's own).
  // The window is made on the first request that shows help; a line that cannot be
  // read goes to the engine too, which says so in its window.
  void Deliver(const std::string& line, pid_t peer = 0) {
    std::optional<win::HelpRequest> request = win::HelpProtocol::Decode(line);
    // A quit touches only who uses the engine: at the program's end the window is gone.
    const bool quit = request && request->command == HELP_QUIT;
    if (!engine_ && quit) return;
    if (!engine_) {
      vcl::Application->CreateForm(help::HelpWnd);
      engine_ = std::make_unique<help::THelpEngine>(*help::HelpWnd, help::THelpLocator::Installed());
    }
    if (engine_->Handle(request, peer)) ended_ = true;
  }
  bool Started() const { return engine_ != nullptr; }
  // The engine meant to end: the last program that used it has quit.
  bool Ended() const { return ended_; }

 private:
  std::unique_ptr<help::THelpEngine> engine_;
  bool ended_ = false;
};

}  // namespace drive
