// The headless backend: in-memory windows, a scripted input queue and a clock the test advances.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vcl/Backend.h"

namespace backend {

class THeadlessBackend;

class THeadlessSurface : public vcl::TSurface {
 public:
  THeadlessSurface(THeadlessBackend& owner, std::uint32_t id, int width, int height);
  ~THeadlessSurface() override;

  std::uint32_t Id() const override { return id_; }
  gdi::Dib& Pixels() override { return pixels_; }
  const gdi::Dib& Pixels() const { return pixels_; }
  void Present(const RECT& dirty) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void SetBounds(int left, int top, int width, int height) override;
  RECT Bounds() const override { return bounds_; }
  void PlaceByDefault() override;
  void Show(vcl::TShowCommand command) override;
  vcl::TShowCommand ShowState() const override { return state_; }
  void Activate() override;
  void SetCursor(vcl::TSystemCursor cursor) override { cursor_ = cursor; }
  void SetResizable(bool resizable) override { resizable_ = resizable; }
  void SetMinimumSize(int width, int height) override {}
  void SetHitTest(std::function<vcl::THitArea(int, int)> hitTest) override { hitTest_ = std::move(hitTest); }
  void CaptureMouse(bool capture) override { captured_ = capture; }
  bool BeginMoveResize(vcl::THitArea area, int screenX, int screenY, bool keyboard) override;
  void SetIcon(const gdi::Dib& icon) override;
  void SetOwner(vcl::TSurface& owner) override { ownerId_ = owner.Id(); }

  // What a test looks at.
  const std::string& Title() const { return title_; }
  vcl::TSystemCursor Cursor() const { return cursor_; }
  bool Visible() const { return state_ != vcl::scHide; }
  bool Resizable() const { return resizable_; }
  bool Captured() const { return captured_; }
  int PresentCount() const { return presents_; }
  vcl::THitArea HitTest(int x, int y) const { return hitTest_ ? hitTest_(x, y) : vcl::THitArea::Client; }
  // Pixel as 0x00RRGGBB of what was last presented.
  std::uint32_t PixelAt(int x, int y) const;
  const gdi::Dib& Icon() const { return icon_; }
  // The Id of the window this one belongs to; 0 for none.
  std::uint32_t OwnerId() const { return ownerId_; }
  // The window manager's moves and resizes asked for, in order ("move 10,20",
  // "resize BottomRight 30,40", "keyboard move").
  const std::vector<std::string>& MoveResizeRequests() const { return moveResize_; }

 private:
  THeadlessBackend& owner_;
  std::uint32_t id_;
  std::uint32_t ownerId_ = 0;
  gdi::Dib pixels_;
  std::string title_;
  RECT bounds_{};
  RECT normal_{};  // where a maximised window goes back to
  vcl::TShowCommand state_ = vcl::scHide;
  vcl::TSystemCursor cursor_ = vcl::TSystemCursor::Arrow;
  bool resizable_ = false;
  bool captured_ = false;
  int presents_ = 0;
  std::function<vcl::THitArea(int, int)> hitTest_;
  gdi::Dib icon_;
  std::vector<std::string> moveResize_;
};

class THeadlessPopup : public vcl::TPopupSurface {
 public:
  THeadlessPopup(THeadlessBackend& owner, std::uint32_t id, std::uint32_t ownerId, vcl::TPopupKind kind);
  ~THeadlessPopup() override;

  std::uint32_t Id() const override { return id_; }
  gdi::Dib& Pixels() override { return pixels_; }
  void Present(const RECT&) override { ++presents_; }
  void Place(const RECT& anchor, int width, int height) override;
  POINT Origin() const override;
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  bool Visible() const override { return visible_; }

  std::uint32_t OwnerId() const { return ownerId_; }
  vcl::TPopupKind Kind() const { return kind_; }
  // Screen position and size.
  RECT Bounds() const { return bounds_; }
  std::uint32_t PixelAt(int x, int y) const;
  int PresentCount() const { return presents_; }

 private:
  THeadlessBackend& owner_;
  std::uint32_t id_, ownerId_;
  vcl::TPopupKind kind_;
  gdi::Dib pixels_{1, 1};
  RECT bounds_{};
  bool visible_ = false;
  int presents_ = 0;
};

class THeadlessBackend : public vcl::TBackend {
 public:
  explicit THeadlessBackend(int screenWidth = 1024, int screenHeight = 768, int pixelsPerInch = 0);

