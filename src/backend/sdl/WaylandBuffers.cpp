// Our pixels shown on a Wayland surface through shared-memory buffers of our own.
#include "backend/sdl/WaylandBuffers.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace backend {

namespace {

// A frame normally needs two (one shown, one being filled); a third covers a release that
// is late. Beyond that the compositor is not keeping up and waiting is right.
constexpr std::size_t kMaxBuffers = 3;

// An empty operand is dropped rather than merged; otherwise the zero rectangle would pull the box
// to the origin: {} with {50,60,70,80} has to give {50,60,70,80}, not {0,0,70,80}.
RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Right and bottom are exclusive. {-5,10,30,40} in 20 x 20 becomes {0,10,20,20}; a rectangle
// wholly outside becomes all zeros, which Union and Empty take as nothing.
RECT Clip(const RECT& r, int width, int height) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
         std::min<LONG>(r.bottom, height)};
  if (c.right <= c.left || c.bottom <= c.top) return {};
  return c;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The compositor asks each binding of the shell whether its client still answers.
const xdg_wm_base_listener kShellListener = {
    [](void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }};

// The second entry ignores the removal of a global: what was bound is kept until the connection is
// destroyed.
const wl_registry_listener kRegistryListener = {&TWaylandConnection::Global, [](void*, wl_registry*, std::uint32_t) {}};

}  // namespace

TWaylandHandles WaylandHandlesOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version to learn which layout of the structure the caller was built with, so
  // it is set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return {};
  return {info.info.wl.display, info.info.wl.surface, info.info.wl.xdg_surface};
}

TWaylandConnection::TWaylandConnection(wl_display* display) : display_(display) {}

void TWaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t version) {
  auto* self = static_cast<TWaylandConnection*>(data);
  const std::string_view kind(interface);
  // The first global of each kind wins; a repeated announcement is ignored, so no earlier binding
  // is overwritten and leaked.
  if (kind == wl_shm_interface.name && !self->shm_)
    self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (kind == wl_compositor_interface.name && !self->compositor_)
    self->compositor_ = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  else if (kind == xdg_wm_base_interface.name && !self->shell_) {
    // Version 3 moves a shown pop-up; nothing later is needed.
    self->shell_ =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, std::min(version, 3u)));
    xdg_wm_base_add_listener(self->shell_, &kShellListener, nullptr);
  }
}

// Each early return lets the destructor free what exists so far, which is why the destructor tests
// every pointer. A missing shell does not fail the call; only pop-ups need it.
std::unique_ptr<TWaylandConnection> TWaylandConnection::Open(wl_display* display) {
  std::unique_ptr<TWaylandConnection> self(new TWaylandConnection(display));
  self->queue_ = wl_display_create_queue(display);
  if (!self->queue_) return nullptr;
  // The registry, and so everything bound from it, lives on our queue.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (!wrapper) return nullptr;
  // The queue is set on the wrapper, so the display object SDL uses keeps its own. The registry
  // inherits the queue as it is created, leaving no moment when its events could land on SDL's.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), self->queue_);
  self->registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (!self->registry_) return nullptr;
  wl_registry_add_listener(self->registry_, &kRegistryListener, self.get());
  // One round trip is enough: the compositor announces its existing globals before it answers the
  // sync, so Global has run for each of them by the time this returns.
  self->Roundtrip();
  if (!self->shm_ || !self->compositor_) return nullptr;
  return self;
}

// The queue goes last, after the objects attached to it. Buffers made through Shm() are on it as
// well, so presenters must be gone before the connection. The display is borrowed and stays open.
TWaylandConnection::~TWaylandConnection() {
  if (shell_) xdg_wm_base_destroy(shell_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (queue_) wl_event_queue_destroy(queue_);
}

// Reads nothing from the socket: it only runs handlers for events that some earlier read of the
// shared connection has sorted into this queue.
void TWaylandConnection::DispatchPending() { wl_display_dispatch_queue_pending(display_, queue_); }

void TWaylandConnection::Roundtrip() { wl_display_roundtrip_queue(display_, queue_); }

TWaylandPresenter::TWaylandPresenter(TWaylandConnection& connection, wl_surface* surface)
    : connection_(connection), surface_(surface) {}

TWaylandPresenter::~TWaylandPresenter() {
  for (auto& b : buffers_) Destroy(*b);
}

// Buffer has no destructor of its own, so this must run before an entry leaves buffers_, or the
// mapping and the wl_buffer leak.
void TWaylandPresenter::Destroy(Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.data) munmap(b.data, b.bytes);
  b.buffer = nullptr;
  b.data = nullptr;
}

// Runs inside DispatchPending or Roundtrip and may shrink buffers_, so no iterator or Buffer
// pointer may be kept across those calls. After the erase b itself is freed.
void TWaylandPresenter::Released(void* data, wl_buffer*) {
  auto* b = static_cast<Buffer*>(data);
  b->busy = false;
  if (b->retire) {
    TWaylandPresenter* owner = b->owner;
    owner->Destroy(*b);
    std::erase_if(owner->buffers_, [b](const std::unique_ptr<Buffer>& p) { return p.get() == b; });
  }
}

