// Forms: the native window and its pop-ups, showing and states, and the routing of mouse and keyboard input.
#include "vcl/Forms.h"

#include <algorithm>
#include <cctype>

#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Hints.h"
#include "vcl/Icon.h"
#include "vcl/MenusMain.h"
#include "vcl/NonClient.h"
#include "vcl/PaintContext.h"
#include "vcl/PopupWindow.h"
#include "vcl/Screen.h"
#include "win/Utf8.h"

namespace vcl {

namespace {

// Runs a top-level window on a backend surface: its life, bounds, focus, modal loop, painting and
// input. Events enter at HandleBackendEvent; the mouse goes to the non-client area, then to the
// capturing control or the one under the pointer, while keys pass the menu before the focused
// control. Painting is deferred: changes widen dirty_, in window coordinates, and PaintPending
// draws and presents that area. The surface is made late, so code here must expect surface_ to be
// null. Handlers may move the focus or the mouse control while they run, so state is set before
// they are called and checked again afterwards.
TShiftState ShiftFromModifiers(unsigned m) {
  TShiftState s;
  if (m & kmShift) s.Include(ssShift);
  if (m & kmCtrl) s.Include(ssCtrl);
  if (m & kmAlt) s.Include(ssAlt);
  if (m & kmLeft) s.Include(ssLeft);
  if (m & kmRight) s.Include(ssRight);
  if (m & kmMiddle) s.Include(ssMiddle);
  return s;
}

// Button 3 is the right one and 2 the middle; any other number counts as left.
TMouseButton ButtonOf(int b) { return b == 3 ? mbRight : b == 2 ? mbMiddle : mbLeft; }

// The character Windows' key translation makes of a key the window system types nothing
// for (0 for none). With Alt the key is the menu's (a system character), so none; Ctrl
// turns Enter into a line feed and Backspace into DEL, and letters into 1 to 26.
char TranslatedChar(WORD key, TShiftState shift) {
  if (shift.Contains(ssAlt)) return 0;
  const bool ctrl = shift.Contains(ssCtrl);
  if (key == VK_RETURN) return ctrl ? '\n' : '\r';
  if (key == VK_BACK) return ctrl ? '\x7f' : '\b';
  if (key == VK_ESCAPE) return ctrl ? 0 : '\x1b';
  // Ctrl+C gives 'C' - 'A' + 1 = 3. Shift makes no difference.
  if (ctrl && key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 1);
  return 0;
}

}  // namespace

// A form starts hidden and without a surface, so creating it puts nothing on the screen and runs
// neither OnShow nor OnHide. It registers last, with its colour and bounds already set.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), nonClient_(std::make_unique<TNonClient>(*this)) {
  if (Screen) framePpi_ = Screen->PixelsPerInch();
  SetVisible(false);
  SetColor(clBtnFace);
  TControl::SetBounds(0, 0, 320, 240);
  if (Application) Application->RegisterForm(this);
}

TForm::~TForm() {
  // Comes first: Notification, VisibleChanged and SetActive look at this state and leave out
  // layout work and events for a form that is going.
  MarkDestroying();
  if (surface_ && Visible()) HideWindow();
  if (menu_) menu_->AttachToForm(nullptr);
  // The pop-ups go while the form they belong to is whole.
  if (THintManager* hints = THintManager::Current()) hints->FormGone(this);
  // Hiding and detaching the menu come before this, since they may still use the non-client area.
  // After it ClientOffset and the other frame measures must not be called.
  nonClient_.reset();
  if (Application) Application->UnregisterForm(this);
  if (Screen && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
}

// Follows framePpi_ rather than the screen, because Loaded switches framePpi_ for a moment to
// measure the frame of another display.
int TForm::FrameScale() const { return TScreen::PictureScaleFor(framePpi_); }
int TForm::FrameWidth() const { return nonClient_->FrameWidth(); }
int TForm::CaptionHeight() const { return nonClient_->CaptionHeight(); }
int TForm::MenuBarHeight() const { return nonClient_->MenuBarHeight(); }
TRect TForm::CaptionRect() const { return nonClient_->CaptionRect(); }
TRect TForm::MenuBarRect() const { return nonClient_->MenuBarRect(); }
TPoint TForm::ClientOffset() const { return nonClient_->ClientOffset(); }

// The left and right edges both take off.x; the top takes off.y and the bottom the frame width.
// With an offset of (4, 23) and a frame of 4, a 320 by 240 window has a client area of 312 by 213.
// A window smaller than its frame gives 0, never a negative size.
TRect TForm::ClientRect() const {
  TPoint off = ClientOffset();
  return {0, 0, std::max(0, Width() - 2 * off.x), std::max(0, Height() - off.y - FrameWidth())};
}

// While loading, the border style and menu that decide the frame may still be to come, so the size
// is put aside for Loaded to convert.
void TForm::SetClientWidth(int v) {
  if (IsLoading()) pendingClientWidth_ = v;
  else SetWidth(v + 2 * FrameWidth());
}

void TForm::SetClientHeight(int v) {
  if (IsLoading()) pendingClientHeight_ = v;
  else SetHeight(v + ClientOffset().y + FrameWidth());
}

void TForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  // Only the two sizeable styles let the window system resize the window; CreateSurface applies
  // the same rule to a surface made later.
  if (surface_) surface_->SetResizable(v == bsSizeable || v == bsSizeToolWin);
  nonClient_->Changed();
  Realign();
}

