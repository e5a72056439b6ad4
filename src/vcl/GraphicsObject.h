// TGraphicsObject: the base of fonts, pens and brushes; a change notification and a GDI handle cache.
#pragma once

#include "vcl/Classes.h"
#include "win/gdi/Gdi.h"

namespace vcl {

class TGraphicsObject : public TPersistent {
 public:
  TGraphicsObject() = default;
  // Copies carry no handlers: the copy belongs to whoever made it.
  TGraphicsObject(const TGraphicsObject&) {}
  TGraphicsObject& operator=(const TGraphicsObject&) { return *this; }

  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

 protected:
  // Tells the owner, then frees the handle realised for the old attributes: the owner
  // (a canvas) deselects it first, so it is never deleted while selected.
  void Changed();
  // Gives up the cached handle without freeing it (null when there is none).
  virtual HGDIOBJ TakeHandle() { return nullptr; }

 private:
  TNotifyEvent onChange_;
};

}  // namespace vcl
