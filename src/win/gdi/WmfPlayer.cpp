// Playback of a placeable metafile: the box mapped onto the rectangle, the object table.
#include "win/gdi/WmfPlayer.h"

#include "win/gdi/Metafile.h"

namespace gdi {

namespace {

const WmfHandlerTable& Handlers() {
  static const WmfHandlerTable table = [] {
    WmfHandlerTable t{};
    AddWmfStateHandlers(t);
    AddWmfObjectHandlers(t);
    AddWmfDrawHandlers(t);
    AddWmfBitmapHandlers(t);
    return t;
  }();
  return table;
}

}  // namespace

WmfPlayer::WmfPlayer(HDC dc, const WmfFile& wmf, SIZE size, const RECT& device, RecordObserver* observer)
    : dc_(dc), wmf_(wmf), observer_(observer), objects_(wmf.Header().mtNoObjects, nullptr) {
  // The picture classes convert a placeable file to an enhanced metafile of `size` on
  // the screen: MM_ANISOTROPIC, window and viewport both the size in whole screen pixels
  // at the origin (the placeable box's own origin plays no part). Its records then move
  // the window, and the frame, the same size in exact screen pixels, fills the target.
  const SIZE px = kPlaybackScreenPixels, mm = kPlaybackScreenMillimeters;
  const SIZE screen{MetafileMulDiv(size.cx, px.cx, mm.cx * 100), MetafileMulDiv(size.cy, px.cy, mm.cy * 100)};
  state_.mapMode = MM_ANISOTROPIC;
  state_.windowExt = state_.viewportExt = {screen.cx ? screen.cx : 1, screen.cy ? screen.cy : 1};
  const double frameX = static_cast<double>(size.cx) * px.cx / (mm.cx * 100.0);
  const double frameY = static_cast<double>(size.cy) * px.cy / (mm.cy * 100.0);
  const double sx = (static_cast<double>(device.right) - device.left) / frameX;
  const double sy = (static_cast<double>(device.bottom) - device.top) / frameY;
  placement_ = {sx, 0, 0, sy, static_cast<double>(device.left), static_cast<double>(device.top)};
}

WmfPlayer::~WmfPlayer() {
  for (HGDIOBJ object : objects_)
    if (object) DeleteObject(object);
  for (HGDIOBJ object : retired_) DeleteObject(object);
}

void WmfPlayer::Play() {
  UpdateTransform();
  const WmfHandlerTable& handlers = Handlers();
  for (const WmfRecord& record : wmf_.Records()) {
    if (record.function == META_EOF) break;
    if (observer_ && !observer_->Before(record.function)) continue;
    if (record.function < handlers.size() && handlers[record.function] != nullptr)
      handlers[record.function](*this, wmf_.RecordBytes(record));
    if (observer_) observer_->After(record.function);
  }
}

void WmfPlayer::Add(HGDIOBJ object) {
  if (!object) return;
  for (HGDIOBJ& slot : objects_) {
    if (slot == nullptr) {
      slot = object;
      return;
    }
  }
  DeleteObject(object);
}

void WmfPlayer::Remove(WORD index) {
  if (index >= objects_.size() || !objects_[index]) return;
  retired_.push_back(objects_[index]);
  objects_[index] = nullptr;
}

void WmfPlayer::Save() {
  int id = SaveDC(dc_);
  if (id != 0) saves_.push_back({id, state_});
}

void WmfPlayer::Restore(SHORT relative) {
  std::size_t keep;
  if (relative < 0) {
    std::size_t back = static_cast<std::size_t>(-relative);
    if (back > saves_.size()) return;
    keep = saves_.size() - back;
  } else {
    if (relative == 0 || static_cast<std::size_t>(relative) > saves_.size()) return;
    keep = static_cast<std::size_t>(relative) - 1;
  }
  RestoreDC(dc_, saves_[keep].id);
  state_ = saves_[keep].state;
  saves_.resize(keep);
  UpdateTransform();
}

BOOL PlayPlaceableMetaFile(HDC dc, const WmfFile& wmf, const RECT& box, int inch, const RECT& rect,
                           RecordObserver* observer) {
  if (!dc) return FALSE;
  if (inch <= 0) inch = kDefaultMetafileInch;
  // The METAFILEPICT of the conversion: the box in 0.01 mm.
  const SIZE size{MetafileMulDiv(std::int64_t{box.right} - box.left, 2540, inch),
                  MetafileMulDiv(std::int64_t{box.bottom} - box.top, 2540, inch)};
  if (size.cx == 0 || size.cy == 0 || size.cx == -1 || size.cy == -1) return TRUE;  // nothing to map
  RECT device;
  int savedDc;
  if (!BeginMetafilePlayback(dc, rect, device, savedDc)) return FALSE;
  if (device.right != device.left && device.bottom != device.top) {
    WmfPlayer player(dc, wmf, size, device, observer);
    player.Play();
    RestoreDC(dc, savedDc);
  } else {
    RestoreDC(dc, savedDc);
  }
  return TRUE;
}

}  // namespace gdi
