// The non-client area: the caption's click, drag and double click, the frame's edges and
// corners, the system menu, the menu bar wrapping, drop-downs as pop-ups, the window icon.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "vcl/Canvas.h"
#include "vcl/MenusMain.h"
#include "vcl/NonClient.h"
#include "vcl/PaintContext.h"

using namespace vcl;

namespace {

const char* const kMain = R"(object F: TForm
  Width = 564
  Height = 410
  Caption = 'Picture Viewer'
  Menu = M
  object M: TMainMenu
    object MFile: TMenuItem
      Caption = '&File'
      object MOpen: TMenuItem
        Caption = '&Open'
      end
    end
    object MOptions: TMenuItem
      Caption = '&Options'
      object MZoom: TMenuItem
        Caption = '&Zoom'
        ShortCut = 16474
      end
      object MIcons: TMenuItem
        Caption = '&Icons'
      end
    end
    object MHelp: TMenuItem
      Caption = '&Help'
      object MAbout: TMenuItem
        Caption = '&About...'
      end
    end
  end
end
)";

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

class NonClientTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application->CreateForm(form_, kMain, "F.dfm");
    menu_ = dynamic_cast<TMainMenu*>(form_->FindComponent("M"));
    form_->SetBounds(100, 80, 564, 410);
    form_->Show();
    Application->ProcessMessages();
  }
  TNonClient& Frame() { return form_->NonClient(); }
  // The loop over the system menu and the bar's menus alike.
  TMenuLoop& Loop() { return Frame().Menus(); }
  backend::THeadlessSurface& Surface() { return *SurfaceOf(*form_); }
  void Run() { Application->ProcessMessages(); }
  // Input at window coordinates, a moment after the last.
  void Press(int x, int y, int button = 1) {
    backend_->Advance(600);
    backend_->MouseMove(Id(*form_), x, y);
    backend_->MouseDown(Id(*form_), x, y, button);
    Run();
  }
  void MoveHeld(int x, int y) {
    backend_->MouseMove(Id(*form_), x, y, kmLeft);
    Run();
  }
  void Release(int x, int y, int button = 1) {
    backend_->MouseUp(Id(*form_), x, y, button);
    Run();
  }
  void Click(int x, int y, int button = 1) {
    Press(x, y, button);
    Release(x, y, button);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    backend_->MouseDown(Id(*form_), x, y);
    backend_->MouseUp(Id(*form_), x, y);
    Run();
  }
  void Key(int key, unsigned mods = 0) {
    backend_->Key(Id(*form_), key, mods);
    Run();
  }
  // The captions of the system menu's shown items; a grey one in brackets.
  std::vector<std::string> SystemMenuState() {
    std::vector<std::string> shown;
    TMenuItem& menu = Frame().SystemMenu();
    for (int i = 0; i < menu.Count(); ++i) {
      TMenuItem* item = menu.Items(i);
      if (!item->Visible()) continue;
      shown.push_back(item->Enabled() ? item->DisplayCaption() : "(" + item->DisplayCaption() + ")");
    }
    return shown;
  }
  TPoint CaptionPoint() { return {200, 10}; }

  TForm* form_ = nullptr;
  TMainMenu* menu_ = nullptr;
};

}  // namespace

// A press and a release on the caption with no move between, however quick, move nothing
// and ask the window manager for nothing; a press that moves only inside the drag box
// neither.
TEST_F(NonClientTest, CaptionClickMovesNothing) {
  backend_->SetWindowManager(true);
  Click(CaptionPoint().x, CaptionPoint().y);
  Press(CaptionPoint().x, CaptionPoint().y);
  MoveHeld(CaptionPoint().x + 2, CaptionPoint().y - 2);
  Release(CaptionPoint().x + 2, CaptionPoint().y - 2);
  EXPECT_TRUE(Surface().MoveResizeRequests().empty());
  EXPECT_EQ(form_->Left(), 100);
  EXPECT_EQ(form_->Top(), 80);
  // The next click reaches the window's controls as usual.
  Click(300, 300);
  EXPECT_FALSE(Frame().Busy());
}

