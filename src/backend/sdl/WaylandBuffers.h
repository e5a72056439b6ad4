// Our pixels shown on a Wayland surface through shared-memory buffers of our own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/WinDef.h"
#include "win/gdi/Dib.h"

struct SDL_Window;
struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_wm_base;

namespace backend {

// SDL's Wayland objects of a window; nulls when it is not a Wayland window.
struct TWaylandHandles {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* shell = nullptr;  // once SDL has shown the window
};
TWaylandHandles WaylandHandlesOf(SDL_Window* window);

// SDL's own Wayland driver shows a window surface only through a GL texture, which costs
// a GL context on the way to the first frame (and without one no window ever appears).
// So on Wayland the backend hands its buffers to the compositor itself, on SDL's
// connection but on an event queue of its own, so SDL's dispatching never sees them. Its
// pop-ups' shell roles live there too (WaylandPopup.h).
class TWaylandConnection {
 public:
  // nullptr when the compositor offers no shared memory.
  static std::unique_ptr<TWaylandConnection> Open(wl_display* display);
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;
  // The registry's listener: takes wl_shm, wl_compositor and xdg_wm_base.
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);

  wl_display* Display() const { return display_; }
  wl_shm* Shm() const { return shm_; }
  wl_compositor* Compositor() const { return compositor_; }
  // Our own binding of the window shell, for pop-ups; nullptr when the compositor has none.
  xdg_wm_base* Shell() const { return shell_; }
  wl_event_queue* Queue() const { return queue_; }
  // Runs the releases that have arrived, without waiting.
  void DispatchPending();
  // Waits for the compositor to answer everything sent so far.
  void Roundtrip();

 private:
  explicit TWaylandConnection(wl_display* display);

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_compositor* compositor_ = nullptr;  // for regions
  xdg_wm_base* shell_ = nullptr;
};

// The buffers of one window. The compositor reads a buffer until it releases it, so a
// frame goes into one it has released; each buffer remembers what it missed since it was
// last shown, so a small change copies little.
class TWaylandPresenter {
 public:
  TWaylandPresenter(TWaylandConnection& connection, wl_surface* surface);
  ~TWaylandPresenter();
  TWaylandPresenter(const TWaylandPresenter&) = delete;
  TWaylandPresenter& operator=(const TWaylandPresenter&) = delete;

  // Shows `dirty` of `pixels` in a buffer of width x height device pixels (a whole number of
  // `scale` blocks, as the compositor requires). Where the buffer is larger than the pixels it
  // is transparent; where smaller, the pixels are cut.
  void Present(const gdi::Dib& pixels, const RECT& dirty, int width, int height, int scale);
  // The window was unmapped: its next frame is new to the compositor as a whole.
  void Unmapped() { shownWidth_ = shownHeight_ = 0; }

 private:
  struct Buffer {
    TWaylandPresenter* owner = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t* data = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;    // held by the compositor
    bool retire = false;  // of an old size: destroyed once released
    RECT stale{};         // what it lacks of the current picture
  };
  static void Released(void* data, wl_buffer* buffer);
  Buffer* FreeBuffer(int width, int height);
  std::unique_ptr<Buffer> NewBuffer(int width, int height);
  void Destroy(Buffer& b);

  TWaylandConnection& connection_;
  wl_surface* surface_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  RECT missed_{};  // changes of a frame that found no buffer
  int shownWidth_ = 0, shownHeight_ = 0;
};

}  // namespace backend
