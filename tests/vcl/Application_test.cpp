// The application object on the headless backend: error display, guard, modal loop, closing, start state.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "rtl/SysUtils.h"
#include "vcl/MsgBox.h"
#include "vcl/Panel.h"
#include "vcl/Timer.h"
#include "win/WinUser.h"

using namespace vcl;

TEST(ErrorText, FullStopRule) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File access denied", "File access denied."},
      {"Bitmap image is not valid", "Bitmap image is not valid."},
      {"Already ended.", "Already ended."},
      {"Unknown picture file extension (.gif)", "Unknown picture file extension (.gif)"},
      {"Stop!", "Stop!"},
      {"dash-", "dash-"},
      {"quoted'", "quoted'"},
      {"trailing space ", "trailing space "},
      {"comma,", "comma,"},   // ',' is 44
      {"slash/", "slash/."},  // '/' is 47, above the full stop
      {"digit 7", "digit 7."},
      {"colon:", "colon:."},
      {"question?", "question?."},
      {"", ""},
      {"\xE9", "\xE9."},  // a byte above 127 counts by its code, not as negative
  };
  for (const Case& c : cases) EXPECT_EQ(TApplication::ErrorText(c.message), c.shown) << c.message;
}

namespace {

const char* const kMain = "object MainForm: TForm\n  Caption = 'Main'\n  Width = 300\n  Height = 200\nend\n";
const char* const kOther = "object Other: TForm\n  Caption = 'Other'\n  Width = 200\n  Height = 100\nend\n";

}  // namespace

// The box: the text with its full stop, the title as caption, the stop icon, one OK
// button; the other windows disabled while it is up; the active window active again.
TEST_F(HeadlessTest, ErrorDisplayShowsBoxAndRestores) {
  Application->SetTitle("Picture Viewer");
  TForm* main = nullptr;
  TForm* other = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  Application->CreateForm(other, kOther, "Other.dfm");
  main->Show();
  other->Show();
  ASSERT_EQ(Screen->ActiveForm(), other);
  int seen = 0;
  backend_->SetIdleScript([&] {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    if (!box) return false;
    ++seen;
    EXPECT_EQ(box->Caption(), "Picture Viewer");
    EXPECT_EQ(box->MessageText(), "Bitmap image is not valid.");
    EXPECT_EQ(box->IconKind(), TBoxIcon::Stop);
    EXPECT_EQ(box->ButtonCaptions(), (std::vector<std::string>{"OK"}));
    EXPECT_EQ(box->BorderStyle(), bsDialog);
    EXPECT_FALSE(main->WindowEnabled());
    EXPECT_FALSE(other->WindowEnabled());
    EXPECT_TRUE(box->WindowEnabled());
    // Centred on the screen.
    EXPECT_EQ(box->Left(), (1024 - box->Width()) / 2);
    EXPECT_EQ(box->Top(), (768 - box->Height()) / 2);
    backend_->Key(box->Surface()->Id(), VK_RETURN);
    return true;
  });
  Application->ShowException("Bitmap image is not valid");
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(main->WindowEnabled());
  EXPECT_TRUE(other->WindowEnabled());
  EXPECT_EQ(Screen->ActiveForm(), other);
  // The box is gone, not hidden.
  EXPECT_EQ(Application->Forms().size(), 2u);
}

// Input to a disabled window does nothing while the box is up; Esc closes an OK box too.
TEST_F(HeadlessTest, ErrorDisplayBlocksOtherWindows) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  auto* panel = new TPanel(main);
  panel->SetParent(main);
  panel->SetBounds(0, 0, 100, 100);
  int clicks = 0;
  panel->OnClick = [&](TObject*) { ++clicks; };
  main->Show();
  int step = 0;
  backend_->SetIdleScript([&] {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    if (!box) return false;
    if (step++ == 0) {
      TPoint p = panel->ClientToWindow({10, 10});
      backend_->Click(Id(*main), p.x, p.y);
      backend_->CloseRequest(Id(*main));  // a disabled window ignores its close box too
    } else {
      backend_->Key(box->Surface()->Id(), VK_ESCAPE);
    }
    return true;
  });
  Application->ShowException("x");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(step, 2);
  EXPECT_FALSE(Application->Terminated());
}

// A failure in a dispatched event is caught, shown, and the loop goes on.
TEST_F(HeadlessTest, GuardShowsFailureOfAnEvent) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  auto* panel = new TPanel(main);
  panel->SetParent(main);
  panel->SetBounds(0, 0, 100, 100);
  int clicks = 0;
  panel->OnClick = [&](TObject*) {
    ++clicks;
    throw rtl::EInvalidGraphic("Bitmap image is not valid");
  };
  main->Show();
  std::vector<std::string> shown;
  backend_->SetIdleScript([&] {
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm())) {
      shown.push_back(box->MessageText());
      backend_->Key(box->Surface()->Id(), VK_RETURN);
      return true;
    }
    return false;
  });
  TPoint p = panel->ClientToWindow({10, 10});
  backend_->Click(Id(*main), p.x, p.y);
  Application->ProcessMessages();
  backend_->Advance(1000);  // no double click
  backend_->Click(Id(*main), p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"Bitmap image is not valid.", "Bitmap image is not valid."}));
}