// A press on the caption that becomes a drag hands the move to the window manager, from
// the point where the button went down; nothing more of that drag is the window's.
TEST_F(NonClientTest, CaptionDragIsTheWindowManagersMove) {
  backend_->SetWindowManager(true);
  Press(CaptionPoint().x, CaptionPoint().y);
  MoveHeld(CaptionPoint().x + 3, CaptionPoint().y);
  EXPECT_EQ(Surface().MoveResizeRequests(), (std::vector<std::string>{"move 300,90"}));
  EXPECT_FALSE(Frame().Busy());
  MoveHeld(CaptionPoint().x + 40, CaptionPoint().y + 30);
  EXPECT_EQ(form_->Left(), 100);
  EXPECT_EQ(Surface().MoveResizeRequests().size(), 1u);
  // The corner's drag is the window manager's resize.
  Press(563, 409);
  MoveHeld(570, 415);
  EXPECT_EQ(Surface().MoveResizeRequests().back(), "resize BottomRight 663,489");
}

// Without a window manager the window follows the pointer itself, until the release.
TEST_F(NonClientTest, CaptionDragWithoutAWindowManager) {
  Press(CaptionPoint().x, CaptionPoint().y);
  MoveHeld(CaptionPoint().x + 30, CaptionPoint().y + 20);
  EXPECT_EQ(form_->Left(), 130);
  EXPECT_EQ(form_->Top(), 100);
  EXPECT_EQ(Surface().Bounds().left, 130);
  // Window coordinates follow the window: the pointer stays on the caption.
  MoveHeld(CaptionPoint().x + 10, CaptionPoint().y);
  EXPECT_EQ(form_->Left(), 140);
  Release(CaptionPoint().x + 10, CaptionPoint().y);
  MoveHeld(CaptionPoint().x + 50, CaptionPoint().y + 50);
  EXPECT_EQ(form_->Left(), 140);
  EXPECT_EQ(form_->Top(), 100);
  EXPECT_TRUE(Surface().MoveResizeRequests().empty());
}

// Edges and corners resize, never below the smallest window.
TEST_F(NonClientTest, EdgesResizeWithoutAWindowManager) {
  Press(563, 409);
  MoveHeld(563 + 40, 409 + 30);
  Release(563 + 40, 409 + 30);
  EXPECT_EQ(form_->Width(), 604);
  EXPECT_EQ(form_->Height(), 440);
  EXPECT_EQ(form_->Left(), 100);
  Press(0, 200);
  MoveHeld(900, 200);
  Release(900, 200);
  EXPECT_EQ(form_->Width(), 112);
  EXPECT_EQ(form_->Left(), 100 + 604 - 112);
}

// The corners show the diagonal double arrows, the edges the straight ones.
TEST_F(NonClientTest, FramePointers) {
  struct Case {
    int x, y;
    TSystemCursor cursor;
  } cases[] = {{0, 0, TSystemCursor::SizeNWSE},   {563, 409, TSystemCursor::SizeNWSE},
               {563, 0, TSystemCursor::SizeNESW}, {0, 409, TSystemCursor::SizeNESW},
               {2, 300, TSystemCursor::SizeWE},   {300, 408, TSystemCursor::SizeNS},
               {10, 2, TSystemCursor::SizeNWSE},  {300, 300, TSystemCursor::Arrow}};
  for (const Case& c : cases) {
    backend_->MouseMove(Id(*form_), c.x, c.y);
    Run();
    EXPECT_EQ(Surface().Cursor(), c.cursor) << c.x << "," << c.y;
  }
}

