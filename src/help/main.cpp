// lumora-help: the help engine on the desktop, serving help requests from its own message loop.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/sdl/SdlBackend.h"
#include "help/HelpEngine.h"
#include "help/HelpServer.h"
#include "help/HelpWnd.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"

namespace {

// The socket's name, for leaving without the usual clean-up.
char socketPath[128] = "";
bool mainDone = false;

void RemoveSocketAndLeave(int code) {
  if (socketPath[0]) unlink(socketPath);
  _exit(code);
}

// An engine holds nothing to save: a stop request ends it at once.
void OnStopSignal(int) { RemoveSocketAndLeave(0); }

// exit() from elsewhere than main's end: the window system's library does that when
// the display goes away, and shutting the display down then would never return.
void OnUnexpectedExit() {
  if (!mainDone) RemoveSocketAndLeave(1);
}

// How long a fresh engine waits for the request that started it before it shows itself.
constexpr int kFirstRequestMs = 3000;
// Often enough that help feels immediate, rarely enough to cost nothing.
constexpr int kPollMs = 20;

// LUMORA_HELP_TRACE names a file that gets one line per request with the topic then
// shown, for end-to-end tests, which cannot read the window's text.
std::FILE* OpenTrace() {
  const char* path = std::getenv("LUMORA_HELP_TRACE");
  if (!path || !*path) return nullptr;
  std::FILE* trace = std::fopen(path, "a");
  if (trace) {
    std::setvbuf(trace, nullptr, _IOLBF, 0);
    std::fprintf(trace, "started pid=%d\n", static_cast<int>(getpid()));
  }
  return trace;
}

}  // namespace

int main() {
  // Arguments are ignored: everything comes over the socket.
  std::signal(SIGPIPE, SIG_IGN);

  // Listening comes first: the requester is already retrying its connection.
  help::THelpServer server(win::HelpProtocol::SocketPath());
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGHUP, OnStopSignal);
  std::unique_ptr<vcl::TBackend> backend;
  try {
    server.Listen();
    if (server.Path().size() < sizeof socketPath) std::memcpy(socketPath, server.Path().c_str(), server.Path().size() + 1);
    backend = backend::CreateSdlBackend();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora-help: %s\n", e.Message().c_str());
    return 1;
  }

  vcl::StartApplication(std::move(backend));
  // After the backend, so it runs before the backend's own clean-up at exit.
  std::atexit(OnUnexpectedExit);
  int rc = 0;
  try {
    vcl::Application->SetTitle("Help");
    vcl::Application->CreateForm(help::HelpWnd);
    help::THelpEngine engine(*help::HelpWnd, help::THelpLocator::Installed());
    bool ending = false;
    std::FILE* trace = OpenTrace();
    auto handle = [&](const std::optional<win::HelpRequest>& request, pid_t peer) {
      ending = engine.Handle(request, peer) || ending;
      if (trace)
        std::fprintf(trace, "request cmd=%u data=%llu shown='%s'%s\n", request ? request->command : 0u,
                     request ? static_cast<unsigned long long>(request->data) : 0ull,
                     help::HelpWnd->Current().title.c_str(), ending ? " ending" : "");
    };

    std::int64_t deadline = vcl::Application->Now() + kFirstRequestMs;
    while (!ending && engine.Requesters().Empty() && vcl::Application->Now() < deadline) {
      if (server.Wait(static_cast<int>(deadline - vcl::Application->Now()))) server.Poll(vcl::Application->Now(), handle);
    }
    if (!ending) {
      // Started by hand, or the request never came: say so rather than show a blank page.
      if (help::HelpWnd->Current().paragraphs.empty()) help::HelpWnd->ShowMessage({"No program has asked for help yet."});
      vcl::Application->SetTimer(kPollMs, [&] {
        server.Poll(vcl::Application->Now(), handle);
        if (ending) vcl::Application->Terminate();
      });
      vcl::Application->Run();
    }
    if (trace) {
      std::fprintf(trace, "ended\n");
      std::fclose(trace);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumora-help: %s\n", e.what());
    rc = 1;
  }
  vcl::EndApplication();
  mainDone = true;
  return rc;
}
