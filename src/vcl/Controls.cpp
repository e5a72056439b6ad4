// Controls: parents, bounds, visibility, fonts and colours, painting order, mouse and keyboard.
#include "vcl/Controls.h"

#include <algorithm>
#include <climits>

#include "rtl/SysUtils.h"
#include "vcl/AlignLayout.h"
#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/PaintContext.h"

namespace vcl {

// Keeps the tree of controls under a form: geometry, inherited looks, layout, focus, input and
// painting. Parent pointers and child lists are the shared state; going up them finds the form
// that collects invalidated areas, and going down them spreads font and colour changes, hit tests
// and painting. Changes of bounds, alignment or visibility reach the parent's ChildChanged, which
// lays out the children again unless loading, destruction, a disable count or a running pass holds
// it back. StripAccelChars stands apart: "Save && E&xit" becomes "Save & Exit", and a lone final
// ampersand is dropped.
std::string StripAccelChars(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), color_(clBtnFace), font_(std::make_unique<TFont>()) {
  // A font change that does not come from the parent ends the inheritance. ParentFontChanged
  // raises fontFromParent_ around its copy so that the copy does not count as such a change.
  font_->SetOnChange([this](TObject*) {
    if (!fontFromParent_) parentFont_ = false;
    FontChanged();
  });
}

TControl::~TControl() {
  MarkDestroying();
  // Gone for assistive technology before anything else is taken apart.
  accessible_.reset();
  // The form is told while the parent chain still leads to it; RemoveControl cuts that chain.
  if (TForm* form = GetParentForm()) form->ControlGone(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

// Moves the control between parents. The old place is invalidated and the old form told before
// RemoveControl, since both need the parent chain. Inherited font and colour are taken before the
// new parent is asked for a layout. A null parent just detaches the control.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw rtl::EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) {
    Invalidate();
    if (TForm* form = GetParentForm()) form->ControlGone(this);
    parent_->RemoveControl(this);
  }
  if (parent) parent->InsertControl(this);
  if (parent_) {
    if (parentFont_) ParentFontChanged();
    if (parentColor_) ParentColorChanged();
    RequestAlign();
    Invalidate();
  }
}

// The answer is the topmost control of the chain if that is a form, which may be this control
// itself; a detached tree gives null.
TForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// Negative sizes become zero, and unchanged bounds return early, which also stops needless layout
// passes. Invalidate runs on both sides of the assignment because the old area and the new one
// both need painting. The control lays out its own children through BoundsChanged before its
// parent hears of the change.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool resized = AWidth != width_ || AHeight != height_;
  Invalidate();
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  Invalidate();
  BoundsChanged();
  if (parent_) parent_->ChildChanged(this);
  if (resized && OnResize && !IsLoading()) OnResize(this);
}

void TControl::BoundsChanged() {}

TRect TControl::ClientRect() const { return {0, 0, width_, height_}; }

// Keeps the space between the outer and the client width: with a width of 200 and a client width
// of 196, asking for 100 sets the width to 104.
void TControl::SetClientWidth(int v) { SetWidth(v + width_ - ClientWidth()); }
void TControl::SetClientHeight(int v) { SetHeight(v + height_ - ClientHeight()); }

// Adds each level's client offset and position. The topmost control adds only its offset, as its
// own left and top do not count inside the window. A child at (10, 20) in a panel at (5, 5) with
// offset (2, 2) starts at (17, 27), plus the form's offset.
TPoint TControl::ClientToWindow(TPoint p) const {
  for (const TControl* c = this; c; c = c->parent_) {
    TPoint off = c->ClientOffset();
    p.x += off.x;
    p.y += off.y;
    if (!c->parent_) break;
    p.x += c->left_;
    p.y += c->top_;
  }
  return p;
}

TPoint TControl::WindowToClient(TPoint p) const {
  TPoint origin = ClientToWindow({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint w = ClientToWindow(p);
  TForm* form = GetParentForm();
  // Without a surface the result stays in window coordinates.
  if (form && form->Surface()) {
    RECT b = form->Surface()->Bounds();
    w.x += b.left;
    w.y += b.top;
  }
  return w;
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // Must come before the flag changes, as InvalidateRect ignores a hidden control.
  if (!v) Invalidate();
  visible_ = v;
  // Before the change takes effect: a form shown paints itself whole at once, and a second
  // full paint would follow an invalidation made after it.
  if (v) Invalidate();
  VisibleChanged();
}

void TControl::VisibleChanged() {
  if (!visible_) {
    // A control that is itself the topmost form is left out, so a form being hidden does not
    // report itself gone.
    if (TForm* form = GetParentForm(); form && form != this) form->ControlGone(this);
  }
  if (parent_) parent_->ChildChanged(this);
}

// Needs every control up the chain to be visible and the topmost one to be a form.
bool TControl::IsShowing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
    if (!c->parent_) return dynamic_cast<const TForm*>(c) != nullptr;
  }
  return false;
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  EnabledChanged();
}

