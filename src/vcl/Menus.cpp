// Menu items and the item tree of a menu; shortcut look-up.
#include "vcl/Menus.h"

#include <algorithm>
#include <cctype>

#include "rtl/SysUtils.h"
#include "vcl/Application.h"

namespace vcl {

// Keeps a tree of menu items linked both ways: a parent lists its children, each child points
// back, and the root alone points at the menu. Setters that alter an item's look compare first,
// then climb to the root and tell the menu; inserting and removing report the same way. The links
// are not ownership, so a destroyed item only unhooks itself and its children. Shortcut keys are
// looked up in the same tree, and the item found runs only if it and the items above it are
// enabled.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  MarkDestroying();
  TMenu* menu = GetParentMenu();
  if (parent_) {
    auto& siblings = parent_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // The children belong to their owner (the form), which frees them; they only lose us.
  for (TMenuItem* child : items_) child->parent_ = nullptr;
  items_.clear();
  // A menu under destruction is not told, since it is deleting its root at that moment. Null is
  // passed because the item itself is going.
  if (menu && !menu->IsDestroying()) menu->MenuChanged(nullptr);
}

void TMenuItem::Changed() {
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this);
}

void TMenuItem::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  Changed();
}

void TMenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Changed();
}

void TMenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void TMenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (v == shortCut_) return;
  shortCut_ = v;
  Changed();
}

void TMenuItem::SetRadioItem(bool v) {
  if (v == radioItem_) return;
  radioItem_ = v;
  Changed();
}

void TMenuItem::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  Changed();
}

std::string TMenuItem::DisplayCaption() const {
  std::string out;
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == '&') {
      // A doubled mark shows as one "&", and the extra step keeps its second half from being read
      // as a new mark. A single mark is dropped, even at the end.
      if (i + 1 < caption_.size() && caption_[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption_[i];
  }
  return out;
}

// Counts shown characters, not stored ones, so that the result fits DisplayCaption. For "A&&B&C"
// the count is 1 after A, 2 after the pair and 3 after B, so 3 is returned: the C of "A&BC".
std::size_t TMenuItem::AccelIndex() const {
  std::size_t shown = 0;
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == '&') {
      if (i + 1 >= caption_.size()) return std::string::npos;
      if (caption_[i + 1] != '&') return shown;
      ++i;
    }
    ++shown;
  }
  return std::string::npos;
}

static char AccelOf(const std::string& shown, std::size_t index) {
  if (index == std::string::npos || index >= shown.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(shown[index])));
}

char TMenuItem::AccelChar() const { return AccelOf(DisplayCaption(), AccelIndex()); }

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // Both checks come before any change, so a throw leaves the tree as it was. The walk starts at
  // this item itself; a loop of parents would keep GetParentMenu climbing forever.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == item) throw rtl::EInvalidOperation("A menu item cannot hold itself");
  if (item->parent_) throw rtl::EInvalidOperation("Menu inserted twice");
  // A negative index inserts at the front, one past the end appends.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  // Reported from the parent, because the removed item no longer leads to the menu.
  Changed();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_;
}

bool TMenuItem::IsEnabledChain() const {
  // The loop ends before the root, whose own flag is therefore not asked.
  for (const TMenuItem* p = this; p && p->parent_; p = p->parent_)
    if (!p->enabled_) return false;
  return true;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
  else throw rtl::EInvalidOperation("A menu item must stand in a menu or in another menu item");
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) { items_->menu_ = this; }

TMenu::~TMenu() {
  MarkDestroying();
  delete items_;
}

TMenuItem* TMenu::FindItem(TShortCut shortCut) const {
  // Items without a shortcut hold scNone, so looking for it would match the first of them.
  if (shortCut == scNone) return nullptr;
  std::vector<TMenuItem*> stack{items_};
  while (!stack.empty()) {
    TMenuItem* item = stack.back();
    stack.pop_back();
    if (item != items_ && item->ShortCut() == shortCut) return item;
    // Pushed last to first, so the first child is popped next and duplicates resolve in menu
    // order.
    for (int i = item->Count(); i-- > 0;) stack.push_back(item->Items(i));
  }
  return nullptr;
}

bool TMenu::ShortCutKey(WORD key, TShiftState shift) {
  TMenuItem* item = FindItem(vcl::ShortCut(key, shift));
  if (!item) return false;
  if (item->IsEnabledChain()) {
    // Guarded here so that a failing command still uses up its key.
    if (Application) Application->Guard([item] { item->Click(); });
    else item->Click();
  }
  return true;
}

}  // namespace vcl
