// TBitBtn: the OK kind, Enter as the default button, ModalResult closing a modal form, Esc, drawing.
#include <gtest/gtest.h>

#include <functional>

#include "HeadlessFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ButtonsBitBtn.h"
#include "vcl/Canvas.h"
#include "vcl/ClassRegistry.h"

using namespace vcl;

namespace {

// The About box's button with a second, focusable button beside it.
const char* const kDialog = R"(object Dlg: TForm
  ActiveControl = OKButton
  BorderStyle = bsDialog
  Caption = 'About'
  ClientWidth = 298
  ClientHeight = 281
  Position = poScreenCenter
  object OKButton: TBitBtn
    Left = 110
    Top = 239
    Width = 77
    Height = 27
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 1
    Kind = bkOK
    Margin = 2
    Spacing = -1
  end
  object Other: TBitBtn
    Left = 10
    Top = 239
    Width = 77
    Height = 27
    Caption = '&Other'
    TabOrder = 0
  end
end
)";

std::uint32_t Rgb(TColor c) {
  COLORREF ref = ColorToRGB(c);
  return (GetRValue(ref) << 16) | (GetGValue(ref) << 8) | GetBValue(ref);
}

class BitBtnTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application->CreateForm(dlg_, kDialog, "Dlg.dfm");
    ok_ = dynamic_cast<TBitBtn*>(dlg_->FindComponent("OKButton"));
    other_ = dynamic_cast<TBitBtn*>(dlg_->FindComponent("Other"));
    ASSERT_NE(ok_, nullptr);
    ok_->OnClick = [this](TObject*) { ++okClicks_; };
    other_->OnClick = [this](TObject*) { ++otherClicks_; };
  }
  // Shows the dialog modally; script runs once the dialog is up and may push input.
  TModalResult RunModal(std::function<void()> script) {
    bool done = false;
    backend_->SetIdleScript([&] {
      if (done || Screen->ActiveForm() != dlg_) return false;
      done = true;
      script();
      return true;
    });
    TModalResult result = dlg_->ShowModal();
    backend_->SetIdleScript(nullptr);
    return result;
  }
  std::uint32_t Surface() { return dlg_->Surface()->Id(); }

  TForm* dlg_ = nullptr;
  TBitBtn* ok_ = nullptr;
  TBitBtn* other_ = nullptr;
  int okClicks_ = 0, otherClicks_ = 0;
};

}  // namespace

TEST_F(BitBtnTest, OkKindBringsCaptionGlyphAndRoles) {
  EXPECT_EQ(ok_->Caption(), "OK");
  EXPECT_TRUE(ok_->Default());
  EXPECT_FALSE(ok_->Cancel());
  EXPECT_EQ(ok_->ModalResult(), mrOk);
  EXPECT_EQ(ok_->NumGlyphs(), 2);
  EXPECT_EQ(ok_->Glyph().Width(), 36);
  EXPECT_EQ(ok_->Glyph().Height(), 18);
  EXPECT_EQ(ok_->Margin(), 2);
  EXPECT_EQ(ok_->Spacing(), -1);
  EXPECT_EQ(other_->ModalResult(), mrNone);
}

// Enter on the focused OK button closes the modal box with OK and runs its click once.
TEST_F(BitBtnTest, EnterClosesWithOk) {
  TModalResult result = RunModal([&] { backend_->Key(Surface(), VK_RETURN); });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(okClicks_, 1);
  EXPECT_FALSE(dlg_->Visible());
}

// A click on OK closes the box; the same box can be shown again.
TEST_F(BitBtnTest, ClickClosesWithOk) {
  for (int round = 0; round < 2; ++round) {
    TModalResult result = RunModal([&] {
      TPoint p = ok_->ClientToWindow({30, 12});
      backend_->Click(Surface(), p.x, p.y);
    });
    EXPECT_EQ(result, mrOk);
    backend_->Advance(1000);
  }
  EXPECT_EQ(okClicks_, 2);
}

