// TSpeedButton: click rules, groups, drawing, tool tips, registration.
#include "vcl/Buttons.h"

#include "vcl/ClassRegistry.h"
#include "vcl/Hints.h"
#include "vcl/PaintContext.h"
#include "vcl/Screen.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 25, 25);
  SetColor(clBtnFace);
}

TSpeedButton::~TSpeedButton() {
  if (THintManager* hints = THintManager::Current()) hints->ControlGone(this);
}

TButtonState TSpeedButton::State() const {
  if (!Enabled()) return bsDisabled;
  if (pressedLook_ && !down_) return bsDown;
  return down_ ? bsExclusive : bsUp;
}

void TSpeedButton::SetDown(bool v) {
  if (IsLoading()) {
    // The group may be set after Down in a description; Loaded settles it.
    down_ = v;
    return;
  }
  if (groupIndex_ == 0) v = false;
  if (v == down_) return;
  if (down_ && !allowAllUp_) return;  // the last button down of a group stays down
  down_ = v;
  if (v) UpdateExclusive();
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  if (groupIndex_ == 0 && down_ && !IsLoading()) {
    down_ = false;
    Invalidate();
  }
  if (down_ && !IsLoading()) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  if (v == allowAllUp_) return;
  allowAllUp_ = v;
  // The whole group shares the setting, as on the platform.
  if (TWinControl* parent = Parent())
    for (TControl* c : parent->ControlsList())
      if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b != this && groupIndex_ != 0 && b->groupIndex_ == groupIndex_)
        b->allowAllUp_ = v;
}

void TSpeedButton::UpdateExclusive() {
  TWinControl* parent = Parent();
  if (!parent || groupIndex_ == 0) return;
  for (TControl* c : parent->ControlsList()) {
    auto* b = dynamic_cast<TSpeedButton*>(c);
    if (!b || b == this || b->groupIndex_ != groupIndex_ || !b->down_) continue;
    b->down_ = false;
    b->Invalidate();
  }
}

void TSpeedButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap& strip) {
  glyph_.SetGlyph(strip);
  Invalidate();
}

void TSpeedButton::LoadGlyph(std::span<const std::uint8_t> bytes) {
  glyph_.LoadFromMemory(bytes);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
  glyph_.SetNumGlyphs(v);
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}

void TSpeedButton::SetMargin(int v) {
  if (v == margin_) return;
  margin_ = v;
  Invalidate();
}

void TSpeedButton::SetSpacing(int v) {
  if (v == spacing_) return;
  spacing_ = v;
  Invalidate();
}

void TSpeedButton::EnabledChanged() {
  if (!Enabled()) {
    dragging_ = pressedLook_ = false;
    if (THintManager* hints = THintManager::Current()) hints->ControlGone(this);
  }
  Invalidate();
}

void TSpeedButton::CancelMode() {
  TGraphicControl::CancelMode();
  if (dragging_ || pressedLook_) Invalidate();
  dragging_ = pressedLook_ = false;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The click is raised here on release, after Down has flipped; the library's own
  // click on release would come without that.
  mouseDownHere_ = false;
  if (THintManager* hints = THintManager::Current()) hints->Cancel();
  if (Button == mbLeft && Enabled()) {
    // A second press of a double click is one more press: a double click counts twice.
    dragging_ = true;
    pressedLook_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) {
    // While the button is held no tip comes back: only the pointer resting again does.
    if (THintManager* hints = THintManager::Get()) hints->MouseMoved(this, ClientToWindow({X, Y}));
    return;
  }
  bool inside = ClientRect().Contains(X, Y);
  if (inside != pressedLook_) {
    pressedLook_ = inside;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !dragging_) return;
  dragging_ = false;
  pressedLook_ = false;
  Invalidate();
  if (ClientRect().Contains(X, Y)) Press();
}

void TSpeedButton::Press() {
  if (groupIndex_ != 0) SetDown(!down_);
  Click();
}

void TSpeedButton::MouseEnter() {
  TGraphicControl::MouseEnter();
  if (THintManager* hints = THintManager::Get()) hints->MouseEntered(this);
}

void TSpeedButton::MouseLeave() {
  TGraphicControl::MouseLeave();
  if (THintManager* hints = THintManager::Current()) hints->MouseLeft(this);
}

void TSpeedButton::Paint() {
  TCanvas& c = Canvas();
  TRect face = ClientRect();
  TButtonState state = State();
  bool sunken = state == bsDown || state == bsExclusive;
  // The edges are pictures like the glyph: whole blocks on a dense display.
  const int s = UiPictureScale();
  if (!flat_) DrawEdge3D(c, face, !sunken, true, s);
  if (state == bsExclusive) {
    // A toggle that is down shows the fine check of face and highlight, a pattern of the
    // screen's own pixels at any density.
    FillChecker(c, face, clBtnFace, clBtnHighlight);
  } else {
    FillSolid(c, face, clBtnFace);
  }
  c.SetFont(Font());
  TButtonGlyph::TLayout where = glyph_.Layout(c, ClientRect(), Caption(), layout_, margin_, spacing_);
  int shift = sunken ? s : 0;
  glyph_.Draw(c, {where.glyph.x + shift, where.glyph.y + shift}, state);
  if (!Caption().empty()) DrawButtonCaption(c, where.text.Offset(shift, shift), Caption(), Enabled());
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  if (groupIndex_ == 0) down_ = false;
  else if (down_) UpdateExclusive();
}

namespace {

const std::vector<TEnumName> kLayouts = {{"blGlyphLeft", blGlyphLeft},
                                         {"blGlyphRight", blGlyphRight},
                                         {"blGlyphTop", blGlyphTop},
                                         {"blGlyphBottom", blGlyphBottom}};

const bool registered = [] {
  TClassRegistry::Register<TSpeedButton>("TSpeedButton", "TGraphicControl")
      .Bool<TSpeedButton>("AllowAllUp", &TSpeedButton::SetAllowAllUp)
      .Int<TSpeedButton>("GroupIndex", &TSpeedButton::SetGroupIndex)
      .Bool<TSpeedButton>("Down", &TSpeedButton::SetDown)
      .Bool<TSpeedButton>("Flat", &TSpeedButton::SetFlat)
      .Property("Glyph",
                [](TComponent& c, const TPropValue& v, TLoadContext& ctx) {
                  std::string bytes = ctx.ReadResource(TClassInfo::AsString(v));
                  TClassInfo::Cast<TSpeedButton>(c).LoadGlyph(
                      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
                })
      .Property("NumGlyphs",
                [](TComponent& c, const TPropValue& v, TLoadContext&) {
                  int n = TClassInfo::AsInt(v);
                  if (n < 1 || n > 4)
                    throw EPropertyError("invalid value " + v.Describe() + " for property 'NumGlyphs'");
                  TClassInfo::Cast<TSpeedButton>(c).SetNumGlyphs(n);
                })
      .Enum<TSpeedButton>("Layout", &TSpeedButton::SetLayout, kLayouts)
      .Int<TSpeedButton>("Margin", &TSpeedButton::SetMargin)
      .Int<TSpeedButton>("Spacing", &TSpeedButton::SetSpacing);
  return true;
}();

}  // namespace

}  // namespace vcl
