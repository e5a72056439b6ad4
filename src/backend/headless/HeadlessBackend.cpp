// The headless backend: windows as pixel buffers, input from a script, a fake clock.
#include "backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Types.h"
#include "win/Utf8.h"

namespace backend {

using vcl::TBackendEvent;
using vcl::TEventKind;

// Stands in for a window system in memory: windows and pop-ups are pixel buffers, and input is
// whatever the script queues. The backend gives ownership of each surface to the caller and keeps
// a plain pointer, which the surface's destructor removes through Forget, so the backend must
// outlive its surfaces. The script's input methods only push events; WaitEvent later takes them
// one by one, redirects captured mouse input and updates the key and click state. Showing a window
// can queue events as well. Time stands still except when a wait runs out or the script advances
// it.
THeadlessSurface::THeadlessSurface(THeadlessBackend& owner, std::uint32_t id, int width, int height)
    : owner_(owner), id_(id), pixels_(std::max(width, 1), std::max(height, 1)) {
  bounds_ = {0, 0, width, height};
}

THeadlessSurface::~THeadlessSurface() { owner_.Forget(this); }

// The buffer itself is what a test reads, so there is nothing to copy; only the number of calls is
// kept.
void THeadlessSurface::Present(const RECT&) { ++presents_; }

void THeadlessSurface::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A new size means a new buffer and the old drawing is lost, while a mere move keeps it. No
  // event is queued here; Show does that for the changes it makes.
  if (width != pixels_.Width() || height != pixels_.Height()) pixels_ = gdi::Dib(width, height);
  bounds_ = {left, top, left + width, top + height};
}

void THeadlessSurface::PlaceByDefault() {
  POINT p = owner_.NextDefaultPosition();
  SetBounds(p.x, p.y, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top);
}

void THeadlessSurface::Show(vcl::TShowCommand command) {
  vcl::TShowCommand before = state_;
  // scRestore is stored as scNormal, so ShowState never reports scRestore and the comparisons
  // below need only the one value.
  state_ = command == vcl::scRestore ? vcl::scNormal : command;
  if (command != vcl::scHide && command != vcl::scMinNoActive && command != vcl::scMinimized) owner_.SetActive(id_);
  // Maximised, the window covers the work area; restored, it has its old place again.
  // The window system reports either as a new size.
  RECT goal = bounds_;
  // The old place is saved only on entering the maximised state. Maximising twice would otherwise
  // overwrite it with the work area and leave nothing to restore.
  if (state_ == vcl::scMaximized && before != vcl::scMaximized) {
    normal_ = bounds_;
    goal = owner_.WorkArea();
  } else if (state_ == vcl::scNormal && before == vcl::scMaximized) {
    goal = normal_;
  }
  // Without a change of place or size no event is queued, as when a normal window is shown again.
  if (goal.left == bounds_.left && goal.top == bounds_.top && goal.right == bounds_.right &&
      goal.bottom == bounds_.bottom)
    return;
  // Has to be worked out before SetBounds overwrites the old position.
  bool moved = goal.left != bounds_.left || goal.top != bounds_.top;
  SetBounds(goal.left, goal.top, goal.right - goal.left, goal.bottom - goal.top);
  vcl::TBackendEvent e;
  e.surface = id_;
  if (moved) {
    e.kind = TEventKind::Move;
    e.x = goal.left;
    e.y = goal.top;
    owner_.Push(e);
  }
  // The same event object is reused, which works because Push takes a copy. When the position
  // changed too, Move comes before Resize.
  e.kind = TEventKind::Resize;
  e.width = goal.right - goal.left;
  e.height = goal.bottom - goal.top;
  owner_.Push(e);
}

void THeadlessSurface::Activate() { owner_.SetActive(id_); }

bool THeadlessSurface::BeginMoveResize(vcl::THitArea area, int screenX, int screenY, bool keyboard) {
  // Without a window manager nothing is started or recorded, and false tells the caller so.
  if (!owner_.WindowManager()) return false;
  // Indexed by the numeric value of THitArea, so the names must stay in the order of that enum.
  static const char* const kNames[] = {"Client", "Caption", "Left",     "Right",      "Top",
                                       "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight"};
  std::string what = area == vcl::THitArea::Caption ? "move" : std::string("resize ") + kNames[static_cast<int>(area)];
  if (keyboard) moveResize_.push_back("keyboard " + std::string(area == vcl::THitArea::Caption ? "move" : "size"));
  else moveResize_.push_back(what + " " + std::to_string(screenX) + "," + std::to_string(screenY));
  return true;
}

void THeadlessSurface::SetIcon(const gdi::Dib& icon) {
  // The pixels are copied into a buffer of the surface's own, so later changes to the caller's
  // icon do not show up here. An empty icon skips the copy.
  icon_ = gdi::Dib(icon.Width(), icon.Height());
  if (!icon.Empty()) std::copy(icon.Bits(), icon.Bits() + icon.PixelCount(), icon_.Bits());
  icon_.SetHasAlpha(icon.HasAlpha());
}