// A double click on the caption maximises; the frame goes off the screen, so the window
// shows none and its client area takes the whole width. Another restores it.
TEST_F(NonClientTest, DoubleClickOnTheCaptionMaximisesAndRestores) {
  DoubleClick(CaptionPoint().x, CaptionPoint().y);
  EXPECT_EQ(form_->WindowState(), wsMaximized);
  EXPECT_EQ(form_->BoundsRect(), (TRect{0, 0, 1024, 768}));
  EXPECT_EQ(form_->FrameWidth(), 0);
  EXPECT_EQ(form_->ClientOffset().x, 0);
  EXPECT_EQ(form_->ClientWidth(), 1024);
  EXPECT_EQ(form_->CaptionRect().top, 0);
  Run();
  EXPECT_EQ(Surface().PixelAt(0, 5), Rgb(clActiveCaption));  // the caption reaches the edge
  EXPECT_EQ(Surface().HitTest(0, 300), THitArea::Client);    // and the edges resize nothing
  DoubleClick(CaptionPoint().x, CaptionPoint().y);
  EXPECT_EQ(form_->WindowState(), wsNormal);
  EXPECT_EQ(form_->BoundsRect(), (TRect{100, 80, 664, 490}));
  EXPECT_EQ(form_->ClientWidth(), 556);
  Run();
  EXPECT_EQ(Surface().PixelAt(0, 5), Rgb(cl3DLight));
  // A window that cannot be maximised keeps its state.
  form_->SetBorderIcons({biSystemMenu, biMinimize});
  DoubleClick(CaptionPoint().x, CaptionPoint().y);
  EXPECT_EQ(form_->WindowState(), wsNormal);
}

// The system menu drops below the caption's icon; its items follow the window's state.
TEST_F(NonClientTest, SystemMenuFromTheIcon) {
  TRect icon = Frame().IconRect();
  ASSERT_FALSE(icon.IsEmpty());
  Click(icon.left + 4, icon.top + 4);
  ASSERT_TRUE(Loop().DroppedDown());
  EXPECT_EQ(Loop().SelectedTopItem(), &Frame().SystemMenu());
  EXPECT_EQ(Loop().PopupRect().left, form_->CaptionRect().left);
  EXPECT_EQ(Loop().PopupRect().top, form_->MenuBarRect().top);
  EXPECT_EQ(SystemMenuState(),
            (std::vector<std::string>{"(Restore)", "Move", "Size", "Minimize", "Maximize", "-", "Close"}));
  EXPECT_EQ(Frame().SystemMenu().Items(6)->ShortCut(), ShortCut(VK_F4, {ssAlt}));
  EXPECT_TRUE(Frame().SystemMenu().Items(6)->Default());
  // Maximize, chosen by its letter.
  Key('X');
  EXPECT_EQ(form_->WindowState(), wsMaximized);
  EXPECT_FALSE(Loop().IsTracking());
  EXPECT_EQ(SystemMenuState(),
            (std::vector<std::string>{"Restore", "(Move)", "(Size)", "Minimize", "(Maximize)", "-", "Close"}));
  // A click on the icon again folds the menu; the keyboard stayed with the window.
  icon = Frame().IconRect();
  Click(icon.left + 4, icon.top + 4);
  Click(icon.left + 4, icon.top + 4);
  EXPECT_FALSE(Loop().IsTracking());
  EXPECT_EQ(backend_->ActiveSurface(), &Surface());
  Click(icon.left + 4, icon.top + 4);
  Click(Loop().PopupRowRect(0).left + 5, Loop().PopupRowRect(0).top + 5);  // Restore
  EXPECT_EQ(form_->WindowState(), wsNormal);
  Click(icon.left + 4, icon.top + 4);
  Click(Loop().PopupRowRect(3).left + 5, Loop().PopupRowRect(3).top + 5);  // Minimize
  EXPECT_EQ(form_->WindowState(), wsMinimized);
  EXPECT_EQ(SystemMenuState(),
            (std::vector<std::string>{"Restore", "Move", "(Size)", "(Minimize)", "Maximize", "-", "Close"}));
}

// Alt+Space drops the system menu with its first row lit; Left and Right reach the bar.
TEST_F(NonClientTest, AltSpaceOpensTheSystemMenu) {
  Key(VK_SPACE, kmAlt);
  ASSERT_TRUE(Loop().DroppedDown());
  EXPECT_EQ(Loop().SelectedTopItem(), &Frame().SystemMenu());
  EXPECT_EQ(Loop().SelectedItem()->DisplayCaption(), "Restore");
  Key(VK_RIGHT);
  EXPECT_EQ(Loop().SelectedTopItem()->Name(), "MFile");
  Key(VK_LEFT);
  EXPECT_EQ(Loop().SelectedTopItem(), &Frame().SystemMenu());
  // Esc folds it and leaves the bar's loop with the system menu as its title; a second
  // Esc ends the loop.
  Key(VK_ESCAPE);
  EXPECT_TRUE(Loop().IsTracking());
  EXPECT_FALSE(Loop().DroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(Loop().IsTracking());
  // From the bar Space opens it too; Alt+F4 in it closes the window.
  bool asked = false;
  form_->OnCloseQuery = [&](TObject*, bool& canClose) {
    asked = true;
    canClose = false;
  };
  Key(VK_F10);
  Key(VK_SPACE);
  EXPECT_EQ(Loop().SelectedTopItem(), &Frame().SystemMenu());
  Key(VK_F4, kmAlt);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Loop().IsTracking());
}

