// The help window's layout: word wrap inside the column, styles and links, scrolling, and a snapshot.
#include <gtest/gtest.h>

#include <algorithm>

#include "HelpEngineFixture.h"
#include "help/AnsiText.h"
#include "win/WinHelp.h"

namespace {

std::string LongParagraph() {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  return "@topic long\n@title Long\n" + text + "{link long a link over several words}\n";
}

}  // namespace

TEST_F(HelpEngineTest, TextWrapsInsideTheColumnAndNarrowerMeansMoreLines) {
  data_.Write("Long.hlp", LongParagraph());
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Long.hlp"));
  auto lines = [&] {
    std::vector<int> tops;
    for (auto& p : window_->View->Pieces()) {
      EXPECT_GE(p.box.left, help::THelpView::kMargin) << p.text;
      EXPECT_LE(p.box.right, window_->View->Width() - help::THelpView::kMargin) << p.text;
      tops.push_back(p.box.top);
    }
    std::sort(tops.begin(), tops.end());
    return std::unique(tops.begin(), tops.end()) - tops.begin();
  };
  auto wide = lines();
  EXPECT_GT(wide, 2);
  window_->SetWidth(window_->Width() / 2);
  EXPECT_GT(lines(), wide);
  // Every word is there once, in order.
  std::string shown = Shown();
  std::size_t at = 0;
  for (int i = 0; i < 60; ++i) {
    at = shown.find("word" + std::to_string(i) + " ", at);
    ASSERT_NE(at, std::string::npos) << i;
  }
}

// Paragraphs stand half a line apart, a list's items two pixels, a heading a third of a
// line more; the line being the view font's height and 4 pixels.
TEST_F(HelpEngineTest, ParagraphsListItemsAndHeadingsAreSpacedByTheirRules) {
  data_.Write("Spacing.hlp", "@topic spacing\n@title Spacing\nFirst.\n\nSecond.\n\n- one\n- two\n\n@heading Third\n");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Spacing.hlp"));
  auto top = [&](const std::string& text) {
    for (auto& p : window_->View->Pieces())
      if (p.text == text) return p.box;
    ADD_FAILURE() << "no piece " << text;
    return vcl::TRect{};
  };
  const int font = window_->View->Font().Height();
  const int line = std::max(8, (font < 0 ? -font : font) + 4);
  const vcl::TRect first = top("First."), second = top("Second."), one = top("one"), two = top("two");
  EXPECT_EQ(second.top - first.top, first.Height() + line / 2);
  EXPECT_EQ(one.top - second.top, second.Height() + line / 2);
  EXPECT_EQ(two.top - one.top, one.Height() + 2);
  EXPECT_EQ(top("Third").top - two.top, two.Height() + line / 2 + line / 3);
}

TEST_F(HelpEngineTest, StylesAndLinksReachThePieces) {
  data_.Write("Small.hlp", kSmallHelp);
  engine_->Handle(Request(HELP_CONTEXT, 10, 1));
  auto find = [&](const std::string& text) -> const help::THelpView::TPiece* {
    for (auto& p : window_->View->Pieces())
      if (p.text == text) return &p;
    return nullptr;
  };
  ASSERT_NE(find("Open"), nullptr);
  EXPECT_TRUE(find("Open")->style.Contains(vcl::fsBold));
  ASSERT_NE(find("Exit"), nullptr);
  EXPECT_TRUE(find("Exit")->style.Contains(vcl::fsItalic));
  ASSERT_NE(find("Menu commands"), nullptr);  // the title, larger than the text
  EXPECT_LT(find("Menu commands")->height, find("Open")->height);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1));
  // A link of several words is one underlined piece; a bold word inside it keeps the link.
  ASSERT_NE(find("Menu commands"), nullptr);
  EXPECT_EQ(find("Menu commands")->link, "menu");  // the file resolves numbers to ids
  EXPECT_TRUE(find("Menu commands")->style.Contains(vcl::fsUnderline));
  ASSERT_NE(find("notes"), nullptr);
  EXPECT_EQ(find("notes")->link, "notes");
  EXPECT_TRUE(find("notes")->style.Contains(vcl::fsBold));
  // Plain words of one look on one line make one piece too, and lead nowhere.
  const auto* plain = find("Start here. See");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(window_->View->LinkAt(plain->box.left + 1, plain->box.top + 1), std::nullopt);
  EXPECT_EQ(window_->View->LinkAt(find("notes")->box.left + 1, find("notes")->box.top + 1), "notes");
}

TEST_F(HelpEngineTest, ALongTopicScrollsAndANewTopicStartsAtItsTop) {
  std::string text = "@topic long\n@title Long\n";
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
  text += "@topic short\n@title Short\nShort.\n";
  data_.Write("Long.hlp", text);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Long.hlp"));
  auto* view = window_->View;
  ASSERT_TRUE(view->ScrollBarShown());
  EXPECT_GT(view->ContentHeight(), view->Height());
  // The column leaves room for the bar.
  for (auto& p : view->Pieces()) EXPECT_LE(p.box.right, view->Width() - vcl::TScrollBar::kSize);
  view->SetFocus();
  backend_->Key(Surface()->Id(), vcl::VK_NEXT);
  vcl::Application->ProcessMessages();
  EXPECT_GT(view->ScrollPos(), 0);
  backend_->Key(Surface()->Id(), vcl::VK_END);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(view->ScrollPos(), view->ContentHeight() - view->Height());
  window_->FollowLink("short");
  EXPECT_EQ(view->ScrollPos(), 0);
  EXPECT_FALSE(view->ScrollBarShown());
  // Back returns to where the reader was.
  window_->GoBack();
  EXPECT_EQ(view->ScrollPos(), view->ContentHeight() - view->Height());
}