void TForm::SetBorderIcons(TBorderIcons v) {
  borderIcons_ = v;
  nonClient_->Changed();
}

void TForm::SetWindowState(TWindowState v) {
  if (v == windowState_) return;
  windowState_ = v;
  // The frame comes and goes with maximising: the client area changes with it.
  nonClient_->Changed();
  Realign();
  // On a hidden form the state is only recorded; ShowWindow turns it into the show command later.
  if (surface_ && Visible())
    surface_->Show(v == wsMaximized ? scMaximized : v == wsMinimized ? scMinimized : scRestore);
}

TComponent* TForm::Menu() const { return menu_; }

void TForm::SetMenu(TComponent* menu) {
  auto* bar = dynamic_cast<TMainMenu*>(menu);
  // Thrown before anything changes, so the form keeps its old menu. A null menu is allowed and
  // just removes the bar.
  if (menu && !bar) throw rtl::EInvalidOperation("Component " + menu->Name() + " is not a menu");
  if (bar == menu_) return;
  // An open menu belongs to the old bar, so it is closed while that bar is still attached.
  nonClient_->CancelMode();
  if (menu_) {
    menu_->AttachToForm(nullptr);
    RemoveFreeNotification(menu_);
  }
  menu_ = bar;
  if (menu_) {
    // Asks to be told when the menu is destroyed, so that Notification can clear menu_ before it
    // dangles.
    FreeNotification(menu_);
    menu_->AttachToForm(this);
  }
  nonClient_->Changed();
  Realign();
  Invalidate();
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == menu_) {
    nonClient_->CancelMode();
    menu_ = nullptr;
    if (!IsDestroying()) {
      nonClient_->Changed();
      Realign();
    }
  }
  if (auto* c = dynamic_cast<TControl*>(AComponent)) ControlGone(c);
}

// Forgets a control that is leaving, along with whatever it contains: each tracked pointer is
// followed up its parents. If a panel goes while an edit on it has the focus, the walk from the
// edit meets the panel and activeControl_ becomes null. No leave or exit events are sent.
void TForm::ControlGone(TControl* control) {
  auto within = [control](TControl* c) {
    for (; c; c = c->Parent())
      if (c == control) return true;
    return false;
  };
  if (within(capture_)) {
    capture_ = nullptr;
    if (surface_) surface_->CaptureMouse(false);
  }
  if (within(mouseControl_)) mouseControl_ = nullptr;
  if (within(pressed_)) pressed_ = nullptr;
  if (within(activeControl_)) activeControl_ = nullptr;
}

// On a loading or hidden form the choice is stored without a check and without events, and
// ShowWindow keeps it. On a visible form the control must be able to take the focus; null takes
// the focus away.
void TForm::SetActiveControl(TWinControl* control) {
  if (IsLoading() || !Visible()) {
    activeControl_ = control;
    return;
  }
  if (control && !control->CanFocus()) throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
  FocusControl(control);
}

void TForm::FocusControl(TWinControl* control) {
  if (control == activeControl_) return;
  TWinControl* old = activeControl_;
  // Changed before the events, so that handlers already see the new control as the active one.
  activeControl_ = control;
  if (old) {
    old->Invalidate();
    old->DispatchExit();
  }
  // The exit handler may have moved the focus elsewhere; then the enter event for this control is
  // left out.
  if (control && activeControl_ == control) {
    control->Invalidate();
    control->DispatchEnter();
  }
}

namespace {

// Depth first: a container comes before its children, and one that is no tab stop itself is still
// searched for stops inside.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent.TabList()) {
    if (c->TabStop()) out.push_back(c);
    CollectTabStops(*c, out);
  }
}

}  // namespace

