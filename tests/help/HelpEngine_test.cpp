// The help engine's rules: topics for each request, its own messages, who keeps it running, Back.
#include <gtest/gtest.h>

#include <set>

#include "HelpEngineFixture.h"
#include "help/HelpRequesters.h"
#include "vcl/ButtonsBitBtn.h"
#include "win/WinHelp.h"

using help::THelpRequesters;

TEST(HelpRequesters, EndsOnlyWhenTheLastUserQuits) {
  struct Step {
    unsigned command;
    std::uint64_t client, owner;
    bool ends;
    std::size_t users;
  };
  // Two viewers share the engine, each with its main window as owner, and both windows
  // have the same handle within their own process; quits of strangers and repeated
  // requests change nothing.
  const Step steps[] = {
      {HELP_QUIT, 0xa, 1, false, 0},  // a quit before any request: nobody to forget
      {HELP_CONTENTS, 0xa, 1, false, 1},
      {HELP_CONTEXT, 0xa, 1, false, 1},  // the same requester again is still one user
      {HELP_CONTEXT, 0xb, 1, false, 2},  // another process, the same window handle
      {HELP_QUIT, 0xc, 1, false, 2},     // a stranger's quit
      {HELP_QUIT, 0xa, 2, false, 2},     // another window of the first process
      {HELP_QUIT, 0xa, 1, false, 1},
      {HELP_QUIT, 0xa, 1, false, 1},  // twice
      {HELP_QUIT, 0xb, 1, true, 0},
  };
  THelpRequesters requesters([](pid_t) { return true; });
  int i = 0;
  for (auto& s : steps) {
    EXPECT_EQ(requesters.Apply(Request(s.command, 0, s.owner, "Small.hlp", s.client), 100), s.ends) << "step " << i;
    EXPECT_EQ(requesters.Count(), s.users) << "step " << i;
    ++i;
  }
}

TEST(HelpRequesters, AQuitAlsoForgetsThoseWhoEndedWithoutOne) {
  std::set<pid_t> running = {100, 200, 300};
  THelpRequesters requesters([&](pid_t pid) { return running.count(pid) != 0; });
  requesters.Apply(Request(HELP_CONTENTS, 0, 1, "Small.hlp", 0xa), 100);
  requesters.Apply(Request(HELP_CONTENTS, 0, 1, "Small.hlp", 0xb), 200);
  requesters.Apply(Request(HELP_CONTENTS, 0, 1, "Small.hlp", 0xc), 300);
  requesters.Apply(Request(HELP_CONTENTS, 0, 1, "Small.hlp", 0xd), 0);  // process not known: kept
  running.erase(200);                                                   // ended without its quit
  EXPECT_FALSE(requesters.Apply(Request(HELP_QUIT, 0, 1, "Small.hlp", 0xa), 100));
  EXPECT_EQ(requesters.Count(), 2u);
  EXPECT_FALSE(requesters.Has(0xb, 1));
  running.erase(300);
  EXPECT_TRUE(requesters.Apply(Request(HELP_QUIT, 0, 1, "Small.hlp", 0xd), 0));
}

TEST_F(HelpEngineTest, EachRequestShowsItsTopic) {
  data_.Write("Small.hlp", kSmallHelp);
  struct Case {
    unsigned command;
    std::uint64_t data;
    const char* title;
  };
  const Case cases[] = {
      {HELP_CONTENTS, 0, "Small Help"},         {HELP_CONTEXT, 10, "Menu commands"}, {HELP_CONTEXT, 20, "Tools"},
      {HELP_CONTEXT, 0, "Small Help"},  // F1 over a menu item without a context
      {HELP_CONTEXTPOPUP, 10, "Menu commands"},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(engine_->Handle(Request(c.command, c.data, 1)));
    EXPECT_EQ(window_->Current().title, c.title) << "cmd " << c.command << " data " << c.data;
  }
  EXPECT_EQ(window_->Caption(), "Small Help");
  ASSERT_NE(Surface(), nullptr);
  EXPECT_TRUE(Surface()->Visible());
  EXPECT_EQ(Surface()->Title(), "Small Help");
  EXPECT_TRUE(window_->BtnContents->Enabled());
}

TEST(HelpWindowPlace, BesideTheOwnerWhereTheScreenHasRoom) {
  const SIZE help{560, 480}, screen{1280, 1024};
  struct Case {
    const char* what;
    RECT owner;
    std::optional<POINT> at;
  };
  const Case cases[] = {
      {"room on the right", {100, 50, 664, 460}, POINT{664, 50}},
      {"only on the left", {700, 50, 1264, 460}, POINT{140, 50}},
      {"kept on the screen", {100, 700, 664, 1000}, POINT{664, 544}},
      {"above the screen's top", {100, -80, 664, 300}, POINT{664, 0}},
      {"neither side: below", {300, 10, 1100, 500}, POINT{300, 500}},
      {"below, moved onto the screen", {-100, 10, 1200, 500}, POINT{0, 500}},
      {"only above", {300, 520, 1100, 1000}, POINT{300, 40}},
      {"no room at all", {200, 200, 1100, 800}, std::nullopt},
      {"the whole screen", {0, 0, 1280, 1024}, std::nullopt},
      {"off the screen to the left", {-2000, 0, -1400, 400}, std::nullopt},
  };
  for (auto& c : cases) {
    auto at = help::THelpWnd::PlaceBeside(c.owner, help, screen);
    EXPECT_EQ(at, c.at) << c.what;
  }
}