bool TControl::IsEnabledChain() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetAlign(TAlign v) {
  if (v == align_) return;
  align_ = v;
  RequestAlign();
}

void TControl::RequestAlign() {
  if (parent_) parent_->ChildChanged(this);
}

void TControl::SetCursor(TCursor v) {
  if (v == cursor_) return;
  cursor_ = v;
  if (TForm* form = GetParentForm()) form->UpdateCursor();
}

void TControl::SetColor(TColor v) {
  // Assigning a colour ends the inheritance even when the value is the one already in use.
  parentColor_ = false;
  if (v == color_) return;
  color_ = v;
  ColorChanged();
}

void TControl::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  if (v) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parent_ || !parentColor_) return;
  // An equal colour stops here, so the walk through ColorChanged goes no deeper into this branch.
  if (color_ == parent_->color_) return;
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::SetFont(const TFont& font) { font_->Assign(font); }

void TControl::SetParentFont(bool v) {
  if (v == parentFont_) return;
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parent_ || !parentFont_) return;
  fontFromParent_ = true;
  font_->Assign(*parent_->font_);
  fontFromParent_ = false;
}

// Asks upwards until a control has its own setting or has no parent; that control's showHint_
// decides.
bool TControl::ShowHint() const {
  if (parentShowHint_ && parent_) return parent_->ShowHint();
  return showHint_;
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool v) { parentShowHint_ = v; }

void TControl::SetCtl3D(bool v) {
  parentCtl3D_ = false;
  if (v == ctl3D_) return;
  ctl3D_ = v;
  Invalidate();
}

void TControl::SetParentCtl3D(bool v) {
  parentCtl3D_ = v;
  if (v && parent_ && parent_->ctl3D_ != ctl3D_) {
    ctl3D_ = parent_->ctl3D_;
    Invalidate();
  }
}

void TControl::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  TextChanged();
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (parentFont_) ParentFontChanged();
  if (parentColor_) ParentColorChanged();
}

void TControl::Invalidate() { InvalidateRect(ClientRect()); }

void TControl::InvalidateRect(const TRect& clientRect) {
  TForm* form = GetParentForm();
  if (!form || !visible_) return;
  // The whole control including borders when asked for the client rect.
  TPoint off = ClientOffset();
  TRect r = clientRect;
  // In client coordinates the outer edge starts at minus the offset: a 100 by 50 control with
  // offset (2, 2) gives (-2, -2, 98, 48).
  if (r == ClientRect()) r = TRect{-off.x, -off.y, width_ - off.x, height_ - off.y};
  TPoint o = ClientToWindow({0, 0});
  form->InvalidateWindowRect(r.Offset(o.x, o.y));
}

void TControl::Update() {
  if (TForm* form = GetParentForm()) form->PaintPending();
}

// The end of the list is the top, since painting runs forwards and hit testing backwards. This
// orders a control only among its own kind, because windowed children stay above graphic ones.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  Invalidate();
}

TCanvas& TControl::Canvas() const {
  // The canvas is set only while PaintControl runs Paint; at other times asking for it throws.
  if (!paintCanvas_) throw rtl::EInvalidOperation("Canvas does not allow drawing");
  return *paintCanvas_;
}

void TControl::PaintControl(TCanvas& canvas) {
  canvas.SetFont(Font());
  paintCanvas_ = &canvas;
  // Clears the pointer when Paint throws as well, so no canvas is kept beyond its painting.
  struct Reset {
    TCanvas*& c;
    ~Reset() { c = nullptr; }
  } reset{paintCanvas_};
  Paint();
}

void TControl::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl) {
  // The second press of a double click is no click of its own, as on the platform: a
  // double click gives Click then DblClick. Controls that count it twice say so in DblClick.
  if (button == mbLeft) mouseDownHere_ = !dbl;
  if (dbl) shift.Include(ssDouble);
  MouseDown(button, shift, x, y);
  if (dbl && button == mbLeft) DblClick();
}