void TForm::SelectNext(TWinControl* current, bool forward) {
  std::vector<TWinControl*> list;
  CollectTabStops(*this, list);
  // Removed before current is looked up, so a current control that can no longer take the focus
  // counts as not found.
  list.erase(std::remove_if(list.begin(), list.end(), [](TWinControl* c) { return !c->CanFocus(); }), list.end());
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), current);
  std::size_t index;
  // Without a known starting point, forward begins at the first stop and backward at the last.
  // ShowWindow passes null to get the first.
  if (it == list.end()) index = forward ? 0 : list.size() - 1;
  else {
    std::size_t i = static_cast<std::size_t>(it - list.begin());
    // Wraps at both ends. With three stops, forward from 2 gives 3 % 3 = 0 and backward from 0
    // gives 2 % 3 = 2. The size is added before subtracting because the index is unsigned and 0 -
    // 1 would wrap round.
    index = forward ? (i + 1) % list.size() : (i + list.size() - 1) % list.size();
  }
  FocusControl(list[index]);
}

// The surface's id in the form of a handle: a number to compare, not a pointer to follow. Null
// until the surface exists.
HWND TForm::Handle() const {
  return surface_ ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(surface_->Id())) : nullptr;
}

// Can be called at any time; it acts only once. ShowWindow, ShowModal and WindowCanvas rely on
// that.
void TForm::CreateSurface() {
  if (surface_) return;
  surface_ = CurrentBackend().CreateSurface(Width(), Height());
  surface_->SetTitle(Caption());
  surface_->SetResizable(borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin);
  // The lowest height holds just the frame and what lies above the client area, so resizing by the
  // user can shrink the client height to nothing.
  surface_->SetMinimumSize(112 * FrameScale(), ClientOffset().y + FrameWidth());
  surface_->SetHitTest([this](int x, int y) { return nonClient_->HitTest(x, y); });
  if (Application && !Application->Icon().Empty()) surface_->SetIcon(Application->Icon().WithAlpha());
  // InvalidateWindowRect ignores changes while there is no surface, so the whole window is marked
  // here.
  dirty_ = TRect{0, 0, Width(), Height()};
}

// OnShow runs after ShowWindow has painted and shown the window, OnHide after it is gone. A form
// that never had a surface gets no OnHide.
void TForm::VisibleChanged() {
  TWinControl::VisibleChanged();
  if (IsDestroying()) return;
  if (Visible()) {
    ShowWindow();
    if (OnShow) OnShow(this);
  } else if (surface_) {
    HideWindow();
    if (OnHide) OnHide(this);
  }
}

void TForm::ShowWindow() {
  CreateSurface();
  // position_ counts for the first showing only.
  if (!placed_) {
    placed_ = true;
    if (position_ == poScreenCenter) {
      SIZE screen = CurrentBackend().ScreenSize();
      // On a 1920 wide screen a 320 wide form gets x = 800. The lower bound of 0 keeps the top
      // left corner on the screen when the form is larger than the screen.
      int x = std::max(0, (screen.cx - Width()) / 2);
      int y = std::max(0, (screen.cy - Height()) / 2);
      TControl::SetBounds(x, y, Width(), Height());
      surface_->SetBounds(x, y, Width(), Height());
    } else if (position_ == poDefault || position_ == poDefaultPosOnly) {
      surface_->PlaceByDefault();
      // The window system chose the place, so it is read back; the size stays the form's own.
      RECT b = surface_->Bounds();
      TControl::SetBounds(b.left, b.top, Width(), Height());
    } else {
      surface_->SetBounds(Left(), Top(), Width(), Height());
    }
  } else {
    // Shown again where it was when it was hidden, wherever the user had moved it.
    surface_->SetBounds(Left(), Top(), Width(), Height());
  }
  TShowCommand command = windowState_ == wsMaximized   ? scMaximized
                         : windowState_ == wsMinimized ? scMinimized
                                                       : scNormal;
  if (this == Application->MainForm() && Application->StartShowCommand() == scMinNoActive) command = scMinNoActive;
  // Activated and focused before the first paint, as the platform activates a window it
  // shows: the first frame has the active caption and the focus, and no second paint follows.
  const bool activate = command != scMinNoActive && command != scMinimized;
  // A control chosen while the form was hidden is kept; otherwise the first tab stop gets the
  // focus.
  if (!activeControl_) SelectNext(nullptr, true);
  if (activate) SetActive(true);
  dirty_ = TRect{0, 0, Width(), Height()};
  PaintPending();
  surface_->Show(command);
  // The window system's focus can only be asked for once the window is mapped.
  if (activate && active_) surface_->Activate();
}

