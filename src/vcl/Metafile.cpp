// TMetafile: the reader's checked metafile, played into the rectangle.
#include "vcl/Metafile.h"

#include "formats/WmfOrEmf.h"
#include "vcl/Canvas.h"

namespace vcl {

void TMetafile::SetContent(std::shared_ptr<const gdi::Metafile> content) {
  content_ = std::move(content);
  Changed();
}

void TMetafile::Draw(TCanvas& canvas, const RECT& rect) const {
  HDC dc = canvas.Handle();
  if (!dc || !content_) return;
  // The player changes mapping, objects and clip; the canvas's selections must survive.
  int saved = SaveDC(dc);
  content_->Play(dc, rect);
  RestoreDC(dc, saved);
}

void TMetafile::ReadDescriptor(int fd) { content_ = formats::ReadMetafile(fd); }

}  // namespace vcl
