// ShellExecuteA and WinHelpA: the recording hooks, URI escaping, the help protocol and a
// fake help engine on the per-user socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "TestFolder.h"
#include "win/HelpProtocol.h"
#include "win/UriEscape.h"
#include "win/WinHelp.h"
#include "win/WinShell.h"
#include "win/WinUser.h"

namespace {

// The value only serves as an identity and is not a pointer to anything. FakeWindow(9) is 0x5009,
// a number that shows up again in the owner field of help requests.
HWND FakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000 + n)); }

TEST(ShellTest, RecordingShellWritesOneLinePerRequest) {
  win::RecordingShell shell;
  // ShellExecuteA reports success by a value above 32, so 31 is a failure code. Getting it back
  // from both calls shows that the hook's result is handed through unchanged.
  shell.result = 31;
  win::UseRecordingShell(&shell);
  win::SetWindowName(FakeWindow(1), "FileList");
  INT_PTR r1 =
      reinterpret_cast<INT_PTR>(ShellExecuteA(FakeWindow(1), nullptr, "c:\\pics\\it's.bmp", "", "c:\\pics", SW_SHOW));
  INT_PTR r2 = reinterpret_cast<INT_PTR>(ShellExecuteA(
      GetDesktopWindow(), "open", "mailto:a@b.c?subject=About Lumora v2.1", nullptr, nullptr, SW_SHOWNORMAL));
  // The hook points at a local object, so it is taken off before the first ASSERT, which could
  // otherwise leave the test with the pointer still installed.
  win::UseRecordingShell(nullptr);
  win::ForgetWindowName(FakeWindow(1));
  EXPECT_EQ(r1, 31);
  EXPECT_EQ(r2, 31);
  ASSERT_EQ(shell.records.size(), 2u);
  // A null argument is written as a bare null and an empty one as '', so the two stay distinct. A
  // quote inside a value is doubled.
  EXPECT_EQ(shell.records[0],
            "ShellExecute hwnd=FileList op=null file='c:\\pics\\it''s.bmp' params='' dir='c:\\pics' show=5");
  EXPECT_EQ(shell.records[1],
            "ShellExecute hwnd=desktop op='open' file='mailto:a@b.c?subject=About Lumora v2.1' params=null dir=null "
            "show=1");
}

TEST(ShellTest, WindowNames) {
  EXPECT_EQ(win::WindowName(nullptr), "null");
  EXPECT_EQ(win::WindowName(GetDesktopWindow()), "desktop");
  // A window without a registered name is written as its handle in hex.
  EXPECT_EQ(win::WindowName(FakeWindow(2)), "0x5002");
  EXPECT_EQ(GetDesktopWindow(), GetDesktopWindow());
}

TEST(ShellTest, UrisAreRecognisedAndEscaped) {
  EXPECT_TRUE(win::LooksLikeUri("mailto:x@y.z"));
  EXPECT_TRUE(win::LooksLikeUri("https://example.org/a b"));
  // A single letter before the colon is a drive, not a scheme. A scheme must also begin with a
  // letter, which rules out "1a:b".
  EXPECT_FALSE(win::LooksLikeUri("c:\\pictures\\x.bmp"));
  EXPECT_FALSE(win::LooksLikeUri("x.bmp"));
  EXPECT_FALSE(win::LooksLikeUri("1a:b"));
  EXPECT_EQ(win::EscapeUri("mailto:ann@example.org?subject=About Lumora v2.1"),
            "mailto:ann@example.org?subject=About%20Lumora%20v2.1");
  // The %20 already in the text stays as it is and does not become %2520. Bytes outside ASCII are
  // escaped one by one, so the two bytes C3 A9 give two escapes.
  EXPECT_EQ(win::EscapeUri("http://h/a%20b\"<>\\^`{|}\x01\xc3\xa9"),
            "http://h/a%20b%22%3C%3E%5C%5E%60%7B%7C%7D%01%C3%A9");
}

