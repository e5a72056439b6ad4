// Menus: shortcut values and texts, the shortcut look-up, access letters, arrows, mouse, drawing.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"
#include "vcl/MenusDraw.h"
#include "vcl/MenusMain.h"
#include "vcl/NonClient.h"
#include "vcl/ShortCut.h"
#include "win/WinHelp.h"

using namespace vcl;

namespace {

// The main window's menu as its description holds it, on a form with one focusable control.
const char* const kMenuForm = R"(object F: TForm
  Width = 564
  Height = 410
  Caption = 'Picture Viewer'
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object MnuFile: TMenuItem
      Caption = '&File'
      object MnuFileOpen: TMenuItem
        Caption = '&Open'
        ShortCut = 13
      end
      object MnuFileExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32856
      end
    end
    object MnuOptions: TMenuItem
      Caption = '&Options'
      object MnuOptIcons: TMenuItem
        Caption = '&Icons'
        Checked = True
        ShortCut = 16457
      end
      object MnuOptBitmaps: TMenuItem
        Caption = '&Bitmaps'
        Checked = True
        ShortCut = 16450
      end
      object MnuOptMetafiles: TMenuItem
        Caption = '&Metafiles'
        Checked = True
        ShortCut = 16461
      end
      object N4: TMenuItem
        Caption = '-'
      end
      object MnuOptToolbar: TMenuItem
        Caption = '&Tool bar'
        Checked = True
        ShortCut = 16468
      end
      object MnuOptSizebar: TMenuItem
        Caption = '&Size bar'
        Checked = True
        ShortCut = 16467
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object MnuOptZoom: TMenuItem
        Caption = '&Zoom'
        ShortCut = 16474
      end
    end
    object MnuHelp: TMenuItem
      Caption = '&Help'
      object MnuHelpIndex: TMenuItem
        Caption = '&Index'
        ShortCut = 112
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object MnuHelpMenu: TMenuItem
        Caption = '&Menu commands'
      end
      object MnuHelpToolbar: TMenuItem
        Caption = '&Tool bar, Size bar and Status bar'
      end
      object MnuHelpSelect: TMenuItem
        Caption = '&Selecting, Viewing and Opening files'
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object MnuHelpAbout: TMenuItem
        Caption = '&About...'
      end
    end
  end
end
)";

class TKeyProbe : public TCustomControl {
 public:
  explicit TKeyProbe(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  std::vector<WORD> keys;
  std::string chars;

 protected:
  void KeyDown(WORD& key, TShiftState) override { keys.push_back(key); }
  void KeyPress(char& key) override { chars += key; }
};

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

class MenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application->CreateForm(form_, kMenuForm, "MenuForm.dfm");
    menu_ = dynamic_cast<TMainMenu*>(form_->FindComponent("MainMenu1"));
    ASSERT_NE(menu_, nullptr);
    probe_ = new TKeyProbe(form_);
    probe_->SetParent(form_);
    probe_->SetBounds(10, 10, 100, 100);
    // Every command records its item's name.
    for (int i = 0; i < form_->ComponentCount(); ++i)
      if (auto* item = dynamic_cast<TMenuItem*>(form_->Components(i)))
        item->OnClick = [this](TObject* sender) { clicked_.push_back(static_cast<TMenuItem*>(sender)->Name()); };
    form_->Show();
    Application->ProcessMessages();
  }
  TMenuItem& Item(const char* name) { return *dynamic_cast<TMenuItem*>(form_->FindComponent(name)); }
  void Key(int key, unsigned mods = 0) {
    backend_->Key(Id(*form_), key, mods);
    Application->ProcessMessages();
  }
  void Press(TRect r) {
    backend_->MouseMove(Id(*form_), r.left + 3, r.top + 3);
    backend_->MouseDown(Id(*form_), r.left + 3, r.top + 3);
    Application->ProcessMessages();
  }
  void Move(TRect r) {
    backend_->MouseMove(Id(*form_), r.left + 3, r.top + 3, kmLeft);
    Application->ProcessMessages();
  }
  void Release(TRect r) {
    backend_->MouseUp(Id(*form_), r.left + 3, r.top + 3);
    Application->ProcessMessages();
  }
  void Click(TRect r) {
    Press(r);
    Release(r);
  }
  std::string Selected() { return menu_->SelectedItem() ? menu_->SelectedItem()->Name() : ""; }
  backend::THeadlessSurface& Surface() { return *SurfaceOf(*form_); }

  TForm* form_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TKeyProbe* probe_ = nullptr;
  std::vector<std::string> clicked_;
};

}  // namespace

