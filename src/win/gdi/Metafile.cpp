// Natural sizes of loaded metafiles and playback into a rectangle.
#include "win/gdi/Metafile.h"

namespace gdi {

Metafile::Metafile(std::shared_ptr<const EmfFile> emf) : emf_(std::move(emf)) {
  // The reference device's pixels are taken as screen pixels, as the platform does.
  width_ = emf_->FrameWidthPixels();
  height_ = emf_->FrameHeightPixels();
}

Metafile::Metafile(std::shared_ptr<const WmfFile> wmf, const RECT& box, int inch) : wmf_(std::move(wmf)), box_(box) {
  if (inch <= 0) inch = kDefaultMetafileInch;
  inch_ = inch;
  width_ = MetafileMulDiv(std::int64_t{box.right} - box.left, kMetafileScreenPpi, inch);
  height_ = MetafileMulDiv(std::int64_t{box.bottom} - box.top, kMetafileScreenPpi, inch);
}

void Metafile::Play(HDC dc, const RECT& rect, RecordObserver* observer) const {
  if (emf_) {
    PlayEnhMetaFile(dc, *emf_, &rect, observer);
  } else {
    PlayPlaceableMetaFile(dc, *wmf_, box_, inch_, rect, observer);
  }
}

}  // namespace gdi
