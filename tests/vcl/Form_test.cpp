// Forms on the headless backend: outer and client sizes, pointer rules, focus order, menu shortcuts.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "rtl/SysUtils.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Font.h"
#include "vcl/Label.h"
#include "vcl/MenusMain.h"
#include "vcl/Panel.h"

using namespace vcl;

namespace {

// A main menu whose items hold the given shortcuts; each run is counted.
class TFakeMenu : public TMainMenu {
 public:
  using TMainMenu::TMainMenu;
  void SetShortcuts(const std::vector<int>& values) {
    auto* title = new TMenuItem(this);
    title->SetCaption("&Commands");
    Items()->Add(title);
    for (int value : values) {
      auto* item = new TMenuItem(this);
      item->SetCaption("Run");
      item->SetShortCut(static_cast<TShortCut>(value));
      item->OnClick = [this](TObject*) {
        ++runs;
        if (fail) throw rtl::Exception("Command failed");
      };
      title->Add(item);
    }
  }
  int runs = 0;
  bool fail = false;
};

// A focusable control that records its keys.
class TKeyProbe : public TCustomControl {
 public:
  explicit TKeyProbe(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  std::vector<int> keys;
  std::string chars;

 protected:
  void KeyDown(WORD& key, TShiftState shift) override {
    keys.push_back(key);
    TCustomControl::KeyDown(key, shift);
  }
  void KeyPress(char& key) override { chars += key; }
};

}  // namespace

// The outer size counts frame, caption and menu bar: 564 x 410 gives 556 x 364 with a menu.
TEST_F(HeadlessTest, OuterAndClientSizes) {
  TForm form(Application);
  form.SetBounds(0, 0, 564, 410);
  EXPECT_EQ(form.ClientWidth(), 556);
  EXPECT_EQ(form.ClientHeight(), 383);
  auto* menu = new TFakeMenu(&form);
  form.SetMenu(menu);
  EXPECT_EQ(menu->Form(), &form);
  EXPECT_EQ(form.ClientWidth(), 556);
  EXPECT_EQ(form.ClientHeight(), 364);
  EXPECT_EQ(form.ClientOffset().x, 4);
  EXPECT_EQ(form.ClientOffset().y, 42);
  EXPECT_EQ(form.MenuBarRect(), (TRect{4, 23, 560, 42}));
  // The dialog frame is thinner: the About box's client 298 x 281.
  form.SetMenu(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetClientWidth(298);
  form.SetClientHeight(281);
  EXPECT_EQ(form.Width(), 304);
  EXPECT_EQ(form.Height(), 306);
  // The window is exactly the form's outer size.
  form.Show();
  EXPECT_EQ(form.Surface()->Pixels().Width(), 304);
  EXPECT_EQ(form.Surface()->Pixels().Height(), 306);
}

// A freed menu leaves the form without a menu bar.
TEST_F(HeadlessTest, FreedMenuIsForgotten) {
  TForm form(Application);
  form.SetBounds(0, 0, 564, 410);
  auto* menu = new TFakeMenu(&form);
  form.SetMenu(menu);
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(form.ClientHeight(), 383);
}

// A described client size counts the menu assigned later in the description.
TEST_F(HeadlessTest, DescribedClientSizeWaitsForTheMenu) {
  TForm* form = nullptr;
  Application->CreateForm(form,
                          "object F: TForm\n  ClientWidth = 556\n  ClientHeight = 364\n  Menu = Menu1\n"
                          "  object Menu1: TMainMenu\n  end\nend\n",
                          "F.dfm");
  EXPECT_EQ(form->Width(), 564);
  EXPECT_EQ(form->Height(), 410);
}

// The screen-wide pointer overrides every window's; back at crDefault each window shows
// its own at once, without a mouse move.
TEST_F(HeadlessTest, ScreenCursorRules) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(100, 0, 100, 100);
  form.SetCursor(crHourGlass);
  form.Show();
  auto* surface = SurfaceOf(form);
  TPoint bare = form.ClientToWindow({10, 150});
  TPoint overPanel = panel->ClientToWindow({10, 10});
  backend_->MouseMove(Id(form), bare.x, bare.y);
  Application->ProcessMessages();
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Wait);  // the form's own pointer
  backend_->MouseMove(Id(form), overPanel.x, overPanel.y);
  Application->ProcessMessages();
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Arrow);  // a child window shows its own
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Wait);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Arrow);  // at once, no move needed
  panel->SetCursor(crHandPoint);
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Hand);
  form.SetCursor(crDefault);
  backend_->MouseMove(Id(form), bare.x, bare.y);
  Application->ProcessMessages();
  EXPECT_EQ(surface->Cursor(), TSystemCursor::Arrow);
}