// The stored values of the main menu decode to the key, the modifiers and the text shown.
TEST(ShortCutTest, MainMenuTable) {
  struct Case {
    TShortCut value;
    WORD key;
    TShiftState shift;
    const char* text;
  } cases[] = {{13, VK_RETURN, {}, "Enter"},     {32856, 'X', {ssAlt}, "Alt+X"},   {16457, 'I', {ssCtrl}, "Ctrl+I"},
               {16450, 'B', {ssCtrl}, "Ctrl+B"}, {16461, 'M', {ssCtrl}, "Ctrl+M"}, {16468, 'T', {ssCtrl}, "Ctrl+T"},
               {16467, 'S', {ssCtrl}, "Ctrl+S"}, {16474, 'Z', {ssCtrl}, "Ctrl+Z"}, {112, VK_F1, {}, "F1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCut(c.key, c.shift), c.value) << c.text;
    WORD key = 0;
    TShiftState shift;
    ShortCutToKey(c.value, key, shift);
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(shift, c.shift) << c.text;
    EXPECT_EQ(ShortCutToText(c.value), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
  }
}

// Modifiers in the order Shift, Ctrl, Alt; digits, F24, named keys; unnamed keys show nothing.
TEST(ShortCutTest, OtherTexts) {
  struct Case {
    TShortCut value;
    const char* text;
  } cases[] = {{scShift | scCtrl | scAlt | 'A', "Shift+Ctrl+Alt+A"},
               {scCtrl | '7', "Ctrl+7"},
               {135, "F24"},
               {scShift | 113, "Shift+F2"},
               {VK_ESCAPE, "Esc"},
               {scCtrl | VK_DELETE, "Ctrl+Del"},
               {VK_PRIOR, "PgUp"},
               {scAlt | VK_BACK, "Alt+BkSp"},
               {VK_SPACE, "Space"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.value), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
  }
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl | 0xE0), "");  // a key without a name
  EXPECT_EQ(TextToShortCut("alt+ctrl+x"), scCtrl | scAlt | 'X');
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
  EXPECT_EQ(TextToShortCut(""), 0);
}

TEST_F(MenuTest, DescriptionBuildsTheTree) {
  TMenuItem* root = menu_->Items();
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(1)->Name(), "MnuOptions");
  ASSERT_EQ(root->Items(1)->Count(), 8);
  EXPECT_TRUE(root->Items(1)->Items(3)->IsLine());
  EXPECT_EQ(Item("MnuFileExit").ShortCut(), 32856);
  EXPECT_EQ(Item("MnuFileExit").AccelChar(), 'X');
  EXPECT_EQ(Item("MnuFileExit").DisplayCaption(), "Exit");
  EXPECT_TRUE(Item("MnuOptIcons").Checked());
  EXPECT_FALSE(Item("MnuOptZoom").Checked());
  EXPECT_EQ(Item("MnuOptZoom").GetParentMenu(), menu_);
  EXPECT_EQ(form_->Menu(), menu_);
}

TEST(MenuItemTest, CaptionsAndAccessLetters) {
  struct Case {
    const char* caption;
    const char* shown;
    char accel;
  } cases[] = {{"&About...", "About...", 'A'}, {"E&xit", "Exit", 'X'},       {"Fish && &chips", "Fish & chips", 'C'},
               {"No letter", "No letter", 0},  {"Trailing&", "Trailing", 0}, {"&&", "&", 0}};
  for (const Case& c : cases) {
    TMenuItem item(nullptr);
    item.SetCaption(c.caption);
    EXPECT_EQ(item.DisplayCaption(), c.shown) << c.caption;
    EXPECT_EQ(item.AccelChar(), c.accel) << c.caption;
  }
}

// The look-up comes before the focused control, consumes the key of an item even when it
// is disabled or under a disabled menu, and runs only an item whose chain is enabled.
TEST_F(MenuTest, ShortcutLookUp) {
  ASSERT_EQ(form_->ActiveControl(), probe_);
  Key('Z', kmCtrl);
  Key(VK_RETURN);
  Key('X', kmAlt);
  Key(VK_F1);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuOptZoom", "MnuFileOpen", "MnuFileExit", "MnuHelpIndex"}));
  EXPECT_TRUE(probe_->keys.empty());
  EXPECT_TRUE(probe_->chars.empty());

  clicked_.clear();
  Item("MnuFileOpen").SetEnabled(false);
  Item("MnuOptions").SetEnabled(false);
  Key(VK_RETURN);
  Key('Z', kmCtrl);
  EXPECT_TRUE(clicked_.empty());
  EXPECT_TRUE(probe_->keys.empty());
  EXPECT_TRUE(probe_->chars.empty());

  // Shift+Enter and a plain letter are nobody's shortcut: the control has them.
  Key(VK_RETURN, kmShift);
  Key('Q');
  EXPECT_EQ(probe_->keys, (std::vector<WORD>{VK_RETURN, 'Q'}));
  EXPECT_TRUE(clicked_.empty());
}

