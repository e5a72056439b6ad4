// PlayEnhMetaFile: placement of the frame in the rectangle, the object table, saved states.
#include "win/gdi/EmfPlayer.h"

#include "win/gdi/Metafile.h"

namespace gdi {

namespace {

// Built on the first call and shared by later playbacks. The array starts value-initialized, so a
// type that no group fills stays null, which Play tests before calling.
const EmfHandlerTable& Handlers() {
  static const EmfHandlerTable table = [] {
    EmfHandlerTable t{};
    AddEmfStateHandlers(t);
    AddEmfObjectHandlers(t);
    AddEmfShapeHandlers(t);
    AddEmfTextHandlers(t);
    AddEmfBitmapHandlers(t);
    AddEmfClipHandlers(t);
    AddEmfGradientHandlers(t);
    return t;
  }();
  return table;
}

// The frame (0.01 mm, through the reference device) onto the device rectangle.
bool Placement(const EmfFile& emf, const RECT& device, Xform& out) {
  const ENHMETAHEADER& h = emf.Header();
  // The 96 pixels per inch stay in use when a device size or millimetre count is not positive,
  // since dividing by it would give no usable scale.
  double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4;
  if (h.szlDevice.cx > 0 && h.szlMillimeters.cx > 0 && h.szlDevice.cy > 0 && h.szlMillimeters.cy > 0) {
    pxPerMmX = static_cast<double>(h.szlDevice.cx) / h.szlMillimeters.cx;
    pxPerMmY = static_cast<double>(h.szlDevice.cy) / h.szlMillimeters.cy;
  }
  double left = h.rclFrame.left * pxPerMmX / 100, top = h.rclFrame.top * pxPerMmY / 100;
  // Widened before subtracting, because frame edges far apart would overflow a LONG.
  double width = (static_cast<double>(h.rclFrame.right) - h.rclFrame.left) * pxPerMmX / 100;
  double height = (static_cast<double>(h.rclFrame.bottom) - h.rclFrame.top) * pxPerMmY / 100;
  if (width == 0 || height == 0) return false;
  double sx = (static_cast<double>(device.right) - device.left) / width;
  double sy = (static_cast<double>(device.bottom) - device.top) / height;
  // At 4 px/mm a frame from 1000 to 6000 starts at pixel 40 and is 200 wide. Onto device 100 to
  // 500 that gives sx = 2 and an offset of 100 - 80 = 20, so 40 lands on 100.
  out = {sx, 0, 0, sy, device.left - left * sx, device.top - top * sy};
  return out.Finite() && sx != 0 && sy != 0;
}

}  // namespace

EmfPlayer::EmfPlayer(HDC dc, const EmfFile& emf, const Xform& placement, RecordObserver* observer)
    // Index 0 stands for the metafile itself, so the table has it even when the header
    // counts no slots; records naming objects past the table are skipped.
    : dc_(dc),
      emf_(emf),
      placement_(placement),
      observer_(observer),
      handles_(std::max<WORD>(emf.Header().nHandles, 1), nullptr) {}

EmfPlayer::~EmfPlayer() {
  // The caller's DC state comes back first, so none of these objects is selected.
  for (HGDIOBJ object : handles_)
    if (object) DeleteObject(object);
  for (HGDIOBJ object : retired_) DeleteObject(object);
}

void EmfPlayer::Play() {
  // Records that draw before setting any mapping must already land in the placement.
  UpdateTransform();
  const EmfHandlerTable& handlers = Handlers();
  for (const EmfRecord& record : emf_.Records()) {
    if (record.type == EMR_EOF) break;
    // A record the observer refuses gets no After call either.
    if (observer_ && !observer_->Before(record.type)) continue;
    // CheckEmfRecord accepts types above EMR_MAX, so the bound must be tested before indexing.
    if (record.type <= EMR_MAX && handlers[record.type] != nullptr)
      handlers[record.type](*this, emf_.RecordBytes(record));
    if (observer_) observer_->After(record.type);
  }
}

HGDIOBJ EmfPlayer::Object(DWORD index) const {
  if (index & ENHMETA_STOCK_OBJECT) {
    DWORD stock = index & ~ENHMETA_STOCK_OBJECT;
    return stock <= DC_PEN ? GetStockObject(static_cast<int>(stock)) : nullptr;
  }
  return index < handles_.size() ? handles_[index] : nullptr;
}

void EmfPlayer::Store(DWORD index, HGDIOBJ object) {
  if (!object) return;
  if (index == 0 || index >= handles_.size()) {
    DeleteObject(object);
    return;
  }
  // The replaced object may still be selected in the DC or in a saved state, so it waits in
  // retired_ for the destructor.
  if (handles_[index]) retired_.push_back(handles_[index]);
  handles_[index] = object;
}

void EmfPlayer::Forget(DWORD index) {
  if (index == 0 || index >= handles_.size() || !handles_[index]) return;
  retired_.push_back(handles_[index]);
  handles_[index] = nullptr;
}

void EmfPlayer::Save() {
  int id = SaveDC(dc_);
  // The DC's save number and a copy of state_ are kept as a pair, so Restore can bring both back
  // together.
  if (id != 0) saves_.push_back({id, state_});
}

void EmfPlayer::Restore(LONG relative) {
  // Negative counts back from the latest save; positive names a save by its number.
  std::size_t keep;
  if (relative < 0) {
    // Negated in 64 bits, as the lowest LONG has no positive counterpart. With three saves, -1
    // gives keep = 2 and the positive number 1 gives keep = 0.
    std::uint64_t back = static_cast<std::uint64_t>(-static_cast<std::int64_t>(relative));
    if (back > saves_.size()) return;
    keep = saves_.size() - static_cast<std::size_t>(back);
  } else {
    if (relative == 0 || static_cast<std::size_t>(relative) > saves_.size()) return;
    keep = static_cast<std::size_t>(relative) - 1;
  }
  // This save and those after it are used up, so resize drops them, but not before the state is
  // copied out.
  RestoreDC(dc_, saves_[keep].id);
  state_ = saves_[keep].state;
  saves_.resize(keep);
  UpdateTransform();
}

BOOL PlayEnhMetaFile(HDC dc, const EmfFile& emf, const RECT* rect, RecordObserver* observer) {
  if (!dc || !rect) return FALSE;
  RECT device;
  int savedDc;
  if (!BeginMetafilePlayback(dc, *rect, device, savedDc)) return FALSE;
  Xform placement;
  if (Placement(emf, device, placement)) {
    EmfPlayer player(dc, emf, placement, observer);
    player.Play();
    // Must run while player is alive: it deselects the metafile's objects before the destructor
    // deletes them, and drops saves the records left open.
    RestoreDC(dc, savedDc);
  } else {
    RestoreDC(dc, savedDc);
  }
  return TRUE;
}

}  // namespace gdi
