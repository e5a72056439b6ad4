// TBitBtn: kinds, Enter and Esc, the modal result, pressing by mouse and Space, drawing, registration.
#include "vcl/ButtonsBitBtn.h"

#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"
#include "vcl/PaintContext.h"
#include "vcl/Resources.h"
#include "vcl/Screen.h"

namespace vcl {

namespace {

// Draws a picture-and-caption push button and turns mouse, Space, Enter and dialog keys into calls
// of Click. Click hands the form its modal result, or closes it, before the inherited click runs.
// The input handlers keep the press in dragging_, spaceDown_ and pressedLook_; CancelMode drops
// all three at once, and Paint looks at pressedLook_ alone. SetKind fills the other properties
// from a table, and the registration at the end lets a form description reach the same setters.
struct TKindInfo {
  const char* caption;
  int modalResult;
  const char* glyph;  // under resources/, or null
};

// Indexed by TBitBtnKind.
constexpr TKindInfo kKinds[] = {
    {"", mrNone, nullptr},          {"OK", mrOk, "glyphs/ok.bmp"}, {"Cancel", mrCancel, nullptr},
    {"&Help", mrNone, nullptr},     {"&Yes", mrYes, nullptr},      {"&No", mrNo, nullptr},
    {"&Close", mrNone, nullptr},    {"Abort", mrAbort, nullptr},   {"&Retry", mrRetry, nullptr},
    {"&Ignore", mrIgnore, nullptr}, {"&All", 8, nullptr}};

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

// There is no early return for an unchanged kind, so setting it again restores the kind's values.
// Apart from the caption they are overwritten even while loading, so a description has to give
// Kind before any of them it wants to differ.
void TBitBtn::SetKind(TBitBtnKind v) {
  kind_ = v;
  if (v == bkCustom) return;
  // The enum value is the index, so table and enum must keep the same order: bkCancel is 2 and
  // finds "Cancel" with mrCancel.
  const TKindInfo& info = kKinds[v];
  SetDefault(v == bkOK || v == bkYes);
  // Assigned without a repaint, since the cancel role has no look of its own; the default role
  // does.
  cancel_ = v == bkCancel || v == bkNo;
  // A caption that a description gave before the kind stays.
  if (!IsLoading() || Caption().empty()) SetCaption(info.caption);
  modalResult_ = info.modalResult;
  // An empty strip first, or a kind without a picture would keep the one of the kind before.
  TBitmap none;
  glyph_.SetGlyph(none);
  if (info.glyph)
    if (auto data = Resources::Find(info.glyph))
      LoadGlyph({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
  glyph_.SetNumGlyphs(2);
  Invalidate();
}

void TBitBtn::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  Invalidate();
}

void TBitBtn::SetGlyph(const TBitmap& strip) {
  glyph_.SetGlyph(strip);
  Invalidate();
}

void TBitBtn::LoadGlyph(std::span<const std::uint8_t> bytes) {
  glyph_.LoadFromMemory(bytes);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
  glyph_.SetNumGlyphs(v);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}

void TBitBtn::SetMargin(int v) {
  if (v == margin_) return;
  margin_ = v;
  Invalidate();
}

void TBitBtn::SetSpacing(int v) {
  if (v == spacing_) return;
  spacing_ = v;
  Invalidate();
}

void TBitBtn::Click() {
  // A bkClose button closes the form and leaves modalResult_ unused, even if one was set after the
  // kind. Without a parent form only the inherited click happens.
  if (kind_ == bkClose) {
    if (TForm* form = GetParentForm()) form->Close();
  } else if (TForm* form = GetParentForm(); form && modalResult_ != mrNone) {
    form->SetModalResult(modalResult_);
  }
  TCustomControl::Click();
}

// Returns true when the key was used up. With Alt held only the caption's access letter counts, so
// Alt+Enter does not reach the default test below; Shift is not looked at.
bool TBitBtn::DialogKey(WORD key, TShiftState shift) {
  if (!IsShowing() || !IsEnabledChain() || shift.Contains(ssCtrl)) return false;
  if (shift.Contains(ssAlt)) {
    if (!IsAccel(key, Caption())) return false;
    Click();
    return true;
  }
  if ((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_)) {
    Click();
    return true;
  }
  return false;
}

void TBitBtn::EnabledChanged() {
  // A press under way ends here, so releasing Space afterwards raises no click.
  if (!Enabled()) CancelMode();
  TCustomControl::EnabledChanged();
}

void TBitBtn::CancelMode() {
  TCustomControl::CancelMode();
  // Tested before the flags are cleared, as afterwards there would be no telling whether the look
  // changed.
  if (pressedLook_) Invalidate();
  dragging_ = spaceDown_ = pressedLook_ = false;
}

void TBitBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    dragging_ = pressedLook_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TBitBtn::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Only a mouse press follows the pointer; a button held by Space stays down wherever the mouse
  // goes. Dragging out lifts the look and dragging back in presses it again.
  if (!dragging_) return;
  bool inside = ClientRect().Contains(X, Y);
  if (inside != pressedLook_) {
    pressedLook_ = inside;
    Invalidate();
  }
}

void TBitBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Cleared before the inherited call, so whatever the click starts already finds the button up.
  if (Button == mbLeft && dragging_) {
    dragging_ = pressedLook_ = false;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);  // the library raises the click when inside
}

void TBitBtn::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!IsEnabledChain()) return;  // disabled while it had the focus
  // Space is ignored during a mouse press, which keeps one press from ending in two clicks. Key
  // repeat merely sets the same flags again.
  if (Key == VK_SPACE && !dragging_) {
    spaceDown_ = pressedLook_ = true;
    Invalidate();
  } else if (Key == VK_RETURN && Shift.Empty()) {
    // The focused button is the one Enter presses.
    Key = 0;
    // Enter clicks at once on the way down, with no pressed look; Space waits for KeyUp.
    Click();
  }
}

