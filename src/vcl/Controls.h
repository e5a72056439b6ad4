// Controls: the visual component base classes, drawn by their form into its pixel buffer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Accessible.h"
#include "vcl/Classes.h"
#include "vcl/Color.h"
#include "vcl/Types.h"
#include "win/WinDef.h"

namespace vcl {

class TWinControl;
class TForm;
class TFont;
class TCanvas;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// A caption as it shows: "&File" is "File", "&&" one "&".
std::string StripAccelChars(const std::string& caption);

// Every visual component: position within its parent, visibility, colour, font, mouse.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // Nested in a control of a description: that control becomes the parent.
  void SetParentComponent(TComponent* parent) override;
  // The form this control is drawn by, or null while it is not on one.
  TForm* GetParentForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.left, r.top, r.Width(), r.Height()); }
  // The client area in the control's own client coordinates (origin 0, 0).
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientWidth(int v);
  virtual void SetClientHeight(int v);
  // Offset of the client area from the control's top-left corner (borders, scroll bars).
  virtual TPoint ClientOffset() const { return {0, 0}; }
  // Client coordinates to those of the form's window, and back.
  TPoint ClientToWindow(TPoint p) const;
  TPoint WindowToClient(TPoint p) const;
  TPoint ClientToScreen(TPoint p) const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and so are all its parents up to a showing form.
  bool IsShowing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  bool IsEnabledChain() const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  TFont& Font() { return *font_; }
  const TFont& Font() const { return *font_; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  // With ParentShowHint, the parent's setting as it is now.
  bool ShowHint() const;
  void SetShowHint(bool v);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);

  // The 3-D look of borders (a sunken edge instead of a flat line).
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v);
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool v);
  int Tag() const { return tag_; }
  void SetTag(int v) { tag_ = v; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  const std::string& Text() const { return caption_; }
  void SetText(const std::string& v) { SetCaption(v); }

  // Repaint requests go to the form, which draws at the next idle moment.
  virtual void Invalidate();
  void InvalidateRect(const TRect& clientRect);
  void Update();
  void Repaint() {
    Invalidate();
    Update();
  }
  void BringToFront();
  void SendToBack();

  // Event entry points that the form calls; each runs the virtual below.
  void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl);
  void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DispatchMouseMove(TShiftState shift, int x, int y);
  void DispatchMouseEnter() { MouseEnter(); }
  void DispatchMouseLeave() { MouseLeave(); }
  virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos);
  // Draws the control with the canvas's origin at its top-left corner and its clip at
  // its bounds; a windowed control then draws its children.
  virtual void PaintControl(TCanvas& canvas);
  // Enter or Esc that the focused control left alone: a default or cancel button takes
  // it and returns true.
  virtual bool DialogKey(WORD key, TShiftState shift) { return false; }
  // The form's window ends an action in progress (the error display, focus loss).
  virtual void CancelMode();
  // Scales position, size and font by M / D once, at creation.
  virtual void ScaleBy(int M, int D);

  // What assistive technology is told of the control, made when first asked for.
  TAccessible* Accessible();
  // A name and a role the description gives, where the control's own say nothing.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& v) { accessibleName_ = v; }
  TAccRole AccessibleRole() const { return accessibleRole_; }
  void SetAccessibleRole(TAccRole v) { accessibleRole_ = v; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

 protected:
  friend class TWinControl;
  friend class TForm;
  friend class TControlAccessible;
  // The node of this kind of control; the default tells what every control shares.
  virtual std::unique_ptr<TAccessible> CreateAccessible();
  // Drawing with Canvas(); its origin is the control's client origin.
  virtual void Paint() {}
  TCanvas& Canvas() const;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Notifications after a change; the defaults repaint.
  virtual void BoundsChanged();
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void VisibleChanged();
  virtual void EnabledChanged() { Invalidate(); }
  void Loaded() override;
  // Parent's font or colour changed; followers take it over.
  void ParentFontChanged();
  void ParentColorChanged();
  void RequestAlign();

  // Set while the left button went down on this control and has not come up.
  bool mouseDownHere_ = false;

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = alNone;
  TCursor cursor_ = crDefault;
  TColor color_;
  bool parentColor_ = false;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  bool fontFromParent_ = false;  // set while copying the parent's font, so no notice is echoed
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  std::string caption_;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  int tag_ = 0;
  int helpContext_ = 0;
  TCanvas* paintCanvas_ = nullptr;
  std::string accessibleName_;
  TAccRole accessibleRole_ = TAccRole::Unknown;
  std::unique_ptr<TAccessible> accessible_;
};

// A control that can hold others and take the keyboard focus. Not a native window:
// only forms are.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  const std::vector<TControl*>& ControlsList() const { return controls_; }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Deepest visible control at a point of the client area (this when none of the children).
  TControl* ControlAtPos(TPoint clientPos, bool allowDisabled = false);

  // The rectangle children are aligned in; panels subtract their bevels and border.
  virtual TRect AlignRect() const { return ClientRect(); }
  // Places aligned children; runs after loading and after every change that matters.
  void Realign();
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();

  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  // Children that are TWinControls, in tab order.
  std::vector<TWinControl*> TabList() const;
  virtual bool CanFocus() const;
  bool Focused() const;
  void SetFocus();
  // Whether the control takes Tab itself instead of letting the form move the focus.
  virtual bool WantTabs() const { return false; }
  // Whether it wants arrow, Enter and other keys the form might otherwise use.
  virtual bool WantKey(WORD key) const { return true; }

  // Keyboard entry points the form calls.
  void DispatchKeyDown(WORD& key, TShiftState shift) { KeyDown(key, shift); }
  void DispatchKeyUp(WORD& key, TShiftState shift) { KeyUp(key, shift); }
  void DispatchKeyPress(char& key) { KeyPress(key); }
  void DispatchEnter() { DoEnter(); }
  void DispatchExit() { DoExit(); }

  void PaintControl(TCanvas& canvas) override;
  void Invalidate() override;
  void CancelMode() override;
  void ScaleBy(int M, int D) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Borders, scroll bars and other parts outside the client area, in the control's own
  // coordinates (origin at its top-left corner).
  virtual void PaintNonClient(TCanvas& canvas) {}
  // The client area before the children, origin at the client origin and clipped to the
  // client area: the default fills it with Color and runs Paint.
  virtual void PaintBackground(TCanvas& canvas);
  // Drawn over the children in the control's own coordinates (drop-down menus).
  virtual void PaintOverChildren(TCanvas& canvas) {}
  void BoundsChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void Loaded() override;
  // After the children were placed (scroll boxes recompute their range here).
  virtual void AlignedChildren() {}
  bool Realigning() const { return realigning_; }
  // Puts the children in the tab order their descriptions stored.
  void FixupTabList();
  // A child changed its bounds or visibility.
  virtual void ChildChanged(TControl* child);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;  // z-order, bottom first
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  int storedTabOrder_ = -1;  // read while loading, applied by the parent's FixupTabList
  int alignDisabled_ = 0;
  bool realigning_ = false;
};

// A control drawn on its parent without children of its own (labels, images).
class TGraphicControl : public TControl {
 public:
  using TControl::Canvas;
  using TControl::TControl;
};

// A container that draws itself (panels, lists).
class TCustomControl : public TWinControl {
 public:
  using TControl::Canvas;
  using TWinControl::TWinControl;
};

}  // namespace vcl
