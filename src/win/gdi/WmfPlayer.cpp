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

WmfPlayer::WmfPlayer(HDC dc, const WmfFile& wmf, const RECT& box, const RECT& device, RecordObserver* observer)
    : dc_(dc), wmf_(wmf), observer_(observer), objects_(wmf.Header().mtNoObjects, nullptr) {
  // The picture classes play a placeable file with the window on its box and the
  // viewport on the target; the records may still move the window.
  state_.mapMode = MM_ANISOTROPIC;
  state_.windowOrg = {box.left, box.top};
  state_.windowExt = {box.right - box.left, box.bottom - box.top};
  state_.viewportOrg = {device.left, device.top};
  state_.viewportExt = {device.right - device.left, device.bottom - device.top};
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

BOOL PlayPlaceableMetaFile(HDC dc, const WmfFile& wmf, const RECT& box, const RECT& rect, RecordObserver* observer) {
  if (!dc) return FALSE;
  if (box.right == box.left || box.bottom == box.top) return TRUE;  // nothing to map
  RECT device;
  int savedDc;
  if (!BeginMetafilePlayback(dc, rect, device, savedDc)) return FALSE;
  if (device.right != device.left && device.bottom != device.top) {
    WmfPlayer player(dc, wmf, box, device, observer);
    player.Play();
    RestoreDC(dc, savedDc);
  } else {
    RestoreDC(dc, savedDc);
  }
  return TRUE;
}

}  // namespace gdi
