// TSpeedButton: a tool bar button with a picture, raised, pressed and down looks, toggles in groups.
#pragma once

#include <span>

#include "vcl/ButtonsGlyph.h"
#include "vcl/Controls.h"

namespace vcl {

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // Down only sticks with a GroupIndex other than 0; setting it from code raises no click.
  bool Down() const { return down_; }
  void SetDown(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  // Whether a down button of the group comes up when clicked again.
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);

  const TBitmap& Glyph() const { return glyph_.Glyph(); }
  void SetGlyph(const TBitmap& strip);
  void LoadGlyph(std::span<const std::uint8_t> bytes);
  TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs v);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  int Margin() const { return margin_; }
  void SetMargin(int v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);

  // What a click does: a button of a group flips, then OnClick runs.
  void Press();
  // The look being drawn: up, disabled, held down by the mouse, or a toggle that is down.
  TButtonState State() const;
  void CancelMode() override;

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void EnabledChanged() override;
  void Loaded() override;

 private:
  // Lets the others of the group come up when this one goes down.
  void UpdateExclusive();

  TButtonGlyph glyph_;
  bool down_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool flat_ = false;
  bool dragging_ = false;     // the left button went down here and is still held
  bool pressedLook_ = false;  // drawn pressed while dragging inside
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace vcl