// A centred label splits its spare room rounding down; the right-aligned copy of the same
// caption tells how much room there is, whatever the font's widths.
TEST_F(HeadlessTest, CentredLabelRoundsItsPlaceDown) {
  for (int width : {101, 102}) {  // one of the two leaves an odd number of pixels
    TForm form(Application);
    form.SetBounds(0, 0, 300, 200);
    const TAlignment alignments[] = {taLeftJustify, taRightJustify, taCenter};
    TLabel* labels[3];
    for (int i = 0; i < 3; ++i) {
      labels[i] = new TLabel(&form);
      labels[i]->SetParent(&form);
      labels[i]->SetAutoSize(false);
      labels[i]->SetAlignment(alignments[i]);
      labels[i]->SetCaption("Wg");
      labels[i]->SetBounds(10, 30 * i, width, 20);
    }
    form.Show();
    Application->ProcessMessages();
    const TScreenView view(*backend_, form);
    int ink[3];
    for (int i = 0; i < 3; ++i) {
      const TPoint o = labels[i]->ClientToWindow({0, 0});
      ink[i] = -1;
      for (int x = 0; x < width && ink[i] < 0; ++x)
        for (int y = 0; y < 20 && ink[i] < 0; ++y)
          if (view.At(o.x + x, o.y + y) == 0) ink[i] = x;
    }
    ASSERT_GE(ink[0], 0) << width;
    const int room = ink[1] - ink[0];
    EXPECT_EQ(ink[2] - ink[0], room / 2) << width << ": room " << room;
  }
}

// Shift+Tab wraps from the first of three to the last; from no control at all, it starts
// at the last and Tab at the first.
TEST_F(HeadlessTest, TabOrderWrapsBothWays) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  TKeyProbe* probes[3];
  for (TKeyProbe*& p : probes) {
    p = new TKeyProbe(&form);
    p->SetParent(&form);
  }
  form.Show();
  ASSERT_EQ(form.ActiveControl(), probes[0]);
  backend_->Key(Id(form), VK_TAB, kmShift);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), probes[2]);
  backend_->Key(Id(form), VK_TAB);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), probes[0]);
  form.SelectNext(nullptr, false);
  EXPECT_EQ(form.ActiveControl(), probes[2]);
  form.SelectNext(nullptr, true);
  EXPECT_EQ(form.ActiveControl(), probes[0]);
}

// Only controls that take the focus get it; Tab and Shift+Tab follow the tab order.
TEST_F(HeadlessTest, TabOrderFocus) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* pane = new TPanel(&form);
  pane->SetParent(&form);
  auto* first = new TKeyProbe(&form);
  first->SetParent(pane);
  auto* second = new TKeyProbe(&form);
  second->SetParent(pane);
  auto* hidden = new TKeyProbe(&form);
  hidden->SetParent(pane);
  hidden->SetVisible(false);
  second->SetTabOrder(0);  // second comes first now
  form.Show();
  EXPECT_EQ(form.ActiveControl(), second);
  backend_->Key(Id(form), VK_TAB);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), first);
  backend_->Key(Id(form), VK_TAB);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), second);  // the hidden one is skipped, the order wraps
  backend_->Key(Id(form), VK_TAB, kmShift);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), first);
  EXPECT_TRUE(first->keys.empty());  // Tab itself never reached the control
  // A click on a focusable control focuses it.
  second->SetBounds(0, 0, 50, 50);
  first->SetBounds(60, 0, 50, 50);
  TPoint p = second->ClientToWindow({5, 5});
  backend_->Click(Id(form), p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(form.ActiveControl(), second);
}