void TControl::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Decided before MouseUp runs, so what its handler does to the press flag or the bounds cannot
  // change it. A click needs a left press that began here and a release inside the client area.
  bool clicked = button == mbLeft && mouseDownHere_ && ClientRect().Contains(x, y);
  if (button == mbLeft) mouseDownHere_ = false;
  MouseUp(button, shift, x, y);
  if (clicked) Click();
}

void TControl::DispatchMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }

bool TControl::DoMouseWheel(TShiftState, int, TPoint) { return false; }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// Forgets the press, so the release that follows makes no click.
void TControl::CancelMode() { mouseDownHere_ = false; }

// Scales the edges and takes the size from their difference, so neighbours that touch still touch.
// At 3/2, a control at 1 of width 1 runs from 1 to 3, and the next, at 2, starts at 3. D must not
// be zero. An inherited font is left alone, as it comes from the parent already scaled.
void TControl::ScaleBy(int M, int D) {
  auto s = [&](int v) { return static_cast<int>((static_cast<long long>(v) * M) / D); };
  SetBounds(s(left_), s(top_), s(left_ + width_) - s(left_), s(top_ + height_) - s(top_));
  if (!parentFont_) font_->SetHeight(s(font_->Height()));
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  MarkDestroying();
  // Children go with their parent, newest first, whoever owns them.
  while (!controls_.empty()) delete controls_.back();
}

// Expects a control that has already left its former parent, as SetParent sees to; nothing here
// removes it from another list.
void TWinControl::InsertControl(TControl* control) {
  control->parent_ = this;
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) tabList_.push_back(win);
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // Compares addresses without a cast to TWinControl: a child calling from its TControl destructor
  // is no longer one at run time, so a cast would leave it in the tab list.
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  control->parent_ = nullptr;
  if (!IsDestroying()) ChildChanged(control);
}

// Takes a point in this control's client coordinates and returns the deepest match, or this
// control if no child is hit. Hidden children, and disabled ones unless allowed, let the point
// through to what lies beneath.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) {
  // Windowed children lie above graphic ones; later ones above earlier ones.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
      if ((pass == 0) != windowed) continue;
      if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
      if (!c->BoundsRect().Contains(p.x, p.y)) continue;
      if (auto* win = dynamic_cast<TWinControl*>(c)) {
        TPoint off = win->ClientOffset();
        // For a child at (10, 10) with offset (2, 2), the point (30, 40) becomes (18, 28). A point
        // on the child's border, outside its client area, belongs to the child itself.
        TPoint inner{p.x - c->Left() - off.x, p.y - c->Top() - off.y};
        if (win->ClientRect().Contains(inner.x, inner.y)) return win->ControlAtPos(inner, allowDisabled);
      }
      return c;
    }
  }
  return this;
}

