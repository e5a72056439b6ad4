// The Windows-metafile player's state and its table of per-record handlers.
#pragma once

#include <array>
#include <vector>

#include "win/gdi/MetafileState.h"
#include "win/gdi/WmfFile.h"

namespace gdi {

class WmfPlayer;
using WmfHandler = void (*)(WmfPlayer&, const MetafileBytes&);
// Record functions are below 0x1000; the table is indexed by them directly.
using WmfHandlerTable = std::array<WmfHandler, 0x1000>;

void AddWmfStateHandlers(WmfHandlerTable& table);
void AddWmfObjectHandlers(WmfHandlerTable& table);
void AddWmfDrawHandlers(WmfHandlerTable& table);
void AddWmfBitmapHandlers(WmfHandlerTable& table);

// Parameters of a record start at byte 6; most records list them last to first.
constexpr std::uint64_t kWmfParams = 6;

// One playback. The object table has mtNoObjects slots; each new object takes the
// lowest free one, as the platform's player assigns them.
class WmfPlayer {
 public:
  // `size` is the picture's size in 0.01 mm, as the conversion's METAFILEPICT gives it.
  WmfPlayer(HDC dc, const WmfFile& wmf, SIZE size, const RECT& device, RecordObserver* observer = nullptr);
  ~WmfPlayer();
  WmfPlayer(const WmfPlayer&) = delete;
  WmfPlayer& operator=(const WmfPlayer&) = delete;

  void Play();

  HDC Dc() const { return dc_; }
  MetafileDcState& State() { return state_; }
  void UpdateTransform() { ApplyMetafileTransform(dc_, state_, placement_); }

  HGDIOBJ Object(WORD index) const { return index < objects_.size() ? objects_[index] : nullptr; }
  // Takes the lowest free slot; with none free, or no object, the object is deleted
  // and the table stays as it was.
  void Add(HGDIOBJ object);
  void Remove(WORD index);

  void Save();
  void Restore(SHORT relative);

 private:
  struct Saved {
    int id;
    MetafileDcState state;
  };
  HDC dc_;
  const WmfFile& wmf_;
  Xform placement_;
  RecordObserver* observer_;
  MetafileDcState state_;
  std::vector<HGDIOBJ> objects_;
  std::vector<HGDIOBJ> retired_;
  std::vector<Saved> saves_;
};

}  // namespace gdi
