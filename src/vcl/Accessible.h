// Accessible: the component tree as assistive technology asks for it, one node per window, control or drawn item.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Types.h"

namespace vcl {

class TControl;
class TForm;

// Roles as screen readers know them.
enum class TAccRole {
  Unknown,
  Application,
  Frame,
  Dialog,
  Alert,
  Panel,
  ToolBar,
  StatusBar,
  MenuBar,
  Menu,
  MenuItem,
  CheckMenuItem,
  Separator,
  PushButton,
  ToggleButton,
  ColumnHeader,
  Tree,
  TreeItem,
  List,
  ListItem,
  PageTabList,
  PageTab,
  ScrollPane,
  Image,
  Label,
  Link,
  DocumentText
};

enum TAccState {
  asEnabled,
  asFocusable,
  asFocused,
  asSelectable,
  asSelected,
  asCheckable,
  asChecked,
  asPressed,
  asExpandable,
  asExpanded,
  asCollapsed,
  asActive,
  asModal,
  asResizable,
  asVisible,
  asShowing,
  asDefault,
  asMultiLine,
  asSingleLine,
  asReadOnly,
  asManagesDescendants,
  asHorizontal,
  asHasPopup
};
using TAccStates = TSet<TAccState>;

// One node. Every question is answered from the components as they are now and changes
// nothing; the changes a node offers (DoAction, GrabFocus, SelectChild, SetValue) act as
// the user's own input would, handlers included, and so may be called only from the
// message loop.
class TAccessible {
 public:
  TAccessible() = default;
  TAccessible(const TAccessible&) = delete;
  TAccessible& operator=(const TAccessible&) = delete;
  // Tells the observer, so that nothing outside refers to the node any more.
  virtual ~TAccessible();

  virtual TAccRole Role() const = 0;
  virtual std::string Name() const { return {}; }
  virtual std::string Description() const { return {}; }
  virtual TAccStates States() const = 0;
  // Null for the application.
  virtual TAccessible* Parent() const = 0;
  virtual int ChildCount() const { return 0; }
  virtual TAccessible* Child(int index) const { return nullptr; }
  // -1 when the parent does not list it (any more).
  virtual int IndexInParent() const;
  // On the screen, in pixels; empty when not shown.
  virtual TRect ScreenRect() const { return {}; }

  // The text a label, status bar, message or document shows, when HasText.
  virtual bool HasText() const { return false; }
  virtual std::string Text() const { return {}; }

  // A number the node shows and the user may set (a section's width), when HasValue.
  struct TValue {
    double current = 0, minimum = 0, maximum = 0, step = 1;
  };
  virtual bool HasValue() const { return false; }
  virtual TValue Value() const { return {}; }
  virtual bool SetValue(double value) { return false; }

  // Actions by their desktop names ("click", "press", "activate", "expand or contract").
  virtual int ActionCount() const { return 0; }
  virtual std::string ActionName(int index) const { return {}; }
  // The action's keys in the desktop's notation: "access key;path of keys;shortcut",
  // such as "o;<Alt>f:o;Return".
  virtual std::string ActionKeys(int index) const { return {}; }
  virtual bool DoAction(int index) { return false; }

  // Moves the keyboard focus here; false when the node cannot take it.
  virtual bool GrabFocus() { return false; }

  // Selection among the children (lists, trees, tabs, menus), when HasSelection.
  virtual bool HasSelection() const { return false; }
  virtual std::vector<int> SelectedChildren() const { return {}; }
  virtual bool SelectChild(int index) { return false; }

  // Where the keyboard focus is below this node while the node itself has it: the
  // window's focused control, a list's selected row, the highlighted menu item.
  virtual TAccessible* FocusedChild() const { return nullptr; }
  // The node whose text names this one, and a tree row's parent row.
  virtual TAccessible* LabelledBy() const { return nullptr; }
  virtual TAccessible* NodeParent() const { return nullptr; }
  // Facts in name and value form ("level" of a tree row).
  virtual std::vector<std::pair<std::string, std::string>> Attributes() const { return {}; }
  // The natural size of the picture an image shows.
  virtual TPoint ImageSize() const { return {0, 0}; }
};

// Told when a node goes. Set while assistive technology is connected, null otherwise.
class TAccObserver {
 public:
  virtual ~TAccObserver() = default;
  virtual void NodeGone(TAccessible* node) = 0;
};
TAccObserver* AccObserver();
void SetAccObserver(TAccObserver* observer);

// The application: the windows shown, named by the application's title.
TAccessible* AccessibleRoot();

// The node of a control: the parts every control shares. Controls with more to say
// derive from it.
class TControlAccessible : public TAccessible {
 public:
  explicit TControlAccessible(TControl& control) : control_(control) {}
  TControl& Control() const { return control_; }

  TAccRole Role() const override;
  std::string Name() const override;
  std::string Description() const override;
  TAccStates States() const override;
  TAccessible* Parent() const override;
  int ChildCount() const override;
  TAccessible* Child(int index) const override;
  TRect ScreenRect() const override;
  bool GrabFocus() override;
  TAccessible* FocusedChild() const override;

 protected:
  // What a control of this kind is when its description names no role.
  virtual TAccRole DefaultRole() const;
  // The name when the description gives none (a button's caption, a label's text).
  virtual std::string DefaultName() const { return {}; }
  // The child controls shown, in the order of their parent.
  std::vector<TControl*> ShownChildren() const;
  // Runs the control's click as a click of the mouse ends it.
  static void ClickControl(TControl& control);

 private:
  TControl& control_;
};

// A window: a frame, a dialog or an alert, with its menu bar first.
class TFormAccessible : public TControlAccessible {
 public:
  explicit TFormAccessible(TForm& form);
  TForm& Form() const;

  TAccStates States() const override;
  int ChildCount() const override;
  TAccessible* Child(int index) const override;
  TRect ScreenRect() const override;
  TAccessible* FocusedChild() const override;

 protected:
  TAccRole DefaultRole() const override;
  std::string DefaultName() const override;
  TAccessible* MenuNode() const;
};

}  // namespace vcl
