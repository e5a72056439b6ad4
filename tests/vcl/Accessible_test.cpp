// What assistive technology is told of windows, menus and controls: roles, names, states, values, text and actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FileCtrlTestFolder.h"
#include "HeadlessFixture.h"
#include "PictureTestFiles.h"
#include "vcl/Accessible.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/Header.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/MenusAccessible.h"
#include "vcl/MenusMain.h"
#include "vcl/MsgBox.h"
#include "vcl/OutlineDirectory.h"
#include "vcl/Panel.h"
#include "vcl/Picture.h"
#include "vcl/ShortCut.h"
#include "vcl/TabSet.h"

using namespace vcl;

namespace {

// A window with one of each control the viewer's main window has, as a description
// spells them.
const char* const kForm = R"(object F: TForm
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
        Enabled = False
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
      object N4: TMenuItem
        Caption = '-'
      end
      object MnuOptZoom: TMenuItem
        Caption = '&Zoom'
        ShortCut = 16474
      end
    end
  end
  object StatusBar: TPanel
    Align = alBottom
    Height = 20
    Caption = 'c:\pictures'
    AccessibleRole = arStatusBar
  end
  object DriveTabs: TTabSet
    Align = alBottom
    Height = 20
    AccessibleName = 'Drives'
  end
  object ToolBar: TPanel
    Align = alTop
    Height = 24
    Caption = ''
    AccessibleName = 'Tool bar'
    AccessibleRole = arToolBar
    object BtnExit: TSpeedButton
      Left = 34
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Exit'
    end
    object BtnOpen: TSpeedButton
      Left = 9
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Open file'
    end
    object BtnToolbar: TSpeedButton
      Left = 60
      Top = 2
      Width = 20
      Height = 20
      Hint = 'Tool bar'
      AllowAllUp = True
      GroupIndex = 1
      Down = True
    end
    object ImgHidden: TImage
      Left = 277
      Top = 5
      Width = 22
      Height = 9
      Visible = False
    end
  end
  object Panel1: TPanel
    Align = alClient
    BevelOuter = bvNone
    Caption = ''
    object SizeBar: THeader
      Align = alTop
      Height = 20
      Sections = ('path' 'filename' 'picture')
      SectionWidths = (44 76 64)
      AccessibleName = 'Size bar'
    end
    object DirList: TDirectoryOutline
      Align = alLeft
      Width = 135
      AccessibleName = 'Folders'
    end
    object FileList: TFileListBox
      Align = alLeft
      Width = 121
      Mask = '*.bmp'
      AccessibleName = 'Files'
    end
    object ImageScrollBox: TScrollBox
      Align = alClient
      AccessibleName = 'Picture'
      object Image: TImage
        AutoSize = True
      end
    end
  end
end
)";

// Names every node that goes.
class TGoneRecorder : public TAccObserver {
 public:
  // The node is on its way out, so its address is kept for comparison and not followed.
  void NodeGone(TAccessible* node) override { gone.insert(node); }
  std::set<TAccessible*> gone;
};

