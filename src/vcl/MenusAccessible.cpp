// The main menu as assistive technology sees it: the bar, its menus and their items.
#include "vcl/MenusAccessible.h"

#include <cctype>
#include <set>

#include "vcl/Forms.h"
#include "vcl/MenusMain.h"

namespace vcl {

namespace {

// A virtual key in the desktop's key notation (X key names).
std::string KeyName(WORD key) {
  // Letter key codes are upper case while the notation takes lower case, with Shift written as a
  // separate mark: 'I' becomes "i".
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(std::tolower(key)));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  // Covers F1 to F24; VK_F1 + 2 gives "F3".
  if (key >= VK_F1 && key < VK_F1 + 24) {
    std::string name = "F";
    return name.append(std::to_string(key - VK_F1 + 1));
  }
  switch (key) {
    case VK_RETURN: return "Return";
    case VK_TAB: return "Tab";
    case VK_ESCAPE: return "Escape";
    case VK_SPACE: return "space";
    case VK_BACK: return "BackSpace";
    case VK_PRIOR: return "Page_Up";
    case VK_NEXT: return "Page_Down";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Insert";
    case VK_DELETE: return "Delete";
    // An empty name tells ShortCutKeys that the key cannot be expressed.
    default: return {};
  }
}

// AccelChar answers in upper case, so the letter is lowered again for the key notation. An item
// without an access letter gives an empty string, which ActionKeys tests for.
std::string AccelKey(const TMenuItem& item) {
  char c = item.AccelChar();
  return c ? std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) : std::string();
}

}  // namespace

std::string ShortCutKeys(TShortCut shortCut) {
  WORD key = 0;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  std::string name = KeyName(key);
  // A key without a name gives nothing at all, rather than modifiers standing alone. Otherwise the
  // marks come in a fixed order: Ctrl+Shift+F5 becomes "<Shift><Control>F5".
  if (shortCut == scNone || name.empty()) return {};
  std::string text;
  if (shift.Contains(ssShift)) text += "<Shift>";
  if (shift.Contains(ssCtrl)) text += "<Control>";
  if (shift.Contains(ssAlt)) text += "<Alt>";
  return text + name;
}

// ---- a menu of the bar, or an item of a drop-down ----

class TMenuItemAccessible : public TAccessible {
 public:
  // The node keeps references only, so it must not be asked anything after its item is freed. The
  // bar's Prune drops such nodes.
  TMenuItemAccessible(TMenuBarAccessible& bar, TMenuItem& item) : bar_(bar), item_(item) {}

  TAccRole Role() const override {
    if (item_.IsLine()) return TAccRole::Separator;
    if (IsTop()) return TAccRole::Menu;
    // An item that has shown a check mark is a check item from then on.
    if (item_.Checked()) checkable_ = true;
    return checkable_ ? TAccRole::CheckMenuItem : TAccRole::MenuItem;
  }
  std::string Name() const override { return item_.IsLine() ? std::string() : item_.DisplayCaption(); }
  std::string Description() const override { return item_.Hint(); }

  TAccStates States() const override {
    TAccStates s;
    // A hidden item has no states at all, and a separator stops after visible and showing, since
    // it can be neither chosen nor lit.
    if (!item_.Visible()) return s;
    s.Include(asVisible);
    if (Shown()) s.Include(asShowing);
    if (item_.IsLine()) return s;
    if (item_.IsEnabledChain()) s.Include(asEnabled);
    s.Include(asSelectable);
    if (Highlighted()) s.Include(asSelected);
    if (IsTop()) s.Include(asHasPopup);
    // Asked through Role so that a check mark present now is remembered first. An item checked
    // earlier and clear now is still checkable, only not checked.
    if (Role() == TAccRole::CheckMenuItem) s.Include(asCheckable);
    if (item_.Checked()) s.Include(asChecked);
    // Only one node can match: while a row is lit, FocusedChild is that row, and the title above
    // it stays selected without being focused.
    if (bar_.Form() && bar_.Form()->Active() && bar_.FocusedChild() == this) s.Include(asFocused);
    return s;
  }

