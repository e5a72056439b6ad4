// The help window from the keyboard: Tab through a topic's links with a visible focus, Enter to follow, the buttons'
// access keys.
#include <gtest/gtest.h>

#include "HelpEngineFixture.h"
#include "vcl/ButtonsBitBtn.h"
#include "win/WinHelp.h"

namespace {

class HelpKeysTest : public HelpEngineTest {
 protected:
  void Press(int key, unsigned modifiers = 0) {
    backend_->Key(Surface()->Id(), key, modifiers);
    vcl::Application->ProcessMessages();
  }
  // The pieces of the focused link.
  std::vector<help::THelpView::TPiece> FocusedPieces() const {
    std::vector<help::THelpView::TPiece> out;
    for (auto& p : window_->View->Pieces())
      if (p.anchor >= 0 && p.anchor == window_->View->FocusedLink()) out.push_back(p);
    return out;
  }
  // The view's pixels as last presented.
  std::vector<std::uint32_t> ViewPixels() {
    vcl::Application->PaintAll();
    std::vector<std::uint32_t> px;
    auto* view = window_->View;
    for (int y = 0; y < view->Height(); ++y)
      for (int x = 0; x < view->Width(); ++x) {
        vcl::TPoint p = view->ClientToWindow({x, y});
        px.push_back(Surface()->PixelAt(p.x, p.y));
      }
    return px;
  }
};

}  // namespace

TEST_F(HelpKeysTest, TabGoesRoundTheLinksAndEnterFollowsTheFocusedOne) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  auto* view = window_->View;
  ASSERT_EQ(view->LinkCount(), 2);  // "the {b notes}" is one link in two looks
  EXPECT_EQ(view->FocusedLink(), -1);
  struct Step {
    int key;
    unsigned modifiers;
    int focused;
    const char* target;
  };
  const Step steps[] = {
      {vcl::VK_TAB, 0, 0, "menu"},
      {vcl::VK_TAB, 0, 1, "notes"},
      {vcl::VK_TAB, 0, 0, "menu"},              // round to the first
      {vcl::VK_TAB, vcl::kmShift, 1, "notes"},  // and back round to the last
      {vcl::VK_TAB, vcl::kmShift, 0, "menu"},
      {vcl::VK_DOWN, 0, 0, "menu"},  // scrolling keys leave the focus where it is
  };
  for (auto& s : steps) {
    Press(s.key, s.modifiers);
    EXPECT_EQ(view->FocusedLink(), s.focused) << s.key << " " << s.modifiers;
    EXPECT_EQ(view->FocusedTarget(), s.target);
  }
  EXPECT_EQ(window_->ActiveControl(), view);  // Tab stays within the topic
  Press(vcl::VK_TAB);
  Press(vcl::VK_RETURN);
  EXPECT_EQ(window_->Current().id, "notes");
  // A new topic starts with no link focused.
  EXPECT_EQ(view->FocusedLink(), -1);
  Press(vcl::VK_RETURN);  // nothing to follow
  EXPECT_EQ(window_->Current().id, "notes");
  Press(vcl::VK_TAB);
  EXPECT_EQ(view->FocusedTarget(), "contents");
  Press(vcl::VK_RETURN);
  EXPECT_EQ(window_->Current().id, "contents");
}

TEST_F(HelpKeysTest, TheFocusedLinkIsBoxedWhileTheViewHasTheKeyboard) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  auto before = ViewPixels();
  Press(vcl::VK_TAB);
  Press(vcl::VK_TAB);
  auto focused = ViewPixels();
  backend::WritePng(Surface()->Pixels(), std::string(LUMORA_BINARY_DIR) + "/help-focus.png");
  // What changed is the dotted frame just around the focused link, one for the line it
  // stands on whatever looks its text has, and enough of it to see.
  auto boxes = window_->View->FocusBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  auto pieces = FocusedPieces();
  ASSERT_EQ(pieces.size(), 2u);  // "the" and the bold "notes"
  EXPECT_EQ(boxes[0].left, pieces.front().box.left - 1);
  EXPECT_EQ(boxes[0].right, pieces.back().box.right + 1);
  const vcl::TRect frame = boxes[0];
  const int width = window_->View->Width();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == focused[i]) continue;
    ++changed;
    int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    bool inside = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
    bool border = x == frame.left || x == frame.right - 1 || y == frame.top || y == frame.bottom - 1;
    EXPECT_TRUE(inside && border) << "pixel " << x << "," << y << " changed away from the link's frame";
  }
  EXPECT_GT(changed, (frame.right - frame.left + frame.bottom - frame.top) * 2 / 3);
  // With the keyboard elsewhere (the Contents button), the frame goes.
  window_->BtnContents->SetFocus();
  EXPECT_EQ(ViewPixels(), before);
  EXPECT_EQ(window_->View->FocusedLink(), 1);  // and comes back with the keyboard
  window_->View->SetFocus();
  EXPECT_EQ(ViewPixels(), focused);
}

TEST_F(HelpKeysTest, AFocusedLinkOutOfViewIsScrolledIntoIt) {
  std::string text = "@topic long\n@title Long\n{link end To the end}\n\n";
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
  text += "{link long Back to the top}\n\n@topic end\n@title End\nEnd.\n";
  data_.Write("Long.hlp", text);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Long.hlp"));
  auto* view = window_->View;
  Press(vcl::VK_TAB);
  EXPECT_EQ(view->ScrollPos(), 0);
  Press(vcl::VK_TAB);
  ASSERT_EQ(view->FocusedTarget(), "long");
  auto pieces = FocusedPieces();
  ASSERT_FALSE(pieces.empty());
  EXPECT_GT(view->ScrollPos(), 0);
  EXPECT_GE(pieces.front().box.top, view->ScrollPos());
  EXPECT_LE(pieces.back().box.bottom, view->ScrollPos() + view->Height());
  Press(vcl::VK_TAB);  // round to the first, at the top
  EXPECT_EQ(view->ScrollPos(), 0);
}

TEST_F(HelpKeysTest, ContentsAndBackKeepTheirAccessKeys) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  EXPECT_EQ(window_->BtnContents->Caption(), "&Contents");
  EXPECT_EQ(window_->BtnBack->Caption(), "&Back");
  Press(vcl::VK_TAB);
  Press(vcl::VK_TAB);
  Press(vcl::VK_RETURN);
  ASSERT_EQ(window_->Current().id, "notes");
  Press('C', vcl::kmAlt);
  EXPECT_EQ(window_->Current().id, "contents");
  Press('B', vcl::kmAlt);
  EXPECT_EQ(window_->Current().id, "notes");
  Press('B', vcl::kmAlt);
  EXPECT_EQ(window_->Current().id, "contents");
  EXPECT_FALSE(window_->BtnBack->Enabled());
  Press('B', vcl::kmAlt);  // nothing further back
  EXPECT_EQ(window_->Current().id, "contents");
  Press('C');  // the letter alone is not the access key
  EXPECT_EQ(window_->View->FocusedLink(), -1);
  EXPECT_EQ(window_->ActiveControl(), window_->View);
}