TEST(UriEscapeTest, EscapesAllButWhatIsKeptAndUndoesOnlyWellFormedEscapes) {
  struct Case {
    const char* text;
    // Characters to leave alone besides letters, digits and "-._~". Unlike EscapeUri, UriEscape
    // turns a "%" in the text into %25, and that is what lets UriUnescape restore the exact
    // original.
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
  // The empty string is valid and gives an empty result, so callers must tell it from nullopt. %00
  // is well formed but refused, since a zero byte would cut the text short wherever it is used as
  // a C string.
  for (const char* bad : {"%", "%2", "%zz", "a%g0", "%00"}) EXPECT_FALSE(win::UriUnescape(bad).has_value()) << bad;
}

TEST(ShellTest, MissingFilesAndFoldersFailBeforeAnyLaunch) {
  TestFolder folder;
  folder.MountAsD();
  folder.File("x.bmp");
  // ShellExecuteA returns its code dressed up as a handle, so it is cast back to a number before
  // comparing.
  auto Run = [](LPCSTR op, LPCSTR file, LPCSTR dir) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, op, file, "", dir, SW_SHOW));
  };
  EXPECT_EQ(Run(nullptr, "d:\\missing.bmp", "d:\\"), SE_ERR_FNF);
  // A missing parent folder is told apart from a missing file. The next line shows that the
  // working folder is checked as well, even when the file itself exists.
  EXPECT_EQ(Run(nullptr, "d:\\nowhere\\x.bmp", "d:\\"), SE_ERR_PNF);
  EXPECT_EQ(Run(nullptr, "d:\\x.bmp", "d:\\nowhere"), SE_ERR_PNF);
  // The file exists here, so it is the verb that is turned down.
  EXPECT_EQ(Run("print", "d:\\x.bmp", "d:\\"), SE_ERR_NOASSOC);
  EXPECT_EQ(Run(nullptr, "", nullptr), SE_ERR_FNF);
}

TEST(HelpTest, RecordingHelp) {
  win::RecordingHelp help;
  win::UseRecordingHelp(&help);
  win::SetWindowName(FakeWindow(3), "MainWnd");
  EXPECT_TRUE(WinHelpA(FakeWindow(3), "Lumora.hlp", HELP_CONTEXT, 10));
  // From here on the hook answers FALSE, which must reach the caller even for HELP_QUIT.
  help.result = FALSE;
  EXPECT_FALSE(WinHelpA(FakeWindow(3), "Lumora.hlp", HELP_QUIT, 0));
  // A command number without a name is recorded in decimal, and a null file as a bare null.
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
  // client and owner travel in hex, the other numbers in decimal. A negative left edge is valid,
  // as a window may stand partly off the screen.
  win::HelpRequest r{HELP_CONTEXT, 30, 0x9f3c00d1e2a4b5c6, 0xabc, RECT{-40, 30, 604, 440}, "My Help.hlp"};
  std::string line = win::HelpProtocol::Encode(r);
  EXPECT_EQ(line,
            "LUMORA-HELP/2 cmd=1 data=30 client=9f3c00d1e2a4b5c6 owner=abc rect=-40,30,604,440 file=My%20Help.hlp\n");
  EXPECT_EQ(win::HelpProtocol::Decode(line), r);
  // The file name holds the characters the line format itself uses: a space parts the fields and a
  // newline ends the line. Both must be escaped to survive, as must "%" and the byte FF. The
  // missing rectangle is sent as "-".
  win::HelpRequest odd{HELP_CONTENTS, 0, 1, 0, std::nullopt, "/a=b%c\n x\xff"};
  EXPECT_EQ(win::HelpProtocol::Decode(win::HelpProtocol::Encode(odd)), odd);
  // Fields must all be present, in this fixed order, with nothing after the last one. Most entries
  // differ from a good line in one spot, so each pins down one check.
  for (const char* bad :
       {"", "LUMORA-HELP/1 cmd=1 data=0 client=1 owner=0 rect=- file=",
        "LUMORA-HELP/2 cmd=x data=0 client=1 owner=0 rect=- file=",
        "LUMORA-HELP/2 cmd=1 data=0 client=0 owner=0 rect=- file=",  // no requester
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=- file=%2",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=- file=%zz",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=- file=%00",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=1,2,3 file=",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=1,2,3,4,5 file=",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=10,2,3,4 file=",  // right of its left
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect= file=",
        "LUMORA-HELP/2 data=0 cmd=1 client=1 owner=0 rect=- file=", "LUMORA-HELP/2 cmd=1 data=0 owner=0 rect=- file=",
        "LUMORA-HELP/2 cmd=1 data=0 client=1 owner=0 rect=- file= extra"}) {
    EXPECT_FALSE(win::HelpProtocol::Decode(bad).has_value()) << bad;
  }
  // The same shape without a fault is accepted, even without the newline at its end. This shows
  // that the refusals above come from their faults and not from the shape they share.
  EXPECT_TRUE(win::HelpProtocol::Decode("LUMORA-HELP/2 cmd=2 data=0 client=1 owner=0 rect=- file=").has_value());
}

