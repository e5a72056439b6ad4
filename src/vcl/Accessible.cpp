// Accessible: the observer, the application's node and what every control's node shares.
#include "vcl/Accessible.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/MenusMain.h"

namespace vcl {

namespace {

// Answers what assistive technology asks by reading the components at the moment of the question.
// The root node lists the shown windows, a control's node lists its shown children, and a window's
// node puts its menu bar before them. Control nodes are made on first demand by
// TControl::Accessible and then kept, while the child lists are rebuilt at every call, so an index
// holds good just until the tree changes. The observer is the one piece of shared state: a plain
// pointer, not owned, which the node destructor reads, so it must be reset before the observer
// itself is deleted.
TAccObserver* observer = nullptr;

// The windows shown, in the order they were created.
class TApplicationAccessible : public TAccessible {
 public:
  TAccRole Role() const override { return TAccRole::Application; }
  std::string Name() const override { return Application ? Application->Title() : std::string(); }
  TAccStates States() const override { return {asEnabled, asVisible, asShowing}; }
  TAccessible* Parent() const override { return nullptr; }
  int ChildCount() const override { return static_cast<int>(Windows().size()); }
  // One snapshot serves both the range check and the access, so the index cannot miss between
  // them.
  TAccessible* Child(int index) const override {
    std::vector<TForm*> windows = Windows();
    if (index < 0 || index >= static_cast<int>(windows.size())) return nullptr;
    return windows[static_cast<std::size_t>(index)]->Accessible();
  }