// Puts kForm on the headless backend over a folder with two bitmaps and a text file, and records
// the nodes that go. Tests reach nodes from AccessibleRoot() or from a control's Accessible().
class AccessibleTest : public HeadlessTest {
 protected:
  // The order matters: the files and the current directory come before the form, because the file
  // list and folder tree take their rows from them, and the observer is set before the form has
  // any nodes to lose.
  void SetUp() override {
    HeadlessTest::SetUp();
    folder_.Folder("pictures/old");
    folder_.File("pictures/b.bmp");
    folder_.File("pictures/a.bmp");
    folder_.File("pictures/notes.txt");
    // The test folder stands in for drive d:, so files made under "pictures" are found here.
    // Nothing in kForm names a folder; FileList and DirList start from the current one.
    SetCurrentDirectoryA("d:\\pictures");
    SetAccObserver(&gone_);
    Application->CreateForm(form_, kForm, "Accessible.dfm");
    form_->Show();
    // Works off what Show queued, so that each test starts from a settled window.
    Application->ProcessMessages();
  }
  // The base goes first, while the observer is still set and gone_ still exists to receive nodes
  // that go during it. Clearing the observer afterwards leaves no pointer to a fixture that is
  // about to be destroyed.
  void TearDown() override {
    HeadlessTest::TearDown();
    SetAccObserver(nullptr);
  }
  // The name must be a component of kForm and T its class or a base of it, as the cast result is
  // dereferenced at once.
  template <class T>
  T& Get(const char* name) {
    return *dynamic_cast<T*>(form_->FindComponent(name));
  }
  // Walks the children by index, so one comparison with the result checks their number, order and
  // names together.
  static std::vector<std::string> ChildNames(TAccessible& node) {
    std::vector<std::string> names;
    for (int i = 0; i < node.ChildCount(); ++i) names.push_back(node.Child(i)->Name());
    return names;
  }
  static std::vector<TAccRole> ChildRoles(TAccessible& node) {
    std::vector<TAccRole> roles;
    for (int i = 0; i < node.ChildCount(); ++i) roles.push_back(node.Child(i)->Role());
    return roles;
  }
  // Sends one key press with its release to the form's window and handles both before returning,
  // so the caller can check the effect on the next line.
  void Key(int key, unsigned mods = 0) {
    backend_->Key(Id(*form_), key, mods);
    Application->ProcessMessages();
  }

  FileCtrlTestFolder folder_;
  TGoneRecorder gone_;
  // Filled in by CreateForm in SetUp; the tests use it without freeing it.
  TForm* form_ = nullptr;
};