// A dialog's system menu holds Move and Close; it has no icon, and Alt+Space opens it at
// the caption's left.
TEST_F(NonClientTest, DialogSystemMenu) {
  TForm dialog(Application);
  dialog.SetBorderStyle(bsDialog);
  dialog.SetBounds(300, 200, 304, 306);
  dialog.Show();
  Run();
  EXPECT_TRUE(dialog.NonClient().IconRect().IsEmpty());
  backend_->Key(Id(dialog), VK_SPACE, kmAlt);
  Run();
  ASSERT_TRUE(dialog.NonClient().Menus().DroppedDown());
  EXPECT_EQ(dialog.NonClient().Menus().PopupRect().left, dialog.CaptionRect().left);
  std::vector<std::string> shown;
  TMenuItem& menu = dialog.NonClient().SystemMenu();
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.Items(i)->Visible()) shown.push_back(menu.Items(i)->DisplayCaption());
  EXPECT_EQ(shown, (std::vector<std::string>{"Move", "Close"}));
  backend_->Key(Id(dialog), 'C');
  Run();
  EXPECT_FALSE(dialog.Visible());
}

// Alt or F10 alone on a window without a menu bar lights its system menu: Down or Enter
// drops it, Esc leaves, a key that is not the menu's goes nowhere. A window without a
// system menu keeps its keys.
TEST_F(NonClientTest, MenuKeyWithoutABarLightsTheSystemMenu) {
  TForm dialog(Application);
  dialog.SetBorderStyle(bsDialog);
  dialog.SetBounds(300, 200, 304, 306);
  dialog.Show();
  Run();
  TMenuLoop& loop = dialog.NonClient().Menus();
  auto key = [&](int vk, unsigned mods = 0) {
    backend_->Key(Id(dialog), vk, mods);
    Run();
  };
  struct Case {
    int enter;
    int drop;
  };
  for (Case c : {Case{VK_MENU, VK_DOWN}, Case{VK_MENU, VK_RETURN}, Case{VK_F10, VK_UP}}) {
    key(c.enter, c.enter == VK_MENU ? unsigned{kmAlt} : 0u);
    ASSERT_TRUE(loop.IsTracking()) << c.enter;
    EXPECT_FALSE(loop.DroppedDown());
    EXPECT_EQ(loop.SelectedTopItem(), &dialog.NonClient().SystemMenu());
    key('Q');
    EXPECT_TRUE(loop.IsTracking());
    key(c.drop);
    ASSERT_TRUE(loop.DroppedDown()) << c.drop;
    EXPECT_EQ(loop.SelectedItem()->DisplayCaption(), "Move");
    key(VK_ESCAPE);
    EXPECT_FALSE(loop.DroppedDown());
    key(VK_ESCAPE);
    EXPECT_FALSE(loop.IsTracking());
  }
  // Alt again leaves it too; the dialog is still there.
  key(VK_MENU, kmAlt);
  key(VK_MENU, kmAlt);
  EXPECT_FALSE(loop.IsTracking());
  EXPECT_TRUE(dialog.Visible());

  TForm bare(Application);
  bare.SetBorderStyle(bsDialog);
  bare.SetBorderIcons({});
  bare.Show();
  Run();
  backend_->Key(Id(bare), VK_MENU, kmAlt);
  Run();
  EXPECT_FALSE(bare.NonClient().Menus().IsTracking());
}

