// TMetafile: a placeable Windows metafile or an enhanced metafile, told apart by content; played into a rectangle.
#pragma once

#include <memory>

#include "vcl/Graphic.h"

namespace vcl {

// The checked, immutable metafile as its reader made it; played by the GDI layer.
class TMetafileContent {
 public:
  virtual ~TMetafileContent() = default;
  virtual int Width() const = 0;   // natural size in screen pixels, may be <= 0
  virtual int Height() const = 0;
  virtual bool Enhanced() const = 0;
  virtual void Play(TCanvas& canvas, const RECT& rect) const = 0;
};

class TMetafile : public TGraphic {
 public:
  TMetafile() = default;
  std::string ClassName() const override { return "TMetafile"; }

  int Width() const override { return content_ ? content_->Width() : 0; }
  int Height() const override { return content_ ? content_->Height() : 0; }
  bool Empty() const override { return !content_; }
  bool Enhanced() const { return content_ && content_->Enhanced(); }

  // Plays the records so that the frame maps onto rect, scaled separately in each direction.
  void Draw(TCanvas& canvas, const RECT& rect) const override;

  const std::shared_ptr<const TMetafileContent>& Content() const { return content_; }
  void SetContent(std::shared_ptr<const TMetafileContent> content);

  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TMetafile>(*this); }

 protected:
  void ReadDescriptor(int fd) override;

 private:
  std::shared_ptr<const TMetafileContent> content_;
};

}  // namespace vcl
