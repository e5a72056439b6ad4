// Pop-up windows of a form: made on first use, placed by the window system, painted lazily.
#include "vcl/PopupWindow.h"

#include "vcl/Canvas.h"
#include "vcl/Forms.h"

namespace vcl {

// Ties a pop-up to its form for its whole life and creates the window surface only at the first
// Popup. Painting goes through the dirty flag: Popup and Invalidate set it, and PaintPending
// clears it, runs the paint function and presents the result.
TPopupWindow::TPopupWindow(TForm& owner, TPopupKind kind, TPaint paint)
    : owner_(owner), kind_(kind), paint_(std::move(paint)) {
  owner_.AddPopup(this);
}

TPopupWindow::~TPopupWindow() {
  owner_.RemovePopup(this);
  // The canvas draws into the surface's pixels, so it goes before the surface.
  canvas_.reset();
}

void TPopupWindow::Popup(const TRect& anchor, int width, int height) {
  if (!owner_.Surface()) return;
  if (!surface_) surface_ = CurrentBackend().CreatePopup(*owner_.Surface(), kind_);
  surface_->Place(anchor, width, height);
  width_ = width;
  height_ = height;
  // The buffer may be new: the canvas follows it.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(&surface_->Pixels());
  else canvas_->SetTarget(&surface_->Pixels());
  // Forces a paint of the new size before the window is shown.
  dirty_ = true;
  PaintPending();
  surface_->Show();
}

void TPopupWindow::Hide() {
  if (surface_ && surface_->Visible()) surface_->Hide();
  // Drops a pending paint; the next Popup sets the flag again.
  dirty_ = false;
}

bool TPopupWindow::Visible() const { return surface_ && surface_->Visible(); }

TRect TPopupWindow::Bounds() const {
  if (!Visible()) return {};
  POINT at = surface_->Origin();
  return {at.x, at.y, at.x + width_, at.y + height_};
}

std::uint32_t TPopupWindow::Id() const { return surface_ ? surface_->Id() : 0; }

void TPopupWindow::PaintPending() {
  if (!dirty_ || !surface_ || !canvas_) return;
  // Cleared before painting, so an Invalidate made by the paint function survives for the next
  // round.
  dirty_ = false;
  paint_(*canvas_);
  surface_->Present({0, 0, width_, height_});
}

}  // namespace vcl