// Shortcuts are looked up before the focused control sees the key and swallow it with
// its character; other keys reach the control.
TEST_F(HeadlessTest, MenuShortcutsComeFirst) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* menu = new TFakeMenu(&form);
  menu->SetShortcuts({16474, 13, 32856, 112});  // Ctrl+Z, Enter, Alt+X, F1
  form.SetMenu(menu);
  auto* probe = new TKeyProbe(&form);
  probe->SetParent(&form);
  form.Show();
  ASSERT_EQ(form.ActiveControl(), probe);
  struct Case {
    int key;
    unsigned mods;
    bool shortcut;
  } cases[] = {{'Z', kmCtrl, true}, {VK_RETURN, 0, true}, {VK_RETURN, kmShift, false},   {'X', kmAlt, true},
               {VK_F1, 0, true},    {'Z', 0, false},      {'Z', kmCtrl | kmShift, false}};
  for (const Case& c : cases) {
    probe->keys.clear();
    probe->chars.clear();
    int runs = menu->runs;
    backend_->Key(Id(form), c.key, c.mods);
    Application->ProcessMessages();
    EXPECT_EQ(menu->runs - runs, c.shortcut ? 1 : 0) << c.key << "/" << c.mods;
    EXPECT_EQ(probe->keys.empty(), c.shortcut) << c.key << "/" << c.mods;
  }
  // Shift+Enter is no shortcut: the control gets the key and the character 13.
  probe->chars.clear();
  backend_->Key(Id(form), VK_RETURN, kmShift);
  Application->ProcessMessages();
  EXPECT_EQ(probe->chars, std::string(1, '\r'));
}

// Keys the window system types nothing for get the characters Windows' translation makes:
// with Alt none (the menu's system characters), with Ctrl a line feed for Enter.
TEST_F(HeadlessTest, KeysTranslatedToCharacters) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* probe = new TKeyProbe(&form);
  probe->SetParent(&form);
  form.Show();
  struct Case {
    int key;
    unsigned mods;
    std::string chars;
  } cases[] = {{VK_RETURN, 0, "\r"},
               {VK_RETURN, kmShift, "\r"},
               {VK_RETURN, kmCtrl, "\n"},
               {VK_RETURN, kmCtrl | kmShift, "\n"},
               {VK_RETURN, kmAlt, ""},
               {VK_RETURN, kmAlt | kmShift, ""},
               {VK_RETURN, kmCtrl | kmAlt, ""},
               {VK_ESCAPE, 0, "\x1b"},
               {VK_ESCAPE, kmCtrl, ""},
               {VK_BACK, 0, "\b"},
               {VK_BACK, kmCtrl, "\x7f"},
               {'A', kmCtrl, "\x01"},
               {'Z', kmCtrl | kmShift, "\x1a"},
               {'A', kmCtrl | kmAlt, ""},
               {'A', kmAlt, ""}};
  for (const Case& c : cases) {
    probe->keys.clear();
    probe->chars.clear();
    backend_->Key(Id(form), c.key, c.mods);
    Application->ProcessMessages();
    EXPECT_EQ(probe->keys, (std::vector<int>{c.key})) << c.key << "/" << c.mods;
    EXPECT_EQ(probe->chars, c.chars) << c.key << "/" << c.mods;
  }
}

