// The nodes of windows and of the controls that show one thing: panels, labels, pictures, buttons.
#include "vcl/Accessible.h"

#include "rtl/FileNames.h"
#include "vcl/Buttons.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/Forms.h"
#include "vcl/Hints.h"
#include "vcl/Image.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"

namespace vcl {

namespace {

// A panel is named by its caption, which a status bar changes as it goes.
class TPanelAccessible : public TControlAccessible {
 public:
  explicit TPanelAccessible(TPanel& panel) : TControlAccessible(panel) {}
  std::string DefaultName() const override { return StripAccelChars(Control().Caption()); }
  // A status bar has text even while its caption is empty, so it does not stop being a text node
  // between messages. Role is asked, not DefaultRole, because a panel becomes a status bar through
  // the role set on the control.
  bool HasText() const override { return Role() == TAccRole::StatusBar || !Control().Caption().empty(); }
  std::string Text() const override { return StripAccelChars(Control().Caption()); }
};

// A label shows text; one that answers a click is a link.
class TLabelAccessible : public TControlAccessible {
 public:
  explicit TLabelAccessible(TLabel& label) : TControlAccessible(label) {}
  TLabel& Label() const { return static_cast<TLabel&>(Control()); }
  // Role and action both follow the handler at the moment of asking: assign OnClick later and the
  // label turns into a link with one action, clear it and both go.
  TAccRole DefaultRole() const override { return Label().OnClick ? TAccRole::Link : TAccRole::Label; }
  std::string DefaultName() const override { return StripAccelChars(Label().Caption()); }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    s.Include(Label().WordWrap() ? asMultiLine : asSingleLine);
    return s;
  }
  bool HasText() const override { return true; }
  std::string Text() const override { return StripAccelChars(Label().Caption()); }
  int ActionCount() const override { return Label().OnClick ? 1 : 0; }
  std::string ActionName(int index) const override { return index == 0 && Label().OnClick ? "click" : std::string(); }
  bool DoAction(int index) override {
    // The handler is tested again, as it may have been removed since the caller read the action
    // count.
    if (index != 0 || !Label().OnClick) return false;
    // The program's handler runs inside this call and could delete the label together with this
    // node, so nothing of the node is used afterwards.
    ClickControl(Label());
    return true;
  }
};

// A picture: the file it came from and its natural size describe it.
class TImageAccessible : public TControlAccessible {
 public:
  explicit TImageAccessible(TImage& image) : TControlAccessible(image) {}
  TImage& Image() const { return static_cast<TImage&>(Control()); }
  TAccRole DefaultRole() const override { return TAccRole::Image; }
  // Replaces the hint that other controls give. A 640 by 480 picture from "/tmp/a/photo.bmp" reads
  // "photo.bmp, 640 x 480"; one without a file name gives the size alone, and no picture gives an
  // empty string.
  std::string Description() const override {
    TPicture& picture = Image().Picture();
    if (!picture.Graphic()) return {};
    std::string size = std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
    if (picture.FileName().empty()) return size;
    return rtl::ExtractFileName(picture.FileName()) + ", " + size;
  }
  TPoint ImageSize() const override { return {Image().Picture().Width(), Image().Picture().Height()}; }
};

// Differs from a plain panel in its role alone; the children and their reading order come from the
// shared node.
class TScrollBoxAccessible : public TControlAccessible {
 public:
  explicit TScrollBoxAccessible(TScrollBox& box) : TControlAccessible(box) {}
  TAccRole DefaultRole() const override { return TAccRole::ScrollPane; }
};

// A tool bar button: its hint names it; one of a group stays down and is a toggle.
class TSpeedButtonAccessible : public TControlAccessible {
 public:
  explicit TSpeedButtonAccessible(TSpeedButton& button) : TControlAccessible(button) {}
  TSpeedButton& Button() const { return static_cast<TSpeedButton&>(Control()); }
  TAccRole DefaultRole() const override {
    return Button().GroupIndex() != 0 ? TAccRole::ToggleButton : TAccRole::PushButton;
  }
  // With the hint as the name, the shared Description finds the two equal and stays empty. The
  // caption steps in when there is no hint.
  std::string DefaultName() const override {
    return Button().Hint().empty() ? StripAccelChars(Button().Caption()) : Button().Hint();
  }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    if (Button().GroupIndex() != 0) s.Include(asCheckable);
    // Down is the lasting state and reports checked as well as pressed; the bsDown test below adds
    // pressed without checked while the button is merely held.
    if (Button().Down()) s.Include(asChecked).Include(asPressed);
    if (Button().State() == bsDown) s.Include(asPressed);
    return s;
  }
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : std::string(); }
  bool DoAction(int index) override {
    // A disabled button refuses here and returns false, so the caller learns that nothing ran. The
    // index is the action's number, and 0 is the one action there is.
    if (index != 0 || !Button().IsEnabledChain()) return false;
    Button().Press();
    return true;
  }
};

// Unlike the speed button it is named by its caption, so a hint that differs from the caption
// remains as the description.
class TBitBtnAccessible : public TControlAccessible {
 public:
  explicit TBitBtnAccessible(TBitBtn& button) : TControlAccessible(button) {}
  TBitBtn& Button() const { return static_cast<TBitBtn&>(Control()); }
  TAccRole DefaultRole() const override { return TAccRole::PushButton; }
  std::string DefaultName() const override { return StripAccelChars(Button().Caption()); }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    if (Button().Default()) s.Include(asDefault);
    if (Button().Pressed()) s.Include(asPressed);
    return s;
  }
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : std::string(); }
  bool DoAction(int index) override {
    // Enabled is judged over the whole chain, so a button in a disabled panel refuses too.
    if (index != 0 || !Button().IsEnabledChain()) return false;
    Button().Click();
    return true;
  }
};

}  // namespace

// TControl::Accessible calls these virtual functions once per control and keeps the result. A
// class derived from one of these controls inherits its node unless it overrides the function.
// Defining them here lets the node classes of panels, labels, pictures, scroll boxes and buttons
// stay local to this file; another kind of control needs its own node class and its own override.
std::unique_ptr<TAccessible> TForm::CreateAccessible() { return std::make_unique<TFormAccessible>(*this); }
std::unique_ptr<TAccessible> TPanel::CreateAccessible() { return std::make_unique<TPanelAccessible>(*this); }
std::unique_ptr<TAccessible> TLabel::CreateAccessible() { return std::make_unique<TLabelAccessible>(*this); }
std::unique_ptr<TAccessible> TImage::CreateAccessible() { return std::make_unique<TImageAccessible>(*this); }
std::unique_ptr<TAccessible> TScrollBox::CreateAccessible() { return std::make_unique<TScrollBoxAccessible>(*this); }
std::unique_ptr<TAccessible> TSpeedButton::CreateAccessible() {
  return std::make_unique<TSpeedButtonAccessible>(*this);
}
std::unique_ptr<TAccessible> TBitBtn::CreateAccessible() { return std::make_unique<TBitBtnAccessible>(*this); }
// A tip repeats the hint the control's node already gives.

}  // namespace vcl
