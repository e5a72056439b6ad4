// Message boxes: a modal dialog form sized to its text and buttons, centred on the screen.
#include "vcl/MsgBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Canvas.h"
#include "vcl/Icon.h"
#include "vcl/PaintContext.h"
#include "vcl/Resources.h"
#include "vcl/Screen.h"
#include "win/gdi/Gdi.h"

namespace vcl {

namespace {

// Builds and runs modal message boxes. MessageBox() and MessageDlg() turn their flags or button
// set into an icon, a list of captions and results, and the positions of the default and cancel
// buttons, then hand these to RunBox(). RunBox() creates the form and its buttons, lets Arrange()
// wrap the text and size everything, and shows the form modally. A button answers by writing its
// result into the form's modal result. Arrange() also stores the wrapped lines and their position,
// which Paint() and the accessible text read afterwards.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// The box is laid out at 96 dpi; another display scales its measures and font with the
// text (the platform lays it out in units of its font), its pictures by whole multiples.
int Px(int v) { return UiTextScale(v); }

// Used both for measuring in Arrange() and for drawing in Paint(); the two must agree or the text
// no longer fits the room laid out for it. The negative height asks GDI for a character height
// rather than a cell height.
void SetDialogFont(TFont& font) {
  font.SetName("MS Sans Serif");
  font.SetHeight(Px(-11));
  font.SetColor(clWindowText);
  font.SetStyle({});
}

// A push button of the era: raised, sunken while held, a dotted frame when focused.
class TDialogButton : public TCustomControl {
 public:
  TDialogButton(TComponent* owner, const std::string& caption, int result, bool isDefault, bool isCancel)
      : TCustomControl(owner), result_(result), default_(isDefault), cancel_(isCancel) {
    SetCaption(caption);
    SetTabStop(true);
    SetDialogFont(Font());
  }
  int Result() const { return result_; }
  bool IsDefault() const { return default_; }

  // Enter presses the default button or the focused one, Escape the cancel one. True is returned
  // only when the key pressed this button.
  bool DialogKey(WORD key, TShiftState) override {
    if ((key == VK_RETURN && (default_ || Focused())) || (key == VK_ESCAPE && cancel_)) {
      Click();
      return true;
    }
    return false;
  }

 protected:
  void Paint() override {
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    FillSolid(c, r, clBtnFace);
    // Drawn sunken only while the button is held and the pointer is over it, so dragging off
    // raises it again.
    bool down = held_ && hot_;
    const int s = UiPictureScale();
    if (Focused() || default_) BlockFrame3D(c, r, clWindowFrame, clWindowFrame, s);
    if (down) BlockFrame3D(c, r, clBtnShadow, clBtnShadow, s);
    else DrawEdge3D(c, r, true, true, s);
    SetDialogFont(c.Font());
    c.Brush().SetStyle(bsClear);
    std::string text = StripAccelChars(Caption());
    SIZE ext = c.TextExtent(text);
    // The caption shifts by one picture pixel, down and to the right, while the button is sunken.
    int off = down ? s : 0;
    c.TextOut((Width() - ext.cx) / 2 + off, (Height() - ext.cy) / 2 + off, text);
    // The brush was cleared so that the text leaves the face behind it alone; it goes back to
    // solid for later drawing.
    c.Brush().SetStyle(bsSolid);
    if (Focused()) {
      TRect focus = ClientRect().Inflate(-4 * s, -4 * s);
      c.DrawFocusRect(focus);
    }
  }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    if (b == mbLeft) {
      held_ = hot_ = true;
      Invalidate();
    }
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    bool hot = ClientRect().Contains(x, y);
    // Repaints only when the pointer crosses the button's edge during a press, not on every move.
    if (held_ && hot != hot_) {
      hot_ = hot;
      Invalidate();
    }
    TCustomControl::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    if (b == mbLeft) {
      held_ = false;
      Invalidate();
    }
    TCustomControl::MouseUp(b, s, x, y);
  }
  void KeyDown(WORD& key, TShiftState shift) override {
    if (key == VK_SPACE) {
      Click();
      // A zeroed key marks the keystroke as used up.
      key = 0;
      return;
    }
    TCustomControl::KeyDown(key, shift);
  }
  void Click() override {
    // The modal result is what ends ShowModal() in RunBox(). It is set before the inherited
    // Click() runs.
    if (TForm* form = GetParentForm()) form->SetModalResult(result_);
    TCustomControl::Click();
  }
  void CancelMode() override {
    held_ = false;
    TCustomControl::CancelMode();
  }
  std::unique_ptr<TAccessible> CreateAccessible() override;

