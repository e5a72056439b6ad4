// THelpEngine: requests to topics and messages in the window, and the quit rules.
#include "help/HelpEngine.h"

#include <sys/stat.h>

#include "help/HelpFile.h"
#include "help/HelpWnd.h"
#include "win/WinHelp.h"

namespace help {

// Turns each request into a file and topic shown in the window, and tells the caller when the
// engine should end. Handle registers the requester, Open loads the file or keeps the present one,
// and Bring shows and raises the window. The path, name, time and size members describe the last
// file loaded, and Open compares against them to avoid a reload.
THelpEngine::THelpEngine(THelpWnd& window, THelpLocator locator) : window_(window), locator_(std::move(locator)) {}

void THelpEngine::Bring(const win::HelpRequest* request) {
  if (request && request->ownerRect) window_.PlaceFor(*request->ownerRect);
  window_.vcl::TControl::Show();
  window_.BringWindowToFront();
}

bool THelpEngine::Open(const win::HelpRequest& request) {
  auto found = locator_.Resolve(request.file);
  if (!found) {
    // A resolved path is never empty, so clearing this makes the next request that finds a file
    // load it.
    path_.clear();
    window_.SetHelpFile(nullptr, request.file);
    window_.ShowMessage(
        {"Cannot find the help file " + (request.file.empty() ? std::string("(no name)") : request.file) + ".",
         "The help engine looks for it where the program is installed."});
    return false;
  }
  struct stat st {};
  // Taken before the load: if the file is rewritten in between, the older stamp is remembered and
  // a later request sees the difference.
  lstat(found->c_str(), &st);
  // The requested name counts too, since the window was given that name along with the file.
  if (*found == path_ && request.file == name_ && st.st_size == size_ && st.st_mtim.tv_sec == mtime_.tv_sec &&
      st.st_mtim.tv_nsec == mtime_.tv_nsec)
    return true;
  try {
    auto file = std::make_shared<const HelpFile>(HelpFile::Load(*found));
    path_ = *found;
    name_ = request.file;
    mtime_ = st.st_mtim;
    size_ = st.st_size;
    window_.SetHelpFile(std::move(file), request.file);
    return true;
  } catch (const std::exception& e) {
    path_.clear();
    window_.SetHelpFile(nullptr, request.file);
    window_.ShowMessage({"Cannot show the help file " + request.file + ".", e.what()});
    return false;
  }
}

bool THelpEngine::Handle(const std::optional<win::HelpRequest>& request, pid_t peer) {
  try {
    if (!request) {
      window_.ShowMessage({"The help engine received a request it could not read."});
      Bring(nullptr);
      return false;
    }
    switch (request->command) {
      case HELP_QUIT: return requesters_.Apply(*request, peer);
      case HELP_CONTEXT:
      case HELP_CONTEXTPOPUP:
      case HELP_CONTENTS:
      case HELP_FINDER:
        // The result is dropped because Apply returns true only for a quit. Registering comes
        // before Open, so a program whose file is not found still counts as a user.
        requesters_.Apply(*request, peer);
        if (Open(*request)) {
          // Context 0 comes from F1 over a menu item without a help context.
          if (request->command == HELP_CONTEXT || request->command == HELP_CONTEXTPOPUP) {
            if (request->data == 0) window_.ShowContents();
            else window_.ShowContext(request->data);
          } else {
            window_.ShowContents();
          }
        }
        // Also reached when Open failed, so that its message is brought into view.
        Bring(&*request);
        return false;
      default:
        window_.ShowMessage(
            {"The help engine cannot carry out the request " + win::HelpCommandName(request->command) + "."});
        Bring(&*request);
        return false;
    }
  } catch (const std::exception& e) {
    // A failure here must not take the engine down with the programs that use it.
    try {
      window_.ShowMessage({"The help engine could not carry out a request.", e.what()});
    } catch (...) {
    }
    return false;
  }
}

}  // namespace help
