// TPicture: holds at most one graphic (bitmap, icon or metafile) and loads it by the file's extension.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Classes.h"
#include "vcl/Graphic.h"
#include "vcl/Icon.h"
#include "vcl/Metafile.h"

namespace vcl {

class TPicture : public TPersistent {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  std::string ClassName() const override { return "TPicture"; }

  // The kind by extension alone, without regard to case: bmp, ico, wmf/emf; otherwise
  // "Unknown picture file extension (.%s)" without opening anything. The file is opened
  // through CreateFileA ("Cannot open file %s", the path as given). Only a load that
  // succeeds replaces the graphic and raises OnChange; a failure changes nothing. The
  // graphic held counts against the picture memory limit while the load runs, so the two
  // together stay within it ("Out of memory" otherwise).
  void LoadFromFile(const std::string& fileName);
  // The same rule for bytes in memory; fileName only chooses the kind.
  void LoadFromMemory(const std::string& fileName, std::span<const std::uint8_t> bytes);

  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of graphic (nothing for null) and raises OnChange.
  void SetGraphic(const TGraphic* graphic);
  // The held graphic as that kind; as on the platform, a picture holding another kind
  // (or nothing) is given a new empty graphic of the kind asked for.
  TBitmap& Bitmap();
  TIcon& Icon();
  TMetafile& Metafile();

  // The file the graphic was loaded from, as it was named; empty for one assigned or made.
  const std::string& FileName() const { return fileName_; }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  void Assign(const TPicture& source) { SetGraphic(source.Graphic()); }

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  // A new empty graphic of the kind the extension names; throws EInvalidGraphic
  // ("Unknown picture file extension (.%s)") for any other.
  static std::unique_ptr<TGraphic> GraphicForFileName(const std::string& fileName);

 private:
  void Install(std::unique_ptr<TGraphic> graphic, const std::string& fileName = {});
  void Changed();
  std::unique_ptr<TGraphic> graphic_;
  std::string fileName_;
  TNotifyEvent onChange_;
};

}  // namespace vcl