// A failing shortcut command is shown by the error display and the key is consumed.
TEST_F(HeadlessTest, FailingShortcutIsShown) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* menu = new TFakeMenu(&form);
  menu->SetShortcuts({16474});
  menu->fail = true;
  form.SetMenu(menu);
  Application->SetTitle("Picture Viewer");
  auto* probe = new TKeyProbe(&form);
  probe->SetParent(&form);
  form.Show();
  std::string shown;
  backend_->SetIdleScript([&] {
    auto* box = Screen->ActiveForm();
    if (!box || box == &form) return false;
    shown = box->Caption();
    backend_->Key(box->Surface()->Id(), VK_RETURN);
    return true;
  });
  backend_->Key(Id(form), 'Z', kmCtrl);
  Application->ProcessMessages();
  EXPECT_EQ(menu->runs, 1);
  EXPECT_EQ(shown, "Picture Viewer");
  EXPECT_TRUE(probe->keys.empty());
}

// Caption boxes and the hit test: the window system moves by the caption, resizes by the edges.
TEST_F(HeadlessTest, HitTestAndCaptionBoxes) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  form.Show();
  auto* s = SurfaceOf(form);
  EXPECT_EQ(s->HitTest(100, 10), THitArea::Caption);
  EXPECT_EQ(s->HitTest(1, 100), THitArea::Left);
  EXPECT_EQ(s->HitTest(299, 199), THitArea::BottomRight);
  EXPECT_EQ(s->HitTest(150, 100), THitArea::Client);
  EXPECT_EQ(s->HitTest(296 - 8, 4 + 9), THitArea::Client);  // the close box is ours to press
  form.SetBorderStyle(bsDialog);
  EXPECT_EQ(s->HitTest(1, 100), THitArea::Client);  // a dialog frame does not resize
  EXPECT_FALSE(s->Resizable());
  // Pressing and releasing the close box is a close request; a hidden non-main form.
  backend_->MouseDown(Id(form), 297 - 10, 4 + 8);
  backend_->MouseUp(Id(form), 297 - 10, 4 + 8);
  Application->ProcessMessages();
  EXPECT_FALSE(form.Visible());
}

TEST(DoubleClick, PlatformRule) {
  struct Case {
    int dt, dx, dy, button2;
    bool isDouble;
  } cases[] = {{100, 0, 0, 1, true},  {500, 2, 2, 1, true},   {501, 0, 0, 1, false},
               {100, 3, 0, 1, false}, {100, 0, -3, 1, false}, {100, 0, 0, 3, false}};
  for (const Case& c : cases) {
    TDoubleClickDetector d;
    EXPECT_FALSE(d.Press(1, 1, 50, 50, 1000));
    EXPECT_EQ(d.Press(1, c.button2, 50 + c.dx, 50 + c.dy, 1000 + c.dt), c.isDouble)
        << c.dt << " " << c.dx << " " << c.dy;
  }
  TDoubleClickDetector d;
  d.Press(1, 1, 0, 0, 0);
  EXPECT_TRUE(d.Press(1, 1, 0, 0, 10));
  EXPECT_FALSE(d.Press(1, 1, 0, 0, 20));  // a third press starts a new pair
}

// On a denser screen a form scales once at creation by the ratio of text heights; the
// frame does not scale.
TEST(FormScaling, ScalesByTextHeights) {
  struct Case {
    int ppi;
    int width, clientWidth, panelWidth, fontHeight;
  } cases[] = {{96, 308, 300, 100, -14}, {120, 383, 375, 125, -17}, {0, 308, 300, 100, -14}};
  for (const Case& c : cases) {
    vcl::StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, c.ppi));
    TForm* form = nullptr;
    Application->CreateForm(form,
                            "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  PixelsPerInch = 96\n"
                            "  TextHeight = 16\n  Font.Height = -14\n  object P: TPanel\n    Width = 100\n"
                            "    Font.Height = -14\n  end\nend\n",
                            "F.dfm");
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("P"));
    EXPECT_EQ(form->ClientWidth(), c.clientWidth) << c.ppi;
    EXPECT_EQ(form->Width(), c.width) << c.ppi;
    EXPECT_EQ(panel->Width(), c.panelWidth) << c.ppi;
    EXPECT_EQ(form->Font().Height(), c.fontHeight) << c.ppi;
    vcl::EndApplication();
  }
}

