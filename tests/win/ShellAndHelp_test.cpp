// ShellExecuteA and WinHelpA: the recording hooks, URI escaping, the help protocol and a
// fake help engine on the per-user socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <fstream>
#include <iterator>
#include <thread>

#include "TestFolder.h"
#include "win/HelpProtocol.h"
#include "win/UriEscape.h"
#include "win/WinHelp.h"
#include "win/WinShell.h"

namespace {

HWND FakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000 + n)); }

TEST(ShellTest, RecordingShellWritesOneLinePerRequest) {
  win::RecordingShell shell;
  shell.result = 31;
  win::UseRecordingShell(&shell);
  win::SetWindowName(FakeWindow(1), "FileList");
  INT_PTR r1 = reinterpret_cast<INT_PTR>(ShellExecuteA(FakeWindow(1), nullptr, "c:\\pics\\it's.bmp", "", "c:\\pics", SW_SHOW));
  INT_PTR r2 = reinterpret_cast<INT_PTR>(ShellExecuteA(GetDesktopWindow(), "open", "mailto:a@b.c?subject=About Lumora v2.1",
                                                       nullptr, nullptr, SW_SHOWNORMAL));
  win::UseRecordingShell(nullptr);
  win::ForgetWindowName(FakeWindow(1));
  EXPECT_EQ(r1, 31);
  EXPECT_EQ(r2, 31);
  ASSERT_EQ(shell.records.size(), 2u);
  EXPECT_EQ(shell.records[0],
            "ShellExecute hwnd=FileList op=null file='c:\\pics\\it''s.bmp' params='' dir='c:\\pics' show=5");
  EXPECT_EQ(shell.records[1],
            "ShellExecute hwnd=desktop op='open' file='mailto:a@b.c?subject=About Lumora v2.1' params=null dir=null "
            "show=1");
}

TEST(ShellTest, WindowNames) {
  EXPECT_EQ(win::WindowName(nullptr), "null");
  EXPECT_EQ(win::WindowName(GetDesktopWindow()), "desktop");
  EXPECT_EQ(win::WindowName(FakeWindow(2)), "0x5002");
  EXPECT_EQ(GetDesktopWindow(), GetDesktopWindow());
}

TEST(ShellTest, UrisAreRecognisedAndEscaped) {
  EXPECT_TRUE(win::LooksLikeUri("mailto:x@y.z"));
  EXPECT_TRUE(win::LooksLikeUri("https://example.org/a b"));
  EXPECT_FALSE(win::LooksLikeUri("c:\\pictures\\x.bmp"));
  EXPECT_FALSE(win::LooksLikeUri("x.bmp"));
  EXPECT_FALSE(win::LooksLikeUri("1a:b"));
  EXPECT_EQ(win::EscapeUri("mailto:ann@example.org?subject=About Lumora v2.1"),
            "mailto:ann@example.org?subject=About%20Lumora%20v2.1");
  EXPECT_EQ(win::EscapeUri("http://h/a%20b\"<>\\^`{|}\x01\xc3\xa9"),
            "http://h/a%20b%22%3C%3E%5C%5E%60%7B%7C%7D%01%C3%A9");
}

TEST(UriEscapeTest, EscapesAllButWhatIsKeptAndUndoesOnlyWellFormedEscapes) {
  struct Case {
    const char* text;
    const char* keep;
    const char* escaped;
  };
  const Case cases[] = {
      {"a-b.c_d~e", "", "a-b.c_d~e"},
      {"/x y/(1)=%", "/", "/x%20y/%281%29%3D%25"},
      {"c:\\pics", "\\:", "c:\\pics"},
      {"\x01\x7f\xc3\xa9", "", "%01%7F%C3%A9"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(win::UriEscape(c.text, c.keep), c.escaped) << c.text;
    EXPECT_EQ(win::UriUnescape(c.escaped), std::string(c.text)) << c.escaped;
  }
  EXPECT_EQ(win::UriUnescape(""), std::string());
  for (const char* bad : {"%", "%2", "%zz", "a%g0", "%00"}) EXPECT_FALSE(win::UriUnescape(bad).has_value()) << bad;
}

TEST(ShellTest, MissingFilesAndFoldersFailBeforeAnyLaunch) {
  TestFolder folder;
  folder.MountAsD();
  folder.File("x.bmp");
  auto Run = [](LPCSTR op, LPCSTR file, LPCSTR dir) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, op, file, "", dir, SW_SHOW));
  };
  EXPECT_EQ(Run(nullptr, "d:\\missing.bmp", "d:\\"), SE_ERR_FNF);
  EXPECT_EQ(Run(nullptr, "d:\\nowhere\\x.bmp", "d:\\"), SE_ERR_PNF);
  EXPECT_EQ(Run(nullptr, "d:\\x.bmp", "d:\\nowhere"), SE_ERR_PNF);
  EXPECT_EQ(Run("print", "d:\\x.bmp", "d:\\"), SE_ERR_NOASSOC);
  EXPECT_EQ(Run(nullptr, "", nullptr), SE_ERR_FNF);
}

