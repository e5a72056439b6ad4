// The node of a form's menu bar, which holds a node for each of its menus and items.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Accessible.h"
#include "vcl/ShortCut.h"

namespace vcl {

class TForm;
class TMainMenu;
class TMenuItem;

class TMenuBarAccessible : public TAccessible {
 public:
  explicit TMenuBarAccessible(TMainMenu& menu);
  ~TMenuBarAccessible() override;

  TAccRole Role() const override { return TAccRole::MenuBar; }
  TAccStates States() const override;
  TAccessible* Parent() const override;
  int ChildCount() const override;
  TAccessible* Child(int index) const override;
  TRect ScreenRect() const override;
  bool HasSelection() const override { return true; }
  std::vector<int> SelectedChildren() const override;
  // The highlighted item of an open drop-down, or the highlighted menu of the bar.
  TAccessible* FocusedChild() const override;

  TMainMenu& Menu() const { return menu_; }
  TForm* Form() const;
  // The node of an item, made on first use.
  TAccessible* Node(TMenuItem* item) const;
  // Items came or went: the nodes of those no longer in the menu go.
  void Prune();

 private:
  std::vector<TMenuItem*> Tops() const;

  TMainMenu& menu_;
  mutable std::map<const TMenuItem*, std::unique_ptr<TAccessible>> nodes_;
};

// A shortcut in the desktop's key notation: "<Control>i", "Return", "<Alt>x".
std::string ShortCutKeys(TShortCut shortCut);

}  // namespace vcl