 private:
  int result_;
  bool default_, cancel_;
  bool held_ = false, hot_ = false;
};

// Presents the button to assistive technology by its caption without the accelerator mark, flags
// the default button, and offers one action, index 0, which clicks it.
class TDialogButtonAccessible : public TControlAccessible {
 public:
  explicit TDialogButtonAccessible(TDialogButton& button) : TControlAccessible(button) {}
  TAccRole DefaultRole() const override { return TAccRole::PushButton; }
  std::string DefaultName() const override { return StripAccelChars(Control().Caption()); }
  TAccStates States() const override {
    TAccStates s = TControlAccessible::States();
    if (static_cast<TDialogButton&>(Control()).IsDefault()) s.Include(asDefault);
    return s;
  }
  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : std::string(); }
  bool DoAction(int index) override {
    if (index != 0) return false;
    ClickControl(Control());
    return true;
  }
};

std::unique_ptr<TAccessible> TDialogButton::CreateAccessible() {
  return std::make_unique<TDialogButtonAccessible>(*this);
}

// The message itself: a label before the buttons, which screen readers read out with
// the box.
class TMessageTextAccessible : public TAccessible {
 public:
  explicit TMessageTextAccessible(TMessageForm& form) : form_(form) {}
  TAccRole Role() const override { return TAccRole::Label; }
  std::string Name() const override { return form_.MessageText(); }
  TAccStates States() const override {
    TAccStates s{asEnabled, asVisible, asMultiLine};
    if (form_.IsShowing()) s.Include(asShowing);
    return s;
  }
  TAccessible* Parent() const override { return form_.Accessible(); }
  // Moves the text's client rectangle by the screen position of the client origin. A box that is
  // not showing has no place on the screen and gives an empty rectangle.
  TRect ScreenRect() const override {
    if (!form_.IsShowing()) return {};
    TRect r = form_.TextBounds();
    TPoint o = form_.ClientToScreen({0, 0});
    return r.Offset(o.x, o.y);
  }
  bool HasText() const override { return true; }
  std::string Text() const override { return form_.MessageText(); }

 private:
  TMessageForm& form_;
};

// Puts the message text in front of the form's own children: child 0 is the text and child n is
// the form's child n - 1, so ChildCount() is one more than the inherited count.
class TMessageFormAccessible : public TFormAccessible {
 public:
  explicit TMessageFormAccessible(TMessageForm& form) : TFormAccessible(form), text_(form) {}
  TAccRole DefaultRole() const override { return TAccRole::Alert; }
  int ChildCount() const override { return TFormAccessible::ChildCount() + 1; }
  TAccessible* Child(int index) const override {
    if (index == 0) return &text_;
    return TFormAccessible::Child(index - 1);
  }

 private:
  // Mutable because Child() is const but hands out a non-const pointer. The node lives inside this
  // object, so that pointer must not outlive it.
  mutable TMessageTextAccessible text_;
};

