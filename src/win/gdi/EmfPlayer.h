// The enhanced-metafile player's state and its table of per-record handlers.
#pragma once

#include <array>
#include <vector>

#include "win/gdi/EmfFile.h"
#include "win/gdi/MetafileState.h"

namespace gdi {

class EmfPlayer;
using EmfHandler = void (*)(EmfPlayer&, const MetafileBytes&);
using EmfHandlerTable = std::array<EmfHandler, EMR_MAX + 1>;

// Each group of records fills its part of the table.
void AddEmfStateHandlers(EmfHandlerTable& table);
void AddEmfObjectHandlers(EmfHandlerTable& table);
void AddEmfShapeHandlers(EmfHandlerTable& table);
void AddEmfTextHandlers(EmfHandlerTable& table);
void AddEmfBitmapHandlers(EmfHandlerTable& table);
void AddEmfClipHandlers(EmfHandlerTable& table);
void AddEmfGradientHandlers(EmfHandlerTable& table);

// One playback: the target DC, the metafile's own DC state and its object table.
// Records that cannot act (an index that names no object, zero extents, a restore
// of a save that never happened) are skipped here, as the platform skips them.
class EmfPlayer {
 public:
  EmfPlayer(HDC dc, const EmfFile& emf, const Xform& placement, RecordObserver* observer = nullptr);
  ~EmfPlayer();
  EmfPlayer(const EmfPlayer&) = delete;
  EmfPlayer& operator=(const EmfPlayer&) = delete;

  void Play();

  HDC Dc() const { return dc_; }
  const EmfFile& File() const { return emf_; }
  MetafileDcState& State() { return state_; }
  // Device units of the metafile to the target's device pixels.
  const Xform& Placement() const { return placement_; }
  void UpdateTransform() { ApplyMetafileTransform(dc_, state_, placement_); }

  // A stock object (ENHMETA_STOCK_OBJECT) or a table entry; nullptr when none.
  HGDIOBJ Object(DWORD index) const;
  // Puts a new object at `index`; an index outside the table deletes the object.
  void Store(DWORD index, HGDIOBJ object);
  // Removes the entry; the object lives until the end of playback, as a selected
  // object must.
  void Forget(DWORD index);

  void Save();
  void Restore(LONG relative);

 private:
  struct Saved {
    int id;
    MetafileDcState state;
  };
  HDC dc_;
  const EmfFile& emf_;
  Xform placement_;
  RecordObserver* observer_;
  MetafileDcState state_;
  std::vector<HGDIOBJ> handles_;
  std::vector<HGDIOBJ> retired_;
  std::vector<Saved> saves_;
};

// Keeps a colour's palette flags (the DC resolves them) and drops the rest of its top byte.
inline COLORREF MetafileColor(DWORD value) { return value & 0x03FFFFFF; }

}  // namespace gdi