TEST(HelpTest, RecordingHelp) {
  win::RecordingHelp help;
  win::UseRecordingHelp(&help);
  win::SetWindowName(FakeWindow(3), "MainWnd");
  EXPECT_TRUE(WinHelpA(FakeWindow(3), "Lumora.hlp", HELP_CONTEXT, 10));
  help.result = FALSE;
  EXPECT_FALSE(WinHelpA(FakeWindow(3), "Lumora.hlp", HELP_QUIT, 0));
  WinHelpA(FakeWindow(3), nullptr, 77, 1);
  win::UseRecordingHelp(nullptr);
  win::ForgetWindowName(FakeWindow(3));
  EXPECT_EQ(help.records, (std::vector<std::string>{
                              "WinHelp hwnd=MainWnd file='Lumora.hlp' cmd=HELP_CONTEXT data=10",
                              "WinHelp hwnd=MainWnd file='Lumora.hlp' cmd=HELP_QUIT data=0",
                              "WinHelp hwnd=MainWnd file=null cmd=77 data=1",
                          }));
}

TEST(HelpProtocolTest, RoundTripAndMalformedLines) {
  win::HelpRequest r{HELP_CONTEXT, 30, 0x9f3c00d1e2a4b5c6, 0xabc, "My Help.hlp"};
  std::string line = win::HelpProtocol::Encode(r);
  EXPECT_EQ(line, "LUMORA-HELP/2 cmd=1 data=30 client=9f3c00d1e2a4b5c6 owner=abc file=My%20Help.hlp\n");
  EXPECT_EQ(win::HelpProtocol::Decode(line), r);
  win::HelpRequest odd{HELP_CONTENTS, 0, 1, 0, "/a=b%c\n x\xff"};
  EXPECT_EQ(win::HelpProtocol::Decode(win::HelpProtocol::Encode(odd)), odd);
  for (const char* bad : {"", "LUMORA-HELP/1 cmd=1 data=0 client=1 owner=0 file=",
                          "LUMORA-HELP/2 cmd=x data=0 client=1 owner=0 file=",
                          "LUMORA-HELP/2 cmd=1 data=0 client=0 owner=0 file=",  // no requester
                          "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 file=%2",
                          "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 file=%zz",
                          "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 file=%00",
                          "LUMORA-HELP/2 data=0 cmd=1 client=1 owner=0 file=",
                          "LUMORA-HELP/2 cmd=1 data=0 owner=0 file=",
                          "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 file= extra"}) {
    EXPECT_FALSE(win::HelpProtocol::Decode(bad).has_value()) << bad;
  }
  EXPECT_TRUE(win::HelpProtocol::Decode("LUMORA-HELP/2 cmd=2 data=0 client=1 owner=0 file=").has_value());
}

TEST(HelpProtocolTest, EachProcessHasAnIdentityOfItsOwn) {
  std::uint64_t mine = win::HelpProtocol::ClientId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(win::HelpProtocol::ClientId(), mine);
  // Another process, even one forked from this one, is another requester.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  if (child == 0) {
    std::uint64_t its = win::HelpProtocol::ClientId();
    _exit(write(pipeFds[1], &its, sizeof its) == sizeof its ? 0 : 1);
  }
  close(pipeFds[1]);
  std::uint64_t its = 0;
  EXPECT_EQ(read(pipeFds[0], &its, sizeof its), static_cast<ssize_t>(sizeof its));
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_NE(its, 0u);
  EXPECT_NE(its, mine);
}

// A private runtime folder with a fake engine listening where WinHelpA looks.
class FakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) oldRuntime = old;
    chmod(runtime.Root().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.Root().c_str(), 1);
    win::SetHelpEngineProgram(runtime.Path("no-engine-here"));
  }
  void TearDown() override {
    if (!oldRuntime.empty()) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    win::SetHelpEngineProgram("");
  }
  int Listen() {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = win::HelpProtocol::SocketPath();
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    chmod(path.c_str(), 0600);
    EXPECT_EQ(listen(fd, 4), 0);
    return fd;
  }
  static std::string Receive(int listener) {
    int peer = accept(listener, nullptr, nullptr);
    if (peer < 0 || !win::HelpProtocol::PeerIsSameUser(peer)) return "<refused>";
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(peer, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(peer);
    return text;
  }
  TestFolder runtime;
  std::string oldRuntime;
};

