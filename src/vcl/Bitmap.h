// TBitmap: a picture of pixels (a gdi::Dib), drawn nearest-neighbour into any rectangle; a canvas to draw on it.
#pragma once

#include <memory>

#include "vcl/Color.h"
#include "vcl/Graphic.h"
#include "win/gdi/Dib.h"

namespace vcl {

class TCanvas;

enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);

  std::string ClassName() const override { return "TBitmap"; }

  int Width() const override;
  int Height() const override;
  bool Empty() const override;
  // Resizing keeps the pixels that still fit; new ones are white, as the platform clears.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // Scaled separately in width and height, nearest neighbour; straight alpha blended over
  // what is there when the pixels have it; with Transparent, pixels of TransparentColor
  // leave the destination alone.
  void Draw(TCanvas& canvas, const RECT& rect) const override;

  // Glyphs: with tmAuto the transparent colour is that of the bottom-left pixel.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode mode);

  // A canvas drawing into the pixels; made on first use. Changing the size replaces the
  // pixel store and with it the canvas's surface.
  TCanvas& Canvas();

  // The pixels, shared with copies until one of them draws (copy on write).
  const gdi::Dib& Dib() const { return *dib_; }
  std::shared_ptr<const gdi::Dib> SharedDib() const { return dib_; }
  // Takes decoded pixels as they are (the readers' output, or a test's).
  void SetDib(std::shared_ptr<gdi::Dib> dib);

  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }
  std::uint64_t HeldBytes() const override { return dib_ ? std::uint64_t{dib_->PixelCount()} * 4 : 0; }

 protected:
  void ReadDescriptor(int fd) override;

 private:
  void Unshare();
  void Retarget();
  std::shared_ptr<gdi::Dib> dib_;
  std::unique_ptr<TCanvas> canvas_;
  bool transparent_ = false;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
};

}  // namespace vcl
