// TMetafile: a placeable Windows metafile or an enhanced metafile, told apart by content; played into a rectangle.
#pragma once

#include <memory>

#include "vcl/Graphic.h"
#include "win/gdi/Metafile.h"

namespace vcl {

class TMetafile : public TGraphic {
 public:
  TMetafile() = default;
  std::string ClassName() const override { return "TMetafile"; }

  // The natural size in screen pixels; may be 0 or below (a box with right <= left).
  int Width() const override { return content_ ? content_->Width() : 0; }
  int Height() const override { return content_ ? content_->Height() : 0; }
  bool Empty() const override { return !content_; }
  bool Enhanced() const { return content_ && content_->Enhanced(); }

  // Plays the records so that the frame maps onto rect, scaled separately in each
  // direction; the canvas's own state survives.
  void Draw(TCanvas& canvas, const RECT& rect) const override;

  // The checked, immutable metafile; shared by copies.
  const std::shared_ptr<const gdi::Metafile>& Content() const { return content_; }
  void SetContent(std::shared_ptr<const gdi::Metafile> content);

  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TMetafile>(*this); }
  std::uint64_t HeldBytes() const override { return content_ ? content_->HeldBytes() : 0; }

 protected:
  void ReadDescriptor(int fd) override;

 private:
  std::shared_ptr<const gdi::Metafile> content_;
};

}  // namespace vcl