void TForm::HideWindow() {
  // Drags, menus and the capture end while the window is still up. SetActive(false) comes last, so
  // OnDeactivate finds the window already hidden.
  CancelMode();
  if (THintManager* hints = THintManager::Current(); hints && hints->Window() && &hints->Window()->Owner() == this)
    hints->Cancel();
  surface_->Show(scHide);
  SetActive(false);
}

void TForm::SetActive(bool active) {
  // Also ends the circle in which activating the surface brings a FocusIn event, which calls
  // SetActive(true) again.
  if (active == active_) return;
  active_ = active;
  if (active) {
    if (Screen) {
      // The other form is deactivated first, so its OnDeactivate runs before this form's
      // OnActivate. It also clears Screen's active form, which is why this form is entered only
      // afterwards.
      if (TForm* other = Screen->ActiveForm(); other && other != this) other->SetActive(false);
      Screen->SetActiveForm(this);
    }
    if (surface_) surface_->Activate();
    if (OnActivate) OnActivate(this);
  } else {
    // Another form may already have been entered as active; then its entry must stay.
    if (Screen && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
    nonClient_->CancelMode();
    if (OnDeactivate && !IsDestroying()) OnDeactivate(this);
  }
  InvalidateFrame();
}

void TForm::BringWindowToFront() {
  if (surface_ && Visible()) SetActive(true);
}

// A disabled window drops mouse, keys and close requests, and a press on it calls ActivateModal
// instead. Disabling also ends a drag or an open menu, which would otherwise wait for input that
// no longer arrives.
void TForm::SetWindowEnabled(bool v) {
  if (v == windowEnabled_) return;
  windowEnabled_ = v;
  if (!v) CancelMode();
}

void TForm::BoundsChanged() {
  // With syncingFromWindow_ set, the new bounds came from the window system and must not be sent
  // back to it. Otherwise the surface is told only when its bounds differ.
  if (surface_ && !syncingFromWindow_) {
    RECT b = surface_->Bounds();
    if (b.left != Left() || b.top != Top() || b.right - b.left != Width() || b.bottom - b.top != Height())
      surface_->SetBounds(Left(), Top(), Width(), Height());
  }
  dirty_ = TRect{0, 0, Width(), Height()};
  TWinControl::BoundsChanged();
}

void TForm::TextChanged() {
  if (surface_) surface_->SetTitle(Caption());
  InvalidateFrame();
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // A description's outer size holds the frame of the display it was laid out on, and its
  // client area is what it describes: that is kept while the frame becomes this display's.
  const int ppi = Screen ? Screen->PixelsPerInch() : 96;
  // The frame is first measured at the description's own resolution, so that ClientWidth and
  // ClientHeight give the client area it was laid out with. A client size given outright takes
  // precedence; -1 stands for none given.
  framePpi_ = pixelsPerInch_ > 0 ? pixelsPerInch_ : 96;
  const int clientW = pendingClientWidth_ >= 0 ? pendingClientWidth_ : ClientWidth();
  const int clientH = pendingClientHeight_ >= 0 ? pendingClientHeight_ : ClientHeight();
  pendingClientWidth_ = pendingClientHeight_ = -1;
  framePpi_ = ppi;
  TPoint off = ClientOffset();
  TControl::SetBounds(Left(), Top(), clientW + 2 * off.x, clientH + off.y + FrameWidth());
  // Descriptions are laid out at 96 dpi; another display scales the client area once.
  if (scaled_ && pixelsPerInch_ > 0 && ppi != pixelsPerInch_) {
    int D = textHeight_ > 0 ? textHeight_ : 16;
    // The factor is the ratio of two whole text heights, rounded to nearest. A height of 13 taken
    // from 96 to 144 dpi gives (1872 + 48) / 96 = 20, so the form scales by 20/13. When rounding
    // leaves M equal to D nothing scales.
    int M = (D * ppi + pixelsPerInch_ / 2) / pixelsPerInch_;
    if (M != D) ScaleBy(M, D);
    // Records the resolution the form now has, so that a second call does not scale it again.
    pixelsPerInch_ = ppi;
  }
}

void TForm::ScaleBy(int M, int D) {
  // The frame does not scale; the client area does.
  TPoint off = ClientOffset();
  // Measured before the children change, and multiplied before dividing: 320 * 24 / 16 = 480,
  // where 24 / 16 first would cut the factor to 1.
  int clientW = ClientWidth() * M / D, clientH = ClientHeight() * M / D;
  DisableAlign();
  // Walks a copy, so the loop does not depend on the list staying unchanged while controls scale.
  // Alignment is off until the form has its new size, or half-scaled controls would be laid out in
  // the old area.
  for (TControl* c : std::vector<TControl*>(ControlsList())) c->ScaleBy(M, D);
  // A font taken from the parent is left alone; only the form's own is scaled.
  if (!ParentFont()) Font().SetHeight(Font().Height() * M / D);
  TControl::SetBounds(Left(), Top(), clientW + 2 * off.x, clientH + off.y + FrameWidth());
  EnableAlign();
}

TModalResult TForm::ShowModal() {
  if (Visible() || inModal_) throw rtl::EInvalidOperation("Cannot make a visible window modal");
  TCursor savedCursor = Screen->Cursor();
  // A wait cursor set by the caller would otherwise cover the dialog too; it comes back at the
  // end.
  Screen->SetCursor(crDefault);
  // Noted before the other windows are disabled, as this is the form to return to.
  TForm* previous = Screen->ActiveForm();
  std::vector<TForm*> disabled = Application->DisableOtherWindows(this);
  inModal_ = true;
  modalResult_ = mrNone;
  // Undoes the modal state on every way out, including an exception from Show or the loop. The
  // other windows are enabled before the previous form is activated, so that it can take input
  // again. The result is copied before this runs, so an OnHide handler cannot change what
  // ShowModal returns.
  struct Restore {
    TForm* self;
    std::vector<TForm*>& disabled;
    TForm* previous;
    TCursor cursor;
    ~Restore() {
      self->inModal_ = false;
      if (self->Visible()) self->Hide();
      Application->EnableWindows(disabled);
      if (previous && previous != self && previous->Visible()) previous->SetActive(true);
      Screen->SetCursor(cursor);
    }
  } restore{this, disabled, previous, savedCursor};
  TForm* owner = previous ? previous : Application->MainForm();
  // The owner is set between making the surface and showing it, and only when the surface is new.
  if (!surface_ && owner && owner != this && owner->surface_) {
    CreateSurface();
    surface_->SetOwner(*owner->surface_);
  }
  Show();
  Application->ModalLoop([this] {
    // A form hidden by its own code without a result ends the loop as cancelled, which would
    // otherwise wait for a window nobody can see.
    if (modalResult_ == mrNone && !Visible()) modalResult_ = mrCancel;
    return modalResult_ != mrNone;
  });
  return modalResult_;
}

// OnCloseQuery can refuse; then OnClose may replace the action, and caNone keeps the form open.
// For a modal form any other action only sets mrCancel, and ShowModal does the hiding. For the
// main form any other action ends the application.
void TForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = inModal_ ? caHide : (Application && Application->MainForm() == this) ? caFree : caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (inModal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (action == caMinimize) SetWindowState(wsMinimized);
  else if (action == caFree) Release();
  else Hide();
}

// Hides at once but leaves the freeing to the application, so that a handler of this form or its
// controls can call it and still return into live objects.
void TForm::Release() {
  Hide();
  if (Application) Application->FreeLater(this);
}

void TForm::SetCaptureControl(TControl* control) {
  capture_ = control;
  if (surface_) surface_->CaptureMouse(control != nullptr);
}

void TForm::CancelMode() {
  nonClient_->CancelMode();
  if (capture_) {
    TControl* c = capture_;
    // Cleared before the control is told, so that a nested call finds no capture and does not tell
    // it twice.
    SetCaptureControl(nullptr);
    c->CancelMode();
  }
  // The releases of these buttons may never arrive; bits left set would keep a later capture from
  // ending.
  buttonsDown_ = 0;
  pressed_ = nullptr;
}

void TForm::InvalidateWindowRect(const TRect& r) {
  if (!surface_) return;
  TRect clipped = r.Intersect({0, 0, Width(), Height()});
  // One rectangle covers everything: a change at (0, 0, 10, 10) and one at (300, 200, 320, 240)
  // together mark the whole of a 320 by 240 window.
  dirty_ = dirty_.Union(clipped);
}

void TForm::InvalidateFrame() { InvalidateWindowRect({0, 0, Width(), Height()}); }

// The canvas is kept between paints, but the surface may hand out another bitmap or resize the
// same one. Address and size are both compared, and the canvas is aimed again when either differs.
TCanvas& TForm::WindowCanvas() {
  CreateSurface();
  gdi::Dib& pixels = surface_->Pixels();
  if (!windowCanvas_) windowCanvas_ = std::make_unique<TCanvas>(&pixels);
  else if (windowCanvas_->Target() != &pixels || pixels.Width() != canvasWidth_ || pixels.Height() != canvasHeight_)
    windowCanvas_->SetTarget(&pixels);
  canvasWidth_ = pixels.Width();
  canvasHeight_ = pixels.Height();
  return *windowCanvas_;
}

void TForm::PaintPending() {
  // Pop-ups have their own pending paint, so they come before the checks that may end the form's
  // own.
  for (TPopupWindow* popup : popups_) popup->PaintPending();
  if (!surface_ || !Visible() || dirty_.IsEmpty()) return;
  TRect area = dirty_.Intersect({0, 0, Width(), Height()});
  // Cleared before painting, so that whatever is invalidated while the controls draw stays marked
  // for the next round.
  dirty_ = {};
  if (area.IsEmpty()) return;
  TCanvas& canvas = WindowCanvas();
  HDC dc = canvas.Handle();
  SaveDC(dc);
  // Limits drawing to the area that is presented below; the saved state takes the clip away again
  // for the next paint.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  {
    // A separate canvas on the same device context, closed by its block before RestoreDC puts the
    // state back.
    TCanvas view(dc);
    PaintControl(view);
  }
  RestoreDC(dc, -1);
  surface_->Present(area);
}