// A failing command is shown by the error display, and its key still goes nowhere else.
TEST_F(MenuTest, FailingShortcutUsesUpTheKey) {
  Item("MnuOptZoom").OnClick = [](TObject*) { throw rtl::Exception("Zoom failed"); };
  Application->SetTitle("Picture Viewer");
  std::string shown;
  backend_->SetIdleScript([&] {
    auto* box = Screen->ActiveForm();
    if (!box || box == form_) return false;
    shown = box->Caption();
    backend_->Key(box->Surface()->Id(), VK_RETURN);
    return true;
  });
  Key('Z', kmCtrl);
  EXPECT_EQ(shown, "Picture Viewer");
  EXPECT_TRUE(probe_->keys.empty());
  EXPECT_TRUE(probe_->chars.empty());
}

// Alt+letter drops a menu with its first row lit; a letter then chooses the item.
TEST_F(MenuTest, AccessLetters) {
  Key('O', kmAlt);
  ASSERT_TRUE(menu_->DroppedDown());
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuOptions");
  EXPECT_EQ(Selected(), "MnuOptIcons");
  Key('Z');
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuOptZoom"}));

  // Two items of the Help menu share "T"? No: "Tool bar..." alone; "M" is "Menu commands".
  Key('H', kmAlt);
  Key('M');
  EXPECT_EQ(clicked_.back(), "MnuHelpMenu");
  // A letter that no item has does nothing and leaves the menu open.
  Key('F', kmAlt);
  Key('Q');
  EXPECT_TRUE(menu_->DroppedDown());
  Key('X');
  EXPECT_EQ(clicked_.back(), "MnuFileExit");
  EXPECT_TRUE(probe_->keys.empty());
  EXPECT_TRUE(probe_->chars.empty());
}

// A grey item can be lit with its letter or the arrows but not chosen.
TEST_F(MenuTest, DisabledItemsCannotBeChosen) {
  Item("MnuFileOpen").SetEnabled(false);
  Key('F', kmAlt);
  Key('O');
  EXPECT_TRUE(menu_->DroppedDown());
  EXPECT_EQ(Selected(), "MnuFileOpen");
  Key(VK_RETURN);
  EXPECT_TRUE(menu_->DroppedDown());
  EXPECT_TRUE(clicked_.empty());
  Press(menu_->PopupRowRect(0));
  Release(menu_->PopupRowRect(0));
  EXPECT_TRUE(menu_->DroppedDown());
  EXPECT_TRUE(clicked_.empty());
}

// Up and Down pass over separators and wrap; Left and Right move between the menus.
TEST_F(MenuTest, ArrowsSkipSeparators) {
  Key(VK_F10);
  ASSERT_TRUE(menu_->IsTracking());
  EXPECT_FALSE(menu_->DroppedDown());
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuFile");
  Key(VK_RIGHT);
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuOptions");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), "MnuOptIcons");
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Key(VK_DOWN);
    seen.push_back(Selected());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"MnuOptBitmaps", "MnuOptMetafiles", "MnuOptToolbar", "MnuOptSizebar",
                                            "MnuOptZoom", "MnuOptIcons"}));
  Key(VK_UP);
  EXPECT_EQ(Selected(), "MnuOptZoom");
  Key(VK_UP);
  EXPECT_EQ(Selected(), "MnuOptSizebar");
  Key(VK_RIGHT);
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuHelp");
  EXPECT_EQ(Selected(), "MnuHelpIndex");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), "MnuHelpMenu");
  Key(VK_RIGHT);  // past the last title: the system menu, then the first title again
  EXPECT_EQ(form_->NonClient().Menus().SelectedTopItem(), &form_->NonClient().SystemMenu());
  EXPECT_TRUE(form_->NonClient().Menus().DroppedDown());
  EXPECT_EQ(menu_->SelectedTopItem(), nullptr);  // none of the bar's
  Key(VK_RIGHT);
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuFile");
  Key(VK_ESCAPE);  // the drop-down folds, the title stays lit
  EXPECT_TRUE(menu_->IsTracking());
  EXPECT_FALSE(menu_->DroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_TRUE(clicked_.empty());
  EXPECT_TRUE(probe_->keys.empty());
}

