// A test fixture: the application and screen objects on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

// What the screen shows at one moment, read in a form's window coordinates: the form
// with its pop-ups (drop-down menus, tips) over it, as 0x00RRGGBB.
class TScreenView {
 public:
  TScreenView(const backend::THeadlessBackend& backend, vcl::TForm& form)
      : screen_(backend.Screenshot()), origin_(form.Surface() ? form.Surface()->Bounds() : RECT{}) {}
  std::uint32_t At(int x, int y) const {
    int sx = x + origin_.left, sy = y + origin_.top;
    if (sx < 0 || sy < 0 || sx >= screen_.Width() || sy >= screen_.Height()) return 0;
    return screen_.Row(sy)[sx] & 0xFFFFFF;
  }
  const gdi::Dib& Pixels() const { return screen_; }

 private:
  gdi::Dib screen_;
  RECT origin_;
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<backend::THeadlessBackend>(1024, 768);
    backend_ = backend.get();
    vcl::StartApplication(std::move(backend));
  }
  void TearDown() override { vcl::EndApplication(); }

  // The surface that shows a form (null while it never was shown).
  backend::THeadlessSurface* SurfaceOf(vcl::TForm& form) {
    return form.Surface() ? backend_->FindSurface(form.Surface()->Id()) : nullptr;
  }
  std::uint32_t Id(vcl::TForm& form) { return form.Surface()->Id(); }

  backend::THeadlessBackend* backend_ = nullptr;
};
