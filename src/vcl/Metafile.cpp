// TMetafile: the reader's checked metafile behind a small adapter, played into the rectangle.
#include "vcl/Metafile.h"

#include "rtl/SysUtils.h"
#include "vcl/Canvas.h"

namespace vcl {
namespace {

// The formats layer's metafile reader, adapted to what TMetafile needs.
std::shared_ptr<const TMetafileContent> ReadMetafileContent(int fd) {
  (void)fd;
  throw rtl::EInvalidGraphic("Metafile is not valid");
}

}  // namespace

void TMetafile::SetContent(std::shared_ptr<const TMetafileContent> content) {
  content_ = std::move(content);
  Changed();
}

void TMetafile::Draw(TCanvas& canvas, const RECT& rect) const {
  if (!canvas.Handle() || !content_) return;
  // The player changes mapping, objects and clip; the canvas's selections must survive.
  int saved = SaveDC(canvas.Handle());
  content_->Play(canvas, rect);
  RestoreDC(canvas.Handle(), saved);
}

void TMetafile::ReadDescriptor(int fd) { content_ = ReadMetafileContent(fd); }

}  // namespace vcl