void TForm::PaintNonClient(TCanvas& canvas) { nonClient_->Paint(canvas); }

// The screen-wide cursor comes first, then that of the control under the mouse. The non-client
// area decides only when there is no such control, by the last mouse position.
void TForm::UpdateCursor() {
  if (!surface_) return;
  TCursor shape = Screen ? Screen->Cursor() : crDefault;
  if (shape == crDefault && mouseControl_) {
    TControl* c = mouseControl_;
    shape = c->Cursor();
    // A graphic control without a shape of its own shows its window's.
    if (shape == crDefault && !dynamic_cast<TWinControl*>(c) && c->Parent()) shape = c->Parent()->Cursor();
  }
  if (shape == crDefault && !mouseControl_) shape = nonClient_->CursorAt(lastMouse_.x, lastMouse_.y);
  surface_->SetCursor(TScreen::Cursors(shape));
}

void TForm::SetMouseControl(TControl* control) {
  if (control == mouseControl_) return;
  TControl* old = mouseControl_;
  mouseControl_ = control;
  if (old) old->DispatchMouseLeave();
  // The leave handler may have set another control; then this one is no longer under the mouse and
  // gets no enter event.
  if (control && mouseControl_ == control) control->DispatchMouseEnter();
}

void TForm::AddPopup(TPopupWindow* popup) { popups_.push_back(popup); }

