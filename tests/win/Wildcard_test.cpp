// Wildcards as the platform's file search matches them, and masks split into patterns.
#include <gtest/gtest.h>

#include "win/Wildcard.h"

namespace {

TEST(WildcardTest, MatchesThePlatformsWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.bmp", "tree.bmp", true},
      {"*.bmp", "TREE.BMP", true},
      {"*.BMP", "Tree.bMp", true},
      {"*.bmp", "tree.bmpx", false},
      {"*.bmp", "bmp", false},
      {"*.bmp", ".bmp", true},
      {"*.bmp", "a.b.bmp", true},
      {"*.*", "noextension", true},
      {"*.*", "a.b", true},
      {"*", "anything.at.all", true},
      {"*.", "noextension", true},
      {"*.", "has.ext", false},
      {"*.*.", "x", true},
      {"?.bmp", "a.bmp", true},
      {"?.bmp", "ab.bmp", false},
      {"??.bmp", "a.bmp", true},  // a question mark matches nothing before a dot
      {"a?", "a", true},          // ... or at the end
      {"a?b", "a.b", false},      // but never the dot itself
      {"a?c", "abc", true},
      {"x*.b?p", "xray.bmp", true},
      {"x*.b?p", "xray.bp", false},  // only a dot or the end lets it match nothing
      {"x*y", "xay", true},
      {"x*y", "xa", false},
      {"tree.bmp", "TREE.BMP", true},
      {"tree.bmp", "tree.bm", false},
      {"*.ico", "ÉCLAIR.ICO", true},
      {"éclair.*", "ÉCLAIR.ICO", true},    // letter case beyond ASCII
      {"?clair.ico", "éclair.ico", true},  // one character, not one byte
      {"*.bmp*", "a.bmp.old", true},
      {"", "a.bmp", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win::Wildcard(c.pattern).Matches(c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST(WildcardTest, ManyStarsStayCheap) {
  // Backtracking would take ages here; the row-by-row match does not.
  std::string name(250, 'a');
  EXPECT_FALSE(win::Wildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b").Matches(name));
  EXPECT_TRUE(win::Wildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*").Matches(name));
  EXPECT_TRUE(win::Wildcard("**.*.*.*").Matches("a.b.c.d"));
}

TEST(WildcardTest, EmptyPatternMatchesNothing) {
  win::Wildcard empty("");
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(empty.Matches("x"));
  EXPECT_FALSE(empty.Matches(""));
}

TEST(WildcardTest, SplitMaskKeepsEmptyPatterns) {
  using V = std::vector<std::string>;
  EXPECT_EQ(win::SplitMask("*.bmp;*.ico;*.wmf"), (V{"*.bmp", "*.ico", "*.wmf"}));
  EXPECT_EQ(win::SplitMask(""), (V{""}));
  EXPECT_EQ(win::SplitMask(";*.bmp"), (V{"", "*.bmp"}));
  EXPECT_EQ(win::SplitMask("*.bmp;;"), (V{"*.bmp", "", ""}));
}

}  // namespace
