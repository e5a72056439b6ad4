// A pop-up's place on Wayland: an xdg_popup of its owner, placed by the compositor.
#include "backend/sdl/WaylandPopup.h"

#include <wayland-client.h>

#include <algorithm>

#include "backend/sdl/WaylandBuffers.h"
#include "xdg-shell-client-protocol.h"

namespace backend {

TWaylandPopupRole::TWaylandPopupRole(TWaylandConnection& connection, wl_surface* surface)
    : connection_(connection), surface_(surface) {}

TWaylandPopupRole::~TWaylandPopupRole() { Unmap(); }

void TWaylandPopupRole::Configured(void* data, xdg_surface* role, std::uint32_t serial) {
  auto* self = static_cast<TWaylandPopupRole*>(data);
  xdg_surface_ack_configure(role, serial);
  self->configured_ = true;
}

void TWaylandPopupRole::Placed(void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  static_cast<TWaylandPopupRole*>(data)->place_ = {x, y};
}

xdg_positioner* TWaylandPopupRole::Positioner(const RECT& anchor, int width, int height) const {
  xdg_positioner* p = xdg_wm_base_create_positioner(connection_.Shell());
  xdg_positioner_set_size(p, std::max(width, 1), std::max(height, 1));
  xdg_positioner_set_anchor_rect(p, anchor.left, anchor.top, std::max<int>(anchor.right - anchor.left, 1),
                                 std::max<int>(anchor.bottom - anchor.top, 1));
  xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_BOTTOM_LEFT);
  xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(p, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                  XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                                                  XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  return p;
}

void TWaylandPopupRole::WaitForPlace() {
  // Each round trip answers everything sent so far, the configure sequence included; a
  // compositor that sends none within a few has no place to give.
  for (int round = 0; round < 4 && !configured_ && popup_; ++round) connection_.Roundtrip();
}

bool TWaylandPopupRole::Map(xdg_surface* parent, const RECT& anchor, int width, int height) {
  if (popup_) Unmap();
  if (!connection_.Shell() || !parent) return false;
  static const xdg_surface_listener kSurfaceListener = {&TWaylandPopupRole::Configured};
  static const xdg_popup_listener kPopupListener = {&TWaylandPopupRole::Placed, [](void*, xdg_popup*) {},
                                                    [](void*, xdg_popup*, std::uint32_t) {}};
  // The role objects are made from our shell binding, so their events come to our queue.
  role_ = xdg_wm_base_get_xdg_surface(connection_.Shell(), surface_);
  xdg_surface_add_listener(role_, &kSurfaceListener, this);
  xdg_positioner* positioner = Positioner(anchor, width, height);
  popup_ = xdg_surface_get_popup(role_, parent, positioner);
  xdg_positioner_destroy(positioner);
  xdg_popup_add_listener(popup_, &kPopupListener, this);
  parent_ = parent;
  configured_ = false;
  // The first commit carries no buffer: it asks the compositor for a place.
  wl_surface_commit(surface_);
  WaitForPlace();
  if (!configured_) {
    Unmap();
    return false;
  }
  return true;
}

void TWaylandPopupRole::Move(const RECT& anchor, int width, int height) {
  if (!popup_) return;
  if (xdg_popup_get_version(popup_) < XDG_POPUP_REPOSITION_SINCE_VERSION) {
    // Without repositioning the only way is a pop-up made anew.
    xdg_surface* parent = parent_;
    Unmap();
    Map(parent, anchor, width, height);
    return;
  }
  xdg_positioner* positioner = Positioner(anchor, width, height);
  configured_ = false;
  xdg_popup_reposition(popup_, positioner, 0);
  xdg_positioner_destroy(positioner);
  WaitForPlace();
  // The new place takes effect with a commit, whether or not new pixels follow.
  wl_surface_commit(surface_);
}

void TWaylandPopupRole::Unmap() {
  if (!popup_ && !role_) return;
  if (popup_) xdg_popup_destroy(popup_);
  if (role_) xdg_surface_destroy(role_);
  popup_ = nullptr;
  role_ = nullptr;
  parent_ = nullptr;
  configured_ = false;
  // No buffer stays attached to a surface without a role, so mapping again starts clean.
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  wl_display_flush(connection_.Display());
}

}  // namespace backend