void TForm::RemovePopup(TPopupWindow* popup) {
  popups_.erase(std::remove(popups_.begin(), popups_.end(), popup), popups_.end());
}

// An id of 0 never matches a pop-up.
bool TForm::OwnsSurface(std::uint32_t id) const {
  if (surface_ && surface_->Id() == id) return true;
  for (const TPopupWindow* p : popups_)
    if (p->Id() == id && id != 0) return true;
  return false;
}

void TForm::PopupEvent(TPopupWindow& popup, const TBackendEvent& event) {
  switch (event.kind) {
    case TEventKind::Expose: popup.Exposed(); break;
    case TEventKind::MouseMove:
    case TEventKind::MouseDown:
    case TEventKind::MouseUp:
    case TEventKind::MouseWheel: {
      // The pop-up lies over the form's window coordinates: the input is the form's there.
      TRect at = popup.Bounds();
      TBackendEvent moved = event;
      moved.surface = surface_ ? surface_->Id() : 0;
      // For a pop-up at (40, 60), a press at (5, 7) inside it becomes (45, 67) in the form's
      // window.
      moved.x += at.left;
      moved.y += at.top;
      MouseEvent(moved);
      break;
    }
    default: break;  // keys stay with the form's window; a pop-up leaving means nothing more
  }
}