TEST_F(FakeEngineTest, SocketPathPrefersAPrivateRuntimeFolder) {
  EXPECT_EQ(win::HelpProtocol::SocketPath(), runtime.Root() + "/lumora-help");
  chmod(runtime.Root().c_str(), 0755);
  EXPECT_EQ(win::HelpProtocol::SocketPath(), "/tmp/lumora-help-" + std::to_string(getuid()));
}

TEST_F(FakeEngineTest, RequestReachesTheEngineAsOneLine) {
  int listener = Listen();
  std::string got;
  std::thread engine([&] { got = Receive(listener); });
  EXPECT_TRUE(WinHelpA(FakeWindow(9), "Lumora.hlp", HELP_CONTEXT, 20));
  engine.join();
  close(listener);
  auto request = win::HelpProtocol::Decode(got);
  ASSERT_TRUE(request.has_value()) << got;
  EXPECT_EQ(request->command, HELP_CONTEXT);
  EXPECT_EQ(request->data, 20u);
  EXPECT_EQ(request->client, win::HelpProtocol::ClientId());
  EXPECT_EQ(request->owner, 0x5009u);
  EXPECT_EQ(request->file, "Lumora.hlp");
}

TEST_F(FakeEngineTest, AnEngineThatTakesNoConnectionNeverHangsTheRequester) {
  // A stopped engine: it listens, with room for one waiting connection, and never takes
  // one. Many presses of F1, then the quit at exit, must each come back.
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = win::HelpProtocol::SocketPath();
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  auto presses = std::async(std::launch::async, [] {
    std::vector<BOOL> results;
    for (int i = 0; i < 20; ++i) results.push_back(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_CONTENTS, 0));
    results.push_back(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_QUIT, 0));
    return results;
  });
  bool returned = presses.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // Closing the listener lets a connect that is stuck go, so the test can end.
  close(listener);
  unlink(path.c_str());
  ASSERT_TRUE(returned) << "WinHelpA waited for an engine that never answers";
  std::vector<BOOL> results = presses.get();
  EXPECT_EQ(results.front(), TRUE);  // queued: a stopped engine reads it when it goes on
  EXPECT_EQ(std::count(results.begin(), results.end(), FALSE), 20);
}

TEST_F(FakeEngineTest, WithoutAnEngine) {
  // HELP_QUIT to nobody is fine and starts nothing; anything else fails when the engine
  // cannot be started.
  EXPECT_TRUE(WinHelpA(nullptr, "Lumora.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0));
}

// An engine that writes what it inherited (each descriptor above 2 with its target) to
// <out>.fds, takes one request, writes it to <out> and ends.
void WriteFakeEngine(const TestFolder& folder, const std::string& out) {
  folder.File("engine",
              "#!/usr/bin/python3\n"
              "import os, socket\n"
              "fds = []\n"
              "for f in sorted(os.listdir('/proc/self/fd'), key=int):\n"
              "    try: fds.append(f + ' ' + os.readlink('/proc/self/fd/' + f))\n"
              "    except OSError: pass\n"
              "open('" + out + ".fds', 'w').write('\\n'.join(x for x in fds if int(x.split()[0]) > 2))\n"
              "s = socket.socket(socket.AF_UNIX)\n"
              "s.bind('" + win::HelpProtocol::SocketPath() + "')\n"
              "s.listen(1)\n"
              "c, _ = s.accept()\n"
              "data = b''\n"
              "while True:\n"
              "    chunk = c.recv(4096)\n"
              "    if not chunk: break\n"
              "    data += chunk\n"
              "open('" + out + ".tmp', 'wb').write(data)\n"
              "os.rename('" + out + ".tmp', '" + out + "')\n");
  chmod(folder.Path("engine").c_str(), 0755);
}

std::string WaitForFile(const std::string& path) {
  std::string text;
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::getline(in, text);
  }
  return text;
}

TEST_F(FakeEngineTest, FirstRequestStartsTheEngineWithNothingOfOursOpen) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3 for the fake engine";
  std::string out = runtime.Path("received");
  WriteFakeEngine(runtime, out);
  win::SetHelpEngineProgram(runtime.Path("engine"));
  // A descriptor someone in the viewer left open for its children.
  int leaked = open("/dev/zero", O_RDONLY);
  ASSERT_GE(leaked, 0);
  EXPECT_TRUE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0));
  close(leaked);
  auto request = win::HelpProtocol::Decode(WaitForFile(out));
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->command, HELP_CONTENTS);
  std::ifstream fds(out + ".fds");
  std::string inherited((std::istreambuf_iterator<char>(fds)), std::istreambuf_iterator<char>());
  EXPECT_EQ(inherited, "") << "the engine inherited descriptors it has no use for";
}

TEST_F(FakeEngineTest, ASocketOfAnotherKindIsNotTrusted) {
  // A plain file where the socket should be (as another user might plant in /tmp).
  runtime.File("lumora-help", "");
  EXPECT_FALSE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0));
}

}  // namespace