void TBitBtn::KeyUp(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // spaceDown_ makes sure the press began here: a Space pressed on another control and released on
  // this one does nothing.
  if (Key == VK_SPACE && spaceDown_ && IsEnabledChain()) {
    spaceDown_ = pressedLook_ = false;
    Invalidate();
    Click();
  }
}

void TBitBtn::DoEnter() {
  TCustomControl::DoEnter();
  if (TForm* form = GetParentForm()) form->Invalidate();  // the default line moves here
}

void TBitBtn::DoExit() {
  // The release of a held Space would go to another control, so the press is given up with the
  // focus.
  CancelMode();
  TCustomControl::DoExit();
  if (TForm* form = GetParentForm()) form->Invalidate();
}

bool TBitBtn::ShowsDefault() const {
  if (Focused()) return true;
  if (!default_) return false;
  TForm* form = GetParentForm();
  // A default button yields the line only to another TBitBtn; with an edit field active, for
  // instance, it keeps it.
  return !(form && dynamic_cast<TBitBtn*>(form->ActiveControl()));
}

void TBitBtn::Paint() {
  TCanvas& c = Canvas();
  TRect r = ClientRect();
  bool pressed = pressedLook_;
  // The glyph is already a whole multiple on a dense display; the edges, gaps and the
  // pressed shift follow it.
  const int s = UiPictureScale();
  if (ShowsDefault()) BlockFrame3D(c, r, clWindowFrame, clWindowFrame, s);
  // The era's pressed push button: a flat shadow line inside the black one.
  if (pressed) BlockFrame3D(c, r, clBtnShadow, clBtnShadow, s);
  else DrawEdge3D(c, r, true, true, s);
  FillSolid(c, r, clBtnFace);
  c.SetFont(Font());
  // A negative margin is passed on unscaled, because Layout compares it with -1 to mean centred.
  // At scale 2 a margin of 3 becomes 6 and a spacing of 4 becomes 8.
  TButtonGlyph::TLayout where =
      glyph_.Layout(c, r, Caption(), layout_, margin_ < 0 ? margin_ : margin_ * s, spacing_ * s);
  int shift = pressed ? s : 0;
  glyph_.Draw(c, {where.glyph.x + shift, where.glyph.y + shift},
              IsEnabledChain() ? (pressed ? bsDown : bsUp) : bsDisabled);
  if (!Caption().empty()) DrawButtonCaption(c, where.text.Offset(shift, shift), Caption(), IsEnabledChain());
  if (Focused()) {
    // Inset by four blocks on each side: a button of 75 by 25 at scale 1 gets a focus rectangle of
    // 67 by 17.
    TRect focus = ClientRect().Inflate(-4 * s, -4 * s);
    // Drawing the caption can leave the font in another colour, so both colours are set anew.
    c.Brush().SetColor(clBtnFace);
    c.Font().SetColor(clBtnText);
    c.DrawFocusRect(focus);
  }
}