std::unique_ptr<TWaylandPresenter::Buffer> TWaylandPresenter::NewBuffer(int width, int height) {
  auto b = std::make_unique<Buffer>();
  b->owner = this;
  b->width = width;
  b->height = height;
  // Four bytes a pixel and no padding between rows: 1920 x 1080 takes 8294400 bytes with a stride
  // of 7680. Present relies on this when it computes a row's address.
  b->bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  int fd = memfd_create("lumora-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // A new memfd has length zero; touching a mapping beyond the file's end would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* map = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  b->data = static_cast<std::uint32_t*>(map);
  wl_shm_pool* pool = wl_shm_create_pool(connection_.Shm(), fd, static_cast<std::int32_t>(b->bytes));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);  // the pool and our mapping keep the memory
  static const wl_buffer_listener kListener = {&TWaylandPresenter::Released};
  // The listener keeps this address. It stays valid as buffers_ grows, because the vector moves
  // the owning pointers and not the Buffers.
  wl_buffer_add_listener(b->buffer, &kListener, b.get());
  // A fresh buffer lacks the whole picture, so its first use copies everything.
  b->stale = {0, 0, width, height};
  return b;
}

// Retired buffers still count towards kMaxBuffers. If three of an old size are still held after
// both round trips, the result is null and the caller must keep its changes for later.
TWaylandPresenter::Buffer* TWaylandPresenter::FreeBuffer(int width, int height) {
  connection_.DispatchPending();
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    Buffer& b = **it;
    if (b.width == width && b.height == height) {
      ++it;
      continue;
    }
    // A buffer of an old size: gone now if the compositor is done with it, else on release.
    if (b.busy) {
      b.retire = true;
      ++it;
    } else {
      Destroy(b);
      it = buffers_.erase(it);
    }
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (auto& b : buffers_)
      if (!b->busy && !b->retire) return b.get();
    if (buffers_.size() < kMaxBuffers) {
      if (auto b = NewBuffer(width, height)) {
        buffers_.push_back(std::move(b));
        return buffers_.back().get();
      }
      return nullptr;
    }
    // May run Released, which frees buffers for reuse or removes retired ones; the next pass
    // therefore searches and counts afresh.
    connection_.Roundtrip();
  }
  // Still all held after a round trip: drawing into one beats losing the frame.
  for (auto& b : buffers_)
    if (!b->retire) return b.get();
  return nullptr;
}

void TWaylandPresenter::Present(const gdi::Dib& pixels, const RECT& dirty, int width, int height, int scale) {
  if (width <= 0 || height <= 0 || scale <= 0) return;
  // Damage is what differs from the buffer shown before: after a new size, everything.
  RECT changed = Union(missed_, Clip(dirty, width, height));
  // The shown size starts at 0 x 0 and Unmapped resets it, so a first frame takes this path too.
  if (width != shownWidth_ || height != shownHeight_) changed = {0, 0, width, height};
  Buffer* b = FreeBuffer(width, height);
  if (!b) {
    // The shown size is left alone here, so a resize that found no buffer is still noticed by the
    // next call.
    missed_ = changed;
    return;
  }
  missed_ = {};
  // What is copied can exceed the damage. If this buffer missed {0,0,10,10} and the frame changes
  // {50,50,60,60}, it copies {0,0,60,60} but reports only the latter. Clipping keeps the writes
  // inside the mapping.
  const RECT copy = Clip(Union(b->stale, changed), width, height);
  if (!Empty(copy)) {
    const int w = std::min(width, pixels.Width()), h = std::min(height, pixels.Height());
    for (int y = copy.top; y < copy.bottom; ++y) {
      std::uint32_t* dst = b->data + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      int x = copy.left;
      if (y < h) {
        // The top byte of our pixels means nothing; the compositor takes it for alpha.
        const std::uint32_t* src = pixels.Row(y);
        for (; x < std::min<int>(copy.right, w); ++x) dst[x] = src[x] | 0xFF000000u;
      }
      // Clears what lies right of the source pixels, or the whole span in rows below them, to
      // transparent.
      for (; x < copy.right; ++x) dst[x] = 0;
    }
  }
  b->stale = {};
  // The others gain only this frame's change, not the copied area: what b had missed earlier was
  // noted in them when it was drawn.
  for (auto& other : buffers_)
    if (other.get() != b) other->stale = Union(other->stale, changed);
  // SDL calls the whole window opaque; where our pixels end short of it they are not.
  if (pixels.Width() < width || pixels.Height() < height) {
    wl_region* opaque = wl_compositor_create_region(connection_.Compositor());
    // Regions are in surface units, hence the division. Rounding down never claims a partly
    // covered unit: 101 pixels at scale 2 give 50.
    wl_region_add(opaque, 0, 0, std::min(width, pixels.Width()) / scale, std::min(height, pixels.Height()) / scale);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
  }
  wl_surface_attach(surface_, b->buffer, 0, 0);
  if (!Empty(changed)) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      wl_surface_damage_buffer(surface_, changed.left, changed.top, changed.right - changed.left,
                               changed.bottom - changed.top);
    } else {
      // Older surfaces take damage in surface units, so the edges round outwards: at scale 2,
      // pixels 3 to 7 become units 1 to 4, covering pixels 2 to 8.
      const int left = changed.left / scale, top = changed.top / scale;
      wl_surface_damage(surface_, left, top, (changed.right + scale - 1) / scale - left,
                        (changed.bottom + scale - 1) / scale - top);
    }
  }
  // Attach, damage and opaque region are only pending until this commit applies them together.
  wl_surface_commit(surface_);
  b->busy = true;
  shownWidth_ = width;
  shownHeight_ = height;
  // Requests wait in the client's own buffer until flushed; without this the frame could sit there
  // until something else writes to the connection.
  wl_display_flush(connection_.Display());
}

}  // namespace backend
