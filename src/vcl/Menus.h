// Menus: menu items with captions, check marks and shortcuts, and the menu that holds them.
#pragma once

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/ShortCut.h"

namespace vcl {

class TMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v);
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  // The item a double click on its menu's owner would choose: drawn bold.
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }

  // A caption of "-" draws a separator line, which cannot be chosen.
  bool IsLine() const { return caption_ == "-"; }
  // The caption without its "&" marks, and the upper-cased access letter (0 if none).
  std::string DisplayCaption() const;
  char AccelChar() const;
  // Where the access letter stands in DisplayCaption (npos if none).
  std::size_t AccelIndex() const;

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TMenuItem* item) const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const { return parent_; }
  // The menu at the top of this item's chain of parents.
  TMenu* GetParentMenu() const;
  // Enabled, and so is every item above it up to its menu.
  bool IsEnabledChain() const;

  // In a description: nested in a menu or in another item.
  void SetParentComponent(TComponent* parent) override;
  // Choosing the item: raises OnClick.
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  friend class TMenu;
  void Changed();
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool radioItem_ = false;
  bool default_ = false;
  TShortCut shortCut_ = scNone;
  int helpContext_ = 0;
  int groupIndex_ = 0;
  std::string hint_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  // The invisible root whose children are the menu's top items.
  TMenuItem* Items() const { return items_; }
  // The first item, depth first, whose shortcut is shortCut (null when none).
  TMenuItem* FindItem(TShortCut shortCut) const;
  // Runs the item with this key's shortcut if it and its menus are enabled. True when an
  // item has the shortcut, whether or not it ran, so that the key is used up.
  bool ShortCutKey(WORD key, TShiftState shift);
  // Something about an item changed: its look, or the items themselves.
  virtual void MenuChanged(TMenuItem* item) {}

 private:
  TMenuItem* items_;
};

}  // namespace vcl
