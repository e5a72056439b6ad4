// The help socket: its mode, one engine per path, the peer check, and reading request lines safely.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <map>
#include <vector>

#include "HelpEngineFixture.h"
#include "help/HelpServer.h"
#include "rtl/SysUtils.h"
#include "win/WinHelp.h"

using help::THelpServer;

namespace {

// Returns a connected descriptor that the caller must close, or -1 with the socket already closed
// when nothing accepts connections at the path. Tests use that -1 to tell whether an engine still
// listens there.
int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A short write counts as a failure too. ASSERT_EQ leaves just this helper, so the calling test is
// marked failed but runs on.
void Send(int fd, const std::string& text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

class HelpServerTest : public ::testing::Test {
 protected:
  // Runs one round of the server and collects what it hands over, in order; nullopt stands for a
  // malformed line. The sender's process id is dropped. Time is a parameter, so a test can pass a
  // timeout without waiting for it.
  std::vector<std::optional<win::HelpRequest>> Poll(THelpServer& server, std::int64_t now = 0) {
    std::vector<std::optional<win::HelpRequest>> got;
    server.Poll(now, [&](const std::optional<win::HelpRequest>& r, pid_t) { got.push_back(r); });
    return got;
  }
  std::string Path() const { return folder_.Path() + "/sock"; }
  TempFolder folder_;
};

}  // namespace

TEST(HelpServerPeers, OnlyTheSameUserIsServed) {
  struct Case {
    uid_t peer, self;
    bool allowed;
  };
  // The rule is equality and nothing else: root (0) gets no exception as peer, nor does an engine
  // run by root serve user 1000.
  const Case cases[] = {{1000, 1000, true}, {1001, 1000, false}, {0, 1000, false}, {1000, 0, false}, {0, 0, true}};
  for (auto& c : cases) EXPECT_EQ(THelpServer::PeerAllowed(c.peer, c.self), c.allowed) << c.peer << " " << c.self;
}

TEST_F(HelpServerTest, ListensPrivatelyAndDecodesEachLine) {
  THelpServer server(Path());
  server.Listen();
  struct stat st;
  // lstat rather than stat, so that a link to a socket would not pass for the socket itself.
  ASSERT_EQ(lstat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  win::HelpRequest request = Request(HELP_CONTEXT, 10, 0x55d0c2a0, "My Help.hlp");
  // Both connections are made, written and closed before the server first looks. What was sent
  // stays readable after the close, and the order of connecting gives the order of the results
  // below.
  int a = Connect(Path()), b = Connect(Path());
  ASSERT_GE(a, 0);
  Send(a, win::HelpProtocol::Encode(request));
  close(a);
  Send(b, "LUMORA-HELP/2 cmd=x\n");  // malformed
  close(b);
  ASSERT_TRUE(server.Wait(1000));
  auto got = Poll(server);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0].has_value());
  EXPECT_EQ(*got[0], request);
  EXPECT_FALSE(got[1].has_value());
  EXPECT_EQ(server.PendingCount(), 0u);
}

TEST_F(HelpServerTest, EachLineComesWithTheProcessThatSentIt) {
  THelpServer server(Path());
  server.Listen();
  // Two requesters in two processes, as two viewers are.
  std::vector<pid_t> children;
  for (std::uint64_t client : {0xa1, 0xb2}) {
    pid_t child = fork();
    if (child == 0) {
      int fd = Connect(Path());
      std::string line = win::HelpProtocol::Encode(Request(HELP_CONTENTS, 0, 1, "Small.hlp", client));
      // _exit skips the destructors and exit handlers the child inherited by fork; a normal exit
      // could run cleanup that belongs to the parent.
      _exit(fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    children.push_back(child);
  }
  std::map<std::uint64_t, pid_t> from;
  // The children may arrive in any order and in different rounds, so this polls until both are in.
  // 100 rounds of at most 50 ms bound the waiting to about 5 seconds.
  for (int round = 0; round < 100 && from.size() < 2; ++round) {
    server.Wait(50);
    server.Poll(0, [&](const std::optional<win::HelpRequest>& r, pid_t peer) {
      if (r) from[r->client] = peer;
    });
  }
  for (pid_t child : children) waitpid(child, nullptr, 0);
  // A client that never arrived reads as process 0 here, so a lost request fails the comparison.
  EXPECT_EQ(from[0xa1], children[0]);
  EXPECT_EQ(from[0xb2], children[1]);
}

TEST_F(HelpServerTest, ALineInPiecesIsReadWhenItIsWhole) {
  THelpServer server(Path());
  server.Listen();
  std::string line = win::HelpProtocol::Encode(Request(HELP_CONTENTS, 0, 1));
  int fd = Connect(Path());
  Send(fd, line.substr(0, 10));
  server.Wait(200);
  EXPECT_TRUE(Poll(server).empty());
  // The unfinished line is held with its open connection from one poll to the next, and the rest
  // is joined to it.
  EXPECT_EQ(server.PendingCount(), 1u);
  Send(fd, line.substr(10));
  server.Wait(200);
  auto got = Poll(server);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].has_value());
  close(fd);
}