  std::unique_ptr<vcl::TSurface> CreateSurface(int width, int height) override;
  std::unique_ptr<vcl::TPopupSurface> CreatePopup(vcl::TSurface& owner, vcl::TPopupKind kind) override;
  // Takes the next scripted event. When none is queued the idle script runs; if it
  // acted without queueing anything, a Wake event returns so the loop looks again; if
  // it had nothing to do, the clock moves on by the timeout and false returns. Waiting without
  // a timeout with nothing to come is a broken script: it throws instead of hanging.
  bool WaitEvent(vcl::TBackendEvent& event, int timeoutMs) override;
  void Wake() override {}
  std::int64_t Now() const override { return now_; }
  SIZE ScreenSize() const override { return screen_; }
  RECT WorkArea() const override { return {0, 0, screen_.cx, screen_.cy}; }
  int PixelsPerInch() const override { return ppi_; }
  bool KeyDown(int virtualKey) const override { return keysDown_.count(virtualKey) != 0; }
  std::string Name() const override { return "headless"; }

  // The script.
  void Advance(int ms) { now_ += ms; }
  void Push(vcl::TBackendEvent event);
  void MouseMove(std::uint32_t surface, int x, int y, unsigned modifiers = 0);
  void MouseDown(std::uint32_t surface, int x, int y, int button = 1, unsigned modifiers = 0);
  void MouseUp(std::uint32_t surface, int x, int y, int button = 1, unsigned modifiers = 0);
  void Click(std::uint32_t surface, int x, int y);
  void Key(std::uint32_t surface, int virtualKey, unsigned modifiers = 0);
  void Text(std::uint32_t surface, const std::string& text);
  // Typing as a keyboard does it, for each character: its key down (with Shift held
  // round it where a US layout needs it), the character, the key up. Characters no key
  // types come as the platform's packet key (VK_PACKET).
  void Type(std::uint32_t surface, const std::string& utf8);
  void CloseRequest(std::uint32_t surface);
  // Runs whenever the queue is empty in a wait; may push events. Return false to say
  // there is nothing more to script.
  void SetIdleScript(std::function<bool()> script) { idle_ = std::move(script); }
  bool QueueEmpty() const { return queue_.empty(); }

  std::vector<THeadlessSurface*> Surfaces() const { return surfaces_; }
  THeadlessSurface* FindSurface(std::uint32_t id) const;
  THeadlessSurface* ActiveSurface() const { return FindSurface(active_); }
  std::vector<THeadlessPopup*> Popups() const { return popups_; }
  THeadlessPopup* FindPopup(std::uint32_t id) const;
  // The shown pop-ups of an owner, oldest first.
  std::vector<THeadlessPopup*> ShownPopups(std::uint32_t ownerId) const;
  // What the screen shows: the visible windows in the order they were made, the shown
  // pop-ups above them, on black.
  gdi::Dib Screenshot() const;
  // Whether a window manager with its own move and resize runs (none at first).
  void SetWindowManager(bool present) { windowManager_ = present; }
  bool WindowManager() const { return windowManager_; }

  void Forget(THeadlessSurface* surface);
  void Forget(THeadlessPopup* popup);
  void SetActive(std::uint32_t id) { active_ = id; }
  // Cascading default positions for new windows, as a window manager gives them.
  POINT NextDefaultPosition();

 private:
  // Mouse input for another of our windows goes to the one holding the capture, in its
  // coordinates, as the window system sends it.
  void RouteToCapture(vcl::TBackendEvent& event) const;
  // Screen rectangle of a window or pop-up; false for an unknown id.
  bool ScreenBounds(std::uint32_t id, RECT& bounds) const;

  SIZE screen_;
  int ppi_;
  std::int64_t now_ = 1000;
  std::uint32_t nextId_ = 1;
  std::uint32_t active_ = 0;
  int cascade_ = 0;
  std::deque<vcl::TBackendEvent> queue_;
  std::function<bool()> idle_;
  std::vector<THeadlessSurface*> surfaces_;
  std::vector<THeadlessPopup*> popups_;
  bool windowManager_ = false;
  std::set<int> keysDown_;
  vcl::TDoubleClickDetector clicks_;
};

// Writes the pixels as an 8-bit RGB PNG; throws rtl::EInOutError when it cannot.
void WritePng(const gdi::Dib& pixels, const std::string& path);

}  // namespace backend
