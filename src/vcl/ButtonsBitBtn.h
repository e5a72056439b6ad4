// TBitBtn: a push button with a picture beside its caption; kinds with a caption, a glyph and a modal result of their
// own.
#pragma once

#include <span>

#include "vcl/ButtonsGlyph.h"
#include "vcl/Controls.h"

namespace vcl {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TCustomControl {
 public:
  explicit TBitBtn(TComponent* AOwner);

  TBitBtnKind Kind() const { return kind_; }
  // A kind other than bkCustom brings its caption, default or cancel role, modal result
  // and (for bkOK) its glyph.
  void SetKind(TBitBtnKind v);
  // Enter presses the default button, Esc the cancel button, wherever the focus is.
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // Given to the form when the button is clicked: a modal form closes with it.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }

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

  // Whether it is drawn pressed (mouse held inside, or Space held).
  bool Pressed() const { return pressedLook_; }
  bool DialogKey(WORD key, TShiftState shift) override;
  void CancelMode() override;
  // Clicking: the form takes the modal result, then OnClick runs.
  void Click() override;

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  void EnabledChanged() override;

 private:
  // The focused button, or the default one while no other button has the focus, shows
  // the black line of the button Enter presses.
  bool ShowsDefault() const;

  TBitBtnKind kind_ = bkCustom;
  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
  TButtonGlyph glyph_;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
  bool dragging_ = false;
  bool spaceDown_ = false;
  bool pressedLook_ = false;
};

}  // namespace vcl
