// TMainMenu: attachment to its form, change notices, the loop's state as the menu sees it, registration.
#include "vcl/MenusMain.h"

#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"
#include "vcl/NonClient.h"

namespace vcl {

// Ties a form's menu bar to the non-client area and the menu loop that show it. Questions about
// tracking, the selection and the open drop-down go through Loop(), which answers null when the
// form shows another menu or the loop is busy with the system menu. Change notices travel the
// other way, to the form's non-client area. Static initialization registers the menu classes and
// the properties a loader may set.
TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  // Marked first, so that a MenuChanged() arriving during teardown no longer reaches the form.
  MarkDestroying();
  accessible_.reset();
  if (form_ && !form_->IsDestroying() && form_->Menu() == this) form_->SetMenu(nullptr);
}

void TMainMenu::AttachToForm(TForm* form) { form_ = form; }

void TMainMenu::MenuChanged(TMenuItem* item) {
  // A notice without an item prunes the accessible nodes; before Accessible() has made any there
  // is nothing to prune.
  if (accessible_ && !item) accessible_->Prune();
  if (form_ && !IsDestroying() && form_->Menu() == this) form_->NonClient().Changed();
}

TAccessible* TMainMenu::Accessible() {
  if (!accessible_) accessible_ = std::make_unique<TMenuBarAccessible>(*this);
  return accessible_.get();
}

void TMainMenu::CancelMenu() {
  if (Loop()) Loop()->Close();
}

// The loop while it shows one of the bar's menus, not the system menu.
TMenuLoop* TMainMenu::Loop() const {
  if (!form_ || form_->Menu() != this) return nullptr;
  TMenuLoop& loop = form_->NonClient().Menus();
  // Tracking with no lit bar item means the system menu is open. An idle loop is still returned,
  // which is why IsTracking() asks the loop again.
  if (loop.IsTracking() && loop.LitBarIndex() < 0) return nullptr;
  return &loop;
}

bool TMainMenu::IsTracking() const { return Loop() && Loop()->IsTracking(); }
bool TMainMenu::DroppedDown() const { return Loop() && Loop()->DroppedDown(); }
TMenuItem* TMainMenu::SelectedTopItem() const { return Loop() ? Loop()->SelectedTopItem() : nullptr; }
TMenuItem* TMainMenu::SelectedItem() const { return Loop() ? Loop()->SelectedItem() : nullptr; }
TRect TMainMenu::PopupRect() const { return Loop() ? Loop()->PopupRect() : TRect{}; }
TRect TMainMenu::PopupRowRect(int index) const { return Loop() ? Loop()->PopupRowRect(index) : TRect{}; }

TRect TMainMenu::BarItemRect(int index) const {
  if (!form_ || form_->Menu() != this) return {};
  std::vector<TRect> rects = form_->NonClient().BarItemRects();
  // An index outside the bar gives an empty rectangle.
  return index >= 0 && index < static_cast<int>(rects.size()) ? rects[static_cast<std::size_t>(index)] : TRect{};
}

namespace {

const bool registered = [] {
  TClassRegistry::RegisterAbstract("TMenu", "TComponent");
  TClassRegistry::Register<TMainMenu>("TMainMenu", "TMenu");
  TClassRegistry::Register<TMenuItem>("TMenuItem", "TComponent")
      .Str<TMenuItem>("Caption", &TMenuItem::SetCaption)
      .Bool<TMenuItem>("Checked", &TMenuItem::SetChecked)
      .Bool<TMenuItem>("Enabled", &TMenuItem::SetEnabled)
      .Bool<TMenuItem>("Visible", &TMenuItem::SetVisible)
      .Bool<TMenuItem>("RadioItem", &TMenuItem::SetRadioItem)
      .Bool<TMenuItem>("Default", &TMenuItem::SetDefault)
      .Int<TMenuItem>("GroupIndex", &TMenuItem::SetGroupIndex)
      .Int<TMenuItem>("HelpContext", &TMenuItem::SetHelpContext)
      .Str<TMenuItem>("Hint", &TMenuItem::SetHint)
      .Property("ShortCut",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  int value = TClassInfo::AsInt(v);
                  // The range is checked before the cast: 0 to 65535 pass, while -1 or 65536 raise
                  // EPropertyError.
                  if (value < 0 || value > 0xFFFF) throw EPropertyError("invalid shortcut " + v.Describe());
                  TClassInfo::Cast<TMenuItem>(c).SetShortCut(static_cast<TShortCut>(value));
                })
      .Evt<TMenuItem>("OnClick", &TMenuItem::OnClick);
  return true;
}();

}  // namespace

}  // namespace vcl