// A failure in OnCreate is shown and creation goes on: the form still becomes the main form.
TEST_F(HeadlessTest, GuardAroundOnCreate) {
  TForm* main = new TForm(Application);
  main->OnCreate = [](TObject*) { throw rtl::Exception("Cannot create"); };
  std::string shown;
  backend_->SetIdleScript([&] {
    if (auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm())) {
      shown = box->MessageText();
      backend_->Key(box->Surface()->Id(), VK_RETURN);
      return true;
    }
    return false;
  });
  Application->FinishCreateForm(main, kMain, "Main.dfm");
  EXPECT_EQ(shown, "Cannot create.");
  EXPECT_EQ(Application->MainForm(), main);
}

// ShowModal: others disabled, a nested loop until ModalResult; hidden, not freed, after.
TEST_F(HeadlessTest, ModalLoop) {
  TForm* main = nullptr;
  TForm* box = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  Application->CreateForm(box, kOther, "Other.dfm");
  main->Show();
  Screen->SetCursor(crHourGlass);
  bool checked = false;
  backend_->SetIdleScript([&] {
    if (Screen->ActiveForm() != box || checked) return false;
    checked = true;
    EXPECT_FALSE(main->WindowEnabled());
    EXPECT_TRUE(box->InModalLoop());
    // A modal window comes up with the normal pointer.
    EXPECT_EQ(Screen->Cursor(), crDefault);
    box->SetModalResult(mrOk);
    return true;
  });
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_TRUE(checked);
  // It belongs to the window it was opened from, which the window system keeps it above.
  EXPECT_EQ(backend_->FindSurface(box->Surface()->Id())->OwnerId(), main->Surface()->Id());
  EXPECT_FALSE(box->Visible());
  EXPECT_TRUE(main->WindowEnabled());
  EXPECT_EQ(Screen->ActiveForm(), main);
  // Closing a modal form by its caption gives Cancel, and hides it again.
  backend_->SetIdleScript([&] {
    if (Screen->ActiveForm() != box || !box->Visible()) return false;
    backend_->CloseRequest(Id(*box));
    return true;
  });
  EXPECT_EQ(box->ShowModal(), mrCancel);
  EXPECT_FALSE(box->Visible());
  EXPECT_THROW(
      {
        box->Show();
        box->ShowModal();
      },
      rtl::EInvalidOperation);
}

// A close request on the main form ends the program: forms freed newest first, the main
// form hidden before its OnDestroy.
TEST_F(HeadlessTest, ClosingTheMainFormEndsTheProgram) {
  TForm* main = nullptr;
  TForm* about = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  Application->CreateForm(about, kOther, "Other.dfm");
  std::vector<std::string> log;
  main->OnDestroy = [&](TObject*) { log.push_back(main->Visible() ? "main visible" : "main hidden"); };
  about->OnDestroy = [&](TObject*) { log.push_back("about"); };
  backend_->SetIdleScript([&] {
    if (!main->Visible()) return false;
    backend_->CloseRequest(Id(*main));
    return true;
  });
  Application->Run();
  EXPECT_EQ(log, (std::vector<std::string>{"about", "main hidden"}));
  EXPECT_TRUE(Application->Forms().empty());
}

// Alt+F4 is the same close request.
TEST_F(HeadlessTest, AltF4Closes) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  backend_->SetIdleScript([&] {
    if (!main->Visible()) return false;
    backend_->Key(Id(*main), VK_F4, kmAlt);
    return true;
  });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(HeadlessTest, StartShowCommand) {
  struct Case {
    int command;
    TShowCommand state;
  } cases[] = {{1, scNormal}, {3, scMaximized}, {7, scMinNoActive}, {0, scNormal}, {2, scNormal},  {4, scNormal},
               {5, scNormal}, {6, scNormal},    {8, scNormal},      {9, scNormal}, {10, scNormal}, {11, scNormal}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    TForm* main = nullptr;
    Application->CreateForm(main, kMain, "Main.dfm");
    Application->SetStartShowCommand(c.command);
    TShowCommand seen = scHide;
    TWindowState state = wsNormal;
    backend_->SetIdleScript([&] {
      if (seen != scHide) return false;
      seen = main->Surface()->ShowState();
      state = main->WindowState();  // the form is freed when Run ends
      backend_->CloseRequest(Id(*main));
      return true;
    });
    Application->Run();
    EXPECT_EQ(seen, c.state) << "show command " << c.command;
    EXPECT_EQ(state, c.command == 3 ? wsMaximized : c.command == 7 ? wsMinimized : wsNormal) << c.command;
  }
}