TEST(HelpProtocolTest, EachProcessHasAnIdentityOfItsOwn) {
  // Asking before the fork matters: the child starts with a copy of this process's memory, so an
  // identity merely remembered from here would come out the same in both. Zero is ruled out
  // because Decode takes client=0 to mean no requester.
  std::uint64_t mine = win::HelpProtocol::ClientId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(win::HelpProtocol::ClientId(), mine);
  // Another process, even one forked from this one, is another requester.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  if (child == 0) {
    std::uint64_t its = win::HelpProtocol::ClientId();
    // _exit ends the child without running the parent's exit handlers or going on with the
    // remaining tests.
    _exit(write(pipeFds[1], &its, sizeof its) == sizeof its ? 0 : 1);
  }
  // With the parent's writing end closed, the read below sees the end of the pipe if the child
  // dies before writing, instead of waiting forever.
  close(pipeFds[1]);
  std::uint64_t its = 0;
  EXPECT_EQ(read(pipeFds[0], &its, sizeof its), static_cast<ssize_t>(sizeof its));
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_NE(its, 0u);
  EXPECT_NE(its, mine);
}

// Private runtime and temporary folders, a fake engine where WinHelpA looks for one,
// and the message boxes WinHelpA shows, caught.
class FakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only variables that were set are saved. TearDown relies on this to unset the others, since
    // an empty value is not the same as none.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
      if (const char* old = std::getenv(name)) saved[name] = old;
    // The socket folder is only accepted when other users cannot enter it, so the mode is set
    // explicitly.
    chmod(runtime.Root().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.Root().c_str(), 1);
    setenv("TMPDIR", tmp.Root().c_str(), 1);
    // No engine exists by default. A test that wants one calls FakeEngine, which replaces this
    // path.
    win::SetHelpEngineProgram(runtime.Path("no-engine-here"));
    win::WindowCalls calls;
    // Only window 9 shows.
    calls.windowRect = [](HWND hwnd, RECT& rect) {
      // For any other window the request goes out without an owner rectangle.
      if (hwnd != FakeWindow(9)) return false;
      rect = RECT{40, 30, 604, 440};
      return true;
    };
    // Boxes are collected as "caption: text" in the order shown, so no real dialog holds up the
    // test.
    calls.errorBox = [this](HWND, const std::string& text, const std::string& caption) {
      boxes.push_back(caption + ": " + text);
    };
    win::SetWindowCalls(std::move(calls));
  }
  void TearDown() override {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
      if (saved.count(name)) setenv(name, saved[name].c_str(), 1);
      else unsetenv(name);
    }
    win::SetHelpEngineProgram("");
    // The errorBox hook captures this fixture, so it must be gone before the fixture is destroyed.
    win::SetWindowCalls({});
  }
  // Passing true lets the folder be made when it is missing. An empty string stands for no usable
  // path.
  std::string SocketPath() { return win::HelpProtocol::SocketPath(true).value_or(""); }
  // Binds where WinHelpA will look. Once this returns, a connection can queue even though nobody
  // has accepted yet, so a test may send its request before or after its engine thread gets going.
  int Listen(int backlog = 4) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = SocketPath();
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    chmod(path.c_str(), 0600);
    EXPECT_EQ(listen(fd, backlog), 0);
    return fd;
  }
  // Takes one connection and reads until the requester closes its end, which is how a request is
  // known to be complete. The "<refused>" text cannot be decoded, so a wrong peer shows up as a
  // failed test.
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
  // A fake engine: a Python script whose body runs with `report` the descriptor of its
  // start report and `socket_path` where it should listen; it leaves <started> behind.
  void FakeEngine(const std::string& body) {
    // The engine gets the report descriptor as the number after "=" in its first argument. The
    // marker file is written before the body runs, so even an engine that exits at once is
    // noticed. Building the script calls SocketPath, which may create the socket folder.
    runtime.File("engine",
                 "#!/usr/bin/python3\n"
                 "import os, socket, sys\n"
                 "open('" +
                     runtime.Path("started") +
                     "', 'w').close()\n"
                     "report = int(sys.argv[1].split('=')[1])\n"
                     "socket_path = '" +
                     SocketPath() + "'\n" + body);
    // The script is executed directly through its first line, so it needs the execute bit.
    chmod(runtime.Path("engine").c_str(), 0755);
    win::SetHelpEngineProgram(runtime.Path("engine"));
  }
  bool EngineStarted() const { return access(runtime.Path("started").c_str(), F_OK) == 0; }

  TestFolder runtime, tmp;
  std::map<std::string, std::string> saved;
  std::vector<std::string> boxes;
};

