// A loaded metafile of either kind with its natural size, played into a rectangle.
#pragma once

#include <memory>

#include "win/gdi/EmfFile.h"
#include "win/gdi/Gdi.h"
#include "win/gdi/MetafileState.h"
#include "win/gdi/WmfFile.h"

namespace gdi {

// Screen pixels per inch that natural sizes are given at.
constexpr int kMetafileScreenPpi = 96;
// Units per inch taken for a placeable header that records 0: twips, the unit most
// producers of placeable files use.
constexpr int kDefaultMetafileInch = 1440;

// Immutable once made; drawing it never fails and never changes it, so one picture may
// be shared by several owners.
class Metafile {
 public:
  explicit Metafile(std::shared_ptr<const EmfFile> emf);
  // `box` is the placeable header's bounding box in metafile units, `inch` its units
  // per inch (0 is taken as kDefaultMetafileInch).
  Metafile(std::shared_ptr<const WmfFile> wmf, const RECT& box, int inch);

  bool Enhanced() const { return emf_ != nullptr; }
  // Natural size in screen pixels; may be 0 or negative (a box with right <= left).
  int Width() const { return width_; }
  int Height() const { return height_; }
  const EmfFile* Emf() const { return emf_.get(); }
  const WmfFile* Wmf() const { return wmf_.get(); }
  const RECT& Box() const { return box_; }
  int Inch() const { return inch_; }
  // The records it keeps, in bytes.
  std::uint64_t HeldBytes() const { return emf_ ? emf_->Bytes().size() : wmf_ ? wmf_->Bytes().size() : 0; }

  // Plays the records so that the frame (or the placeable box) fills `rect`; the DC's
  // state is as it was afterwards.
  void Play(HDC dc, const RECT& rect, RecordObserver* observer = nullptr) const;

 private:
  std::shared_ptr<const EmfFile> emf_;
  std::shared_ptr<const WmfFile> wmf_;
  RECT box_{};
  int inch_ = kDefaultMetafileInch;
  int width_ = 0;
  int height_ = 0;
};

// PlayEnhMetaFile: the frame, through the reference device, mapped onto `rect`, and
// the drawing clipped to it.
BOOL PlayEnhMetaFile(HDC dc, const EmfFile& emf, const RECT* rect, RecordObserver* observer = nullptr);
// A placeable metafile as the picture classes play it: converted to an enhanced metafile
// the size of its box (`inch` units per inch, 0 taken as kDefaultMetafileInch) on a
// 96-pixels-per-inch screen, whose frame fills `rect`, clipped to `rect`.
BOOL PlayPlaceableMetaFile(HDC dc, const WmfFile& wmf, const RECT& box, int inch, const RECT& rect,
                           RecordObserver* observer = nullptr);

}  // namespace gdi
