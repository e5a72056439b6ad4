// WinHelpA over a local socket to the help engine.
#include "win/WinHelp.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>

#include "win/HelpProtocol.h"
#include "win/WinShell.h"
#include "win/WinUser.h"

namespace {

struct HelpState {
  std::mutex mutex;
  win::RecordingHelp* recorder = nullptr;
  std::string program;
  // The engine last failed to take a connection in time: until it takes one again,
  // nobody waits for it, so a burst of requests costs one wait, not one each.
  bool engineStuck = false;
};

HelpState& State() {
  static HelpState state;
  return state;
}

// The engine's start report arrives on this descriptor (docs/help-protocol.md).
constexpr int kReportFd = 3;

// An engine polls its socket every few milliseconds; one that has not taken a
// connection by then is stopped or hung.
constexpr int kAnswerMs = 1000;

enum class TLink { Connected, Nobody, Stuck };

// Connects only to a socket that our own user made and runs, waiting at most timeoutMs
// (0: not at all) for an engine whose queue of connections is full.
TLink Connect(const std::string& path, int timeoutMs, int& fd) {
  fd = -1;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return TLink::Nobody;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return TLink::Nobody;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (timeoutMs > 0 ? 0 : SOCK_NONBLOCK), 0);
  if (s < 0) return TLink::Nobody;
  // A local connect waits for room in the listener's queue as long as a send may wait.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (timeoutMs > 0) setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  int rc;
  do rc = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    TLink link = errno == EAGAIN ? TLink::Stuck : TLink::Nobody;
    close(s);
    return link;
  }
  if (!win::HelpProtocol::PeerIsSameUser(s)) {
    close(s);
    return TLink::Nobody;
  }
  fd = s;
  return TLink::Connected;
}

// Connect, with the wait skipped while the engine is known to be stuck.
TLink ConnectToEngine(const std::string& path, int& fd) {
  auto& s = State();
  bool stuck;
  {
    std::lock_guard lock(s.mutex);
    stuck = s.engineStuck;
  }
  TLink link = Connect(path, stuck ? 0 : kAnswerMs, fd);
  std::lock_guard lock(s.mutex);
  if (link != TLink::Nobody) s.engineStuck = link == TLink::Stuck;
  return link;
}

bool SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string EngineProgram() {
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.program.empty()) return s.program;
  }
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string path(self, static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  return path.substr(0, slash + 1) + "lumora-help";
}

// How long a new engine has to open its socket or say why it cannot.
constexpr int kStartMs = 5000;

// What the engine wrote on the pipe of its start, up to its end or its first line.
std::string ReadReport(int fd) {
  std::string report;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return "the help engine did not answer";
    pollfd p{fd, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
    if (report.find('\n') != std::string::npos || report.size() > 4096) break;
  }
  if (auto newline = report.find('\n'); newline != std::string::npos) report.resize(newline);
  return report.empty() ? "the help engine ended as it started" : report;
}

// Starts the engine detached from us (it outlives the viewer's requests), without a
// shell, and waits until it listens. False with the reason when it cannot.
bool StartEngine(std::string& problem) {
  std::string program = EngineProgram();
  if (program.empty() || access(program.c_str(), X_OK) != 0) {
    problem = "the help engine " + (program.empty() ? std::string("lumora-help") : program) + " is missing";
    return false;
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    problem = std::string("the help engine cannot be started (") + std::strerror(errno) + ")";
    return false;
  }
  const std::string readyArgument = std::string(win::HelpProtocol::kReadyArgument) + std::to_string(kReportFd);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(readyArgument.c_str()), nullptr};
  const int maxFd = static_cast<int>(sysconf(_SC_OPEN_MAX));
  pid_t child = fork();
  if (child < 0) {
    problem = std::string("the help engine cannot be started (") + std::strerror(errno) + ")";
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    // Not the folder being browsed: the engine would keep its drive from being unmounted.
    if (chdir("/") != 0) _exit(127);
    if (fork() == 0) {
      // The engine's report goes to a descriptor of a known number, open across exec.
      if (report[1] == kReportFd) fcntl(kReportFd, F_SETFD, 0);
      else if (dup2(report[1], kReportFd) < 0) _exit(127);
      // The engine outlives us: it keeps nothing of ours open but the standard three.
      if (close_range(kReportFd + 1, ~0u, 0) != 0)
        for (int fd = kReportFd + 1; fd < maxFd; ++fd) close(fd);
      int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (null >= 0 && null != 0) {
        dup2(null, 0);
        close(null);
      }
      execv(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  close(report[1]);
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::string said = ReadReport(report[0]);
  close(report[0]);
  if (said == win::HelpProtocol::kReady) return true;
  problem = said;
  return false;
}

}  // namespace

namespace win {

std::string HelpCommandName(UINT command) {
  switch (command) {
    case HELP_CONTEXT: return "HELP_CONTEXT";
    case HELP_QUIT: return "HELP_QUIT";
    case HELP_CONTENTS: return "HELP_CONTENTS";
    case HELP_HELPONHELP: return "HELP_HELPONHELP";
    case HELP_SETCONTENTS: return "HELP_SETCONTENTS";
    case HELP_CONTEXTPOPUP: return "HELP_CONTEXTPOPUP";
    case HELP_FORCEFILE: return "HELP_FORCEFILE";
    case HELP_FINDER: return "HELP_FINDER";
    default: return std::to_string(command);
  }
}

void UseRecordingHelp(RecordingHelp* help) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.recorder = help;
}

void SetHelpEngineProgram(std::string path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.program = std::move(path);
}

}  // namespace win

BOOL WinHelpA(HWND hwndMain, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  win::HelpRequest request;
  request.command = command;
  request.data = data;
  request.client = win::HelpProtocol::ClientId();
  request.owner = reinterpret_cast<std::uintptr_t>(hwndMain);
  // So the help window can open where it leaves the owner in view.
  if (RECT rect; GetWindowRect(hwndMain, &rect)) request.ownerRect = rect;
  request.file = helpFile ? helpFile : "";
  {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    if (win::RecordingHelp* recorder = s.recorder) {
      lock.unlock();
      recorder->records.push_back("WinHelp hwnd=" + win::WindowName(hwndMain) +
                                  " file=" + win::QuoteForRecord(helpFile) + " cmd=" + win::HelpCommandName(command) +
                                  " data=" + std::to_string(data));
      if (recorder->engine) recorder->engine(win::HelpProtocol::Encode(request));
      return recorder->result;
    }
  }
  // Only a request that shows help makes a place for the socket or starts an engine.
  const bool quit = command == HELP_QUIT;
  std::string problem;
  auto path = win::HelpProtocol::SocketPath(!quit, &problem);
  if (!path) {
    if (quit) return TRUE;
    win::ErrorBox(hwndMain, "Help cannot be started: " + problem + ".", "Help");
    return FALSE;
  }
  int fd = -1;
  TLink link = ConnectToEngine(*path, fd);
  // An engine that runs but does not answer holds the socket: no other can start.
  if (link == TLink::Stuck) return FALSE;
  if (link == TLink::Nobody) {
    if (quit) return TRUE;
    bool started = StartEngine(problem);
    // One that could not listen may have lost to another viewer's engine, which can.
    link = ConnectToEngine(*path, fd);
    if (link != TLink::Connected) {
      if (!started) win::ErrorBox(hwndMain, "Help cannot be started: " + problem + ".", "Help");
      return FALSE;
    }
  }
  bool sent = SendAll(fd, win::HelpProtocol::Encode(request));
  close(fd);
  return sent ? TRUE : FALSE;
}