TEST_F(HelpEngineTest, TheWindowOpensBesideItsOwnerAndThenStaysWhereTheUserPutsIt) {
  data_.Write("Small.hlp", kSmallHelp);
  auto ask = [&](unsigned command, RECT owner, std::uint64_t client = 0xc1) {
    win::HelpRequest r = Request(command, command == HELP_CONTEXT ? 10 : 0, 1, "Small.hlp", client);
    r.ownerRect = owner;
    engine_->Handle(r);
  };
  ask(HELP_CONTENTS, RECT{10, 20, 400, 320});
  ASSERT_TRUE(Surface()->Visible());
  RECT b = Surface()->Bounds();
  EXPECT_EQ(b.left, 400);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(window_->Left(), 400);
  // The user moves it; later requests, from this owner or another, leave it there.
  Surface()->SetBounds(30, 300, b.right - b.left, b.bottom - b.top);
  vcl::TBackendEvent moved;
  moved.kind = vcl::TEventKind::Move;
  moved.surface = Surface()->Id();
  moved.x = 30;
  moved.y = 300;
  backend_->Push(moved);
  vcl::Application->ProcessMessages();
  ask(HELP_CONTEXT, RECT{10, 20, 400, 320});
  ask(HELP_CONTENTS, RECT{500, 0, 900, 300}, 0xc2);
  b = Surface()->Bounds();
  EXPECT_EQ(b.left, 30);
  EXPECT_EQ(b.top, 300);
  EXPECT_EQ(window_->Current().title, "Small Help");
}

TEST_F(HelpEngineTest, WithoutRoomBesideItsOwnerTheWindowSystemPlacesIt) {
  data_.Write("Small.hlp", kSmallHelp);
  win::HelpRequest r = Request(HELP_CONTENTS, 0, 1);
  r.ownerRect = RECT{0, 0, 1024, 768};
  engine_->Handle(r);
  EXPECT_EQ(window_->Position(), vcl::poDefault);
  EXPECT_TRUE(Surface()->Visible());
}

TEST_F(HelpEngineTest, UnknownContextGetsTheEnginesMessageWithTheContentsAtHand) {
  data_.Write("Small.hlp", kSmallHelp);
  for (std::uint64_t context : {99ull, 2147483648ull, 18446744073709551615ull}) {
    engine_->Handle(Request(HELP_CONTEXT, context, 1));
    EXPECT_NE(Shown().find("There is no topic with the context number " + std::to_string(context) + " in Small.hlp."),
              std::string::npos)
        << Shown();
    EXPECT_TRUE(window_->BtnContents->Enabled());
  }
  // The message's own link leads to the contents.
  std::string link;
  for (auto& p : window_->View->Pieces())
    if (!p.link.empty()) link = p.link;
  ASSERT_EQ(link, "contents");
  window_->FollowLink(link);
  EXPECT_EQ(window_->Current().id, "contents");
}

TEST_F(HelpEngineTest, FileProblemsAreShownInTheWindow) {
  data_.Write("Bad.hlp", "@help Bad\n@topic a\n@tittle A\n");
  data_.Write("Folder.hlp/x", "");
  struct Case {
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {"Nope.hlp", "Cannot find the help file Nope.hlp."},
      {"Folder.hlp", "Cannot find the help file Folder.hlp."},  // a folder is not a help file
      {"", "Cannot find the help file (no name)."},
      {"Bad.hlp", "Bad.hlp(3): unknown directive '@tittle'"},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(engine_->Handle(Request(HELP_CONTENTS, 0, 1, c.file)));
    EXPECT_NE(Shown().find(c.expected), std::string::npos) << c.file << ": " << Shown();
    EXPECT_EQ(window_->File(), nullptr);
    EXPECT_FALSE(window_->BtnContents->Enabled());
    EXPECT_TRUE(Surface()->Visible());
  }
  // The file mended, the next request shows it.
  data_.Write("Bad.hlp", "@help Mended\n@topic a\n@title A\nText.\n");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Bad.hlp"));
  EXPECT_EQ(window_->Current().title, "A");
  EXPECT_EQ(window_->Caption(), "Mended");
}