std::uint32_t THeadlessSurface::PixelAt(int x, int y) const {
  // Outside the buffer the result is 0, which a test cannot tell from a black pixel.
  if (x < 0 || y < 0 || x >= pixels_.Width() || y >= pixels_.Height()) return 0;
  return pixels_.Row(y)[x] & 0xFFFFFF;
}

THeadlessPopup::THeadlessPopup(THeadlessBackend& owner, std::uint32_t id, std::uint32_t ownerId, vcl::TPopupKind kind)
    : owner_(owner), id_(id), ownerId_(ownerId), kind_(kind) {}

THeadlessPopup::~THeadlessPopup() { owner_.Forget(this); }

void THeadlessPopup::Place(const RECT& anchor, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  THeadlessSurface* window = owner_.FindSurface(ownerId_);
  RECT at = window ? window->Bounds() : RECT{};
  // The anchor comes in the owner window's coordinates and is moved to the screen's: with the
  // owner at 100,50 an anchor corner of 10,20 becomes 110,70. If the owner is gone the offset is
  // zero.
  RECT onScreen{anchor.left + at.left, anchor.top + at.top, anchor.right + at.left, anchor.bottom + at.top};
  POINT p = vcl::PlacePopup(onScreen, {width, height}, owner_.WorkArea());
  if (width != pixels_.Width() || height != pixels_.Height()) pixels_ = gdi::Dib(width, height);
  bounds_ = {p.x, p.y, p.x + width, p.y + height};
}

// The reverse of the shift in Place: a pop-up at 110,90 over an owner at 100,50 gives 10,40. The
// owner is looked up at each call, so the answer follows a window that has moved since.
POINT THeadlessPopup::Origin() const {
  THeadlessSurface* window = owner_.FindSurface(ownerId_);
  RECT at = window ? window->Bounds() : RECT{};
  return {bounds_.left - at.left, bounds_.top - at.top};
}

std::uint32_t THeadlessPopup::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixels_.Width() || y >= pixels_.Height()) return 0;
  return pixels_.Row(y)[x] & 0xFFFFFF;
}

THeadlessBackend::THeadlessBackend(int screenWidth, int screenHeight, int pixelsPerInch)
    : screen_{screenWidth, screenHeight}, ppi_(pixelsPerInch) {}

std::unique_ptr<vcl::TSurface> THeadlessBackend::CreateSurface(int width, int height) {
  // Windows and pop-ups draw from the same counter, so an id belongs to only one of them, which
  // ScreenBounds relies on. Counting starts at 1, leaving 0 free to mean none.
  auto surface = std::make_unique<THeadlessSurface>(*this, nextId_++, width, height);
  surfaces_.push_back(surface.get());
  return surface;
}

std::unique_ptr<vcl::TPopupSurface> THeadlessBackend::CreatePopup(vcl::TSurface& owner, vcl::TPopupKind kind) {
  auto popup = std::make_unique<THeadlessPopup>(*this, nextId_++, owner.Id(), kind);
  popups_.push_back(popup.get());
  return popup;
}

void THeadlessBackend::Forget(THeadlessPopup* popup) {
  // remove keeps the order of the rest, so the list stays oldest first, as ShownPopups and
  // Screenshot need.
  popups_.erase(std::remove(popups_.begin(), popups_.end(), popup), popups_.end());
}

THeadlessPopup* THeadlessBackend::FindPopup(std::uint32_t id) const {
  for (THeadlessPopup* p : popups_)
    if (p->Id() == id) return p;
  return nullptr;
}

std::vector<THeadlessPopup*> THeadlessBackend::ShownPopups(std::uint32_t ownerId) const {
  std::vector<THeadlessPopup*> shown;
  for (THeadlessPopup* p : popups_)
    if (p->OwnerId() == ownerId && p->Visible()) shown.push_back(p);
  return shown;
}

bool THeadlessBackend::ScreenBounds(std::uint32_t id, RECT& bounds) const {
  if (THeadlessSurface* s = FindSurface(id)) {
    bounds = s->Bounds();
    return true;
  }
  if (THeadlessPopup* p = FindPopup(id)) {
    bounds = p->Bounds();
    return true;
  }
  return false;
}