// Positions on the form decide the order of its nodes, not the order in kForm: StatusBar is the
// first control described there but the last node, since it lies along the bottom edge.
TEST_F(AccessibleTest, TheApplicationHoldsTheWindowsShown) {
  Application->SetTitle("Picture Viewer");
  TAccessible& root = *AccessibleRoot();
  EXPECT_EQ(root.Role(), TAccRole::Application);
  EXPECT_EQ(root.Name(), "Picture Viewer");
  ASSERT_EQ(root.ChildCount(), 1);
  TAccessible& window = *root.Child(0);
  // The walk from the root and the form itself must give the same node object, since other tests
  // compare nodes by address.
  EXPECT_EQ(&window, form_->Accessible());
  EXPECT_EQ(window.Role(), TAccRole::Frame);
  EXPECT_EQ(window.Name(), "Picture Viewer");
  EXPECT_EQ(window.Parent(), &root);
  EXPECT_TRUE(window.States().Contains(asActive));
  EXPECT_TRUE(window.States().Contains(asResizable));
  EXPECT_EQ(window.ScreenRect().Width(), 564);
  // Menu bar first, then the controls from top to bottom; hidden ones are left out.
  EXPECT_EQ(ChildRoles(window), (std::vector<TAccRole>{TAccRole::MenuBar, TAccRole::ToolBar, TAccRole::Panel,
                                                       TAccRole::PageTabList, TAccRole::StatusBar}));
  TAccessible& toolbar = *window.Child(1);
  // Left to right by Left: BtnOpen at 9, BtnExit at 34, BtnToolbar at 60, although BtnExit is
  // described first. ImgHidden is not visible and so is missing.
  EXPECT_EQ(ChildNames(toolbar), (std::vector<std::string>{"Open file", "Exit", "Tool bar"}));
  // The form still exists after Hide, but the root lists windows that are shown.
  form_->Hide();
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST_F(AccessibleTest, MenusTellTheirItemsChecksAndKeys) {
  TAccessible& bar = *form_->Accessible()->Child(0);
  // The names are the captions '&File' and '&Options' without the ampersand that marks the access
  // letter.
  EXPECT_EQ(ChildNames(bar), (std::vector<std::string>{"File", "Options"}));
  TAccessible& options = *bar.Child(1);
  EXPECT_EQ(options.Role(), TAccRole::Menu);
  EXPECT_TRUE(options.States().Contains(asHasPopup));
  EXPECT_EQ(ChildRoles(options),
            (std::vector<TAccRole>{TAccRole::CheckMenuItem, TAccRole::Separator, TAccRole::MenuItem}));
  TAccessible& icons = *options.Child(0);
  EXPECT_TRUE(icons.States().Contains(asChecked));
  // Three parts divided by semicolons: the letter within the open menu, the path from the menu bar
  // (Alt+O, then I), and the shortcut. ShortCut 16457 is 16384 for Ctrl plus 73, the code of 'I'.
  EXPECT_EQ(icons.ActionKeys(0), "i;<Alt>o:i;<Control>i");
  EXPECT_EQ(icons.Parent(), &options);
  TAccessible& open = *bar.Child(0)->Child(0);
  // A grey item keeps its place among the children and still tells its keys; just the enabled
  // state is missing.
  EXPECT_FALSE(open.States().Contains(asEnabled));
  EXPECT_EQ(open.ActionKeys(0), "o;<Alt>f:o;Return");
  // An item checked once is a check item from then on, checked or not.
  TAccessible& zoom = *options.Child(2);
  // MnuOptZoom has no Checked in kForm, so its role was MenuItem until this call. The reference
  // stays good while the role changes under it.
  Get<TMenuItem>("MnuOptZoom").SetChecked(true);
  EXPECT_EQ(zoom.Role(), TAccRole::CheckMenuItem);
  Get<TMenuItem>("MnuOptZoom").SetChecked(false);
  EXPECT_EQ(zoom.Role(), TAccRole::CheckMenuItem);
  EXPECT_FALSE(zoom.States().Contains(asChecked));

  // While the menu is open the focus is on its highlighted item, shown on the screen.
  EXPECT_NE(form_->Accessible()->FocusedChild(), &bar);
  // Alt with the access letter of '&Options' opens that menu with its first item highlighted.
  Key('O', kmAlt);
  EXPECT_EQ(form_->Accessible()->FocusedChild(), &bar);
  // The bar answers with the highlighted item itself, skipping the Options menu that lies between
  // them in the tree.
  EXPECT_EQ(bar.FocusedChild(), &icons);
  EXPECT_TRUE(icons.States().Contains(asSelected));
  EXPECT_TRUE(icons.States().Contains(asShowing));
  EXPECT_FALSE(icons.ScreenRect().IsEmpty());
  // From Icons the highlight passes over the separator N4 and lands on Zoom, which is child 2.
  Key(VK_DOWN);
  EXPECT_EQ(bar.FocusedChild(), &zoom);
  // Two presses, as in Windows menus: the first closes the drop-down and the second leaves the
  // menu bar. The focus is checked after both.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(bar.FocusedChild(), nullptr);
  EXPECT_FALSE(icons.States().Contains(asShowing));
}

TEST_F(AccessibleTest, MenuItemActionRunsTheCommandOnce) {
  int clicks = 0;
  Get<TMenuItem>("MnuFileExit").OnClick = [&](TObject*) { ++clicks; };
  // Menu bar, then the File menu, then its second item, MnuFileExit. The handler set above takes
  // the place of a real exit, so the form stays open.
  TAccessible& exit = *form_->Accessible()->Child(0)->Child(0)->Child(1);
  ASSERT_EQ(exit.ActionCount(), 1);
  EXPECT_TRUE(exit.DoAction(0));
  EXPECT_EQ(clicks, 1);
  // A grey item does nothing.
  TAccessible& open = *form_->Accessible()->Child(0)->Child(0)->Child(0);
  bool opened = false;
  Get<TMenuItem>("MnuFileOpen").OnClick = [&](TObject*) { opened = true; };
  // The result of DoAction is left unchecked here; what counts is that the handler did not run.
  open.DoAction(0);
  EXPECT_FALSE(opened);
}

// Needs no form or backend, hence a plain TEST: ShortCutKeys turns a number into text.
TEST(ShortCutKeys, InTheDesktopsNotation) {
  // A shortcut holds the key code in its low byte and the modifiers in high bits. 32856 is 32768
  // for Alt plus 88, the code of 'X', giving "<Alt>x" with the letter in lower case. 112 and 123
  // are the virtual key codes of F1 and F12. With two modifiers Shift is written before Control,
  // and no shortcut gives an empty text.
  struct Case {
    TShortCut shortCut;
    const char* keys;
  } cases[] = {
      {16457, "<Control>i"},
      {32856, "<Alt>x"},
      {13, "Return"},
      {112, "F1"},
      {123, "F12"},
      {ShortCut(VK_DELETE, {ssShift, ssCtrl}), "<Shift><Control>Delete"},
      {ShortCut('5', {}), "5"},
      {scNone, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortCutKeys(c.shortCut), c.keys) << c.shortCut;
}

TEST_F(AccessibleTest, SpeedButtonsAreNamedByTheirHintsAndToggle) {
  TAccessible& open = *Get<TSpeedButton>("BtnOpen").Accessible();
  EXPECT_EQ(open.Role(), TAccRole::PushButton);
  EXPECT_EQ(open.Name(), "Open file");
  // The hint already serves as the name, so it is not told a second time as the description.
  EXPECT_EQ(open.Description(), "");
  auto& toggle = Get<TSpeedButton>("BtnToolbar");
  TAccessible& node = *toggle.Accessible();
  // BtnToolbar has a GroupIndex and can stay down, which makes it a toggle; BtnOpen has none and
  // is a push button.
  EXPECT_EQ(node.Role(), TAccRole::ToggleButton);
  EXPECT_TRUE(node.States().Contains(asPressed));
  EXPECT_TRUE(node.States().Contains(asChecked));
  int clicks = 0;
  toggle.OnClick = [&](TObject*) { ++clicks; };
  // Clicked as the mouse does: the toggle comes up and the command runs.
  EXPECT_TRUE(node.DoAction(0));
  EXPECT_EQ(clicks, 1);
  // It is the one button of its group, and AllowAllUp lets the group be left with none down.
  // Without that a click on a button that is down would not raise it.
  EXPECT_FALSE(toggle.Down());
  EXPECT_FALSE(node.States().Contains(asPressed));
  toggle.SetEnabled(false);
  // For a disabled button the action is refused, and the click count stays at 1.
  EXPECT_FALSE(node.DoAction(0));
  EXPECT_EQ(clicks, 1);
}

// The mask '*.bmp' keeps notes.txt out, and the rows are sorted by name: b.bmp was made first but
// comes second.
TEST_F(AccessibleTest, FileListRowsFollowTheFolder) {
  auto& list = Get<TFileListBox>("FileList");
  TAccessible& node = *list.Accessible();
  EXPECT_EQ(node.Role(), TAccRole::List);
  EXPECT_EQ(node.Name(), "Files");
  EXPECT_TRUE(node.States().Contains(asManagesDescendants));
  ASSERT_EQ(ChildNames(node), (std::vector<std::string>{"a.bmp", "b.bmp"}));
  TAccessible* a = node.Child(0);
  TAccessible* b = node.Child(1);
  EXPECT_EQ(a->Role(), TAccRole::ListItem);
  EXPECT_EQ(b->IndexInParent(), 1);
  EXPECT_FALSE(a->States().Contains(asSelected));
  EXPECT_EQ(node.FocusedChild(), nullptr);

  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  // The focus has to be on the list for its selected row to be told as focused further down.
  list.SetFocus();
  // Selecting through the node counts as the user's choice: OnChange fires, once, and ItemIndex
  // follows.
  ASSERT_TRUE(node.SelectChild(1));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(node.SelectedChildren(), std::vector<int>{1});
  EXPECT_EQ(node.FocusedChild(), b);
  EXPECT_TRUE(b->States().Contains(asSelected));
  EXPECT_TRUE(b->States().Contains(asFocused));
  EXPECT_TRUE(b->States().Contains(asShowing));

  // Re-read with another file before them: rows of other names are other nodes, and
  // the ones that went are told of.
  folder_.File("pictures/0.bmp");
  // Row 0 turns from a.bmp into 0.bmp and row 1 from b.bmp into a.bmp. Both old nodes therefore
  // go, although both files are still listed. From here on a and b serve as addresses to look up
  // and must not be dereferenced.
  list.ReadFileNames();
  ASSERT_EQ(ChildNames(node), (std::vector<std::string>{"0.bmp", "a.bmp", "b.bmp"}));
  EXPECT_NE(node.Child(0), a);
  EXPECT_TRUE(gone_.gone.contains(a));
  EXPECT_TRUE(gone_.gone.contains(b));
}

TEST_F(AccessibleTest, AListNotYetReadIsNotReadByBeingAsked) {
  // A list made in code has not read its folder until it is first shown or asked.
  auto* list = new TFileListBox(form_);
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  list->SetParent(&Get<TPanel>("Panel1"));
  // Hidden before any message is handled, so the list is not shown, which would make it read its
  // folder.
  list->SetVisible(false);
  TAccessible& node = *list->Accessible();
  EXPECT_EQ(node.ChildCount(), 0);
  EXPECT_EQ(node.FocusedChild(), nullptr);
  EXPECT_TRUE(node.SelectedChildren().empty());
  EXPECT_EQ(changes, 0);
  // Asking for children, focus and selection must not create the window handle either.
  EXPECT_FALSE(list->HandleAllocated());
}

// All visible rows are direct children of the tree's node, whatever their depth. The hierarchy is
// told separately, by NodeParent and the "level" attribute.
TEST_F(AccessibleTest, FolderTreeRowsTellLevelAndExpansion) {
  auto& tree = Get<TDirectoryOutline>("DirList");
  TAccessible& node = *tree.Accessible();
  EXPECT_EQ(node.Role(), TAccRole::Tree);
  EXPECT_EQ(node.Name(), "Folders");
  ASSERT_EQ(ChildNames(node), (std::vector<std::string>{"d:\\", "pictures"}));
  TAccessible& root = *node.Child(0);
  TAccessible& pictures = *node.Child(1);
  // The current folder has not been opened: it may hold folders, and shows as collapsed.
  EXPECT_TRUE(pictures.States().Contains(asExpandable));
  EXPECT_TRUE(pictures.States().Contains(asCollapsed));
  // An ASSERT, because the next line runs action 1 by number and must be sure what it is.
  ASSERT_EQ(pictures.ActionName(1), "expand or contract");
  pictures.DoAction(1);
  ASSERT_EQ(ChildNames(node), (std::vector<std::string>{"d:\\", "pictures", "old"}));
  EXPECT_TRUE(pictures.States().Contains(asExpanded));
  // Expanding adds a row below but keeps the node of the row that was there, so references held
  // from before stay good.
  EXPECT_EQ(node.Child(1), &pictures);
  TAccessible& old = *node.Child(2);
  EXPECT_EQ(pictures.Role(), TAccRole::TreeItem);
  EXPECT_TRUE(root.States().Contains(asExpanded));
  EXPECT_TRUE(pictures.States().Contains(asSelected));
  EXPECT_EQ(node.FocusedChild(), &pictures);
  EXPECT_EQ(pictures.NodeParent(), &root);
  EXPECT_EQ(root.NodeParent(), nullptr);
  EXPECT_EQ(old.Attributes(), (std::vector<std::pair<std::string, std::string>>{{"level", "3"}}));
  EXPECT_EQ(old.NodeParent(), &pictures);

  // Collapsing the root hides the rows below it; the selection moves to the root.
  root.DoAction(1);
  EXPECT_EQ(ChildNames(node), std::vector<std::string>{"d:\\"});
  EXPECT_TRUE(root.States().Contains(asCollapsed));
  EXPECT_TRUE(root.States().Contains(asSelected));

  // Rebuilt on another drive, every row is another node: the old ones are gone (the new
  // one may well reuse an old one's address, so addresses prove nothing). Rows are
  // dropped when the tree is next asked for one.
  TAccessible* before = node.Child(0);
  tree.SetDrive('c');
  // This question is what makes the tree drop its old rows, so it has to come before the look into
  // gone_.
  EXPECT_EQ(node.Child(0)->Name(), "c:\\");
  EXPECT_TRUE(gone_.gone.contains(before));
}

TEST_F(AccessibleTest, SectionsAreValuesTheUserSets) {
  auto& header = Get<THeader>("SizeBar");
  TAccessible& node = *header.Accessible();
  EXPECT_EQ(node.Name(), "Size bar");
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"path", "filename", "picture"}));
  EXPECT_EQ(ChildRoles(node), std::vector<TAccRole>(3, TAccRole::ColumnHeader));
  TAccessible& path = *node.Child(0);
  ASSERT_TRUE(path.HasValue());
  // The first of SectionWidths in kForm. The minimum told is the same kMinWidth that SetValue
  // holds to below.
  EXPECT_EQ(path.Value().current, 44);
  EXPECT_EQ(path.Value().minimum, THeader::kMinWidth);
  std::vector<std::pair<int, int>> sized;
  header.OnSized = [&](TObject*, int section, int width) { sized.push_back({section, width}); };
  // Widths are whole pixels, so 150.4 becomes 150. OnSized is called once with the section and the
  // width it really got, as after a drag.
  EXPECT_TRUE(path.SetValue(150.4));
  EXPECT_EQ(header.SectionWidth(0), 150);
  EXPECT_EQ(sized, (std::vector<std::pair<int, int>>{{0, 150}}));
  // No narrower than the header lets a drag make it.
  path.SetValue(1);
  EXPECT_EQ(header.SectionWidth(0), THeader::kMinWidth);
  header.SetAllowResize(false);
  // With resizing turned off the value is refused, even though 60 was asked for through the node
  // and not by a drag.
  EXPECT_FALSE(path.SetValue(60));
}

