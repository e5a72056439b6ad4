// A pop-up window of a form: a drop-down menu or a tool tip in a window of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "vcl/Backend.h"
#include "vcl/Types.h"

namespace vcl {

class TForm;
class TCanvas;

// Drawn by its user's paint function in its own coordinates; placed beside an anchor in
// the form's window coordinates. The form routes its input as its own (translated into
// window coordinates) and repaints it with its own invalid areas.
class TPopupWindow {
 public:
  using TPaint = std::function<void(TCanvas& canvas)>;
  TPopupWindow(TForm& owner, TPopupKind kind, TPaint paint);
  ~TPopupWindow();
  TPopupWindow(const TPopupWindow&) = delete;
  TPopupWindow& operator=(const TPopupWindow&) = delete;

  // Sizes it, places it beside anchor by the platform's rule, paints and shows it.
  void Popup(const TRect& anchor, int width, int height);
  void Hide();
  bool Visible() const;
  // Where it is, in the form's window coordinates (empty while hidden).
  TRect Bounds() const;
  // Its surface's id (0 before it was first shown).
  std::uint32_t Id() const;
  TForm& Owner() const { return owner_; }

  // Paints it at the form's next paint.
  void Invalidate() { dirty_ = true; }
  void PaintPending();
  // The window system showed it again.
  void Exposed() { Invalidate(); }

 private:
  TForm& owner_;
  TPopupKind kind_;
  TPaint paint_;
  std::unique_ptr<TPopupSurface> surface_;
  std::unique_ptr<TCanvas> canvas_;
  int width_ = 0, height_ = 0;
  bool dirty_ = false;
};

}  // namespace vcl