void THeadlessBackend::RouteToCapture(TBackendEvent& event) const {
  if (event.kind != TEventKind::MouseMove && event.kind != TEventKind::MouseDown && event.kind != TEventKind::MouseUp &&
      event.kind != TEventKind::MouseWheel)
    return;
  for (THeadlessSurface* s : surfaces_) {
    // Input already meant for the capturing window needs no change.
    if (!s->Captured() || s->Id() == event.surface) continue;
    RECT from{}, to = s->Bounds();
    if (!ScreenBounds(event.surface, from)) return;
    // Goes through screen coordinates: a point 5,5 in a window at 200,100 is 205,105 on the
    // screen, and so 55,25 for a capturing window at 150,80. The result may be negative or beyond
    // the window's size.
    event.x += from.left - to.left;
    event.y += from.top - to.top;
    event.surface = s->Id();
    return;
  }
}

namespace {
// Copies pixel by pixel, leaving out what falls off the screen, so a window may lie partly or
// wholly outside. The top byte is forced to opaque, so nothing blends with what lies below.
void CopyOnto(gdi::Dib& screen, const gdi::Dib& pixels, int left, int top) {
  for (int y = 0; y < pixels.Height(); ++y) {
    int sy = top + y;
    if (sy < 0 || sy >= screen.Height()) continue;
    for (int x = 0; x < pixels.Width(); ++x) {
      int sx = left + x;
      if (sx >= 0 && sx < screen.Width()) screen.Row(sy)[sx] = pixels.Row(y)[x] | 0xFF000000u;
    }
  }
}
}  // namespace

gdi::Dib THeadlessBackend::Screenshot() const {
  gdi::Dib screen(screen_.cx, screen_.cy);
  for (int y = 0; y < screen.Height(); ++y) std::fill(screen.Row(y), screen.Row(y) + screen.Width(), 0xFF000000u);
  // Later windows are drawn over earlier ones whatever window is active, since activation does not
  // reorder the list.
  for (THeadlessSurface* s : surfaces_)
    if (s->Visible() && s->ShowState() != vcl::scMinimized && s->ShowState() != vcl::scMinNoActive)
      CopyOnto(screen, static_cast<const THeadlessSurface*>(s)->Pixels(), s->Bounds().left, s->Bounds().top);
  for (THeadlessPopup* p : popups_)
    if (p->Visible()) CopyOnto(screen, p->Pixels(), p->Bounds().left, p->Bounds().top);
  return screen;
}

void THeadlessBackend::Forget(THeadlessSurface* surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
  // Called from the surface's destructor body, where the id can still be read. Clearing active_
  // makes ActiveSurface return null instead of searching for a window that is gone.
  if (active_ == surface->Id()) active_ = 0;
}

THeadlessSurface* THeadlessBackend::FindSurface(std::uint32_t id) const {
  for (THeadlessSurface* s : surfaces_)
    if (s->Id() == id) return s;
  return nullptr;
}

POINT THeadlessBackend::NextDefaultPosition() {
  // Steps down and right by 26 pixels and starts again after eight windows: 22, 48, 74 and so on
  // up to 204, then 22.
  POINT p{22 + 26 * cascade_, 22 + 26 * cascade_};
  cascade_ = (cascade_ + 1) % 8;
  return p;
}

bool THeadlessBackend::WaitEvent(TBackendEvent& event, int timeoutMs) {
  // The order of the tests matters: the idle script runs only when the queue is empty and the
  // caller is ready to wait. A poll with timeout 0 neither runs it nor moves the clock.
  bool scripted = queue_.empty() && idle_ && timeoutMs != 0 && idle_();
  if (queue_.empty() && scripted) {
    // The script acted without input (it set a property): let the loop look again.
    event = TBackendEvent{};
    event.kind = TEventKind::Wake;
    return true;
  }
  // The queue is checked again because the idle script may have pushed events; these are then
  // delivered in this same call.
  if (queue_.empty()) {
    if (timeoutMs < 0)
      throw rtl::EInvalidOperation("headless backend: waiting for input, but the script has none left");
    now_ += timeoutMs;
    return false;
  }
  event = queue_.front();
  queue_.pop_front();
  // Must come before the click detection below, so that presses are counted by the window and
  // coordinates that really receive them.
  RouteToCapture(event);
  // Key state changes on delivery, not when the script pushes, so KeyDown agrees with the events
  // the loop has seen so far.
  if (event.kind == TEventKind::KeyDown) keysDown_.insert(event.key);
  if (event.kind == TEventKind::KeyUp) keysDown_.erase(event.key);
  // The detector gets the clock at delivery, so the script decides with Advance whether two
  // presses lie close together.
  if (event.kind == TEventKind::MouseDown)
    event.doubleClick = clicks_.Press(event.surface, event.button, event.x, event.y, now_);
  return true;
}

void THeadlessBackend::Push(TBackendEvent event) { queue_.push_back(std::move(event)); }

namespace {
TBackendEvent MouseEvent(TEventKind kind, std::uint32_t surface, int x, int y, int button, unsigned modifiers) {
  TBackendEvent e;
  e.kind = kind;
  e.surface = surface;
  e.x = x;
  e.y = y;
  e.button = button;
  e.modifiers = modifiers;
  return e;
}
}  // namespace