TEST_F(FakeEngineTest, TheSocketLivesInAPrivateFolderOfOurs) {
  EXPECT_EQ(win::HelpProtocol::SocketPath(true), runtime.Root() + "/lumora-help");
  // A runtime folder others may enter is not used: a folder of ours in TMPDIR instead,
  // made private when first needed.
  chmod(runtime.Root().c_str(), 0755);
  const std::string folder = tmp.Root() + "/lumora-" + std::to_string(getuid());
  std::string problem = "unchanged";
  // With false the path is only looked up. A folder that is not there yet is no fault: the result
  // is nullopt and the problem text is emptied, which the starting value "unchanged" makes
  // visible.
  EXPECT_EQ(win::HelpProtocol::SocketPath(false, &problem), std::nullopt);  // a quit makes nothing
  EXPECT_EQ(problem, "");
  EXPECT_EQ(win::HelpProtocol::SocketPath(true), folder + "/help");
  struct stat st;
  // lstat does not follow links, so a link to a folder would not pass for one.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Now that the folder exists, the lookup that makes nothing finds it too.
  EXPECT_EQ(win::HelpProtocol::SocketPath(false), folder + "/help");
}

TEST_F(FakeEngineTest, AnUnsafeSocketFolderIsNeverUsed) {
  // This closes off the runtime folder, so that every case depends on the folder under TMPDIR.
  chmod(runtime.Root().c_str(), 0755);
  const std::string folder = tmp.Root() + "/lumora-" + std::to_string(getuid());
  struct Case {
    const char* what;
    std::function<void()> make;
    // The expected reason, checked twice: as SocketPath gives it, and inside the box that WinHelpA
    // shows.
    std::string problem;
  };
  tmp.Folder("elsewhere");
  // The target is private, so being a link is the only thing wrong with that case.
  chmod(tmp.Path("elsewhere").c_str(), 0700);
  std::vector<Case> cases = {
      {"a file", [&] { tmp.File("lumora-" + std::to_string(getuid())); }, folder + " is not a folder"},
      {"a link to a private folder", [&] { ASSERT_EQ(symlink(tmp.Path("elsewhere").c_str(), folder.c_str()), 0); },
       folder + " is a link, not a folder"},
      {"a folder others may enter",
       [&] {
         mkdir(folder.c_str(), 0755);
         // mkdir's mode is narrowed by the umask: under 077, 0755 would become 0700 and the folder
         // would be acceptable. chmod is not affected by it.
         chmod(folder.c_str(), 0755);
       },
       "other users can open the folder " + folder},
  };
  // Another user's folder, when this test may make one.
  if (getuid() == 0)
    cases.push_back({"another user's folder",
                     [&] {
                       // The mode is right, which leaves the owner as the only reason to refuse.
                       mkdir(folder.c_str(), 0700);
                       ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
                     },
                     "the folder " + folder + " belongs to another user"});
  else std::printf("not root: the case of another user's folder is left out\n");
  FakeEngine("open('" + runtime.Path("served") + "', 'w').close()\n");
  for (auto& c : cases) {
    // Needed on the first pass too, because FakeEngine has just created this folder by asking for
    // the socket path. remove_all deletes a link itself and not the folder it points to.
    std::filesystem::remove_all(folder);
    c.make();
    std::string problem;
    EXPECT_EQ(win::HelpProtocol::SocketPath(true, &problem), std::nullopt) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
    // The viewer is told, in a box, and no engine is started to fail the same way.
    boxes.clear();
    EXPECT_FALSE(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_CONTENTS, 0)) << c.what;
    EXPECT_EQ(boxes, std::vector<std::string>{"Help: Help cannot be started: " + c.problem + "."}) << c.what;
    // A quit with no engine to reach counts as done, so it returns TRUE.
    EXPECT_TRUE(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_QUIT, 0)) << c.what;
    EXPECT_EQ(boxes.size(), 1u) << "a quit shows nothing";
    EXPECT_FALSE(EngineStarted()) << c.what;
  }
  // Whatever stood there is left as it was.
  struct stat st;
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  // As root the last case was the other user's folder, and it must still have that owner.
  if (getuid() == 0) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  std::filesystem::remove_all(folder);
}