TEST_F(HelpServerTest, CutShortOverlongAndSilentPeersNeverHangIt) {
  THelpServer server(Path());
  server.Listen();
  int cut = Connect(Path());
  Send(cut, "LUMORA-HELP/2 cmd=3 data=0");
  close(cut);
  int empty = Connect(Path());
  close(empty);
  int overlong = Connect(Path());
  // There is no line end and the peer stays open until the end of the test, so it must be the
  // length that gets this line refused.
  Send(overlong, std::string(win::HelpProtocol::kMaxLine + 10, 'a'));
  int silent = Connect(Path());
  usleep(50000);
  auto got = Poll(server, 0);
  // The cut line and the overlong one are malformed; the empty connection says nothing.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[0].has_value());
  EXPECT_FALSE(got[1].has_value());
  EXPECT_EQ(server.PendingCount(), 1u);  // the silent one, until its time is up
  // The clock jumps one past the limit. The silent peer is dropped without a callback, unlike the
  // cut line, which was reported as malformed.
  EXPECT_TRUE(Poll(server, THelpServer::kLineTimeoutMs + 1).empty());
  EXPECT_EQ(server.PendingCount(), 0u);
  close(overlong);
  close(silent);
}

TEST_F(HelpServerTest, OneEnginePerSocketAndStaleSocketsGo) {
  {
    THelpServer first(Path());
    first.Listen();
    THelpServer second(Path());
    EXPECT_THROW(second.Listen(), rtl::Exception);
  }  // the refused one must not have taken the first one's socket with it
  // ...checked here: the first one removed its own socket at its end.
  struct stat st;
  EXPECT_NE(lstat(Path().c_str(), &st), 0);

  THelpServer first(Path());
  first.Listen();
  {
    // Here the refused server is destroyed while the first still listens, so the connection below
    // would fail if its destructor removed the socket file.
    THelpServer second(Path());
    EXPECT_THROW(second.Listen(), rtl::Exception);
  }
  int fd = Connect(Path());
  ASSERT_GE(fd, 0) << "the running engine lost its socket";
  close(fd);

  // A socket left behind by an engine that died.
  std::string stale = folder_.Path() + "/stale";
  {
    // Closing a bound socket does not remove its file, and with no listener behind it a connection
    // is refused. Listen has to take over such a path instead of reporting a running engine.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
  }
  THelpServer revived(stale);
  EXPECT_NO_THROW(revived.Listen());
}

TEST_F(HelpServerTest, AStoppedEngineStillHoldsItsSocket) {
  // An engine that listens but takes nothing, its queue full: a new one must refuse to
  // start at once rather than wait for it, and must leave its socket alone.
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, Path().c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(s, 0), 0);
  // With a backlog of 0 this one unaccepted connection fills the queue on Linux, so a further
  // blocking connect would wait.
  int queued = Connect(Path());
  ASSERT_GE(queued, 0);
  // Listen runs on another thread so that a hang shows as a timeout.
  auto listen = std::async(std::launch::async, [&] {
    THelpServer second(Path());
    try {
      second.Listen();
      return std::string("listening");
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
  });
  bool returned = listen.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  close(queued);
  // Closing the listener releases a connect still blocked on it. This has to come before the
  // ASSERT: the future's destructor waits for its task, so leaving the test earlier could hang it.
  close(s);
  ASSERT_TRUE(returned) << "the new engine waited for the stopped one";
  EXPECT_NE(listen.get().find("already running"), std::string::npos);
  struct stat st;
  EXPECT_EQ(lstat(Path().c_str(), &st), 0);
}

TEST_F(HelpServerTest, SomethingElseAtThePathIsLeftAlone) {
  std::string file = folder_.Write("sock", "keep me");
  THelpServer server(file);
  // The path holds an ordinary file, not a stale socket, so Listen must throw rather than clear it
  // away; reading the text back shows it was neither replaced nor emptied.
  EXPECT_THROW(server.Listen(), rtl::Exception);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
}

TEST_F(HelpEngineTest, ARequestOverTheSocketShowsItsTopic) {
  data_.Write("Small.hlp", kSmallHelp);
  help::THelpServer server(data_.Path() + "/sock");
  server.Listen();
  int fd = Connect(data_.Path() + "/sock");
  // The whole path in one go: context 20 is encoded, sent, decoded by Poll and handled by the
  // engine, which shows "Tools" and records window 7 of client 0xc1 as a user.
  Send(fd, win::HelpProtocol::Encode(Request(HELP_CONTEXT, 20, 7)));
  close(fd);
  server.Wait(1000);
  server.Poll(0, [&](const std::optional<win::HelpRequest>& r, pid_t peer) { engine_->Handle(r, peer); });
  EXPECT_EQ(window_->Current().title, "Tools");
  EXPECT_TRUE(engine_->Requesters().Has(0xc1, 7));
}