TEST_F(AccessibleTest, DriveTabsArePageTabs) {
  auto& tabs = Get<TTabSet>("DriveTabs");
  tabs.AddTab("c");
  tabs.AddTab("d");
  TAccessible& node = *tabs.Accessible();
  EXPECT_EQ(node.Role(), TAccRole::PageTabList);
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"c", "d"}));
  // Adding tabs selects none of them.
  EXPECT_TRUE(node.SelectedChildren().empty());
  std::vector<int> asked;
  bool allow = true;
  // The handler reads allow when it is called, so the test can switch from consent to refusal
  // without setting a new handler.
  tabs.OnChange = [&](TObject*, int index, bool& allowChange) {
    asked.push_back(index);
    allowChange = allow;
  };
  EXPECT_TRUE(node.SelectChild(1));
  EXPECT_EQ(node.SelectedChildren(), std::vector<int>{1});
  EXPECT_TRUE(node.Child(1)->States().Contains(asSelected));
  EXPECT_TRUE(node.Child(1)->States().Contains(asShowing));
  // The tab set's handler may refuse, as it does for a drive that is not ready.
  allow = false;
  // The tab's own action takes the same path as SelectChild: the handler is asked about index 0,
  // refuses, and tab 1 stays selected.
  node.Child(0)->DoAction(0);
  EXPECT_EQ(asked, (std::vector<int>{1, 0}));
  EXPECT_EQ(tabs.TabIndex(), 1);
}