// Breaks at spaces so no line is wider than maxWidth; a word wider than that stands alone.
std::vector<std::string> WrapText(TCanvas& c, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Start may equal the size: an empty text still gives one empty line, and "a\n" gives "a" and an
  // empty line. The loop ends at the break, once no newline is left.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Drops the carriage return of a CR LF pair.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
      std::size_t next = para.find(' ', i);
      // A word keeps the space after it, so joining words needs no separator and runs of spaces
      // inside a line survive.
      std::string word = para.substr(i, next == std::string::npos ? std::string::npos : next - i + 1);
      i = next == std::string::npos ? para.size() : next + 1;
      std::string candidate = line + word;
      std::string trimmed = candidate;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      // Trailing spaces do not count towards the width. With one unit per character and a maxWidth
      // of 5, "ab cd ef" keeps "ab cd" on the first line and moves "ef" to the next. A first word
      // is accepted unmeasured, so an overlong one cannot loop or leave an empty line before it.
      if (!line.empty() && c.TextWidth(trimmed) > maxWidth) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// One button to be made: its caption, with an optional accelerator mark, and the value the box
// returns for it.
struct TButtonSpec {
  std::string caption;
  int result;
};

// Runs one box and returns the chosen result. The choices must not be empty, as the focused button
// is taken from them. An index of -1 means no such button: without a default the first button gets
// the focus, and without a cancel button mrCancel is returned as it is.
int RunBox(const std::string& text, const std::string& caption, TBoxIcon icon, const std::vector<TButtonSpec>& choices,
           int defaultIndex, int cancelIndex) {
  if (!Application) throw rtl::EInvalidOperation("No application object");
  auto* form = new TMessageForm(Application, text, icon);
  // Deletes the form on each way out, including an exception from the layout or from ShowModal().
  struct Free {
    TForm* form;
    ~Free() { delete form; }
  } freeForm{form};
  form->SetCaption(caption);
  std::vector<TDialogButton*> buttons;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    buttons.push_back(new TDialogButton(form, choices[i].caption, choices[i].result,
                                        static_cast<int>(i) == defaultIndex, static_cast<int>(i) == cancelIndex));
    buttons.back()->SetParent(form);
  }
  // Must come after the buttons have their parent, because Arrange() finds them in the form's
  // control list.
  form->Arrange();
  form->SetActiveControl(buttons[static_cast<std::size_t>(std::max(defaultIndex, 0))]);
  int result = form->ShowModal();
  // Closed by the caption's box, or the program ending: the cancel button's answer.
  if (result == mrCancel && cancelIndex >= 0) return choices[static_cast<std::size_t>(cancelIndex)].result;
  return result;
}

}  // namespace

// Leaves the form without lines or a fitted size; Arrange() must run once the buttons are on it.
TMessageForm::TMessageForm(TComponent* owner, const std::string& text, TBoxIcon icon)
    : TForm(owner), text_(text), icon_(icon) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetDialogFont(Font());
}

std::unique_ptr<TAccessible> TMessageForm::CreateAccessible() {
  return std::make_unique<TMessageFormAccessible>(*this);
}

// Reaches from the text's left edge to the right margin, so it can be wider than the longest line.
// Before Arrange() there are no lines and its height is 0.
TRect TMessageForm::TextBounds() const {
  return {textLeft_, textTop_, ClientWidth() - Px(kMargin), textTop_ + static_cast<int>(lines_.size()) * lineHeight_};
}

// Picks the dialog buttons out of the form's controls, in control order. Accelerator marks stay
// in, as in "&Yes".
std::vector<std::string> TMessageForm::ButtonCaptions() const {
  std::vector<std::string> captions;
  for (TControl* c : ControlsList())
    if (dynamic_cast<TDialogButton*>(c)) captions.push_back(c->Caption());
  return captions;
}

void TMessageForm::Arrange() {
  std::vector<TDialogButton*> buttons;
  for (TControl* c : ControlsList())
    if (auto* b = dynamic_cast<TDialogButton*>(c)) buttons.push_back(b);
  // Text is measured on a one-pixel bitmap: only the font matters for that, so the form needs no
  // canvas of its own yet.
  gdi::Dib scratch(1, 1);
  TCanvas measure(&scratch);
  SetDialogFont(measure.Font());
  // Half the screen's width, but at least 100; without a screen object 640 is assumed, which gives
  // 320.
  int maxWidth = std::max(100, (Screen ? Screen->Width() : 640) / 2);
  lineHeight_ = std::max(1, measure.TextHeight("Wg"));
  lines_ = WrapText(measure, text_, maxWidth);
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, measure.TextWidth(line));
  int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
  int textLeft = Px(kMargin) + (icon_ != TBoxIcon::None ? Px(kIconSize) + Px(kIconGap) : 0);
  // The taller of icon and text sets the height. Shorter text is then centred against the icon,
  // while taller text starts at the top margin.
  int contentHeight = std::max(textHeight, icon_ != TBoxIcon::None ? Px(kIconSize) : 0);
  textTop_ = Px(kMargin) + (contentHeight - textHeight) / 2;
  textLeft_ = textLeft;
  int count = static_cast<int>(buttons.size());
  int buttonsWidth = count * Px(kButtonWidth) + std::max(0, count - 1) * Px(kButtonGap);
  // Wide enough for the text or for the row of buttons, whichever needs more. Two unscaled buttons
  // take 2 * 75 + 6 = 156, so the client is at least 180 wide.
  int clientWidth = std::max(textLeft + textWidth + Px(kMargin), buttonsWidth + 2 * Px(kMargin));
  int buttonTop = Px(kMargin) + contentHeight + Px(kMargin) + Px(2);
  int x = (clientWidth - buttonsWidth) / 2;
  for (TDialogButton* b : buttons) {
    b->SetBounds(x, buttonTop, Px(kButtonWidth), Px(kButtonHeight));
    x += Px(kButtonWidth) + Px(kButtonGap);
  }
  SetClientWidth(clientWidth);
  SetClientHeight(buttonTop + Px(kButtonHeight) + Px(kMargin));
}

