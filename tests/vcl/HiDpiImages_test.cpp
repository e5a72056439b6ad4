// Hidden images on a dense display: the pictures the program draws on its tabs grow by the whole multiple.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/Image.h"
#include "vcl/Picture.h"
#include "vcl/Screen.h"

using namespace vcl;

namespace {

// Loads one form at three densities and compares the pixels its two images hold, without showing
// the form. Both images name the same picture; the one with Visible = False must grow by the whole
// multiple, the other must not. Each load runs its own application from start to end and hands
// back only the pixels.
const char* const kForm = R"(object F: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Hidden: TImage
    Width = 22
    Height = 9
    Picture = 'drives/fixed.bmp'
    Stretch = True
    Visible = False
  end
  object Shown: TImage
    Left = 40
    Width = 22
    Height = 9
    Picture = 'drives/fixed.bmp'
  end
end
)";

// Shared ownership keeps the pixels alive after the application that loaded them has ended.
struct TLoaded {
  std::shared_ptr<const gdi::Dib> hidden, shown;
};

TLoaded Load(int ppi) {
  StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, ppi));
  TForm* form = nullptr;
  Application->CreateForm(form, kForm, "F.dfm");
  // A missing image or one without a bitmap gives an empty picture, not null, so the test can
  // dereference the result and fail on Empty().
  auto dib = [&](const char* name) {
    auto* image = dynamic_cast<TImage*>(form->FindComponent(name));
    const auto* bitmap = image ? dynamic_cast<const TBitmap*>(image->Picture().Graphic()) : nullptr;
    return bitmap ? bitmap->SharedDib() : std::make_shared<const gdi::Dib>();
  };
  TLoaded loaded{dib("Hidden"), dib("Shown")};
  EndApplication();
  return loaded;
}

}  // namespace

TEST(HiDpiImages, HiddenPicturesDoubleAt192AndShownOnesKeepTheirSize) {
  TLoaded low = Load(96), mid = Load(144), high = Load(192);
  const gdi::Dib &small = *low.hidden, &large = *high.hidden;
  ASSERT_FALSE(small.Empty());
  // 144 / 96 is 1.5, whose whole part is 1: no growth yet.
  EXPECT_EQ(mid.hidden->Width(), small.Width());
  EXPECT_EQ(large.Width(), 2 * small.Width());
  EXPECT_EQ(large.Height(), 2 * small.Height());
  // Nearest neighbour, no blending: large pixel (5, 3) must equal small pixel (2, 1).
  for (int y = 0; y < large.Height(); ++y)
    for (int x = 0; x < large.Width(); ++x) ASSERT_EQ(large.Row(y)[x], small.Row(y / 2)[x / 2]) << x << "," << y;
  // A picture the user sees in its own control is the stored one at every density.
  EXPECT_EQ(high.shown->Width(), low.shown->Width());
  EXPECT_EQ(high.shown->Height(), low.shown->Height());
}
