// Where the engine finds a help file: the requester's folder, then the data folders, names without regard to case.
#include <gtest/gtest.h>

#include "HelpEngineFixture.h"
#include "help/HelpLocator.h"

using help::THelpLocator;

TEST(HelpLocator, SearchOrderAndNames) {
  TempFolder requester, data1, data2;
  requester.Write("Own.hlp", "x");
  requester.Write("sub/Deep.hlp", "x");
  requester.Write("Folder.hlp/inside", "");
  data1.Write("Lumora.hlp", "x");
  data1.Write("Own.hlp", "x");
  data2.Write("lumora.hlp", "x");
  data2.Write("Second.hlp", "x");
  data2.Write("MIXED.HLP", "x");
  data2.Write("Mixed.hlp", "x");
  data2.Write("Folder.hlp", "x");
  THelpLocator locator({data1.Path(), data2.Path()});
  struct Case {
    std::string file, dir;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"Own.hlp", requester.Path(), requester.Path() + "/Own.hlp"},  // the requester's folder first
      {"Lumora.hlp", requester.Path(), data1.Path() + "/Lumora.hlp"},
      {"LUMORA.HLP", requester.Path(), data1.Path() + "/Lumora.hlp"},  // without regard to case
      {"Second.hlp", requester.Path(), data2.Path() + "/Second.hlp"},
      {"mixed.hlp", requester.Path(), data2.Path() + "/MIXED.HLP"},  // the first in byte order
      {"Mixed.hlp", requester.Path(), data2.Path() + "/Mixed.hlp"},  // the exact name wins
      {"Folder.hlp", requester.Path(), data2.Path() + "/Folder.hlp"},  // a folder is passed over
      {"sub/Deep.hlp", requester.Path(), requester.Path() + "/sub/Deep.hlp"},  // relative to the requester
      {requester.Path() + "/Own.hlp", "/", requester.Path() + "/Own.hlp"},
      {"Deep.hlp", requester.Path(), std::nullopt},  // bare names are not looked for below
      {"sub/Lumora.hlp", requester.Path(), std::nullopt},  // a name with a folder only where it says
      {"Own.hlp", "relative/dir", data1.Path() + "/Own.hlp"},  // a folder that is not absolute is skipped
      {"sub/Deep.hlp", "relative/dir", std::nullopt},
      {"Missing.hlp", requester.Path(), std::nullopt},
      {"", requester.Path(), std::nullopt},
      {"..", requester.Path(), std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(locator.Resolve(c.file, c.dir), c.found) << c.file << " in " << c.dir;
}

TEST(HelpLocator, InstalledLooksBesideTheProgramAndInTheSources) {
  auto folders = THelpLocator::Installed().DataFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_NE(folders[0].find("/../share/lumora"), std::string::npos);
  EXPECT_EQ(folders[1], std::string(LUMORA_SOURCE_DIR) + "/resources/help");
  EXPECT_TRUE(THelpLocator::Installed().Resolve("Lumora.hlp", "/").has_value());
}