  TAccessible* Parent() const override {
    TMenuItem* parent = item_.Parent();
    // The invisible root gets no place in the accessible tree; the bar stands in for it.
    if (!parent || parent == bar_.Menu().Items()) return &bar_;
    return bar_.Node(parent);
  }
  int ChildCount() const override { return static_cast<int>(ShownItems().size()); }
  // The index counts visible items only. With the second of three items hidden, Child(1) is the
  // third.
  TAccessible* Child(int index) const override {
    std::vector<TMenuItem*> items = ShownItems();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return bar_.Node(items[static_cast<std::size_t>(index)]);
  }

  TRect ScreenRect() const override {
    TForm* form = bar_.Form();
    if (!form || !form->Surface() || !Shown()) return {};
    TMainMenu& menu = bar_.Menu();
    TMenuItem* parent = item_.Parent();
    // The position among all children, hidden ones included, because the menu's rectangles are
    // indexed that way. The index that Child takes skips hidden items and would pick the wrong row
    // here.
    int index = parent ? parent->IndexOf(&item_) : -1;
    TRect r = IsTop() ? menu.BarItemRect(index) : menu.PopupRowRect(index);
    // The menu's rectangles are in window coordinates; adding the surface's corner turns them into
    // screen coordinates.
    RECT b = form->Surface()->Bounds();
    return r.Offset(b.left, b.top);
  }

  int ActionCount() const override { return item_.IsLine() || IsTop() ? 0 : 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : std::string(); }
  std::string ActionKeys(int index) const override {
    if (index != 0) return {};
    // The path of access keys from the bar down: Alt and the menu's letter, then the item's.
    std::string path;
    TMenuItem* top = item_.Parent();
    if (top && !AccelKey(*top).empty() && !AccelKey(item_).empty())
      path = "<Alt>" + AccelKey(*top) + ":" + AccelKey(item_);
    // Three fields parted by semicolons: the item's letter, the path to it and its shortcut.
    // "&Open" with Ctrl+O under "&File" gives "o;<Alt>f:o;<Control>o". An empty field keeps its
    // semicolon, so the others stay in place.
    return AccelKey(item_) + ";" + path + ";" + ShortCutKeys(item_.ShortCut());
  }
  bool DoAction(int index) override {
    if (index != 0 || ActionCount() == 0) return false;
    // The menu is cancelled before the click, so the handler does not run inside an open menu. A
    // disabled item also cancels it and returns true, but is not clicked. Nothing of the item is
    // read after Click, whose handler may change the menu.
    bar_.Menu().CancelMenu();
    if (item_.IsEnabledChain()) item_.Click();
    return true;
  }

  TMenuItem& Item() const { return item_; }

 private:
  bool IsTop() const { return item_.Parent() == bar_.Menu().Items(); }
  bool Highlighted() const {
    return IsTop() ? bar_.Menu().SelectedTopItem() == &item_ : bar_.Menu().SelectedItem() == &item_;
  }
  // On the bar while the form is shown; in a drop-down while it is open.
  bool Shown() const {
    TForm* form = bar_.Form();
    if (!form || !form->IsShowing()) return false;
    // A row shows only when its direct parent is the lit title, so items nested deeper do not
    // count as showing.
    return IsTop() || (bar_.Menu().DroppedDown() && bar_.Menu().SelectedTopItem() == item_.Parent());
  }
  // Goes by each item's Visible flag, not by what is on screen, so a closed menu still has its
  // children. The list is built anew on each call and follows items being shown or hidden.
  std::vector<TMenuItem*> ShownItems() const {
    std::vector<TMenuItem*> items;
    for (int i = 0; i < item_.Count(); ++i)
      if (item_.Items(i)->Visible()) items.push_back(item_.Items(i));
    return items;
  }