TEST_F(FakeEngineTest, RequestReachesTheEngineAsOneLine) {
  // The socket listens before the thread starts, so the request finds it however late the thread
  // gets to accept.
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
  // The owner is the handle's number, 0x5000 + 9.
  EXPECT_EQ(request->owner, 0x5009u);
  EXPECT_EQ(request->ownerRect, (RECT{40, 30, 604, 440}));
  EXPECT_EQ(request->file, "Lumora.hlp");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FakeEngineTest, AnEngineThatTakesNoConnectionNeverHangsTheRequester) {
  // A stopped engine: it listens, with room for one waiting connection, and never takes
  // one. Many presses of F1, then the quit at exit, must each come back.
  int listener = Listen(0);
  // The calls run on another thread so that the wait can be limited. The future's destructor would
  // itself wait for that thread, which is why the listener is closed before the ASSERT that may
  // leave the test.
  auto presses = std::async(std::launch::async, [] {
    std::vector<BOOL> results;
    for (int i = 0; i < 20; ++i) results.push_back(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_CONTENTS, 0));
    results.push_back(WinHelpA(FakeWindow(1), "Lumora.hlp", HELP_QUIT, 0));
    return results;
  });
  bool returned = presses.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // Closing the listener lets a connect that is stuck go, so the test can end.
  close(listener);
  ASSERT_TRUE(returned) << "WinHelpA waited for an engine that never answers";
  std::vector<BOOL> results = presses.get();
  EXPECT_EQ(results.front(), TRUE);  // queued: a stopped engine reads it when it goes on
  // Of the 21 calls the first fills the one waiting place. The other 19 requests and the quit find
  // it full and return FALSE: 19 + 1 = 20.
  EXPECT_EQ(std::count(results.begin(), results.end(), FALSE), 20);
  // A full queue still means that an engine is there, so a second one must not be started.
  EXPECT_FALSE(EngineStarted());
}