// A double click is Click then DblClick: the second press is no click of its own.
TEST_F(HeadlessTest, DoubleClickIsOneClickAndOneDoubleClick) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 100, 100);
  int clicks = 0, doubles = 0;
  panel->OnClick = [&](TObject*) { ++clicks; };
  panel->OnDblClick = [&](TObject*) { ++doubles; };
  form.Show();
  TPoint p = panel->ClientToWindow({10, 10});
  backend_->Click(Id(form), p.x, p.y);
  backend_->Advance(200);
  backend_->Click(Id(form), p.x + 1, p.y + 1);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 1);
  // Released outside, a press is no click.
  backend_->Advance(1000);
  backend_->MouseDown(Id(form), p.x, p.y);
  backend_->MouseUp(Id(form), p.x + 150, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
}

// A press on a disabled control is dropped: it neither reaches the control nor falls
// through to the panel beneath it.
TEST_F(HeadlessTest, DisabledControlSwallowsThePress) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 200, 100);
  auto* inner = new TPanel(&form);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 40, 40);
  int panelClicks = 0, innerClicks = 0;
  panel->OnClick = [&](TObject*) { ++panelClicks; };
  inner->OnClick = [&](TObject*) { ++innerClicks; };
  form.Show();
  const TPoint onInner = inner->ClientToWindow({5, 5});
  const TPoint onPanel = panel->ClientToWindow({120, 50});
  inner->SetEnabled(false);
  backend_->Click(Id(form), onInner.x, onInner.y);
  Application->ProcessMessages();
  EXPECT_EQ(innerClicks, 0);
  EXPECT_EQ(panelClicks, 0);
  backend_->Advance(1000);
  backend_->Click(Id(form), onPanel.x, onPanel.y);
  Application->ProcessMessages();
  EXPECT_EQ(panelClicks, 1);
  inner->SetEnabled(true);
  backend_->Advance(1000);
  backend_->Click(Id(form), onInner.x, onInner.y);
  Application->ProcessMessages();
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(panelClicks, 1);
}

// A centred form is centred the first time only; moved, it comes back where it was left.
TEST_F(HeadlessTest, CentredOnceThenWhereLeft) {
  TForm* box = nullptr;
  Application->CreateForm(box,
                          "object B: TForm\n  Position = poScreenCenter\n  BorderStyle = bsDialog\n  ClientWidth = "
                          "298\n  ClientHeight = 281\nend\n",
                          "B.dfm");
  box->Show();
  EXPECT_EQ(box->Left(), (1024 - 304) / 2);
  EXPECT_EQ(box->Top(), (768 - 306) / 2);
  TBackendEvent moved;
  moved.kind = TEventKind::Move;
  moved.surface = Id(*box);
  moved.x = 40;
  moved.y = 30;
  backend_->Push(moved);
  Application->ProcessMessages();
  box->Hide();
  box->Show();
  EXPECT_EQ(box->Left(), 40);
  EXPECT_EQ(SurfaceOf(*box)->Bounds().left, 40);
  EXPECT_EQ(SurfaceOf(*box)->Bounds().top, 30);
}

// ShowHint follows the parent while ParentShowHint holds; setting it ends that.
TEST_F(HeadlessTest, ParentShowHint) {
  TForm form(Application);
  auto* bar = new TPanel(&form);
  bar->SetParent(&form);
  auto* button = new TPanel(&form);
  button->SetParent(bar);
  EXPECT_FALSE(button->ShowHint());
  bar->SetShowHint(true);
  EXPECT_TRUE(button->ShowHint());
  button->SetShowHint(false);
  bar->SetShowHint(true);
  EXPECT_FALSE(button->ShowHint());
  EXPECT_FALSE(button->ParentShowHint());
}