// Alt pressed and released alone enters the bar; Alt held with a letter does not.
TEST_F(MenuTest, AltAloneEntersTheBar) {
  Key(VK_MENU, kmAlt);
  EXPECT_TRUE(menu_->IsTracking());
  EXPECT_FALSE(menu_->DroppedDown());
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuFile");
  Key(VK_MENU, kmAlt);
  EXPECT_FALSE(menu_->IsTracking());

  backend_->Push({.kind = TEventKind::KeyDown, .surface = Id(*form_), .modifiers = kmAlt, .key = VK_MENU});
  Key('X', kmAlt);
  backend_->Push({.kind = TEventKind::KeyUp, .surface = Id(*form_), .key = VK_MENU});
  Application->ProcessMessages();
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuFileExit"}));
}

// Press on a title, drag down to an item, release: the item runs and the menu closes.
TEST_F(MenuTest, MouseDragAlongTheBar) {
  Press(menu_->BarItemRect(0));
  EXPECT_TRUE(menu_->DroppedDown());
  Move(menu_->BarItemRect(1));  // along the bar the open menu follows
  EXPECT_EQ(menu_->SelectedTopItem()->Name(), "MnuOptions");
  Move(menu_->PopupRowRect(3));  // a separator lights nothing
  EXPECT_EQ(Selected(), "");
  Move(menu_->PopupRowRect(7));
  EXPECT_EQ(Selected(), "MnuOptZoom");
  Release(menu_->PopupRowRect(7));
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuOptZoom"}));
}

// A click on a title leaves its menu open for a second click on an item; a click on the
// open title or outside folds it without doing anything else.
TEST_F(MenuTest, MouseClicks) {
  Click(menu_->BarItemRect(2));
  ASSERT_TRUE(menu_->DroppedDown());
  Click(menu_->PopupRowRect(6));
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuHelpAbout"}));

  Click(menu_->BarItemRect(0));
  Click(menu_->BarItemRect(0));
  EXPECT_FALSE(menu_->IsTracking());
  Click(menu_->BarItemRect(0));
  Click(menu_->PopupRowRect(1).Offset(0, 200));  // the press outside is eaten
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_EQ(clicked_.size(), 1u);
}

// F1 with a drop-down open asks for help on the lit item's context.
TEST_F(MenuTest, F1InAMenuAsksForHelp) {
  win::RecordingHelp help;
  win::UseRecordingHelp(&help);
  Application->SetHelpFile("Lumora.hlp");
  Key('O', kmAlt);
  Key(VK_DOWN);
  Key(VK_F1);
  win::UseRecordingHelp(nullptr);
  ASSERT_EQ(help.records.size(), 1u);
  EXPECT_NE(help.records[0].find("cmd=HELP_CONTEXT"), std::string::npos) << help.records[0];
  EXPECT_NE(help.records[0].find("data=0"), std::string::npos) << help.records[0];
  EXPECT_TRUE(clicked_.empty());  // F1 is Index's shortcut, but a menu is open
}

