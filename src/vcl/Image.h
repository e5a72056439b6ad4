// TImage: a control that shows a picture at its natural size or stretched to its bounds.
#pragma once

#include <memory>

#include "vcl/Controls.h"

namespace vcl {

class TPicture;

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture& Picture() { return *picture_; }
  void SetPicture(const TPicture& picture);
  // Assigning, even the same value, takes the picture's natural size when both sides
  // are above 0; otherwise the size stays.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

 protected:
  void Paint() override;
  std::unique_ptr<TAccessible> CreateAccessible() override;
  // A hidden image holds a picture the program draws elsewhere at the picture's own size
  // (a tab's picture); on a dense display it is made as large as the interface's pictures.
  void Loaded() override;

 private:
  void PictureChanged();
  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
};

}  // namespace vcl