  TMenuBarAccessible& bar_;
  TMenuItem& item_;
  // Mutable because the const Role sets it. Nothing clears it; it lasts as long as the node.
  mutable bool checkable_ = false;
};

// ---- the bar ----

TMenuBarAccessible::TMenuBarAccessible(TMainMenu& menu) : menu_(menu) {}
TMenuBarAccessible::~TMenuBarAccessible() = default;

TForm* TMenuBarAccessible::Form() const { return menu_.Form(); }

TAccStates TMenuBarAccessible::States() const {
  TAccStates s{asEnabled, asVisible};
  if (Form() && Form()->IsShowing()) s.Include(asShowing);
  return s;
}

TAccessible* TMenuBarAccessible::Parent() const { return Form() ? Form()->Accessible() : nullptr; }

// The visible titles in order. Child, ChildCount and SelectedChildren all index this list, so
// their numbers agree even when some titles are hidden.
std::vector<TMenuItem*> TMenuBarAccessible::Tops() const {
  std::vector<TMenuItem*> tops;
  for (int i = 0; i < menu_.Items()->Count(); ++i)
    if (menu_.Items()->Items(i)->Visible()) tops.push_back(menu_.Items()->Items(i));
  return tops;
}

int TMenuBarAccessible::ChildCount() const { return static_cast<int>(Tops().size()); }

TAccessible* TMenuBarAccessible::Child(int index) const {
  std::vector<TMenuItem*> tops = Tops();
  if (index < 0 || index >= static_cast<int>(tops.size())) return nullptr;
  return Node(tops[static_cast<std::size_t>(index)]);
}

TRect TMenuBarAccessible::ScreenRect() const {
  TForm* form = Form();
  if (!form || !form->Surface() || !form->IsShowing()) return {};
  RECT b = form->Surface()->Bounds();
  return form->MenuBarRect().Offset(b.left, b.top);
}

std::vector<int> TMenuBarAccessible::SelectedChildren() const {
  std::vector<TMenuItem*> tops = Tops();
  // With File hidden and Edit lit in a bar of File, Edit and View, the result is {0}, not {1}. At
  // most one title is returned.
  for (std::size_t i = 0; i < tops.size(); ++i)
    if (tops[i] == menu_.SelectedTopItem()) return {static_cast<int>(i)};
  return {};
}

TAccessible* TMenuBarAccessible::FocusedChild() const {
  // The row is asked for first: its title is lit as well, and the deeper of the two has the focus.
  if (TMenuItem* item = menu_.SelectedItem()) return Node(item);
  if (TMenuItem* top = menu_.SelectedTopItem()) return Node(top);
  return nullptr;
}

// Each item keeps one node for as long as it stays in the map. States depends on this when it
// compares FocusedChild with itself by address. The const_cast is needed because nodes are made
// during const queries but hold a plain reference to the bar.
TAccessible* TMenuBarAccessible::Node(TMenuItem* item) const {
  auto& node = nodes_[item];
  if (!node) node = std::make_unique<TMenuItemAccessible>(const_cast<TMenuBarAccessible&>(*this), *item);
  return node.get();
}

void TMenuBarAccessible::Prune() {
  // Keys may name items already freed: only the live tree is walked, never a key.
  std::set<const TMenuItem*> live;
  std::vector<const TMenuItem*> stack{menu_.Items()};
  while (!stack.empty()) {
    const TMenuItem* item = stack.back();
    stack.pop_back();
    // Hidden items count as live too, so their nodes, with the remembered check state, outlast
    // being hidden.
    live.insert(item);
    for (int i = 0; i < item->Count(); ++i) stack.push_back(item->Items(i));
  }
  std::erase_if(nodes_, [&live](const auto& entry) { return !live.contains(entry.first); });
}

}  // namespace vcl