// Move and Size by the keys: the window manager's own where one runs; otherwise eight
// pixels an arrow, Enter keeps the place, Esc goes back.
TEST_F(NonClientTest, MoveAndSizeByTheKeys) {
  Key(VK_SPACE, kmAlt);
  Key('M');
  EXPECT_TRUE(Frame().HasKeyboard());
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(form_->BoundsRect(), (TRect{116, 88, 680, 498}));
  Key(VK_RETURN);
  EXPECT_FALSE(Frame().HasKeyboard());
  Key(VK_SPACE, kmAlt);
  Key('S');
  Key(VK_LEFT);  // the left edge, moved out
  Key(VK_UP);    // the top edge
  Key(VK_RIGHT);
  EXPECT_EQ(form_->BoundsRect(), (TRect{116, 80, 680, 498}));
  Key(VK_ESCAPE);
  EXPECT_EQ(form_->BoundsRect(), (TRect{116, 88, 680, 498}));
  EXPECT_TRUE(Surface().MoveResizeRequests().empty());
  backend_->SetWindowManager(true);
  Key(VK_SPACE, kmAlt);
  Key('M');
  Key(VK_SPACE, kmAlt);
  Key('S');
  EXPECT_FALSE(Frame().HasKeyboard());
  EXPECT_EQ(Surface().MoveResizeRequests(), (std::vector<std::string>{"keyboard move", "keyboard size"}));
}

// A double click on the icon closes the window; a right click on the caption opens the
// system menu where it was made.
TEST_F(NonClientTest, IconDoubleClickAndCaptionRightClick) {
  Click(CaptionPoint().x, CaptionPoint().y, 3);
  ASSERT_TRUE(Loop().DroppedDown());
  EXPECT_EQ(Loop().SelectedTopItem(), &Frame().SystemMenu());
  EXPECT_EQ(Loop().PopupRect().left, CaptionPoint().x);
  EXPECT_EQ(Loop().PopupRect().top, CaptionPoint().y);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Loop().IsTracking());
  bool closed = false;
  form_->OnCloseQuery = [&](TObject*, bool& canClose) {
    closed = true;
    canClose = false;
  };
  TRect icon = Frame().IconRect();
  DoubleClick(icon.left + 4, icon.top + 4);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Loop().IsTracking());
}

// Drop-downs are windows of their own, placed on the screen as the platform places them:
// a small window partly past the screen's bottom right corner opens its menus above the
// titles and moved left to end at the screen's edge, never clipped by the window.
TEST_F(NonClientTest, DropDownsArePopupsOnTheScreen) {
  form_->SetBounds(1024 - 80, 768 - 60, 300, 120);
  Run();
  TRect title = menu_->BarItemRect(1);
  std::vector<std::uint32_t> before;
  for (int x = 0; x < 300; ++x) before.push_back(Surface().PixelAt(x, 60));
  Click(title.left + 5, title.top + 5);
  ASSERT_TRUE(Loop().DroppedDown());
  std::vector<backend::THeadlessPopup*> shown = backend_->ShownPopups(Id(*form_));
  ASSERT_EQ(shown.size(), 1u);
  RECT onScreen = shown[0]->Bounds();
  EXPECT_EQ(onScreen.bottom, 768 - 60 + title.top);  // above its title
  EXPECT_EQ(onScreen.right, 1024);                   // and moved left
  EXPECT_LT(onScreen.left, 1024 - 80 + title.left);
  EXPECT_EQ(Loop().PopupRect().bottom, title.top);
  // Every row is on the screen and can be lit with the keys, which stay the window's.
  Key(VK_DOWN);
  EXPECT_EQ(Loop().SelectedItem()->Name(), "MZoom");
  Key(VK_DOWN);
  EXPECT_EQ(Loop().SelectedItem()->Name(), "MIcons");
  EXPECT_TRUE(form_->Active());
  EXPECT_EQ(backend_->ActiveSurface(), &Surface());
  // The window's own pixels stay as they were.
  Run();
  for (int x = 0; x < 300; ++x) EXPECT_EQ(Surface().PixelAt(x, 60), before[static_cast<std::size_t>(x)]) << x;
  // A click on a row of the pop-up chooses it, as the pop-up receives it.
  int chosen = 0;
  dynamic_cast<TMenuItem*>(form_->FindComponent("MIcons"))->OnClick = [&](TObject*) { ++chosen; };
  TRect row = Loop().PopupRowRect(1);
  form_->Surface()->CaptureMouse(false);  // as on a window system that gives pop-ups their input
  backend_->MouseMove(shown[0]->Id(), row.left - Loop().PopupRect().left + 5, row.top - Loop().PopupRect().top + 5);
  backend_->MouseDown(shown[0]->Id(), row.left - Loop().PopupRect().left + 5, row.top - Loop().PopupRect().top + 5);
  backend_->MouseUp(shown[0]->Id(), row.left - Loop().PopupRect().left + 5, row.top - Loop().PopupRect().top + 5);
  Run();
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(backend_->ShownPopups(Id(*form_)).empty());
}