void TForm::HandleBackendEvent(const TBackendEvent& event) {
  if (!surface_ || event.surface != surface_->Id()) {
    for (TPopupWindow* popup : popups_)
      if (popup->Id() == event.surface) {
        PopupEvent(*popup, event);
        // Leaves at once, because handling the event may have removed the pop-up from the list
        // being walked. Events for an unknown surface are dropped.
        return;
      }
    return;
  }
  switch (event.kind) {
    case TEventKind::MouseMove:
    case TEventKind::MouseDown:
    case TEventKind::MouseUp:
    case TEventKind::MouseWheel: MouseEvent(event); break;
    case TEventKind::MouseLeave:
      // A control that holds the capture stays the mouse control while the pointer is outside the
      // window.
      if (!capture_) SetMouseControl(nullptr);
      break;
    case TEventKind::KeyDown:
    case TEventKind::KeyUp: KeyEvent(event); break;
    case TEventKind::Char: CharEvent(event); break;
    case TEventKind::Close:
      if (windowEnabled_) Close();
      break;
    case TEventKind::Resize: {
      // The window system tells the size also when it stays the same (when the window is
      // mapped): only a real change repaints. The state first: a maximised window's frame
      // is gone, and the layout follows both.
      const bool sized = event.width != Width() || event.height != Height();
      TShowCommand state = surface_->ShowState();
      TWindowState now = state == scMaximized                             ? wsMaximized
                         : state == scMinimized || state == scMinNoActive ? wsMinimized
                                                                          : wsNormal;
      const bool changed = now != windowState_;
      windowState_ = now;
      if (changed) nonClient_->Changed();
      // Keeps BoundsChanged from sending the window system its own size back.
      syncingFromWindow_ = true;
      TControl::SetBounds(Left(), Top(), event.width, event.height);
      syncingFromWindow_ = false;
      if (changed) Realign();
      if (sized || changed) InvalidateFrame();
      break;
    }
    case TEventKind::Move:
      syncingFromWindow_ = true;
      TControl::SetBounds(event.x, event.y, Width(), Height());
      syncingFromWindow_ = false;
      break;
    case TEventKind::FocusIn:
      // When a modal form has disabled this window, the focus is passed on to the modal one.
      if (windowEnabled_) SetActive(true);
      else if (Application) Application->ActivateModal();
      break;
    case TEventKind::FocusOut:
      if (active_) SetActive(false);
      // SetActive ends only what the non-client area is doing; this also releases a control's
      // capture.
      CancelMode();
      break;
    case TEventKind::Expose: InvalidateFrame(); break;
    default: break;
  }
}

void TForm::MouseEvent(const TBackendEvent& event) {
  // Stored in window coordinates even when the window is disabled, for UpdateCursor to use later.
  lastMouse_ = {event.x, event.y};
  TShiftState shift = ShiftFromModifiers(event.modifiers);
  if (!windowEnabled_) {
    if (event.kind == TEventKind::MouseDown && Application) Application->ActivateModal();
    return;
  }
  // Outside the client area, and everywhere while a menu, a drag or a move has the mouse,
  // the non-client area takes the input; a control holding the capture keeps it.
  if ((!capture_ || nonClient_->Busy()) && nonClient_->MouseEvent(event)) {
    if (!capture_) SetMouseControl(nullptr);
    UpdateCursor();
    return;
  }
  TPoint client = WindowToClient({event.x, event.y});
  // A disabled control is found too, so that a press on it is dropped rather than
  // falling through to its parent (a greyed button on a panel must not click the panel).
  TControl* under = ClientRect().Contains(client.x, client.y) ? ControlAtPos(client, true) : nullptr;
  if (!capture_) SetMouseControl(under);
  TControl* target = capture_ ? capture_ : under;
  UpdateCursor();
  if (!target) return;
  // The wheel is let through, since a parent of the disabled control may still scroll. A control
  // with the capture goes on receiving even if it was disabled meanwhile.
  if (!capture_ && !target->IsEnabledChain() && event.kind != TEventKind::MouseWheel) return;
  TPoint local = target->WindowToClient({event.x, event.y});
  switch (event.kind) {
    case TEventKind::MouseMove: target->DispatchMouseMove(shift, local.x, local.y); break;
    case TEventKind::MouseDown: {
      // Clicking a control that takes the focus gives it the focus first.
      for (TControl* c = target; c; c = c->Parent()) {
        auto* win = dynamic_cast<TWinControl*>(c);
        if (win && win->TabStop() && win->CanFocus()) {
          FocusControl(win);
          break;
        }
      }
      // The control that is pressed gets the moves and the release too, even outside its bounds.
      if (!capture_) SetCaptureControl(target);
      buttonsDown_ |= 1u << event.button;
      target->DispatchMouseDown(ButtonOf(event.button), shift, local.x, local.y, event.doubleClick);
      break;
    }
    case TEventKind::MouseUp:
      buttonsDown_ &= ~(1u << event.button);
      // The capture lasts until the last button is up. Left and right held are bits 2 and 8,
      // together 10; releasing the left leaves 8 and the capture stays. It ends before the control
      // hears of the release, so a handler that captures anew is not undone.
      if (buttonsDown_ == 0 && capture_ == target) SetCaptureControl(nullptr);
      target->DispatchMouseUp(ButtonOf(event.button), shift, local.x, local.y);
      if (!capture_) {
        SetMouseControl(under);
        UpdateCursor();
      }
      break;
    case TEventKind::MouseWheel:
      // Starts at the control under the pointer, not the capturing one, and climbs until one takes
      // it. A wheel value of -2 is passed on as -240.
      for (TControl* c = under; c; c = c->Parent())
        if (c->DoMouseWheel(shift, event.wheel * 120, {event.x, event.y})) break;
      break;
    default: break;
  }
}