TEST_F(AccessibleTest, PictureAndStatusBar) {
  auto& image = Get<TImage>("Image");
  TAccessible& node = *image.Accessible();
  EXPECT_EQ(node.Role(), TAccRole::Image);
  EXPECT_EQ(node.Description(), "");
  // Six equal pixels, one for each place in a picture 3 wide and 2 high.
  lumora_test::Bytes bmp = lumora_test::MakeBmp24(3, 2, std::vector<std::uint32_t>(6, 0xFF0000));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadFromFile opens it.
  std::ofstream(folder_.Path("pictures/red.bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  image.Picture().LoadFromFile("d:\\pictures\\red.bmp");
  // Made of the file name without its folder, then width and height.
  EXPECT_EQ(node.Description(), "red.bmp, 3 x 2");
  EXPECT_EQ(node.ImageSize().x, 3);
  EXPECT_EQ(node.ImageSize().y, 2);
  // With the graphic gone the description is empty again; the file name does not linger.
  image.Picture().SetGraphic(nullptr);
  EXPECT_EQ(node.Description(), "");

  TAccessible& status = *Get<TPanel>("StatusBar").Accessible();
  EXPECT_EQ(status.Role(), TAccRole::StatusBar);
  ASSERT_TRUE(status.HasText());
  EXPECT_EQ(status.Text(), "c:\\pictures");
  // StatusBar has no AccessibleName, so its caption serves as both name and text.
  EXPECT_EQ(status.Name(), "c:\\pictures");
  // The node reads the caption when asked, so the reference taken earlier tells the new text.
  Get<TPanel>("StatusBar").SetCaption("d:\\x.bmp 1998-05-11 20:01 3430 bytes");
  EXPECT_EQ(status.Text(), "d:\\x.bmp 1998-05-11 20:01 3430 bytes");
  // Panel1 is a plain container with an empty caption and no role of its own, and so offers no
  // text.
  EXPECT_FALSE(Get<TPanel>("Panel1").Accessible()->HasText());
}

TEST_F(AccessibleTest, LabelsThatAnswerAClickAreLinks) {
  auto* plain = new TLabel(form_);
  plain->SetParent(&Get<TPanel>("Panel1"));
  // A single ampersand marks the access letter and is dropped; a doubled one stands for a real
  // '&'.
  plain->SetCaption("&Product && more");
  auto* link = new TLabel(form_);
  link->SetParent(&Get<TPanel>("Panel1"));
  link->SetCaption("https://example.org/lumora");
  int clicks = 0;
  // Set before the role is asked for, since a click handler is what makes a label a link with an
  // action.
  link->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_EQ(plain->Accessible()->Role(), TAccRole::Label);
  EXPECT_EQ(plain->Accessible()->Name(), "Product & more");
  EXPECT_EQ(plain->Accessible()->Text(), "Product & more");
  EXPECT_EQ(plain->Accessible()->ActionCount(), 0);
  EXPECT_EQ(link->Accessible()->Role(), TAccRole::Link);
  ASSERT_EQ(link->Accessible()->ActionCount(), 1);
  EXPECT_TRUE(link->Accessible()->DoAction(0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibleTest, TheErrorBoxIsAnAlertThatReadsItsMessage) {
  TAccessible* seenAlert = nullptr;
  // Copied out while the box is up, because its nodes go with it; after that seenAlert is good
  // just for comparing.
  std::string role, text, button;
  bool buttonFocused = false;
  // Looked at from inside the box's own modal loop, then closed with its button's action.
  Application->SetTimer(1, [&] {
    TAccessible& root = *AccessibleRoot();
    for (int i = 0; i < root.ChildCount(); ++i)
      if (root.Child(i)->Role() == TAccRole::Alert) seenAlert = root.Child(i);
    // The timer may fire before the box is up; then it is left running and looks again at the next
    // tick.
    if (!seenAlert) return;
    Application->KillTimer(1);
    text = seenAlert->Child(0)->Text();
    role = seenAlert->Child(0)->Role() == TAccRole::Label ? "label" : "other";
    TAccessible* ok = seenAlert->Child(1);
    button = ok->Name();
    buttonFocused = seenAlert->FocusedChild() == ok && ok->States().Contains(asDefault);
    EXPECT_TRUE(seenAlert->States().Contains(asModal));
    EXPECT_FALSE(form_->Accessible()->States().Contains(asActive));
    // Closes the box and so ends the modal loop. It comes last because the alert's nodes must not
    // be used afterwards.
    ok->DoAction(0);
  });
  // Does not return until the box is closed, which is why the checks on the open box sit in the
  // timer's callback.
  Application->ShowException("Bitmap image is not valid");
  ASSERT_NE(seenAlert, nullptr);
  EXPECT_EQ(role, "label");
  // ShowException adds the full stop that the message lacks.
  EXPECT_EQ(text, "Bitmap image is not valid.");
  EXPECT_EQ(button, "OK");
  EXPECT_TRUE(buttonFocused);
  // Gone with its window.
  EXPECT_TRUE(gone_.gone.contains(seenAlert));
  EXPECT_TRUE(form_->Accessible()->States().Contains(asActive));
}

TEST_F(AccessibleTest, ANodeGoesWithItsControl) {
  TAccessible& window = *form_->Accessible();
  const int before = window.ChildCount();
  auto* label = new TLabel(form_);
  label->SetParent(form_);
  label->SetCaption("going");
  // Taken before the delete, as the label can no longer be asked for its node afterwards. From
  // then on the pointer is compared and not followed.
  TAccessible* node = label->Accessible();
  EXPECT_EQ(window.ChildCount(), before + 1);
  delete label;
  EXPECT_TRUE(gone_.gone.contains(node));
  EXPECT_EQ(window.ChildCount(), before);
  // The right count alone could hide a wrong child having been dropped, so the remaining names are
  // checked too.
  for (int i = 0; i < window.ChildCount(); ++i) EXPECT_NE(window.Child(i)->Name(), "going");
}

}  // namespace

namespace {

TEST_F(AccessibleTest, AKeyTheSnooperKeepsNeverReachesTheWindow) {
  auto& list = Get<TFileListBox>("FileList");
  list.SetFocus();
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  std::vector<std::string> seen;
  bool keep = true;
  // The snooper sees key events ahead of the window; returning true keeps the event from it, false
  // lets it through.
  Application->SetKeySnooper([&](const TBackendEvent& e) {
    seen.push_back((e.kind == TEventKind::KeyDown ? "down " : "up ") + std::to_string(e.key));
    return keep;
  });
  Key(VK_DOWN);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(list.ItemIndex(), -1);
  // 40 is VK_DOWN. A kept press does not stop its release from being shown to the snooper as well.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 40", "up 40"}));
  // Let through, the same key moves the selection.
  keep = false;
  Key(VK_DOWN);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.ItemIndex(), 0);
  // A kept key types nothing either; the next one does.
  keep = true;
  // The backend sends a key and the text it types as two events. The snooper is given keys, yet
  // keeping the 'B' must also suppress the "b" that follows.
  backend_->Key(Id(*form_), 'B');
  backend_->Text(Id(*form_), "b");
  Application->ProcessMessages();
  EXPECT_EQ(list.ItemIndex(), 0);
  // keep is still true here, so the snooper has to come off for the next 'B' to get through. It
  // also refers to locals of this test and must not outlive them.
  Application->SetKeySnooper(nullptr);
  backend_->Key(Id(*form_), 'B');
  backend_->Text(Id(*form_), "b");
  Application->ProcessMessages();
  // Now the typed letter reaches the list and selects b.bmp, the row that begins with it.
  EXPECT_EQ(list.ItemIndex(), 1);
}

}  // namespace
