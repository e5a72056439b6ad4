// The help view on a dense display: its scroll bar as thick as every other bar there.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "help/HelpFile.h"
#include "help/HelpView.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

namespace {

// A view 300 x 200 (at 96 dpi) showing a topic too long for it.
struct TShownHelp {
  vcl::TForm* form = nullptr;
  help::THelpView* view = nullptr;
  int s = 1;

  explicit TShownHelp(int ppi) {
    vcl::StartApplication(std::make_unique<backend::THeadlessBackend>(1024, 768, ppi));
    s = vcl::TScreen::PictureScaleFor(ppi);
    vcl::Application->CreateForm(form, "object F: TForm\n  ClientWidth = 700\n  ClientHeight = 500\nend\n", "F.dfm");
    std::string text = "@help Long\n@topic long\n@title Long\n";
    for (int i = 0; i < 60; ++i) text += "Paragraph " + std::to_string(i) + " with a few words to wrap.\n\n";
    help::HelpFile file = help::HelpFile::Parse(text, "Long.hlp");
    view = new help::THelpView(form);
    view->SetParent(form);
    view->SetBounds(0, 0, 300 * s, 200 * s);
    view->SetTopic(file.Contents());
    form->Show();
    vcl::Application->ProcessMessages();
  }
  ~TShownHelp() { vcl::EndApplication(); }
};

}  // namespace

TEST(HelpViewHiDpi, TheScrollBarIsAsThickAsTheOthersAndTheTextLeavesItRoom) {
  for (int ppi : {96, 192}) {
    SCOPED_TRACE(ppi);
    TShownHelp shown(ppi);
    ASSERT_TRUE(shown.view->ScrollBarShown());
    const int bar = vcl::TScrollBar::kSize * shown.s;
    EXPECT_EQ(vcl::TScrollBar::Size(), bar);
    int rightmost = 0;
    for (auto& p : shown.view->Pieces()) rightmost = std::max<int>(rightmost, p.box.right);
    EXPECT_LE(rightmost, shown.view->Width() - bar);
    EXPECT_GT(rightmost, 0);
    // The bar's lower arrow fills its corner: a click a bar's width from the edge scrolls.
    const int before = shown.view->ScrollPos();
    shown.view->DispatchMouseDown(vcl::mbLeft, {vcl::ssLeft}, shown.view->Width() - bar + 1, shown.view->Height() - 2,
                                  false);
    shown.view->DispatchMouseUp(vcl::mbLeft, {}, shown.view->Width() - bar + 1, shown.view->Height() - 2);
    EXPECT_GT(shown.view->ScrollPos(), before);
  }
}