// A bar too narrow for its titles wraps them onto more lines; the client area gives way.
TEST_F(NonClientTest, MenuBarWraps) {
  EXPECT_EQ(form_->MenuBarHeight(), 19);
  form_->SetBounds(100, 80, 112, 300);
  Run();
  TRect file = menu_->BarItemRect(0), options = menu_->BarItemRect(1), help = menu_->BarItemRect(2);
  EXPECT_EQ(options.top, file.top);
  EXPECT_EQ(help.top, file.bottom);
  EXPECT_EQ(help.left, file.left);
  EXPECT_EQ(form_->MenuBarHeight(), 2 * 18 + 1);
  EXPECT_EQ(form_->ClientOffset().y, 4 + 19 + 37);
  EXPECT_EQ(form_->ClientHeight(), 300 - 4 - 19 - 37 - 4);
  // The second line's title opens below its own line.
  Click(help.left + 5, help.top + 5);
  ASSERT_TRUE(Loop().DroppedDown());
  EXPECT_EQ(Loop().SelectedTopItem()->Name(), "MHelp");
  EXPECT_EQ(Loop().PopupRect().top, form_->MenuBarRect().bottom);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  form_->SetBounds(100, 80, 564, 300);
  Run();
  EXPECT_EQ(form_->MenuBarHeight(), 19);
  EXPECT_EQ(form_->ClientHeight(), 300 - 4 - 19 - 19 - 4);
}

// The window system is told the program's icon, with its mask as transparency.
TEST_F(NonClientTest, WindowIcon) {
  const gdi::Dib& icon = Surface().Icon();
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  EXPECT_TRUE(icon.HasAlpha());
  EXPECT_EQ(icon.Row(0)[0] >> 24, 0u);
  EXPECT_EQ(icon.Row(31)[31] >> 24, 0u);
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) opaque += (icon.Row(y)[x] >> 24) == 0xFF;
  EXPECT_GT(opaque, 100);
  TForm dialog(Application);
  dialog.SetBorderStyle(bsDialog);
  dialog.Show();
  EXPECT_EQ(SurfaceOf(dialog)->Icon().Width(), 32);
}

// The caption's title and a menu's default item are bold as the platform makes a screen
// font bold: every stem two pixels wide at 96 dpi.
TEST_F(NonClientTest, ScreenBoldHasStemsTwoPixelsWide) {
  form_->SetCaption("llll");
  Run();
  TRect cap = form_->CaptionRect();
  std::vector<int> columns;
  for (int x = cap.left; x < Frame().CaptionButtonRect(TNonClient::cbMinimize).left; ++x) {
    int ink = 0;
    for (int y = cap.top; y < cap.bottom; ++y) ink += Surface().PixelAt(x, y) == Rgb(clCaptionText);
    columns.push_back(ink > 4 ? 1 : 0);
  }
  // Runs of inked columns: four l's, each two wide.
  std::vector<int> runs;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] && (i == 0 || !columns[i - 1])) runs.push_back(1);
    else if (columns[i]) ++runs.back();
  EXPECT_EQ(runs, (std::vector<int>{2, 2, 2, 2}));
  gdi::Dib scratch(20, 10);
  TCanvas canvas(&scratch);
  EXPECT_EQ(ScreenBoldWidth(canvas, "ll", 1), 2 * canvas.TextWidth("l") + 2);
  EXPECT_EQ(ScreenBoldWidth(canvas, "ll", 2), 2 * canvas.TextWidth("l") + 4);
}