// The stop sign from the resources, when the program carries one.
const TIcon* StopIcon() {
  // Looked up once and kept for the whole run, failure included: a missing, unreadable or empty
  // icon leaves null, and Paint() then draws its own sign.
  static std::unique_ptr<TIcon> icon = [] {
    auto loaded = std::make_unique<TIcon>();
    if (auto data = Resources::Find("icons/stop.ico")) {
      try {
        loaded->LoadFromMemory({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
      } catch (const rtl::Exception&) {
        loaded.reset();
      }
    }
    if (loaded && loaded->Empty()) loaded.reset();
    return loaded;
  }();
  return icon.get();
}

// The stop sign at (x, y) as large as the display draws pictures: each pixel a block.
// An icon object keeps the standard size, so the doubled images are drawn directly.
void DrawStopIcon(TCanvas& canvas, int x, int y) {
  // Needs StopIcon() to be non-null; Paint() checks that before calling.
  const TIcon* icon = StopIcon();
  const int s = UiPictureScale();
  if (s <= 1) return canvas.Draw(x, y, *icon);
  static std::shared_ptr<const gdi::Dib> color, mask;
  static int scaledBy = 0;
  // The enlarged images are kept between paints and rebuilt only when the picture scale changes.
  if (scaledBy != s) {
    const TIcon::Image& image = icon->IconImage();
    color = std::make_shared<gdi::Dib>(ScaleUpPicture(*image.color, s));
    mask = image.mask ? std::make_shared<gdi::Dib>(ScaleUpPicture(*image.mask, s)) : nullptr;
    scaledBy = s;
  }
  if (HDC dc = canvas.Handle()) gdi::DrawIcon(dc, x, y, *color, mask.get());
}

void TMessageForm::Paint() {
  TCanvas& c = Canvas();
  if (icon_ == TBoxIcon::Stop && StopIcon()) {
    // The sign keeps to a whole multiple, in the middle of the room the layout gives it.
    const int inset = (Px(kIconSize) - kIconSize * UiPictureScale()) / 2;
    DrawStopIcon(c, Px(kMargin) + inset, Px(kMargin) + inset);
  } else if (icon_ == TBoxIcon::Stop) {
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clRed);
    c.Ellipse(Px(kMargin), Px(kMargin), Px(kMargin + kIconSize), Px(kMargin + kIconSize));
    const int s = UiPictureScale();
    // One value serves both axes because the icon is the same margin away from the left and the
    // top.
    int cx = Px(kMargin + kIconSize / 2), cy = cx;
    // Each step puts down a block of 3 by 3 picture pixels, one on each diagonal. At scale 1 both
    // strokes run from cx - 8 to cx + 9, which makes a white cross of even thickness.
    for (int i = -7; i <= 7; ++i) {
      FillSolid(c, {cx + (i - 1) * s, cy + (i - 1) * s, cx + (i + 2) * s, cy + (i + 2) * s}, clWhite);
      FillSolid(c, {cx - (i + 1) * s, cy + (i - 1) * s, cx - (i - 2) * s, cy + (i + 2) * s}, clWhite);
    }
  } else if (icon_ != TBoxIcon::None) {
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(icon_ == TBoxIcon::Warning ? clYellow : clWhite);
    c.Ellipse(Px(kMargin), Px(kMargin), Px(kMargin + kIconSize), Px(kMargin + kIconSize));
    SetDialogFont(c.Font());
    c.Font().SetHeight(Px(-20));
    c.Font().SetStyle({fsBold});
    c.Font().SetColor(icon_ == TBoxIcon::Information ? clBlue : clBlack);
    c.Brush().SetStyle(bsClear);
    std::string mark = icon_ == TBoxIcon::Question ? "?" : icon_ == TBoxIcon::Warning ? "!" : "i";
    SIZE ext = c.TextExtent(mark);
    c.TextOut(Px(kMargin) + (Px(kIconSize) - ext.cx) / 2, Px(kMargin) + (Px(kIconSize) - ext.cy) / 2, mark);
    c.Brush().SetStyle(bsSolid);
  }
  // Puts back the plain font, which the icon's mark may have made larger, bold and coloured.
  SetDialogFont(c.Font());
  c.Brush().SetStyle(bsClear);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    c.TextOut(textLeft_, textTop_ + static_cast<int>(i) * lineHeight_, lines_[i]);
  c.Brush().SetStyle(bsSolid);
}

// Reads the icon from the second hex digit of flags and the buttons from the lowest. An unlisted
// icon value shows none, and an unlisted button set gets a single OK. The Yes/No box names no
// cancel button, so neither of its buttons answers Escape.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TBoxIcon icon = TBoxIcon::None;
  switch (flags & 0xF0) {
    case MB_ICONERROR: icon = TBoxIcon::Stop; break;
    case MB_ICONQUESTION: icon = TBoxIcon::Question; break;
    case MB_ICONWARNING: icon = TBoxIcon::Warning; break;
    case MB_ICONINFORMATION: icon = TBoxIcon::Information; break;
  }
  switch (flags & 0x0F) {
    case MB_OKCANCEL: return RunBox(text, caption, icon, {{"OK", IDOK}, {"Cancel", IDCANCEL}}, 0, 1);
    case MB_YESNO: return RunBox(text, caption, icon, {{"&Yes", IDYES}, {"&No", IDNO}}, 0, -1);
    default: return RunBox(text, caption, icon, {{"OK", IDOK}}, 0, 0);
  }
}

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  // These two tables are indexed by TMsgDlgType and kButtons by TMsgDlgBtn, so their entries must
  // stay in the order of the enums.
  static const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};
  static const TBoxIcon kIcons[] = {TBoxIcon::Warning, TBoxIcon::Stop, TBoxIcon::Information, TBoxIcon::Question,
                                    TBoxIcon::None};
  static const TButtonSpec kButtons[] = {{"&Yes", mrYes},      {"&No", mrNo},         {"OK", mrOk},
                                         {"Cancel", mrCancel}, {"&Help", mrNone},     {"&Abort", mrAbort},
                                         {"&Retry", mrRetry},  {"&Ignore", mrIgnore}, {"&All", 8}};
  std::vector<TButtonSpec> choices;
  int defaultIndex = -1, cancelIndex = -1;
  // Buttons appear in enum order, whatever order the caller named them in.
  for (int b = mbYes; b <= mbAll; ++b) {
    if (!buttons.Contains(static_cast<TMsgDlgBtn>(b))) continue;
    // The first of Yes and OK becomes the default, so Yes wins when both are present.
    if (defaultIndex < 0 && (b == mbOK || b == mbYes)) defaultIndex = static_cast<int>(choices.size());
    // Cancel is preferred as the cancel button, then No, then OK. Yes and No give default 0 and
    // cancel 1; with Cancel added, cancel becomes 2; OK alone is both. Abort, Retry and Ignore
    // give no cancel button.
    if (b == mbCancel || (b == mbOK && !buttons.Contains(mbCancel) && !buttons.Contains(mbNo)) ||
        (b == mbNo && !buttons.Contains(mbCancel)))
      cancelIndex = static_cast<int>(choices.size());
    choices.push_back(kButtons[b]);
  }
  // An empty button set still gets an OK button, since RunBox() needs at least one choice.
  if (choices.empty()) choices.push_back(kButtons[mbOK]), defaultIndex = cancelIndex = 0;
  if (defaultIndex < 0) defaultIndex = 0;
  std::string caption = type == mtCustom && Application ? Application->Title() : kCaptions[type];
  return RunBox(message, caption, kIcons[type], choices, defaultIndex, cancelIndex);
}

}  // namespace vcl
