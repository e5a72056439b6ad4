// lumora-help: the help engine on the desktop, serving help requests from its own message loop.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "a11y/Accessibility.h"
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

// The descriptor named by --ready-fd=N, where the viewer that starts us waits for word
// that we listen (or why we cannot); -1 when started by hand.
int ReportFd(int argc, char** argv) {
  const std::string_view prefix = win::HelpProtocol::kReadyArgument;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, prefix.size()) != prefix) continue;
    int fd = -1;
    auto digits = arg.substr(prefix.size());
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (ec == std::errc() && end == digits.data() + digits.size() && fd > 2) return fd;
  }
  return -1;
}

void Report(int& fd, const std::string& text) {
  if (fd < 0) return;
  std::string line = text + "\n";
  if (write(fd, line.data(), line.size()) < 0) {
    // The viewer stopped waiting; it has nothing to learn from us then.
  }
  close(fd);
  fd = -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  int reportFd = ReportFd(argc, argv);

  // Listening comes first: the requester is waiting for our word.
  std::string problem;
  auto path = win::HelpProtocol::SocketPath(true, &problem);
  if (!path) {
    std::fprintf(stderr, "lumora-help: %s\n", problem.c_str());
    Report(reportFd, problem);
    return 1;
  }
  help::THelpServer server(*path);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGHUP, OnStopSignal);
  try {
    server.Listen();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora-help: %s\n", e.Message().c_str());
    Report(reportFd, e.Message());
    return 1;
  }
  if (server.Path().size() < sizeof socketPath)
    std::memcpy(socketPath, server.Path().c_str(), server.Path().size() + 1);
  Report(reportFd, std::string(win::HelpProtocol::kReady));
  std::unique_ptr<vcl::TBackend> backend;
  try {
    backend = backend::CreateSdlBackend();
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "lumora-help: %s\n", e.Message().c_str());
    return 1;
  }

  vcl::SetApplicationHooks(a11y::StartAccessibility, a11y::StopAccessibility);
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
    if (trace)
      help::HelpWnd->OnNavigate = [trace](const help::HelpTopic& topic) {
        std::fprintf(trace, "shown='%s'\n", topic.title.c_str());
      };
    auto handle = [&](const std::optional<win::HelpRequest>& request, pid_t peer) {
      ending = engine.Handle(request, peer) || ending;
      if (trace)
        std::fprintf(trace, "request cmd=%u data=%llu shown='%s' file='%s'%s\n", request ? request->command : 0u,
                     request ? static_cast<unsigned long long>(request->data) : 0ull,
                     help::HelpWnd->Current().title.c_str(), engine.FilePath().c_str(), ending ? " ending" : "");
    };

    std::int64_t deadline = vcl::Application->Now() + kFirstRequestMs;
    while (!ending && engine.Requesters().Empty() && vcl::Application->Now() < deadline) {
      if (server.Wait(static_cast<int>(deadline - vcl::Application->Now())))
        server.Poll(vcl::Application->Now(), handle);
    }
    const bool ran = !ending;
    if (ran) {
      // Started by hand, or the request never came: say so rather than show a blank page.
      if (help::HelpWnd->Current().paragraphs.empty())
        help::HelpWnd->ShowMessage({"No program has asked for help yet."});
      vcl::Application->SetTimer(kPollMs, [&] {
        server.Poll(vcl::Application->Now(), handle);
        if (ending) vcl::Application->Terminate();
      });
      vcl::Application->Run();
    }
    if (trace) {
      // Run frees the window; otherwise it lives on until EndApplication, past the trace.
      if (!ran) help::HelpWnd->OnNavigate = nullptr;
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
