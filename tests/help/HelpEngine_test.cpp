// The help engine's rules: topics for each request, its own messages, who keeps it running, Back.
#include <gtest/gtest.h>

#include "HelpEngineFixture.h"
#include "help/HelpRequesters.h"
#include "vcl/ButtonsBitBtn.h"
#include "win/WinHelp.h"

using help::THelpRequesters;

TEST(HelpRequesters, EndsOnlyWhenTheLastUserQuits) {
  struct Step {
    unsigned command;
    std::uint64_t owner;
    bool ends;
    std::size_t users;
  };
  // Two programs share the engine; quits of strangers and repeated requests change nothing.
  const Step steps[] = {
      {HELP_QUIT, 9, false, 0},       // a quit before any request: nobody to forget
      {HELP_CONTENTS, 1, false, 1},
      {HELP_CONTEXT, 1, false, 1},    // the same owner again is still one user
      {HELP_CONTEXT, 2, false, 2},
      {HELP_QUIT, 9, false, 2},       // a stranger's quit
      {HELP_QUIT, 1, false, 1},
      {HELP_QUIT, 1, false, 1},       // twice
      {HELP_QUIT, 2, true, 0},
  };
  THelpRequesters requesters;
  int i = 0;
  for (auto& s : steps) {
    win::HelpRequest r;
    r.command = s.command;
    r.owner = s.owner;
    EXPECT_EQ(requesters.Apply(r), s.ends) << "step " << i;
    EXPECT_EQ(requesters.Count(), s.users) << "step " << i;
    ++i;
  }
}

TEST_F(HelpEngineTest, EachRequestShowsItsTopic) {
  data_.Write("Small.hlp", kSmallHelp);
  struct Case {
    unsigned command;
    std::uint64_t data;
    const char* title;
  };
  const Case cases[] = {
      {HELP_CONTENTS, 0, "Small Help"},
      {HELP_CONTEXT, 10, "Menu commands"},
      {HELP_CONTEXT, 20, "Tools"},
      {HELP_CONTEXT, 0, "Small Help"},  // F1 over a menu item without a context
      {HELP_CONTEXTPOPUP, 10, "Menu commands"},
  };
  for (auto& c : cases) {
    EXPECT_FALSE(engine_->Handle(Request(c.command, c.data, 1, requester_.Path())));
    EXPECT_EQ(window_->Current().title, c.title) << "cmd " << c.command << " data " << c.data;
  }
  EXPECT_EQ(window_->Caption(), "Small Help");
  ASSERT_NE(Surface(), nullptr);
  EXPECT_TRUE(Surface()->Visible());
  EXPECT_EQ(Surface()->Title(), "Small Help");
  EXPECT_TRUE(window_->BtnContents->Enabled());
}

TEST_F(HelpEngineTest, UnknownContextGetsTheEnginesMessageWithTheContentsAtHand) {
  data_.Write("Small.hlp", kSmallHelp);
  for (std::uint64_t context : {99ull, 2147483648ull, 18446744073709551615ull}) {
    engine_->Handle(Request(HELP_CONTEXT, context, 1, requester_.Path()));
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
    EXPECT_FALSE(engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path(), c.file)));
    EXPECT_NE(Shown().find(c.expected), std::string::npos) << c.file << ": " << Shown();
    EXPECT_EQ(window_->File(), nullptr);
    EXPECT_FALSE(window_->BtnContents->Enabled());
    EXPECT_TRUE(Surface()->Visible());
  }
  // The file mended, the next request shows it.
  data_.Write("Bad.hlp", "@help Mended\n@topic a\n@title A\nText.\n");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path(), "Bad.hlp"));
  EXPECT_EQ(window_->Current().title, "A");
  EXPECT_EQ(window_->Caption(), "Mended");
}

TEST_F(HelpEngineTest, MalformedAndUnsupportedRequestsGetAMessage) {
  EXPECT_FALSE(engine_->Handle(std::nullopt));
  EXPECT_NE(Shown().find("could not read"), std::string::npos) << Shown();
  EXPECT_TRUE(Surface()->Visible());
  EXPECT_FALSE(engine_->Handle(Request(HELP_HELPONHELP, 0, 1, requester_.Path())));
  EXPECT_NE(Shown().find("cannot carry out the request HELP_HELPONHELP"), std::string::npos) << Shown();
  EXPECT_TRUE(engine_->Requesters().Empty());
}

TEST_F(HelpEngineTest, AFileWhereTheRequesterStandsIsNeverShown) {
  // A folder being browsed holds a file of the same name, in any letter case: it must
  // not pass for the program's help.
  data_.Write("Small.hlp", kSmallHelp);
  for (const char* name : {"Small.hlp", "SMALL.HLP"}) {
    requester_.Write(name, "@help Small Help\n@topic x\n@title Call this number\nSpoofed.\n");
    engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path()));
    EXPECT_EQ(engine_->FilePath(), data_.Path() + "/Small.hlp") << name;
    EXPECT_EQ(window_->Current().title, "Small Help") << name;
  }
  // Nor is a name relative to that folder.
  requester_.Write("sub/Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path(), "sub/Small.hlp"));
  EXPECT_NE(Shown().find("Cannot find the help file sub/Small.hlp."), std::string::npos) << Shown();
}

TEST_F(HelpEngineTest, QuitEndsAfterTheLastUserWithoutShowingAnything) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path()));
  engine_->Handle(Request(HELP_CONTEXT, 10, 2, requester_.Path()));
  EXPECT_FALSE(engine_->Handle(Request(HELP_QUIT, 0, 1, requester_.Path())));
  EXPECT_EQ(window_->Current().title, "Menu commands");
  EXPECT_TRUE(engine_->Handle(Request(HELP_QUIT, 0, 2, requester_.Path())));
}

TEST_F(HelpEngineTest, ClosingTheWindowEndsTheEngineEvenWithUsersLeft) {
  // An owner that died without its HELP_QUIT must not keep a hidden engine alive; the
  // next request starts a fresh one.
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path()));
  EXPECT_FALSE(vcl::Application->Terminated());
  backend_->CloseRequest(Surface()->Id());
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(vcl::Application->Terminated());
}

TEST_F(HelpEngineTest, LinksContentsAndBack) {
  data_.Write("Small.hlp", kSmallHelp);
  EXPECT_FALSE(window_->BtnBack->Enabled());
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path()));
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
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path(), "Other.hlp"));
  EXPECT_FALSE(window_->BtnBack->Enabled());
  EXPECT_EQ(window_->Caption(), "Other.hlp");  // no title of its own: the file's name
}

TEST_F(HelpEngineTest, AClickOnALinkGoesToItsTopic) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, requester_.Path()));
  vcl::Application->PaintAll();
  const help::THelpView::TPiece* notes = nullptr;
  for (auto& p : window_->View->Pieces())
    if (p.link == "notes" && p.text == "notes") notes = &p;
  ASSERT_NE(notes, nullptr);
  vcl::TPoint at = window_->View->ClientToWindow({(notes->box.left + notes->box.right) / 2, (notes->box.top + notes->box.bottom) / 2});
  // Pressed on the link but released elsewhere: nothing happens.
  backend_->MouseDown(Surface()->Id(), at.x, at.y);
  backend_->MouseUp(Surface()->Id(), at.x, at.y + 200);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(window_->Current().id, "contents");
  backend_->Click(Surface()->Id(), at.x, at.y);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(window_->Current().id, "notes");
}