void THeadlessBackend::MouseMove(std::uint32_t surface, int x, int y, unsigned modifiers) {
  Push(MouseEvent(TEventKind::MouseMove, surface, x, y, 0, modifiers));
}

void THeadlessBackend::MouseDown(std::uint32_t surface, int x, int y, int button, unsigned modifiers) {
  Push(MouseEvent(TEventKind::MouseDown, surface, x, y, button, modifiers));
}

void THeadlessBackend::MouseUp(std::uint32_t surface, int x, int y, int button, unsigned modifiers) {
  Push(MouseEvent(TEventKind::MouseUp, surface, x, y, button, modifiers));
}

void THeadlessBackend::Click(std::uint32_t surface, int x, int y) {
  // The pointer is moved there first, so the window sees it arrive before the press.
  MouseMove(surface, x, y);
  MouseDown(surface, x, y);
  MouseUp(surface, x, y);
}

// Queues the two key events without a character; Type is the one that adds it.
void THeadlessBackend::Key(std::uint32_t surface, int virtualKey, unsigned modifiers) {
  TBackendEvent e;
  e.kind = TEventKind::KeyDown;
  e.surface = surface;
  e.key = virtualKey;
  e.modifiers = modifiers;
  Push(e);
  e.kind = TEventKind::KeyUp;
  Push(e);
}

void THeadlessBackend::Text(std::uint32_t surface, const std::string& text) {
  TBackendEvent e;
  e.kind = TEventKind::Char;
  e.surface = surface;
  e.text = text;
  Push(e);
}

namespace {

constexpr int kPacketKey = 0xE7;  // VK_PACKET

// The defaults describe a character that no listed key types, which is what KeyFor returns when it
// finds nothing.
struct TTypedKey {
  int key = kPacketKey;
  bool shift = false;
};

// The key of a US keyboard that types an ASCII character.
TTypedKey KeyFor(unsigned char c) {
  // The virtual key of a letter is its capital's ASCII code, so 'a' and 'A' both give 'A' and
  // differ only in shift.
  if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c >= '0' && c <= '9') return {c, false};
  if (c == ' ') return {vcl::VK_SPACE, false};
  // Punctuation: the unshifted and shifted character of each key, by its virtual key.
  static const struct {
    int key;
    char plain, shifted;
  } kKeys[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'}, {190, '.', '>'},  {191, '/', '?'},
               {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}, {'1', 0, '!'},
               {'2', 0, '@'},   {'3', 0, '#'},   {'4', 0, '$'},    {'5', 0, '%'},   {'6', 0, '^'},    {'7', 0, '&'},
               {'8', 0, '*'},   {'9', 0, '('},   {'0', 0, ')'}};
  // The digit rows have 0 as their plain character because unshifted digits were returned above.
  // '!' is found as the shifted side of '1' and gives that key with shift.
  for (const auto& k : kKeys) {
    if (k.plain == static_cast<char>(c)) return {k.key, false};
    if (k.shifted == static_cast<char>(c)) return {k.key, true};
  }
  return {};
}

}  // namespace

// For "A" this queues five events: Shift down, the key down, the character, the key up, Shift up.
// For "a" it queues the middle three.
void THeadlessBackend::Type(std::uint32_t surface, const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = std::max<std::size_t>(1, win::Utf8Length(utf8, i));  // a stray byte stands alone
    // Only a single byte can be an ASCII character, so longer sequences go straight to the packet
    // key. A stray byte of 0x80 or above ends up there as well, since KeyFor has no match for it.
    TTypedKey typed = length == 1 ? KeyFor(lead) : TTypedKey{};
    TBackendEvent e;
    e.surface = surface;
    if (typed.shift) {
      e.kind = TEventKind::KeyDown;
      e.key = vcl::VK_SHIFT;
      e.modifiers = vcl::kmShift;
      Push(e);
    }
    e.kind = TEventKind::KeyDown;
    e.key = typed.key;
    e.modifiers = typed.shift ? unsigned{vcl::kmShift} : 0u;
    Push(e);
    Text(surface, utf8.substr(i, length));
    // Only the kind changes, so the key up carries the same key and modifiers as its key down.
    e.kind = TEventKind::KeyUp;
    Push(e);
    if (typed.shift) {
      e.key = vcl::VK_SHIFT;
      // Shift is released last and its own event no longer reports it as held.
      e.modifiers = 0;
      Push(e);
    }
    // The length is at least 1, so the loop moves on even over malformed text.
    i += length;
  }
}

// Only queues the request; the window stays until its owner acts on it.
void THeadlessBackend::CloseRequest(std::uint32_t surface) {
  TBackendEvent e;
  e.kind = TEventKind::Close;
  e.surface = surface;
  Push(e);
}

}  // namespace backend
