// WinHelpA over a local socket to the help engine.
#include "win/WinHelp.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

#include "win/HelpProtocol.h"
#include "win/WinShell.h"

namespace {

struct HelpState {
  std::mutex mutex;
  win::RecordingHelp* recorder = nullptr;
  std::string program;
};

HelpState& State() {
  static HelpState state;
  return state;
}

// Connects only to a socket that our own user made and runs; -1 otherwise.
int Connect(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return -1;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !win::HelpProtocol::PeerIsSameUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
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

// Starts the engine detached from us (it outlives the viewer's requests), without a shell.
bool StartEngine() {
  std::string program = EngineProgram();
  if (program.empty() || access(program.c_str(), X_OK) != 0) return false;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const int maxFd = static_cast<int>(sysconf(_SC_OPEN_MAX));
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    // Not the folder being browsed: the engine would keep its drive from being unmounted.
    if (chdir("/") != 0) _exit(127);
    if (fork() == 0) {
      int null = open("/dev/null", O_RDONLY);
      if (null > 0) {
        dup2(null, 0);
        close(null);
      }
      // The engine outlives us: it keeps nothing of ours open but the standard three.
      if (close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < maxFd; ++fd) close(fd);
      execv(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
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
  {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    if (win::RecordingHelp* recorder = s.recorder) {
      lock.unlock();
      recorder->records.push_back("WinHelp hwnd=" + win::WindowName(hwndMain) + " file=" +
                                  win::QuoteForRecord(helpFile) + " cmd=" + win::HelpCommandName(command) +
                                  " data=" + std::to_string(data));
      return recorder->result;
    }
  }
  win::HelpRequest request;
  request.command = command;
  request.data = data;
  request.client = win::HelpProtocol::ClientId();
  request.owner = reinterpret_cast<std::uintptr_t>(hwndMain);
  request.file = helpFile ? helpFile : "";
  std::string path = win::HelpProtocol::SocketPath();
  int fd = Connect(path);
  if (fd < 0) {
    if (command == HELP_QUIT) return TRUE;
    if (!StartEngine()) return FALSE;
    // The engine needs a moment to open its socket.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      fd = Connect(path);
    }
    if (fd < 0) return FALSE;
  }
  bool sent = SendAll(fd, win::HelpProtocol::Encode(request));
  close(fd);
  return sent ? TRUE : FALSE;
}
