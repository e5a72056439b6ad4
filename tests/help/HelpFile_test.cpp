// Tests of the help file parser: structure, markup, every kind of malformed input.
#include "help/HelpFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace help {
namespace {

// Every test goes through this helper, so errors carry the source name "test.hlp" that
// ReportsLineAndCause expects at the start of each message.
HelpFile Parse(const std::string& text) { return HelpFile::Parse(text, "test.hlp"); }

const char* const Sample =
    "# a comment\n"
    "@help Sample Help\n"
    "\n"
    "@topic start\n"
    "@title Start\n"
    "@contents\n"
    "First line\n"
    "  continues   here.\n"
    "\n"
    "@heading The {i list}\n"
    "- one {b bold} item\n"
    "- two, see {link 10 menus}\n"
    "  and {link other {b the} other}.\n"
    "\n"
    "@topic other\n"
    "@context 10\n"
    "@title Other topic\n"
    "Back to {link start the start}.\n";

TEST(HelpFileStructure, TopicsTitlesContextsAndContents) {
  HelpFile file = Parse(Sample);
  EXPECT_EQ(file.Title(), "Sample Help");
  ASSERT_EQ(file.Topics().size(), 2u);
  const HelpTopic& start = file.Topics()[0];
  EXPECT_EQ(start.id, "start");
  EXPECT_EQ(start.title, "Start");
  // Zero stands for a topic without @context, which is why @context 0 is refused as input and
  // FindContext(0) below finds nothing, although this topic holds 0.
  EXPECT_EQ(start.context, 0);
  EXPECT_TRUE(start.contents);
  // The comment and the blank line at the top count as lines too, so the number matches what an
  // editor shows.
  EXPECT_EQ(start.line, 4);
  // Compared by address: Contents, FindContext and FindId give the element inside Topics(), not a
  // copy of it.
  EXPECT_EQ(&file.Contents(), &start);
  EXPECT_EQ(file.FindContext(10), &file.Topics()[1]);
  EXPECT_EQ(file.FindContext(0), nullptr);
  EXPECT_EQ(file.FindContext(20), nullptr);
  EXPECT_EQ(file.FindId("other"), &file.Topics()[1]);
  // Ids are matched with case.
  EXPECT_EQ(file.FindId("Other"), nullptr);
}

TEST(HelpFileStructure, ParagraphKindsLinesAndWhitespace) {
  HelpFile file = Parse(Sample);
  const std::vector<HelpParagraph>& ps = file.Topics()[0].paragraphs;
  ASSERT_EQ(ps.size(), 4u);
  EXPECT_EQ(ps[0].kind, HelpParagraphKind::Text);
  // The line break and the runs of blanks each become one space, and the indent of the second line
  // leaves no trace.
  EXPECT_EQ(ps[0].PlainText(), "First line continues here.");
  EXPECT_EQ(ps[0].line, 7);
  EXPECT_EQ(ps[1].kind, HelpParagraphKind::Heading);
  // PlainText joins the text of the runs and drops the markup, so "{i list}" leaves just "list".
  EXPECT_EQ(ps[1].PlainText(), "The list");
  EXPECT_EQ(ps[2].kind, HelpParagraphKind::Item);
  EXPECT_EQ(ps[2].PlainText(), "one bold item");
  // An item runs on over indented lines up to the next item or blank line.
  EXPECT_EQ(ps[3].kind, HelpParagraphKind::Item);
  EXPECT_EQ(ps[3].PlainText(), "two, see menus and the other.");
  EXPECT_EQ(ps[3].line, 12);
}

// The blank line has to end the list state as well as the last item; otherwise "After the list."
// would become part of item "two" or an item of its own.
TEST(HelpFileStructure, TheParagraphAfterAListIsText) {
  HelpFile file = Parse("@topic start\n@title Start\n- one\n- two\n\nAfter the list.\n\nAnd on.\n");
  const std::vector<HelpParagraph>& ps = file.Topics()[0].paragraphs;
  ASSERT_EQ(ps.size(), 4u);
  EXPECT_EQ(ps[1].kind, HelpParagraphKind::Item);
  EXPECT_EQ(ps[2].kind, HelpParagraphKind::Text);
  EXPECT_EQ(ps[2].PlainText(), "After the list.");
  EXPECT_EQ(ps[3].kind, HelpParagraphKind::Text);
}

TEST(HelpFileMarkup, RunsCarryStyleAndResolvedLinks) {
  HelpFile file = Parse(Sample);
  const std::vector<HelpRun>& item = file.Topics()[0].paragraphs[3].runs;
  // The fields are text, bold, italic and the id of the linked topic. The link written as context
  // 10 carries the id "other", so a reader of the runs never sees the number. The bold word inside
  // the second link splits it into two runs, and both keep the target.
  std::vector<HelpRun> expected = {
      {"two, see ", false, false, ""}, {"menus", false, false, "other"},  {" and ", false, false, ""},
      {"the", true, false, "other"},   {" other", false, false, "other"}, {".", false, false, ""},
  };
  EXPECT_EQ(item, expected);
  std::vector<HelpRun> bold = {{"one ", false, false, ""}, {"bold", true, false, ""}, {" item", false, false, ""}};
  EXPECT_EQ(file.Topics()[0].paragraphs[2].runs, bold);
}

TEST(HelpFileMarkup, NestingEscapesAndBackslashes) {
  // A backslash is dropped only before a character that has a meaning in markup, here braces,
  // backslash, #, - and @. Before the p of "pictures", the o of "old" or the end of the text it
  // stays, so ordinary paths need no doubling. The escaped dash opens the second line, where a
  // plain "- " would start an item.
  HelpFile file = Parse(
      "@topic t\n@title T\n"
      "{b {i both} b}\\{x\\} \\\\ c:\\pictures\\old \\#\n"
      "\\- \\@ end\\\n");
  std::vector<HelpRun> expected = {
      {"both", true, true, ""}, {" b", true, false, ""}, {"{x} \\ c:\\pictures\\old # - @ end\\", false, false, ""}};
  EXPECT_EQ(file.Topics()[0].paragraphs[0].runs, expected);
}

TEST(HelpFileMarkup, EveryRunOfALinkByContextIsResolved) {
  HelpFile file = Parse("@topic t\n@title T\n@context 4\n{link 4 a {b b} c}\n");
  // The target "4" is replaced by "t" in all three runs, not just in the first or the last one.
  std::vector<HelpRun> expected = {{"a ", false, false, "t"}, {"b", true, false, "t"}, {" c", false, false, "t"}};
  EXPECT_EQ(file.Topics()[0].paragraphs[0].runs, expected);
}

TEST(HelpFileMarkup, AdjacentLinksToOneTopicStaySeparate) {
  HelpFile file = Parse("@topic t\n@title T\n{link t a}{link t b}\n");
  // Both runs have the same style and target, so joining neighbours by comparing their fields
  // would give one run "ab" and turn two links into one.
  std::vector<HelpRun> expected = {{"a", false, false, "t"}, {"b", false, false, "t"}};
  EXPECT_EQ(file.Topics()[0].paragraphs[0].runs, expected);
}

TEST(HelpFileMarkup, MarkupMaySpanLinesOfOneParagraph) {
  HelpFile file = Parse("@topic t\n@title T\n{b one\ntwo}\n");
  // The line break inside the group becomes a space within the same run; the join does not split
  // the bold text.
  std::vector<HelpRun> expected = {{"one two", true, false, ""}};
  EXPECT_EQ(file.Topics()[0].paragraphs[0].runs, expected);
}

TEST(HelpFileStructure, ContentsFallsBackToFirstTopic) {
  // Neither topic has @contents, so the first one in file order serves. A topic with a title and
  // no text is valid and has an empty paragraph list.
  HelpFile file = Parse("@topic a\n@title A\n@topic b\n@title B\n@context 7\n");
  EXPECT_EQ(file.Contents().id, "a");
  EXPECT_TRUE(file.Topics()[0].paragraphs.empty());
}

TEST(HelpFileStructure, LeadingByteOrderMarkIsSkipped) {
  HelpFile file = Parse("\xEF\xBB\xBF@help H\n@topic a\n@title A\n");
  EXPECT_EQ(file.Title(), "H");
  EXPECT_THROW(Parse("@help H\n\xEF\xBB\xBF@topic a\n@title A\n"), EHelpFileError);
}

TEST(HelpFileStructure, CrLfTabsAndCommentsInsideParagraphs) {
  // The comment line neither ends the paragraph nor adds text to it, so "two" and "three" are
  // joined by one space. The carriage return belongs to the line end and a tab counts as a blank.
  HelpFile file = Parse("@topic a\r\n@title A\r\none\ttwo\r\n# not text\r\nthree\r\n");
  ASSERT_EQ(file.Topics()[0].paragraphs.size(), 1u);
  EXPECT_EQ(file.Topics()[0].paragraphs[0].PlainText(), "one two three");
}

// One malformed text with the error it must give. The name also becomes part of the test's name,
// so it must stay unique after its spaces are turned into underscores.
struct BadCase {
  const char* name;
  std::string text;
  int line;
  // Only a fragment of the message, looked up anywhere in it; the position in front is checked
  // separately.
  const char* message;
};

class HelpFileErrors : public testing::TestWithParam<BadCase> {};

TEST_P(HelpFileErrors, ReportsLineAndCause) {
  const BadCase& c = GetParam();
  try {
    Parse(c.text);
    // FAIL leaves the test at once, so it is reached only when Parse accepted the text. An
    // exception of another type is not caught here and fails the test as well.
    FAIL() << "no error for " << c.name;
  } catch (const EHelpFileError& e) {
    EXPECT_EQ(e.Line(), c.line) << e.Message();
    std::string prefix = "test.hlp(" + std::to_string(c.line) + "): ";
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
  }
}

const std::string T = "@topic t\n@title T\n";  // lines 1 and 2

// The line is where the cause stands, not where it is noticed: an unclosed tag gives the line of
// its opening brace, though it shows only at the blank line or the next @topic, and a missing
// title gives the line of its @topic. 2147483648 is one more than a 32-bit int holds. The NUL case
// passes its length of 4, since a plain literal would end at the zero byte. C0 AF spells '/' in
// two bytes, ED A0 80 is the surrogate D800, and E2 82 lacks its third byte.
INSTANTIATE_TEST_SUITE_P(
    Malformed, HelpFileErrors,
    testing::Values(BadCase{"empty", "", 1, "no topic"}, BadCase{"only comments", "# x\n\n", 2, "no topic"},
                    BadCase{"text before topic", "hello\n", 1, "text outside a topic"},
                    BadCase{"title before topic", "@title X\n", 1, "@title outside a topic"},
                    BadCase{"unknown directive", T + "@tittle X\n", 3, "unknown directive '@tittle'"},
                    BadCase{"help after topic", T + "@help X\n", 3, "@help must come once"},
                    BadCase{"help twice", "@help A\n@help B\n", 2, "@help must come once"},
                    BadCase{"help without title", "@help\n", 1, "needs the file's title"},
                    BadCase{"bad id", "@topic 9lives\n", 1, "not a valid topic id"},
                    BadCase{"id with space", "@topic a b\n", 1, "not a valid topic id"},
                    BadCase{"missing id", "@topic\n", 1, "not a valid topic id"},
                    BadCase{"duplicate id", T + "@topic t\n", 3, "defined twice"},
                    BadCase{"no title", "@topic a\ntext\n", 1, "has no @title"},
                    BadCase{"second title", T + "@title U\n", 3, "second @title"},
                    BadCase{"empty title", "@topic a\n@title   \n", 2, "@title needs a text"},
                    BadCase{"title after text", T + "text\n\n@title U\n", 5, "must come before the topic's text"},
                    BadCase{"context not a number", T + "@context ten\n", 3, "not a context number"},
                    BadCase{"context zero", T + "@context 0\n", 3, "not a context number"},
                    BadCase{"context negative", T + "@context -5\n", 3, "not a context number"},
                    BadCase{"context too large", T + "@context 2147483648\n", 3, "not a context number"},
                    BadCase{"second context", T + "@context 1\n@context 2\n", 4, "second @context"},
                    BadCase{"duplicate context", T + "@context 5\n@topic u\n@title U\n@context 5\n", 6, "used twice"},
                    BadCase{"contents twice", T + "@contents\n@topic u\n@title U\n@contents\n", 6,
                            "second topic is marked"},
                    BadCase{"contents argument", T + "@contents yes\n", 3, "takes no argument"},
                    BadCase{"empty heading", T + "@heading\n", 3, "@heading needs a text"},
                    BadCase{"unknown tag", T + "x {u y}\n", 3, "unknown markup '{u'"},
                    BadCase{"tag without text", T + "x {b\n", 3, "needs a tag and a space"},
                    BadCase{"unclosed", T + "a {b b\nc\n\nnext\n", 3, "{b is not closed"},
                    BadCase{"unclosed at end of topic", T + "a\n{i b\n@topic u\n", 4, "{i is not closed"},
                    BadCase{"stray close", T + "a\nb}\n", 4, "'}' closes nothing"},
                    BadCase{"empty group", T + "a {b } c\n", 3, "empty {b}"},
                    BadCase{"link without text", T + "{link t}\n", 3, "needs a target and a text"},
                    BadCase{"link in link", T + "{link t a {link t b}}\n", 3, "a link inside a link"},
                    BadCase{"unknown link id", T + "line\n{link nowhere x}\n", 4, "unknown topic 'nowhere'"},
                    BadCase{"unknown link context", T + "{link 99 x}\n", 3, "unknown topic '99'"},
                    BadCase{"invalid link target", T + "{link a.b x}\n", 3, "unknown topic 'a.b'"},
                    BadCase{"too deep", T + "{b {b {b {b {b {b {b {b {b x}}}}}}}}}\n", 3, "nested too deeply"},
                    BadCase{"control character", T + "a\x01z\n", 3, "control character 1"},
                    BadCase{"lone carriage return", T + "a\rb\n", 3, "control character 13"},
                    BadCase{"nul byte", T + std::string("a\0b\n", 4), 3, "control character 0"},
                    BadCase{"invalid utf8", T + "caf\xC3\n", 3, "not valid UTF-8"},
                    BadCase{"overlong utf8", T + "\xC0\xAF\n", 3, "not valid UTF-8"},
                    BadCase{"surrogate", T + "\xED\xA0\x80\n", 3, "not valid UTF-8"},
                    BadCase{"truncated utf8 at end", T + "\xE2\x82", 3, "not valid UTF-8"}),
    [](const testing::TestParamInfo<BadCase>& info) {
      std::string n = info.param.name;
      // GoogleTest allows only letters, digits and underscores here, so "bad id" becomes "bad_id".
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(HelpFileLimits, ValidUtf8IsKept) {
  // Sequences of two, three and four bytes, which must come through byte for byte.
  HelpFile file = Parse(T + "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n");
  EXPECT_EQ(file.Topics()[0].paragraphs[0].PlainText(), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
}

TEST(HelpFileLimits, OversizedTextIsRefused) {
  // The limit itself plus the 18 bytes of T, so the text is just over it.
  std::string big = T + std::string(HelpFile::MaxFileSize, 'a');
  EXPECT_THROW(Parse(big), EHelpFileError);
}

TEST(HelpFileLoad, MissingFileIsAnOpenError) {
  // A file that can't be opened gives a different exception type than one with bad content, so
  // callers can tell the two apart.
  EXPECT_THROW(HelpFile::Load("/nonexistent/Lumora.hlp"), rtl::EFOpenError);
}

TEST(HelpFileLoad, ErrorsNameTheFileWithoutItsFolder) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"Broken.hlp", "@topic a\n@title A\n@oops\n", "Broken.hlp(3): unknown directive '@oops'"},
      {"Huge.hlp", T + std::string(HelpFile::MaxFileSize, 'a'), "Huge.hlp(1): the file is larger than 4 MiB"},
  };
  for (auto& c : cases) {
    // The inner block closes the stream, so the text is written out before Load opens the file.
    std::string path = testing::TempDir() + c.name;
    { std::ofstream(path, std::ios::binary) << c.text; }
    try {
      HelpFile::Load(path);
      // Unlike FAIL this does not leave the function, so the file is still removed and the next
      // case runs.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const EHelpFileError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    std::remove(path.c_str());
  }
}

// What stands at the name may be anything by the time it is opened: only a regular file
// is read, and nothing waits for a writer.
TEST(HelpFileLoad, OnlyARegularFileIsReadAndNothingBlocks) {
  std::string dir = testing::TempDir() + "help-load-kinds";
  // Leftovers of a broken run must go first: mkfifo and symlink fail when the name exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string good = dir + "/Good.hlp";
  { std::ofstream(good) << "@topic a\n@title A\nText.\n"; }
  ASSERT_EQ(mkfifo((dir + "/Fifo.hlp").c_str(), 0600), 0);
  ASSERT_EQ(symlink(good.c_str(), (dir + "/Link.hlp").c_str()), 0);
  // The link leads to a valid help file, so only its being a link can cause the refusal. The last
  // entry is the folder itself.
  std::vector<std::string> refused = {dir + "/Fifo.hlp", dir + "/Link.hlp", dir};
  // A device needs the right to make one; where it is missing the case is left out.
  if (mknod((dir + "/Null.hlp").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) refused.push_back(dir + "/Null.hlp");
  else std::printf("no device node case: %s\n", std::strerror(errno));
  for (const std::string& path : refused) {
    // Load runs on its own thread because opening a FIFO for reading normally waits for a writer,
    // and the test could then not report the hang.
    auto load = std::async(std::launch::async, [&] {
      try {
        HelpFile::Load(path);
        return std::string("loaded");
      } catch (const rtl::EFOpenError&) {
        return std::string("refused");
      } catch (const std::exception& e) {
        return std::string(e.what());
      }
    });
    // The future's destructor waits for the thread too, so a stuck open must be released and not
    // merely reported.
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let the stuck open go (a writer for the FIFO), so the test can end.
      close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << path << ": the open blocked";
    }
    EXPECT_EQ(load.get(), "refused") << path;
  }
  // The same file loads under its own name, which shows that the refusals above come from the kind
  // of file.
  EXPECT_EQ(HelpFile::Load(good).Topics().size(), 1u);
  std::filesystem::remove_all(dir);
}

// The program's own help file: the topics the program asks for exist, and the menu
// topic names every command with its shortcut.
TEST(LumoraHelp, HasTheTopicsTheProgramAsksFor) {
  HelpFile file = HelpFile::Load(LUMORA_SOURCE_DIR "/resources/help/Lumora.hlp");
  // Contents() falls back to the first topic, so the flag is checked to prove that one is really
  // marked.
  EXPECT_TRUE(file.Contents().contents);
  struct Wanted {
    int context;
    const char* title;
  };
  for (Wanted w : {Wanted{10, "Menu commands"}, Wanted{20, "Tool bar, Size bar and Status bar"},
                   Wanted{30, "Selecting, Viewing and Opening files"}}) {
    const HelpTopic* topic = file.FindContext(w.context);
    ASSERT_NE(topic, nullptr) << w.context;
    EXPECT_EQ(topic->title, w.title);
  }
  std::string menu;
  // The lookup is not checked again: the loop above has already stopped the test if context 10 is
  // missing. The newline keeps a command from matching across two paragraphs.
  for (const HelpParagraph& p : file.FindContext(10)->paragraphs) menu += p.PlainText() + "\n";
  for (const char* command :
       {"Open (Enter)", "Exit (Alt+X)", "Icons (Ctrl+I)", "Bitmaps (Ctrl+B)", "Metafiles (Ctrl+M)", "Tool bar (Ctrl+T)",
        "Size bar (Ctrl+S)", "Zoom (Ctrl+Z)", "Index (F1)", "Menu commands", "Tool bar, Size bar and Status bar",
        "Selecting, Viewing and Opening files", "About..."})
    EXPECT_NE(menu.find(command), std::string::npos) << command;
}

}  // namespace
}  // namespace help
