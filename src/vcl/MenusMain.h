// TMainMenu: a form's menu bar, which the form's non-client area lays out, draws and tracks.
#pragma once

#include <memory>

#include "vcl/Menus.h"
#include "vcl/MenusAccessible.h"
#include "vcl/Types.h"

namespace vcl {

class TForm;
class TMenuLoop;

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  // The form calls this when the menu is assigned to it and when it is taken away (null).
  void AttachToForm(TForm* form);
  TForm* Form() const { return form_; }
  // Menu shortcuts, looked up before the focused control sees the key: runs the item's
  // command when the item and its menus are enabled. True when the key is a shortcut of
  // an item (used up even when nothing runs).
  bool IsShortCut(WORD key, TShiftState shift) { return ShortCutKey(key, shift); }
  void MenuChanged(TMenuItem* item) override;
  // The bar's node for assistive technology.
  TAccessible* Accessible();
  // Closes an open menu of the bar.
  void CancelMenu();

  // The bar as its form's menu loop shows it, in the form's window coordinates; the
  // system menu is the form's own, and none of the bar's items.
  bool IsTracking() const;
  bool DroppedDown() const;
  TMenuItem* SelectedTopItem() const;
  TMenuItem* SelectedItem() const;
  TRect BarItemRect(int index) const;
  TRect PopupRect() const;
  TRect PopupRowRect(int index) const;

 private:
  TMenuLoop* Loop() const;
  TForm* form_ = nullptr;
  std::unique_ptr<TMenuBarAccessible> accessible_;
};

}  // namespace vcl