 private:
  // Asking for the node last creates it where needed, so a listed window has one to return.
  // IsDestroying needs its own test, because a dying window still returns a node made earlier.
  static std::vector<TForm*> Windows() {
    std::vector<TForm*> shown;
    if (!Application) return shown;
    for (TForm* form : Application->Forms())
      if (form->Visible() && form->HandleAllocated() && !form->IsDestroying() && form->Accessible())
        shown.push_back(form);
    return shown;
  }
};

}  // namespace

// The derived part is already gone here, so the observer may use the pointer to find its own entry
// but must not ask the node anything.
TAccessible::~TAccessible() {
  if (observer) observer->NodeGone(this);
}

// Finds the place by comparing addresses, which works because a parent hands out the same node for
// the same child. Control parents rebuild their list at each step, so the search is costly in long
// lists.
int TAccessible::IndexInParent() const {
  TAccessible* parent = Parent();
  if (!parent) return -1;
  for (int i = 0, n = parent->ChildCount(); i < n; ++i)
    if (parent->Child(i) == this) return i;
  return -1;
}

TAccObserver* AccObserver() { return observer; }
void SetAccObserver(TAccObserver* o) { observer = o; }

TAccessible* AccessibleRoot() {
  static TApplicationAccessible root;
  return &root;
}

// ---- TControlAccessible ----

TAccRole TControlAccessible::Role() const {
  return control_.AccessibleRole() != TAccRole::Unknown ? control_.AccessibleRole() : DefaultRole();
}

// Windowed controls can hold others and so count as panels; a kind with a better answer overrides
// this, while Role lets the control's own setting win.
TAccRole TControlAccessible::DefaultRole() const {
  return dynamic_cast<const TWinControl*>(&control_) ? TAccRole::Panel : TAccRole::Unknown;
}

std::string TControlAccessible::Name() const {
  return control_.AccessibleName().empty() ? DefaultName() : control_.AccessibleName();
}

// A speed button named by its hint has an empty description; give it an accessible name of its own
// and the hint is reported here again.
std::string TControlAccessible::Description() const {
  // A hint that serves as the name is not said twice.
  return control_.Hint() == Name() ? std::string() : control_.Hint();
}

TAccStates TControlAccessible::States() const {
  TAccStates s;
  if (control_.Visible()) s.Include(asVisible);
  if (control_.IsShowing()) s.Include(asShowing);
  if (control_.IsEnabledChain()) s.Include(asEnabled);
  if (auto* w = dynamic_cast<const TWinControl*>(&control_); w && w->TabStop()) {
    s.Include(asFocusable);
    TForm* form = w->GetParentForm();
    // Focus inside a window that is not active does not count, since the keyboard is elsewhere.
    if (form && form->Active() && w->Focused()) s.Include(asFocused);
  }
  return s;
}

// A window without a parent hangs under the application. Another control without one is detached:
// it gets null, and IndexInParent then gives -1.
TAccessible* TControlAccessible::Parent() const {
  if (control_.Parent()) return control_.Parent()->Accessible();
  return dynamic_cast<const TForm*>(&control_) ? AccessibleRoot() : nullptr;
}

std::vector<TControl*> TControlAccessible::ShownChildren() const {
  std::vector<TControl*> shown;
  auto* w = dynamic_cast<const TWinControl*>(&control_);
  if (!w) return shown;
  for (TControl* c : w->ControlsList())
    if (c->Visible() && !c->IsDestroying() && c->Accessible()) shown.push_back(c);
  // Reading order: top to bottom, then left to right, as the eye takes the window in.
  std::stable_sort(shown.begin(), shown.end(), [](const TControl* a, const TControl* b) {
    // Controls at (left 80, top 10), (5, 10) and (200, 0) come out as third, second, first. Equal
    // positions keep the parent's order because the sort is stable.
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  return shown;
}

int TControlAccessible::ChildCount() const { return static_cast<int>(ShownChildren().size()); }

TAccessible* TControlAccessible::Child(int index) const {
  std::vector<TControl*> shown = ShownChildren();
  if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
  return shown[static_cast<std::size_t>(index)]->Accessible();
}

TRect TControlAccessible::ScreenRect() const {
  if (!control_.IsShowing()) return {};
  TPoint off = control_.ClientOffset();
  // Client coordinates start inside the border, so the negated offset leads back to the outer
  // corner: with an offset of (2, 2) and the client origin at (102, 52), the corner is (100, 50).
  TPoint o = control_.ClientToScreen({-off.x, -off.y});
  return {o.x, o.y, o.x + control_.Width(), o.y + control_.Height()};
}

bool TControlAccessible::GrabFocus() {
  auto* w = dynamic_cast<TWinControl*>(&control_);
  if (!w || !w->TabStop() || !w->CanFocus()) return false;
  w->SetFocus();
  return true;
}

TAccessible* TControlAccessible::FocusedChild() const { return nullptr; }

void TControlAccessible::ClickControl(TControl& control) { control.Click(); }

// ---- TFormAccessible ----

TFormAccessible::TFormAccessible(TForm& form) : TControlAccessible(form) {}

TForm& TFormAccessible::Form() const { return static_cast<TForm&>(Control()); }

TAccRole TFormAccessible::DefaultRole() const {
  return Form().BorderStyle() == bsDialog ? TAccRole::Dialog : TAccRole::Frame;
}

std::string TFormAccessible::DefaultName() const { return Form().Caption(); }

TAccStates TFormAccessible::States() const {
  TAccStates s = TControlAccessible::States();
  if (Form().Active()) s.Include(asActive);
  if (Form().InModalLoop()) s.Include(asModal);
  if (Form().BorderStyle() == bsSizeable || Form().BorderStyle() == bsSizeToolWin) s.Include(asResizable);
  return s;
}

TAccessible* TFormAccessible::MenuNode() const { return Form().MenuBar() ? Form().MenuBar()->Accessible() : nullptr; }

int TFormAccessible::ChildCount() const { return TControlAccessible::ChildCount() + (MenuNode() ? 1 : 0); }

TAccessible* TFormAccessible::Child(int index) const {
  TAccessible* menu = MenuNode();
  if (menu && index == 0) return menu;
  // With a menu bar and three controls, index 0 is the menu and 1 to 3 become 0 to 2 in the shared
  // list. A negative index stays negative and gives null there.
  return TControlAccessible::Child(menu ? index - 1 : index);
}

TRect TFormAccessible::ScreenRect() const {
  if (!Form().Surface() || !Form().Visible()) return {};
  return Form().Surface()->Bounds();
}

TAccessible* TFormAccessible::FocusedChild() const {
  // The menu is asked first, because a control can still be the active one while the menu is being
  // tracked.
  if (Form().MenuBar() && Form().MenuBar()->IsTracking()) return MenuNode();
  return Form().ActiveControl() ? Form().ActiveControl()->Accessible() : nullptr;
}

// ---- TControl ----

TAccessible* TControl::Accessible() {
  // No new node is made during destruction, since it would refer to a control that is going away;
  // one made earlier is still returned.
  if (!accessible_ && !IsDestroying()) accessible_ = CreateAccessible();
  return accessible_.get();
}

std::unique_ptr<TAccessible> TControl::CreateAccessible() { return std::make_unique<TControlAccessible>(*this); }

}  // namespace vcl