// Calls nest, and only the one that brings the count to zero lays out the children. A surplus call
// does nothing.
void TWinControl::EnableAlign() {
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

void TWinControl::Realign() {
  if (alignDisabled_ > 0 || realigning_ || IsLoading() || IsDestroying()) return;
  // Moving a child calls back into ChildChanged; this flag keeps that from starting a pass inside
  // the pass. It is also cleared on an exception, or layout would stay off for good.
  realigning_ = true;
  try {
    std::vector<TAlignItem> items;
    items.reserve(controls_.size());
    for (TControl* c : controls_) items.push_back({c->Align(), c->BoundsRect(), c->Visible()});
    std::vector<TRect> placed = AlignItems(AlignRect(), items);
    // Copy first: a resize handler may add or remove children.
    std::vector<TControl*> children = controls_;
    // Items, rectangles and copied children share one index. Hidden and unaligned children keep
    // their bounds.
    for (std::size_t i = 0; i < children.size(); ++i)
      if (items[i].visible && items[i].align != alNone) children[i]->SetBoundsRect(placed[i]);
  } catch (...) {
    realigning_ = false;
    throw;
  }
  realigning_ = false;
  // Outside the pass, so a scroll box whose bars changed can align once more.
  AlignedChildren();
}

// A change made during a pass starts no other one.
void TWinControl::ChildChanged(TControl* child) {
  if (!realigning_) Realign();
  else if (child && child->Align() == alNone) return;
}

void TWinControl::BoundsChanged() { Realign(); }

void TWinControl::Loaded() {
  // Must come first, as it clears the loading state that would make Realign return at once.
  TControl::Loaded();
  FixupTabList();
  Realign();
}

void TWinControl::FixupTabList() {
  // Orders read from a description apply once all siblings exist, so a control stored
  // before the ones it follows still gets its place.
  std::stable_sort(tabList_.begin(), tabList_.end(), [](const TWinControl* a, const TWinControl* b) {
    // Controls without a stored order sort last, and the stable sort keeps them in insertion
    // order: stored values 2, none, 0 end as 0, 2, none.
    auto key = [](const TWinControl* c) { return c->storedTabOrder_ < 0 ? INT_MAX : c->storedTabOrder_; };
    return key(a) < key(b);
  });
  // With the stored values cleared, another call finds equal keys and leaves the order as it is.
  for (TWinControl* c : tabList_) c->storedTabOrder_ = -1;
}

int TWinControl::TabOrder() const {
  TWinControl* p = Parent();
  if (!p) return -1;
  auto it = std::find(p->tabList_.begin(), p->tabList_.end(), this);
  return it == p->tabList_.end() ? -1 : static_cast<int>(it - p->tabList_.begin());
}

void TWinControl::SetTabOrder(int order) {
  // While loading, the number is only stored; the parent's FixupTabList applies it later.
  if (IsLoading()) {
    storedTabOrder_ = std::max(order, 0);
    return;
  }
  TWinControl* p = Parent();
  if (!p) return;
  auto& list = p->tabList_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The position counts the list without this control: in A, B, C, moving A to 2 gives B, C, A,
  // and 9 is cut to 2 with the same result.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

// One hidden or disabled ancestor is enough to refuse the focus, and so is a chain that does not
// end in a form.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return GetParentForm() != nullptr;
}

bool TWinControl::Focused() const {
  // The keyboard focus belongs to the active window: an inactive one's control keeps
  // its place as its form's active control but has no focus.
  TForm* form = GetParentForm();
  return form && form->Active() && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm();
  // Without a form the request is dropped quietly, whereas a hidden or disabled control throws.
  if (!form) return;
  if (!CanFocus()) throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

// Key is passed by reference, so a handler can change it for the caller.
void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Each child that follows its parent's font copies it and, if windowed, passes it on in turn; a
  // child with its own font ends the walk there.
  for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::Invalidate() { TControl::Invalidate(); }

void TWinControl::CancelMode() {
  TControl::CancelMode();
  for (TControl* c : controls_) c->CancelMode();
}

void TWinControl::ScaleBy(int M, int D) {
  // Holds layout back until the control and all its children are scaled; otherwise aligned
  // children would be placed while sizes are still mixed.
  DisableAlign();
  TControl::ScaleBy(M, D);
  for (TControl* c : std::vector<TControl*>(controls_)) c->ScaleBy(M, D);
  EnableAlign();
}

void TWinControl::PaintBackground(TCanvas& canvas) {
  FillSolid(canvas, ClientRect(), Color());
  // The qualified call runs this control's Paint over the fill. A virtual call would enter
  // TWinControl::PaintControl again and never end.
  TControl::PaintControl(canvas);
}

// Paints from the bottom up: border area, background and own Paint, graphic children, windowed
// children, then whatever PaintOverChildren adds.
void TWinControl::PaintControl(TCanvas& canvas) {
  PaintNonClient(canvas);
  HDC dc = canvas.Handle();
  TPoint off = ClientOffset();
  TRect client = ClientRect();
  SaveDC(dc);
  // The clip is given in outer coordinates, so it must be set before the origin moves. It keeps
  // children from drawing over the border.
  IntersectClipRect(dc, off.x, off.y, off.x + client.Width(), off.y + client.Height());
  OffsetViewportOrgEx(dc, off.x, off.y, nullptr);
  {
    TCanvas inner(dc);
    inner.SetFont(Font());
    PaintBackground(inner);
  }
  // Graphic children first: windowed ones lie above them.
  for (int pass = 0; pass < 2; ++pass) {
    for (TControl* c : std::vector<TControl*>(controls_)) {
      bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
      if ((pass == 1) != windowed || !c->Visible()) continue;
      // With the origin moved to the client area, the child's bounds can be used as they are.
      PaintChild(dc, *c, client, c->BoundsRect());
    }
  }
  // Undoes both the clip and the origin shift, so the last step can again reach the whole control.
  RestoreDC(dc, -1);
  PaintOverChildren(canvas);
}

}  // namespace vcl
