// The menu bar and its drop-downs on a dense display: every measure a whole multiple of 96 dpi's.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/MenusDraw.h"
#include "vcl/MenusMain.h"
#include "vcl/Screen.h"

using namespace vcl;

namespace {

const char* const kForm = R"(object F: TForm
  Width = 400
  Height = 300
  Caption = 'F'
  Menu = M
  PixelsPerInch = 96
  TextHeight = 16
  object M: TMainMenu
    object MFile: TMenuItem
      Caption = '&File'
    end
    object MOpt: TMenuItem
      Caption = '&Options'
      object MIcons: TMenuItem
        Caption = '&Icons'
        Checked = True
        ShortCut = 16457
      end
      object MSep: TMenuItem
        Caption = '-'
      end
      object MZoom: TMenuItem
        Caption = '&Zoom'
        ShortCut = 16474
      end
    end
  end
end
)";

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

// The form with its Options menu dropped down, as a display of that density shows it.
struct TShownMenu {
  backend::THeadlessBackend* backend = nullptr;
  TForm* form = nullptr;
  TMainMenu* menu = nullptr;

  explicit TShownMenu(int ppi) {
    auto owned = std::make_unique<backend::THeadlessBackend>(1024, 768, ppi);
    backend = owned.get();
    StartApplication(std::move(owned));
    Application->CreateForm(form, kForm, "F.dfm");
    menu = dynamic_cast<TMainMenu*>(form->FindComponent("M"));
    form->Show();
    Application->ProcessMessages();
    backend->Key(form->Surface()->Id(), 'O', kmAlt);
    Application->ProcessMessages();
    backend->Key(form->Surface()->Id(), VK_DOWN);
    Application->ProcessMessages();
    view = std::make_unique<TScreenView>(*backend, *form);
  }
  ~TShownMenu() { EndApplication(); }
  // The screen as it shows the form and its drop-down, in the form's coordinates.
  std::unique_ptr<TScreenView> view;
  std::uint32_t At(int x, int y) { return view->At(x, y); }
  int Count(const TRect& r, TColor ink) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == Rgb(ink);
    return n;
  }
  // Top and bottom rows (exclusive) holding ink inside r; {0, 0} when none does.
  std::pair<int, int> InkRows(const TRect& r, TColor ink) {
    int top = 0, bottom = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == Rgb(ink)) {
          if (!bottom) top = y;
          bottom = y + 1;
          break;
        }
    return {top, bottom};
  }
};

}  // namespace

TEST(HiDpiMenus, RowsColumnsAndFrameScaleWithTheDisplay) {
  struct Case {
    int ppi, s;
    int row, line;  // the rows grow with the menu's text, its frame and lines by whole multiples
  } cases[] = {{96, 1, 17, 8}, {120, 1, 21, 10}, {144, 1, 26, 12}, {192, 2, 34, 16}};
  for (const Case& c : cases) {
    TShownMenu shown(c.ppi);
    const int s = c.s;
    ASSERT_FALSE(shown.menu->PopupRect().IsEmpty()) << c.ppi;
    TRect icons = shown.menu->PopupRowRect(0), sep = shown.menu->PopupRowRect(1), zoom = shown.menu->PopupRowRect(2),
          popup = shown.menu->PopupRect();
    EXPECT_EQ(icons.Height(), c.row) << c.ppi;
    EXPECT_EQ(sep.Height(), c.line) << c.ppi;
    EXPECT_EQ(zoom.top, sep.bottom) << c.ppi;
    EXPECT_EQ(icons.left - popup.left, TMenuMetrics::kBorder * s) << c.ppi;
    EXPECT_EQ(popup.bottom - zoom.bottom, TMenuMetrics::kBorder * s) << c.ppi;
    // Two rings of s pixels each: light outside, highlight inside, face beyond.
    const int midY = popup.top + popup.Height() / 2;
    for (int i = 0; i < s; ++i) {
      EXPECT_EQ(shown.At(popup.left + i, midY), Rgb(cl3DLight)) << c.ppi << " ring " << i;
      EXPECT_EQ(shown.At(popup.left + s + i, midY), Rgb(clBtnHighlight)) << c.ppi << " ring " << i;
      EXPECT_EQ(shown.At(popup.right - 1 - i, midY), Rgb(cl3DDkShadow)) << c.ppi << " ring " << i;
    }
    // The separator: a shadow line over a highlight line, each s pixels thick.
    const int lineTop = sep.top + sep.Height() / 2 - s;
    for (int i = 0; i < s; ++i) {
      EXPECT_EQ(shown.At(sep.left + 10, lineTop + i), Rgb(clBtnShadow)) << c.ppi;
      EXPECT_EQ(shown.At(sep.left + 10, lineTop + s + i), Rgb(clBtnHighlight)) << c.ppi;
    }
    EXPECT_EQ(shown.At(sep.left + 10, lineTop - 1), Rgb(clMenu)) << c.ppi;
    EXPECT_EQ(shown.At(sep.left + 10, lineTop + 2 * s), Rgb(clMenu)) << c.ppi;
  }
}