// Drawn: titles on the bar, the open title lit, check marks, shortcut column, greyed text.
TEST_F(MenuTest, OpenMenuIsDrawn) {
  Item("MnuOptBitmaps").SetChecked(false);
  Key('O', kmAlt);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Application->ProcessMessages();
  auto view = std::make_unique<TScreenView>(*backend_, *form_);
  backend::WritePng(view->Pixels(), std::string(LUMORA_BINARY_DIR) + "/menu-options.png");
  TRect title = menu_->BarItemRect(1);
  EXPECT_EQ(view->At(title.left + 1, title.top + 1), Rgb(clHighlight));
  TRect popup = menu_->PopupRect();
  EXPECT_EQ(view->At(popup.left, popup.top + 5), Rgb(cl3DLight));
  EXPECT_EQ(view->At(popup.right - 1, popup.top + 5), Rgb(cl3DDkShadow));
  auto inkIn = [&](TRect r, TColor ink) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += view->At(x, y) == Rgb(ink);
    return n;
  };
  auto checkBox = [&](int row) {
    TRect r = menu_->PopupRowRect(row);
    return TRect{r.left, r.top, r.left + TMenuMetrics::kCheckColumn, r.bottom};
  };
  EXPECT_GT(inkIn(checkBox(0), clMenuText), 10);       // Icons: checked
  EXPECT_EQ(inkIn(checkBox(2), clMenuText), 0);        // ... and Metafiles checked ...
  EXPECT_GT(inkIn(checkBox(2), clHighlightText), 10);  // ... lit
  EXPECT_EQ(inkIn(checkBox(1), clMenuText), 0);        // Bitmaps: unchecked
  TRect line = menu_->PopupRowRect(3);
  EXPECT_EQ(view->At(line.left + 10, line.top + line.Height() / 2 - 1), Rgb(clBtnShadow));
  EXPECT_EQ(view->At(line.left + 10, line.top + line.Height() / 2), Rgb(clBtnHighlight));

  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Item("MnuFileOpen").SetEnabled(false);
  Key('F', kmAlt);
  Key(VK_DOWN);
  Application->ProcessMessages();
  view = std::make_unique<TScreenView>(*backend_, *form_);
  backend::WritePng(view->Pixels(), std::string(LUMORA_BINARY_DIR) + "/menu-file.png");
  EXPECT_GT(inkIn(menu_->PopupRowRect(0), clBtnShadow), 10);  // Open: grey, embossed
  EXPECT_GT(inkIn(menu_->PopupRowRect(0), clBtnHighlight), 10);
  EXPECT_EQ(inkIn(menu_->PopupRowRect(0), clMenuText), 0);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_TRUE(menu_->PopupRect().IsEmpty());
  view = std::make_unique<TScreenView>(*backend_, *form_);
  EXPECT_EQ(view->At(popup.right - 1, popup.top + 5), Rgb(clBtnFace));  // the drop-down is gone
}

// Items sharing a letter are lit in turn instead of chosen; hidden items are skipped.
TEST_F(MenuTest, SharedLettersAndHiddenItems) {
  auto* invert = new TMenuItem(form_);
  invert->SetCaption("&Invert");
  Item("MnuOptions").Add(invert);
  Item("MnuOptBitmaps").SetVisible(false);
  Key('O', kmAlt);
  EXPECT_EQ(Selected(), "MnuOptIcons");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), "MnuOptMetafiles");  // Bitmaps is hidden
  EXPECT_TRUE(menu_->PopupRowRect(1).IsEmpty());
  Key('I');
  EXPECT_EQ(menu_->SelectedItem(), invert);
  Key('I');
  EXPECT_EQ(Selected(), "MnuOptIcons");
  EXPECT_TRUE(menu_->DroppedDown());
  EXPECT_TRUE(clicked_.empty());
  Key(VK_RETURN);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuOptIcons"}));
}

// An item freed while its menu is open closes the menu; the rest of the menu still works.
TEST_F(MenuTest, ItemFreedWhileOpen) {
  Key('O', kmAlt);
  Key(VK_UP);
  ASSERT_EQ(Selected(), "MnuOptZoom");
  delete &Item("MnuOptZoom");
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_EQ(Item("MnuOptions").Count(), 7);
  Application->ProcessMessages();
  Key('Z', kmCtrl);  // its shortcut went with it
  EXPECT_EQ(probe_->keys, (std::vector<WORD>{'Z'}));
  Key('T', kmCtrl);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"MnuOptToolbar"}));
}

// A disabled menu title is grey and does not drop down, by mouse or by its letter.
TEST_F(MenuTest, DisabledTitle) {
  Item("MnuFile").SetEnabled(false);
  Press(menu_->BarItemRect(0));
  EXPECT_TRUE(menu_->PopupRect().IsEmpty());
  Release(menu_->BarItemRect(0));
  Key('F', kmAlt);
  EXPECT_TRUE(menu_->PopupRect().IsEmpty());
  Key('X');
  Key(VK_ESCAPE);
  EXPECT_TRUE(clicked_.empty());
  EXPECT_FALSE(menu_->IsTracking());
  TRect title = menu_->BarItemRect(0);
  int grey = 0;
  for (int y = title.top; y < title.bottom; ++y)
    for (int x = title.left; x < title.right; ++x) grey += Surface().PixelAt(x, y) == Rgb(clBtnShadow);
  EXPECT_GT(grey, 5);
}

// Alt+F4 with a drop-down open folds it and makes the window's close request.
TEST_F(MenuTest, AltF4WhileOpen) {
  bool asked = false;
  form_->OnCloseQuery = [&](TObject*, bool& canClose) {
    asked = true;
    canClose = false;
  };
  Key('H', kmAlt);
  ASSERT_TRUE(menu_->DroppedDown());
  Key(VK_F4, kmAlt);
  EXPECT_FALSE(menu_->IsTracking());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(clicked_.empty());
}
