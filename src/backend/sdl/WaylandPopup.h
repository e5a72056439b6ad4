// A pop-up's place on Wayland: an xdg_popup of its owner, placed by the compositor.
#pragma once

#include <cstdint>

#include "win/WinDef.h"

struct wl_surface;
struct xdg_popup;
struct xdg_positioner;
struct xdg_surface;

namespace backend {

class TWaylandConnection;

// SDL 2.26 makes its pop-up windows with a positioner that has no size and no anchor, which
// the compositor takes for a protocol error that ends the connection, and puts them under
// the pointer. So a pop-up is an ordinary hidden SDL window (SDL keeps its surface and
// delivers its input) whose surface is given the pop-up role here, on our own queue.
//
// Wayland knows no screen positions: the compositor places a pop-up beside a rectangle of
// its parent. The platform's rule maps onto its adjustments: below the anchor at its left
// edge, slid left to end at the screen's right edge, flipped above the anchor when it does
// not fit below, else slid up; never off the left or top.
class TWaylandPopupRole {
 public:
  TWaylandPopupRole(TWaylandConnection& connection, wl_surface* surface);
  ~TWaylandPopupRole();
  TWaylandPopupRole(const TWaylandPopupRole&) = delete;
  TWaylandPopupRole& operator=(const TWaylandPopupRole&) = delete;

  // Gives the surface its role beside anchor (in parent's window points), width x height
  // points, and waits until the compositor has placed it; then a buffer may be attached.
  // False when the compositor offers no shell or no place.
  bool Map(xdg_surface* parent, const RECT& anchor, int width, int height);
  // A mapped pop-up's new size or anchor.
  void Move(const RECT& anchor, int width, int height);
  // Takes the role away; the surface shows nothing until mapped again.
  void Unmap();
  bool Mapped() const { return popup_ != nullptr; }
  // Its shell surface, the parent of pop-ups of its own.
  xdg_surface* Shell() const { return role_; }
  // Its top-left corner in the parent's window points, as the compositor put it.
  POINT Place() const { return place_; }

 private:
  static void Configured(void* data, xdg_surface* role, std::uint32_t serial);
  static void Placed(void* data, xdg_popup* popup, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height);
  xdg_positioner* Positioner(const RECT& anchor, int width, int height) const;
  void WaitForPlace();

  TWaylandConnection& connection_;
  wl_surface* surface_;
  xdg_surface* role_ = nullptr;
  xdg_popup* popup_ = nullptr;
  xdg_surface* parent_ = nullptr;
  POINT place_{};
  bool configured_ = false;
};

}  // namespace backend