void TForm::KeyEvent(const TBackendEvent& event) {
  if (!windowEnabled_) return;
  TShiftState shift = ShiftFromModifiers(event.modifiers);
  WORD key = static_cast<WORD>(event.key);
  // Without a focused control the form itself takes the keys.
  TWinControl* target = activeControl_ ? activeControl_ : this;
  if (event.kind == TEventKind::KeyUp) {
    if (nonClient_->KeyUp(key, shift)) return;
    target->DispatchKeyUp(key, shift);
    return;
  }
  // A suppressed key may never have produced a character event, so the flag must not carry over to
  // the next key.
  suppressChar_ = false;
  if (THintManager* hints = THintManager::Current()) hints->Cancel();  // a key press hides a tip
  // A menu, a move by the keys and Alt+F4 come first; then the menu's shortcuts, before
  // the focused control sees the key and with its character; then the menu's own keys.
  if (nonClient_->KeyDown(key, shift) || (menu_ && menu_->IsShortCut(key, shift)) || nonClient_->MenuKey(key, shift)) {
    suppressChar_ = true;
    return;
  }
  // Tab moves the focus unless Ctrl or Alt is held or the focused control wants tabs for itself;
  // Shift reverses the direction.
  if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
      !(activeControl_ && activeControl_->WantTabs())) {
    SelectNext(activeControl_, !shift.Contains(ssShift));
    suppressChar_ = true;
    return;
  }
  target->DispatchKeyDown(key, shift);
  // A handler that sets the key to 0 has used it up, and no dialog key or character is made of it
  // here.
  if (key == 0) return;
  // Alt with a letter or digit the focused control left alone: a control's access key.
  const bool accessKey =
      shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'));
  if ((key == VK_RETURN || key == VK_ESCAPE || accessKey) && DialogKey(key, shift)) {
    suppressChar_ = true;
    return;
  }
  char ch = TranslatedChar(key, shift);
  if (ch) {
    // Looked up again, because the key handler may have moved the focus.
    TWinControl* charTarget = activeControl_ ? activeControl_ : this;
    charTarget->DispatchKeyPress(ch);
    // If the window system also sends a character for this key, CharEvent drops it, so the control
    // gets it once.
    suppressChar_ = true;
  }
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
  // Offers the key to the controls depth first, with an explicit stack. The list goes in reversed
  // so that the first control is on top; children are pushed the same way and come before their
  // parent's siblings. The first control to return true ends the search.
  std::vector<TControl*> stack(ControlsList().rbegin(), ControlsList().rend());
  while (!stack.empty()) {
    TControl* c = stack.back();
    stack.pop_back();
    // Skips the children as well, so a button on a hidden or disabled panel does not react.
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->DialogKey(key, shift)) return true;
    if (auto* win = dynamic_cast<TWinControl*>(c))
      for (int i = win->ControlCount(); i-- > 0;) stack.push_back(win->Controls(i));
  }
  return false;
}

void TForm::CharEvent(const TBackendEvent& event) {
  if (!windowEnabled_ || suppressChar_) {
    // The flag drops a single event, the one that belongs to the key just handled.
    suppressChar_ = false;
    return;
  }
  if (nonClient_->HasKeyboard()) return;
  // UTF-8 to the single-byte characters the controls take; others are dropped.
  const std::string& t = event.text;
  for (std::size_t i = 0; i < t.size();) {
    char32_t code;
    if (!win::DecodeUtf8(t, i, code)) {
      // Without this step a byte that cannot be decoded would hold the loop in place forever.
      ++i;  // a stray byte
      continue;
    }
    // Code points up to 255 map to the byte of the same number: U+00E9 becomes 0xE9, while U+20AC
    // is left out.
    if (code > 0xFF) continue;
    char ch = static_cast<char>(code);
    // Looked up for each character, since a handler may move the focus in the middle of the text.
    TWinControl* target = activeControl_ ? activeControl_ : this;
    target->DispatchKeyPress(ch);
  }
}

void TForm::DoCreate() {
  if (OnCreate) Application->Guard([this] { OnCreate(this); });
}

void TForm::DoDestroy() {
  if (OnDestroy) Application->Guard([this] { OnDestroy(this); });
}

void TForm::KeyDown(WORD& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }

// The first single '&' decides and later ones are ignored. In "A && &B" the pair is skipped and
// 'B' is compared. The key must be the upper-case code, as only the caption's character is raised.
// An '&' at the very end marks nothing.
bool IsAccel(WORD key, const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" shows one "&"
      continue;
    }
    return std::toupper(static_cast<unsigned char>(caption[i + 1])) == key;
  }
  return false;
}

}  // namespace vcl