namespace {

const std::vector<TEnumName> kKindNames = {{"bkCustom", bkCustom}, {"bkOK", bkOK},       {"bkCancel", bkCancel},
                                           {"bkHelp", bkHelp},     {"bkYes", bkYes},     {"bkNo", bkNo},
                                           {"bkClose", bkClose},   {"bkAbort", bkAbort}, {"bkRetry", bkRetry},
                                           {"bkIgnore", bkIgnore}, {"bkAll", bkAll}};

// Names a description may use in place of a number. The 8 of mrAll has to agree with the entry of
// bkAll in kKinds.
const std::vector<TEnumName> kModalResults = {{"mrNone", mrNone},   {"mrOk", mrOk},       {"mrCancel", mrCancel},
                                              {"mrAbort", mrAbort}, {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore},
                                              {"mrYes", mrYes},     {"mrNo", mrNo},       {"mrAll", 8}};

// The variable exists for its initialiser, which registers the class during static initialisation.
const bool registered = [] {
  TClassRegistry::Register<TBitBtn>("TBitBtn", "TWinControl")
      .Enum<TBitBtn>("Kind", &TBitBtn::SetKind, kKindNames)
      .Bool<TBitBtn>("Default", &TBitBtn::SetDefault)
      .Bool<TBitBtn>("Cancel", &TBitBtn::SetCancel)
      .Property("ModalResult",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  TClassInfo::Cast<TBitBtn>(c).SetModalResult(
                      v.kind == TPropValue::Integer ? TClassInfo::AsInt(v) : TClassInfo::AsEnum(v, kModalResults));
                })
      .Property(
          "Glyph",
          [](TComponent& c, const TPropValue& v, TLoadContext& ctx) {
            // Held in a local because LoadGlyph receives only a view of these bytes.
            std::string bytes = ctx.ReadResource(TClassInfo::AsString(v));
            TClassInfo::Cast<TBitBtn>(c).LoadGlyph({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
          })
      .Property("NumGlyphs",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  int n = TClassInfo::AsInt(v);
                  // Refused here with an error, as TButtonGlyph would quietly clamp the number to
                  // 1 to 4.
                  if (n < 1 || n > 4)
                    throw EPropertyError("invalid value " + v.Describe() + " for property 'NumGlyphs'");
                  TClassInfo::Cast<TBitBtn>(c).SetNumGlyphs(n);
                })
      .Enum<TBitBtn>("Layout", &TBitBtn::SetLayout,
                     {{"blGlyphLeft", blGlyphLeft},
                      {"blGlyphRight", blGlyphRight},
                      {"blGlyphTop", blGlyphTop},
                      {"blGlyphBottom", blGlyphBottom}})
      .Int<TBitBtn>("Margin", &TBitBtn::SetMargin)
      .Int<TBitBtn>("Spacing", &TBitBtn::SetSpacing);
  return true;
}();

}  // namespace

}  // namespace vcl