TEST_F(FakeEngineTest, WhenNoEngineCanBeStartedTheUserIsTold) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3 for the fake engine";
  struct Case {
    const char* what;
    std::string engine;  // the fake engine's body; empty: no engine at all
    std::string box;
  };
  // The missing case has to come first: it relies on the path set in SetUp, which the first call
  // of FakeEngine replaces for good.
  const Case cases[] = {
      {"missing", "", "the help engine " + runtime.Path("no-engine-here") + " is missing"},
      {"says why", "os.write(report, b'cannot listen: the test says so\\n')\nsys.exit(1)\n",
       "cannot listen: the test says so"},
      {"ends at once", "sys.exit(1)\n", "the help engine ended as it started"},
  };
  for (auto& c : cases) {
    if (!c.engine.empty()) FakeEngine(c.engine);
    boxes.clear();
    // HELP_QUIT starts nothing and says nothing.
    EXPECT_TRUE(WinHelpA(nullptr, "Lumora.hlp", HELP_QUIT, 0)) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
    EXPECT_FALSE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0)) << c.what;
    // What the engine writes to its report descriptor becomes the reason in the box, without its
    // newline and with a full stop added. An engine that ends in silence gets a general reason
    // instead.
    EXPECT_EQ(boxes, std::vector<std::string>{"Help: Help cannot be started: " + c.box + "."}) << c.what;
  }
}

TEST_F(FakeEngineTest, FirstRequestStartsTheEngineWithNothingOfOursOpen) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3 for the fake engine";
  // The engine lists what it inherited (each descriptor above 2 with its target), says it
  // listens, takes one request and writes it down.
  std::string out = runtime.Path("received");
  // Listing the folder opens a descriptor of its own, which is gone by the time its link is read;
  // the OSError branch skips it. A link such as "pipe:[123]" is cut at the colon to leave "pipe".
  // The engine reports ready only after listen, so a connection made on that word is not refused.
  FakeEngine(
      "fds = []\n"
      "for f in sorted(os.listdir('/proc/self/fd'), key=int):\n"
      "    try: fds.append(f + ' ' + os.readlink('/proc/self/fd/' + f).split(':')[0])\n"
      "    except OSError: pass\n"
      "open('" +
      out +
      ".fds', 'w').write(','.join(x for x in fds if int(x.split()[0]) > 2))\n"
      "s = socket.socket(socket.AF_UNIX)\n"
      "s.bind(socket_path)\n"
      "s.listen(1)\n"
      "os.write(report, b'ready\\n')\n"
      "os.close(report)\n"
      "c, _ = s.accept()\n"
      "data = b''\n"
      "while True:\n"
      "    chunk = c.recv(4096)\n"
      "    if not chunk: break\n"
      "    data += chunk\n"
      "open('" +
      out + "', 'wb').write(data)\n");
  // A descriptor someone in the viewer left open for its children.
  int leaked = open("/dev/zero", O_RDONLY);
  ASSERT_GE(leaked, 0);
  EXPECT_TRUE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0));
  close(leaked);
  EXPECT_TRUE(boxes.empty());
  std::string text;
  // WinHelpA returns once the request is sent, while the engine may still be writing it down. The
  // loop allows 500 waits of 10 ms, about five seconds, and stops at the first text it finds.
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::getline(in, text);
  }
  auto request = win::HelpProtocol::Decode(text);
  ASSERT_TRUE(request.has_value()) << text;
  EXPECT_EQ(request->command, HELP_CONTENTS);
  EXPECT_EQ(request->ownerRect, std::nullopt);  // no window that shows
  // The engine wrote this list before it began to listen, so it is complete once the request has
  // arrived.
  std::ifstream fds(out + ".fds");
  std::string inherited;
  std::getline(fds, inherited);
  // Only the report pipe may come through, as descriptor 3. The /dev/zero descriptor would add a
  // second entry.
  EXPECT_EQ(inherited, "3 pipe") << "the engine inherited descriptors it has no use for";
}

TEST_F(FakeEngineTest, ASocketOfAnotherKindIsNotTrusted) {
  // A plain file where the socket should be: not connected to, and the engine that
  // would replace it is started (here there is none).
  runtime.File("lumora-help", "");
  // The private runtime folder itself is fine, so only the kind of file at the socket's path
  // stands in the way. The call fails because SetUp named an engine that does not exist, and that
  // failure accounts for the one box.
  EXPECT_FALSE(WinHelpA(nullptr, "Lumora.hlp", HELP_CONTENTS, 0));
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