// Timers run from the message loop on the fake clock.
TEST_F(HeadlessTest, TimersFireOnTheClock) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  main->Show();
  int fired = 0;
  int id = Application->SetTimer(100, [&] { ++fired; });
  std::int64_t start = backend_->Now();
  while (fired < 3) Application->HandleMessage();
  EXPECT_GE(backend_->Now() - start, 300);
  Application->KillTimer(id);
  backend_->Advance(1000);
  Application->ProcessMessages();
  EXPECT_EQ(fired, 3);
}

// TTimer follows Enabled and Interval, and stops when freed.
TEST_F(HeadlessTest, TimerComponent) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  main->Show();
  auto* timer = new TTimer(main);
  timer->SetInterval(50);
  int ticks = 0;
  timer->OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    ++ticks;
  };
  while (ticks < 2) Application->HandleMessage();
  timer->SetEnabled(false);
  backend_->Advance(500);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 2);
  timer->SetEnabled(true);
  backend_->Advance(60);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 3);
  delete timer;
  backend_->Advance(500);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 3);
}

// The two explicit boxes: the message dialog captioned by its kind, and the plain box
// with the title; an OK box closes by Enter and by Esc.
TEST_F(HeadlessTest, MessageDialogAndPlainBox) {
  Application->SetTitle("Picture Viewer");
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  main->Show();
  struct Seen {
    std::string caption, text;
    TBoxIcon icon;
    std::vector<std::string> buttons;
  } seen;
  int key = VK_RETURN;
  backend_->SetIdleScript([&] {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    if (!box) return false;
    seen = {box->Caption(), box->MessageText(), box->IconKind(), box->ButtonCaptions()};
    backend_->Key(box->Surface()->Id(), key);
    return true;
  });
  EXPECT_EQ(MessageDlg("No application is associated with this file", mtError, {mbOK}, 0), mrOk);
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.icon, TBoxIcon::Stop);
  EXPECT_EQ(seen.text, "No application is associated with this file");  // no full stop added here
  key = VK_ESCAPE;
  EXPECT_EQ(Application->MessageBox("failed to launch web browser", Application->Title(), MB_OK), IDOK);
  EXPECT_EQ(seen.caption, "Picture Viewer");
  EXPECT_EQ(seen.icon, TBoxIcon::None);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(Screen->ActiveForm(), main);
}

// A long text wraps so the box is at most about half the screen wide.
TEST_F(HeadlessTest, MessageBoxWrapsLongText) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  int width = 0;
  std::size_t lines = 0;
  backend_->SetIdleScript([&] {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    if (!box) return false;
    width = box->Width();
    lines = box->Lines().size();
    backend_->Key(box->Surface()->Id(), VK_RETURN);
    return true;
  });
  vcl::MessageBox(text, "T", MB_OK);
  EXPECT_GT(lines, 1u);
  EXPECT_LE(width, 1024 / 2 + 2 * 12 + 2 * TFrameMetrics::kDialogFrame);
}

// A form whose OnClose asks to be freed is freed after the event, with its OnDestroy.
TEST_F(HeadlessTest, CloseWithCaFreeReleases) {
  TForm* main = nullptr;
  TForm* other = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  Application->CreateForm(other, kOther, "Other.dfm");
  main->Show();
  other->Show();
  bool destroyed = false;
  other->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  other->OnDestroy = [&](TObject*) { destroyed = true; };
  backend_->CloseRequest(Id(*other));
  Application->ProcessMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Application->Forms().size(), 1u);
  EXPECT_FALSE(Application->Terminated());
}

// The window calls of the layers below: a form's place on the screen, and the error box
// as the component library draws it.
TEST_F(HeadlessTest, AnswersTheWindowCallsOfTheLowerLayers) {
  TForm* main = nullptr;
  Application->CreateForm(main, kMain, "Main.dfm");
  RECT rect{};
  EXPECT_FALSE(GetWindowRect(main->Handle(), &rect));  // not shown yet
  main->SetBounds(40, 30, 300, 200);
  main->Show();
  ASSERT_TRUE(GetWindowRect(main->Handle(), &rect));
  EXPECT_EQ(rect, (RECT{40, 30, 340, 230}));
  EXPECT_FALSE(GetWindowRect(nullptr, &rect));
  int seen = 0;
  backend_->SetIdleScript([&] {
    auto* box = dynamic_cast<TMessageForm*>(Screen->ActiveForm());
    if (!box) return false;
    ++seen;
    EXPECT_EQ(box->Caption(), "Help");
    EXPECT_EQ(box->MessageText(), "Help cannot be started: no reason.");
    EXPECT_EQ(box->IconKind(), TBoxIcon::Stop);
    backend_->Key(box->Surface()->Id(), VK_RETURN);
    return true;
  });
  win::ErrorBox(main->Handle(), "Help cannot be started: no reason.", "Help");
  EXPECT_EQ(seen, 1);
}
