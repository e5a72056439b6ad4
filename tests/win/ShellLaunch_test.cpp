// ShellExecuteA through GIO to a fake desktop: the default application gets the file
// itself (no shell), in the requested folder; a mailto: URI reaches its handler escaped.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestFolder.h"
#include "win/WinShell.h"

namespace {

// Launches files and links through ShellExecuteA and checks what the started program was given.
// The suite setup builds a small desktop in a temporary folder, with two applications whose
// command is a recorder script and a list that makes them the defaults for BMP files and mailto:
// links. The recorder writes its working folder and its arguments, one to a line, to an .out file,
// which the tests read back through WaitFor. The folder is shared by the whole suite, so SetUp
// removes the .out files before each test; otherwise the answer to an earlier launch could be
// read.
class ShellLaunchTest : public ::testing::Test {
 protected:
  // GIO reads the desktop's configuration once per process: set it up before any use.
  // The folder lives as long as the process, since GIO keeps what it read.
  static void SetUpTestSuite() {
    // With --gtest_repeat the suite is set up again in the same process. The first folder is kept
    // then, because GIO already holds its paths.
    if (desktop != nullptr) return;
    desktop = new TestFolder;
    std::atexit([] { delete desktop; });
    desktop->Folder("data");
    desktop->Folder("data/applications");
    desktop->Folder("config");
    // The first argument names the output file and is shifted off, so only what the launch added
    // is recorded. The text goes to a .tmp file that is then renamed: WaitFor takes the file as
    // soon as it exists and must not find it half written.
    desktop->File("recorder",
                  "#!/bin/sh\n"
                  "out=\"$1\"; shift\n"
                  "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                  "mv \"$out.tmp\" \"$out\"\n");
    chmod(desktop->Path("recorder").c_str(), 0755);
    // In Exec, %f stands for a local path and %u for a URI. The viewer's line becomes "recorder,
    // viewer.out, %f", so the recorder sees the file as its second argument.
    auto App = [](const std::string& name, const std::string& field, const std::string& type) {
      desktop->File("data/applications/" + name + ".desktop",
                    "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + desktop->Path("recorder") + " " +
                        desktop->Path(name + ".out") + " " + field + "\nMimeType=" + type + ";\n");
    };
    App("viewer", "%f", "image/bmp");
    App("mailer", "%u", "x-scheme-handler/mailto");
    desktop->File("config/mimeapps.list",
                  "[Default Applications]\nimage/bmp=viewer.desktop\nx-scheme-handler/mailto=mailer.desktop\n");
    setenv("XDG_DATA_HOME", desktop->Path("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (desktop->Path("data") + ":/usr/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", desktop->Path("config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", desktop->Path("config").c_str(), 1);
  }
  void SetUp() override {
    unlink(desktop->Path("viewer.out").c_str());
    unlink(desktop->Path("mailer.out").c_str());
  }
  static std::string WaitFor(const std::string& name) {
    // The handler runs as a process of its own, so its file may appear after ShellExecuteA has
    // returned. 500 rounds of 10 ms give it about five seconds.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(desktop->Path(name));
      if (in) {
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<nothing>";
  }
  static TestFolder* desktop;
};

TestFolder* ShellLaunchTest::desktop = nullptr;

TEST_F(ShellLaunchTest, FileGoesToItsDefaultApplicationAsOneArgument) {
  TestFolder pictures;
  pictures.MountAsD();
  pictures.Folder("Holiday");
  // A name a shell would take apart; it must arrive whole.
  pictures.File("Holiday/Beach; touch $(echo pwned) 'x'.bmp", "BM");
  INT_PTR r = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, nullptr, "d:\\holiday\\beach; touch $(echo pwned) 'x'.bmp", "", "d:\\holiday", SW_SHOW));
  // ShellExecuteA reports success by a value above 32; smaller values are error codes.
  ASSERT_GT(r, 32);
  EXPECT_EQ(WaitFor("viewer.out"),
            pictures.Path("Holiday") + "\n" + pictures.Path("Holiday/Beach; touch $(echo pwned) 'x'.bmp") + "\n");
  // The launch folder is Holiday, so a shell that ran the touch in the name would have left its
  // file there.
  EXPECT_FALSE(std::ifstream(pictures.Path("Holiday/pwned")).good());
}

TEST_F(ShellLaunchTest, MailtoReachesItsHandlerWithTheSpacesEscaped) {
  INT_PTR r = reinterpret_cast<INT_PTR>(ShellExecuteA(GetDesktopWindow(), nullptr,
                                                      "mailto:ann@example.org?subject=About Lumora v2.1", nullptr,
                                                      nullptr, SW_SHOWNORMAL));
  ASSERT_GT(r, 32);
  std::string got = WaitFor("mailer.out");
  // The line breaks on both sides pin the URI to a whole line, after the one for the working
  // folder.
  EXPECT_NE(got.find("\nmailto:ann@example.org?subject=About%20Lumora%20v2.1\n"), std::string::npos) << got;
}

TEST_F(ShellLaunchTest, NoAssociation) {
  TestFolder pictures;
  pictures.MountAsD();
  pictures.File("notes.zzqx-unknown", "\x01\x02\x03");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "d:\\notes.zzqx-unknown", "", "d:\\", SW_SHOW)),
            SE_ERR_NOASSOC);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "zzqx-none:thing", nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
}

}  // namespace
