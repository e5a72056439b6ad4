// A test fixture: the application and screen objects on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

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
