// TGraphic: what a picture holds (bitmap, icon, metafile): natural size, loading, drawing into a rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "vcl/Classes.h"
#include "win/WinDef.h"

namespace vcl {

class TCanvas;

class TGraphic : public TPersistent {
 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) {}
  TGraphic& operator=(const TGraphic&) { return *this; }

  // The natural size in screen pixels; either may be 0 (or, for a metafile, below 0).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;

  // Draws into rect of the canvas by the kind's own rule (scaled, or an icon at its
  // standard size at the top-left). Never fails once the graphic has loaded.
  virtual void Draw(TCanvas& canvas, const RECT& rect) const = 0;

  // Reads and checks the whole file behind an open descriptor (not closed here), then
  // replaces the content and raises OnChange. On failure throws the reader's rtl
  // exception and keeps the previous content. std::bad_alloc arrives as
  // rtl::EOutOfMemory.
  void LoadFromDescriptor(int fd);
  // The same from bytes in memory (embedded pictures of the forms).
  void LoadFromMemory(std::span<const std::uint8_t> bytes);
  // Opens the DOS path with CreateFileA ("Cannot open file %s" when that fails), then
  // LoadFromDescriptor.
  void LoadFromFile(const std::string& fileName);

  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  // The memory its content keeps, in bytes: what a load that would replace the content
  // may not take of the picture memory limit while the content is still held.
  virtual std::uint64_t HeldBytes() const = 0;

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

 protected:
  // The kind's reader: reads fd fully, throws on refusal, swaps in the new content
  // only once everything has succeeded.
  virtual void ReadDescriptor(int fd) = 0;
  void Changed();

 private:
  TNotifyEvent onChange_;
};

}  // namespace vcl