// Enter reaches the default button from another control that leaves it alone; Esc does
// nothing without a cancel button; the close box gives Cancel.
TEST_F(BitBtnTest, DefaultAndCancelRoles) {
  TModalResult result = RunModal([&] {
    backend_->Key(Surface(), VK_ESCAPE);
    backend_->Push({.kind = TEventKind::Close, .surface = Surface()});
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(okClicks_, 0);

  // The focused button takes Enter itself, instead of the default one.
  dlg_->SetActiveControl(other_);
  TForm* shown = dlg_;
  bool done = false;
  backend_->SetIdleScript([&] {
    if (done || Screen->ActiveForm() != shown) return false;
    done = true;
    other_->SetFocus();
    backend_->Key(Surface(), VK_RETURN);
    backend_->Push({.kind = TEventKind::Close, .surface = Surface()});
    return true;
  });
  EXPECT_EQ(dlg_->ShowModal(), mrCancel);
  EXPECT_EQ(otherClicks_, 1);
  EXPECT_EQ(okClicks_, 0);
}

// A press released outside does nothing; Space presses the focused button.
TEST_F(BitBtnTest, PressRules) {
  dlg_->Show();
  Application->ProcessMessages();
  TPoint in = ok_->ClientToWindow({30, 12}), out = ok_->ClientToWindow({30, 60});
  backend_->MouseMove(Surface(), in.x, in.y);
  backend_->MouseDown(Surface(), in.x, in.y);
  Application->ProcessMessages();
  EXPECT_TRUE(ok_->Pressed());
  backend_->MouseMove(Surface(), out.x, out.y, kmLeft);
  Application->ProcessMessages();
  EXPECT_FALSE(ok_->Pressed());
  backend_->MouseUp(Surface(), out.x, out.y);
  Application->ProcessMessages();
  EXPECT_EQ(okClicks_, 0);
  backend_->Key(Surface(), VK_SPACE);
  Application->ProcessMessages();
  EXPECT_EQ(okClicks_, 1);
  EXPECT_EQ(dlg_->ModalResult(), mrOk);
}

// Drawn: the black line of the default button, the glyph at the margin, the focus rectangle.
TEST_F(BitBtnTest, Looks) {
  dlg_->Show();
  Application->ProcessMessages();
  auto* s = SurfaceOf(*dlg_);
  backend::WritePng(s->Pixels(), std::string(LUMORA_BINARY_DIR) + "/bitbtn-ok.png");
  TPoint o = ok_->ClientToWindow({0, 0});
  EXPECT_EQ(s->PixelAt(o.x, o.y), Rgb(clWindowFrame));
  EXPECT_EQ(s->PixelAt(o.x + 1, o.y + 1), Rgb(cl3DLight));
  // The check mark's green lies within the glyph's 18 x 18 square, two pixels in from the frame.
  int green = 0, outside = 0;
  for (int y = 0; y < ok_->Height(); ++y)
    for (int x = 0; x < ok_->Width(); ++x) {
      std::uint32_t p = s->PixelAt(o.x + x, o.y + y);
      bool isGreen = ((p >> 8) & 0xFF) > 0x60 && ((p >> 16) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
      bool inGlyph = x >= 4 && x < 4 + 18 && y >= (27 - 18) / 2 && y < (27 - 18) / 2 + 18;
      (inGlyph ? green : outside) += isGreen;
    }
  EXPECT_GT(green, 20);
  EXPECT_EQ(outside, 0);
  // The focus rectangle: dots four pixels in.
  int dots = 0;
  for (int x = 4; x < ok_->Width() - 4; ++x) dots += s->PixelAt(o.x + x, o.y + 4) != Rgb(clBtnFace);
  EXPECT_GT(dots, 10);
}

// A disabled button takes neither Enter nor Space, even while it still has the focus,
// and shows the grey image of its glyph.
TEST_F(BitBtnTest, DisabledButtonDoesNothing) {
  dlg_->Show();
  Application->ProcessMessages();
  ASSERT_EQ(dlg_->ActiveControl(), ok_);
  ok_->SetEnabled(false);
  backend_->Key(Surface(), VK_RETURN);
  backend_->Key(Surface(), VK_SPACE);
  Application->ProcessMessages();
  EXPECT_EQ(okClicks_, 0);
  EXPECT_EQ(dlg_->ModalResult(), mrNone);
  auto* s = SurfaceOf(*dlg_);
  TPoint o = ok_->ClientToWindow({0, 0});
  int green = 0;
  for (int y = 0; y < ok_->Height(); ++y)
    for (int x = 0; x < ok_->Width(); ++x) {
      std::uint32_t p = s->PixelAt(o.x + x, o.y + y);
      green += ((p >> 8) & 0xFF) > 0x60 && ((p >> 16) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
    }
  EXPECT_EQ(green, 0);
}

TEST(AccessKeys, TheCharacterAfterASingleAmpersand) {
  struct Case {
    WORD key;
    const char* caption;
    bool accel;
  };
  const Case cases[] = {
      {'B', "&Back", true},   {'B', "&back", true},      {'A', "&Back", false},
      {'C', "Back", false},   {'C', "Con&tents", false}, {'T', "Con&tents", true},
      {'B', "&&Back", false}, {'B', "a&&b&B", true},     {'B', "Back&", false},
  };
  for (auto& c : cases) EXPECT_EQ(IsAccel(c.key, c.caption), c.accel) << c.caption << " " << char(c.key);
}

// Alt with the button's access key clicks it from anywhere in the window; not with Ctrl,
// not the key alone, not while the button is disabled.
TEST_F(BitBtnTest, AltWithTheAccessKeyClicks) {
  dlg_->Show();
  dlg_->SetActiveControl(ok_);
  Application->ProcessMessages();
  struct Step {
    int key;
    unsigned modifiers;
    bool enabled;
    int clicks;
  };
  const Step steps[] = {
      {'O', kmAlt, true, 1}, {'O', kmAlt | kmShift, true, 2}, {'O', kmAlt | kmCtrl, true, 2},
      {'O', 0, true, 2},     {'X', kmAlt, true, 2},           {'O', kmAlt, false, 2},
  };
  for (auto& s : steps) {
    other_->SetEnabled(s.enabled);
    backend_->Key(Surface(), s.key, s.modifiers);
    Application->ProcessMessages();
    EXPECT_EQ(otherClicks_, s.clicks) << char(s.key) << " " << s.modifiers;
  }
  EXPECT_EQ(okClicks_, 0);
  EXPECT_EQ(dlg_->ActiveControl(), ok_);  // the focus stays where it was
}

namespace {

// Counts the repaints a button asks for.
template <class Button>
class TCounting : public Button {
 public:
  using Button::Button;
  void Invalidate() override {
    ++invalidated;
    Button::Invalidate();
  }
  int invalidated = 0;
};

// Each layout setter repaints for a new value and returns at once for the same one, on
// both kinds of button alike.
template <class Button>
void ExpectSettersRepaintOnlyOnChange() {
  TCounting<Button> b(nullptr);
  const struct {
    const char* what;
    std::function<void()> set;
  } steps[] = {
      {"layout", [&] { b.SetLayout(blGlyphTop); }},
      {"margin", [&] { b.SetMargin(7); }},
      {"spacing", [&] { b.SetSpacing(9); }},
  };
  for (const auto& step : steps) {
    b.invalidated = 0;
    step.set();
    EXPECT_EQ(b.invalidated, 1) << step.what << ": a new value";
    step.set();
    EXPECT_EQ(b.invalidated, 1) << step.what << ": the same value again";
  }
}

}  // namespace

TEST_F(BitBtnTest, LayoutSettersRepaintOnlyOnChange) {
  ExpectSettersRepaintOnlyOnChange<TBitBtn>();
  ExpectSettersRepaintOnlyOnChange<TSpeedButton>();
}

// A component of the wrong class is named by its class, not by a compiler's type name.
TEST_F(BitBtnTest, AWrongClassIsNamedInTheSystemsWords) {
  TSpeedButton button(nullptr);
  button.SetName("Speedy");
  try {
    TClassInfo::Cast<TBitBtn>(button);
    ADD_FAILURE() << "cast to the wrong class succeeded";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "component 'Speedy' is not a TBitBtn");
  }
}