TEST_F(HelpEngineTest, MalformedAndUnsupportedRequestsGetAMessage) {
  EXPECT_FALSE(engine_->Handle(std::nullopt));
  EXPECT_NE(Shown().find("could not read"), std::string::npos) << Shown();
  EXPECT_TRUE(Surface()->Visible());
  EXPECT_FALSE(engine_->Handle(Request(HELP_HELPONHELP, 0, 1)));
  EXPECT_NE(Shown().find("cannot carry out the request HELP_HELPONHELP"), std::string::npos) << Shown();
  EXPECT_TRUE(engine_->Requesters().Empty());
}

TEST_F(HelpEngineTest, AFileWhereTheRequesterStandsIsNeverShown) {
  // The engine starts in the folder the viewer is browsing, which holds a file of the
  // same name in any letter case: it must not pass for the program's help.
  data_.Write("Small.hlp", kSmallHelp);
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(requester_.Path().c_str()), 0);
  for (const char* name : {"Small.hlp", "SMALL.HLP"}) {
    requester_.Write(name, "@help Small Help\n@topic x\n@title Call this number\nSpoofed.\n");
    engine_->Handle(Request(HELP_CONTENTS, 0, 1));
    EXPECT_EQ(engine_->FilePath(), data_.Path() + "/Small.hlp") << name;
    EXPECT_EQ(window_->Current().title, "Small Help") << name;
  }
  // Nor is a name relative to that folder.
  requester_.Write("sub/Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "sub/Small.hlp"));
  EXPECT_NE(Shown().find("Cannot find the help file sub/Small.hlp."), std::string::npos) << Shown();
  ASSERT_EQ(chdir(cwd), 0);
  std::free(cwd);
}

TEST_F(HelpEngineTest, QuitEndsAfterTheLastUserWithoutShowingAnything) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  engine_->Handle(Request(HELP_CONTEXT, 10, 2));
  EXPECT_FALSE(engine_->Handle(Request(HELP_QUIT, 0, 1)));
  EXPECT_EQ(window_->Current().title, "Menu commands");
  EXPECT_FALSE(engine_->Handle(Request(HELP_QUIT, 0, 2, "Small.hlp", 0xc2)));  // the same window of another process
  EXPECT_TRUE(engine_->Handle(Request(HELP_QUIT, 0, 2)));
}

TEST_F(HelpEngineTest, ClosingTheWindowEndsTheEngineEvenWithUsersLeft) {
  // An owner that died without its HELP_QUIT must not keep a hidden engine alive; the
  // next request starts a fresh one.
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  EXPECT_FALSE(vcl::Application->Terminated());
  backend_->CloseRequest(Surface()->Id());
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(HelpEngineTest, LinksContentsAndBack) {
  data_.Write("Small.hlp", kSmallHelp);
  EXPECT_FALSE(window_->BtnBack->Enabled());
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  EXPECT_FALSE(window_->BtnBack->Enabled());
  window_->FollowLink("10");
  window_->FollowLink("contents");
  window_->FollowLink("notes");
  EXPECT_EQ(window_->Current().id, "notes");
  ASSERT_TRUE(window_->BtnBack->Enabled());
  const char* back[] = {"contents", "menu", "contents"};
  for (auto id : back) {
    window_->BtnBack->Click();
    EXPECT_EQ(window_->Current().id, id);
  }
  EXPECT_FALSE(window_->BtnBack->Enabled());
  window_->FollowLink("notes");
  window_->BtnContents->Click();
  EXPECT_EQ(window_->Current().id, "contents");
  window_->BtnBack->Click();
  EXPECT_EQ(window_->Current().id, "notes");
  // A message is returned to as it was.
  window_->ShowContext(99);
  window_->FollowLink("contents");
  window_->BtnBack->Click();
  EXPECT_EQ(window_->Current().title, "Help");
  window_->BtnBack->Click();
  EXPECT_EQ(window_->Current().id, "notes");
  // Another file starts a new history.
  data_.Write("Other.hlp", "@topic o\n@title Other\nText.\n");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Other.hlp"));
  EXPECT_FALSE(window_->BtnBack->Enabled());
  EXPECT_EQ(window_->Caption(), "Other.hlp");  // no title of its own: the file's name
}

TEST_F(HelpEngineTest, AClickOnALinkGoesToItsTopic) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  vcl::Application->PaintAll();
  const help::THelpView::TPiece* notes = nullptr;
  for (auto& p : window_->View->Pieces())
    if (p.link == "notes" && p.text == "notes") notes = &p;
  ASSERT_NE(notes, nullptr);
  vcl::TPoint at = window_->View->ClientToWindow(
      {(notes->box.left + notes->box.right) / 2, (notes->box.top + notes->box.bottom) / 2});
  // Pressed on the link but released elsewhere: nothing happens.
  backend_->MouseDown(Surface()->Id(), at.x, at.y);
  backend_->MouseUp(Surface()->Id(), at.x, at.y + 200);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(window_->Current().id, "contents");
  backend_->Click(Surface()->Id(), at.x, at.y);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(window_->Current().id, "notes");
}