namespace {

// What the drop-down shows at one density; one application lives at a time.
struct TMeasured {
  int tick = 0, zoomTick = 0;
  int barTextHeight = 0, barItemWidth = 0, rowTextHeight = 0, popupWidth = 0;
};

TMeasured Measure(int ppi) {
  TShownMenu shown(ppi);
  const int s = TScreen::PictureScaleFor(ppi);
  auto checkBox = [&](int row) {
    TRect r = shown.menu->PopupRowRect(row);
    return TRect{r.left, r.top, r.left + TScreen::TextScaleFor(TMenuMetrics::kCheckColumn, ppi), r.bottom};
  };
  auto height = [](std::pair<int, int> rows) { return rows.second - rows.first; };
  TMeasured m;
  // Down from the title lights Zoom, past the separator; Zoom is unchecked.
  m.tick = shown.Count(checkBox(0), clMenuText);
  m.zoomTick = shown.Count(checkBox(2), clHighlightText);
  TRect file = shown.menu->BarItemRect(0);
  m.barTextHeight = height(shown.InkRows(file, clMenuText));
  m.barItemWidth = file.Width();
  m.rowTextHeight = height(shown.InkRows(shown.menu->PopupRowRect(2), clHighlightText));
  m.popupWidth = shown.menu->PopupRect().Width();
  if (s > 1) backend::WritePng(shown.view->Pixels(), std::string(LUMORA_BINARY_DIR) + "/hidpi-menu-192.png");
  return m;
}

}  // namespace

// The tick is the 96-dpi tick with each pixel a block; the captions and shortcuts grow
// with the font, about twice as high and wide.
TEST(HiDpiMenus, CheckMarkAndTextsGrowAt192) {
  TMeasured low = Measure(96), high = Measure(192);
  ASSERT_GT(low.tick, 10);
  EXPECT_EQ(high.tick, 4 * low.tick);
  EXPECT_EQ(low.zoomTick, 0);
  EXPECT_EQ(high.zoomTick, 0);
  ASSERT_GT(low.barTextHeight, 4);
  EXPECT_NEAR(double(high.barTextHeight) / low.barTextHeight, 2.0, 0.35);
  EXPECT_NEAR(double(high.barItemWidth) / low.barItemWidth, 2.0, 0.35);
  ASSERT_GT(low.rowTextHeight, 4);
  EXPECT_NEAR(double(high.rowTextHeight) / low.rowTextHeight, 2.0, 0.35);
  EXPECT_NEAR(double(high.popupWidth) / low.popupWidth, 2.0, 0.35);
}

// With large fonts the menus grow with their text, as the menu font grows,
// while the tick keeps its stored pixels.
TEST(HiDpiMenus, LargeFontsGrowTheTextNotTheTick) {
  TMeasured low = Measure(96);
  ASSERT_GT(low.tick, 10);
  struct Case {
    int ppi;
    double ratio;
  } cases[] = {{120, 14.0 / 11}, {144, 17.0 / 11}};  // the menu font: 11 pixels becomes 14 and 17
  for (const Case& c : cases) {
    TMeasured m = Measure(c.ppi);
    EXPECT_EQ(m.tick, low.tick) << c.ppi;
    EXPECT_NEAR(double(m.barTextHeight) / low.barTextHeight, c.ratio, 0.15) << c.ppi;
    EXPECT_NEAR(double(m.rowTextHeight) / low.rowTextHeight, c.ratio, 0.15) << c.ppi;
    EXPECT_NEAR(double(m.popupWidth) / low.popupWidth, c.ratio, 0.15) << c.ppi;
  }
}