TEST_F(HelpEngineTest, SnapshotOfTheProgramsHelpFile) {
  // The real help file, found through the data folder of a build tree.
  std::filesystem::copy_file(std::string(LUMORA_SOURCE_DIR) + "/resources/help/Lumora.hlp",
                             data_.Path() + "/Lumora.hlp");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Lumora.hlp"));
  vcl::Application->PaintAll();
  EXPECT_EQ(Surface()->Title(), "Lumora Help");
  backend::WritePng(Surface()->Pixels(), std::string(LUMORA_BINARY_DIR) + "/help-contents.png");
  // Links are drawn in the link colour somewhere in the view.
  int linkPixels = 0;
  auto& dib = Surface()->Pixels();
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x)
      if (Surface()->PixelAt(x, y) == 0x008000) ++linkPixels;
  EXPECT_GT(linkPixels, 50);
  engine_->Handle(Request(HELP_CONTEXT, 10, 1, "Lumora.hlp"));
  vcl::Application->PaintAll();
  EXPECT_EQ(window_->Current().title, "Menu commands");
  backend::WritePng(Surface()->Pixels(), std::string(LUMORA_BINARY_DIR) + "/help-topic10.png");
  engine_->Handle(Request(HELP_CONTEXT, 77, 1, "Lumora.hlp"));
  vcl::Application->PaintAll();
  backend::WritePng(Surface()->Pixels(), std::string(LUMORA_BINARY_DIR) + "/help-unknown.png");
}

TEST(HelpAnsiText, Utf8BecomesTheCanvasCodePage) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xE9"},                  // Latin-1 range: the same byte
      {"\xE2\x80\xA2 \xE2\x82\xAC", "\x95 \x80"},  // bullet and euro from the 0x80 block
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xE4\xB8\xAD|\xF0\x9F\x98\x80", "?|?"},    // not in the code page: one '?' each
      {"\xC2\x81", "?"},                           // U+0081 has no place either
      {"a\xFF"
       "b\xC3",
       "a?b?"},  // stray and cut-short bytes
  };
  for (auto& c : cases) EXPECT_EQ(help::Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST_F(HelpEngineTest, AWordWiderThanTheColumnIsCutToFit) {
  std::string word(400, 'W');
  data_.Write("Wide.hlp", "@topic w\n@title W\nBefore " + word + " after.\n");
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Wide.hlp"));
  std::string joined;
  int lines = 0;
  for (auto& p : window_->View->Pieces()) {
    EXPECT_LE(p.box.right, window_->View->Width() - help::THelpView::kMargin) << p.text.size();
    if (p.text.find('W') != std::string::npos && p.text != "W") {
      ++lines;
      for (char c : p.text)
        if (c == 'W') joined += c;
    }
  }
  EXPECT_EQ(joined, word);  // nothing lost in the cuts
  EXPECT_GT(lines, 2);
}

TEST_F(HelpEngineTest, TheWheelScrolls) {
  std::string text = "@topic long\n@title Long\n";
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
  data_.Write("Long.hlp", text);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Long.hlp"));
  vcl::TPoint at = window_->View->ClientToWindow({50, 50});
  vcl::TBackendEvent wheel;
  wheel.kind = vcl::TEventKind::MouseWheel;
  wheel.surface = Surface()->Id();
  wheel.x = at.x;
  wheel.y = at.y;
  wheel.wheel = -2;  // towards the user: down the topic
  backend_->Push(wheel);
  vcl::Application->ProcessMessages();
  int down = window_->View->ScrollPos();
  EXPECT_GT(down, 0);
  wheel.wheel = 5;
  backend_->Push(wheel);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(window_->View->ScrollPos(), 0);
}

TEST_F(HelpEngineTest, TheTopicHasTheKeyboardAndTheBarsArrowScrolls) {
  std::string text = "@topic long\n@title Long\n";
  for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
  data_.Write("Long.hlp", text);
  engine_->Handle(Request(HELP_CONTENTS, 0, 1, "Long.hlp"));
  vcl::Application->ProcessMessages();
  // Without clicking first: the arrow keys are the topic's.
  backend_->Key(Surface()->Id(), vcl::VK_DOWN);
  vcl::Application->ProcessMessages();
  int byKey = window_->View->ScrollPos();
  EXPECT_GT(byKey, 0);
  // The bar's lower arrow, in the bottom right corner of the view.
  auto* view = window_->View;
  vcl::TPoint arrow = view->ClientToWindow({view->Width() - 8, view->Height() - 8});
  backend_->Click(Surface()->Id(), arrow.x, arrow.y);
  vcl::Application->ProcessMessages();
  EXPECT_GT(view->ScrollPos(), byKey);
}
