// TPicture: the graphic kind by extension, loads that change nothing unless they succeed.
#include "vcl/Picture.h"

#include <new>

#include "rtl/SysUtils.h"
#include "win/gdi/DibDecode.h"

namespace vcl {
namespace {

// The extension as spelled, without its dot; empty when the last name has none.
std::string ExtensionOf(const std::string& fileName) {
  std::size_t nameStart = fileName.find_last_of("\\/:");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return {};
  return fileName.substr(dot + 1);
}

}  // namespace

std::unique_ptr<TGraphic> TPicture::GraphicForFileName(const std::string& fileName) {
  std::string ext = ExtensionOf(fileName);
  if (SameText(ext, "bmp")) return std::make_unique<TBitmap>();
  if (SameText(ext, "ico")) return std::make_unique<TIcon>();
  if (SameText(ext, "wmf") || SameText(ext, "emf")) return std::make_unique<TMetafile>();
  throw rtl::EInvalidGraphic("Unknown picture file extension (." + ext + ")");
}

// The new graphic is read completely before it replaces the old one, so a failure,
// memory included, leaves the picture as it was.
void TPicture::LoadFromFile(const std::string& fileName) {
  // The graphic held stays until the new one has loaded (zoom reads the file again while
  // it is shown): the two together keep to the picture memory limit.
  const gdi::HeldPictureMemory held(graphic_ ? graphic_->HeldBytes() : 0);
  std::unique_ptr<TGraphic> graphic;
  try {
    graphic = GraphicForFileName(fileName);
    graphic->LoadFromFile(fileName);
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  Install(std::move(graphic), fileName);
}

void TPicture::LoadFromMemory(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const gdi::HeldPictureMemory held(graphic_ ? graphic_->HeldBytes() : 0);
  std::unique_ptr<TGraphic> graphic;
  try {
    graphic = GraphicForFileName(fileName);
    graphic->LoadFromMemory(bytes);
  } catch (const std::bad_alloc&) {
    throw rtl::EOutOfMemory();
  }
  Install(std::move(graphic), fileName);
}

void TPicture::SetGraphic(const TGraphic* graphic) { Install(graphic ? graphic->Clone() : nullptr); }

void TPicture::Install(std::unique_ptr<TGraphic> graphic, const std::string& fileName) {
  graphic_ = std::move(graphic);
  fileName_ = graphic_ ? fileName : std::string();
  if (graphic_) graphic_->SetOnChange([this](TObject*) { Changed(); });
  Changed();
}

void TPicture::Changed() {
  if (onChange_) onChange_(this);
}

TBitmap& TPicture::Bitmap() {
  if (auto* held = dynamic_cast<TBitmap*>(graphic_.get())) return *held;
  Install(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*graphic_);
}

TIcon& TPicture::Icon() {
  if (auto* held = dynamic_cast<TIcon*>(graphic_.get())) return *held;
  Install(std::make_unique<TIcon>());
  return static_cast<TIcon&>(*graphic_);
}

TMetafile& TPicture::Metafile() {
  if (auto* held = dynamic_cast<TMetafile*>(graphic_.get())) return *held;
  Install(std::make_unique<TMetafile>());
  return static_cast<TMetafile&>(*graphic_);
}

}  // namespace vcl
