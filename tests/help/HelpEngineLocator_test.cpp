// Where the engine finds a help file: the program's own folders only, names without regard to case.
#include <gtest/gtest.h>

#include "HelpEngineFixture.h"
#include "help/HelpLocator.h"

using help::THelpLocator;

TEST(HelpLocator, SearchOrderAndNames) {
  TempFolder data1, data2, elsewhere;
  elsewhere.Write("Elsewhere.hlp", "x");
  data1.Write("Lumora.hlp", "x");
  data1.Write("sub/Deep.hlp", "x");
  data2.Write("lumora.hlp", "x");
  data2.Write("Second.hlp", "x");
  data2.Write("MIXED.HLP", "x");
  data2.Write("Mixed.hlp", "x");
  data2.Write("Folder.hlp", "x");
  data1.Write("Folder.hlp/inside", "");
  ASSERT_EQ(symlink((data2.Path() + "/Second.hlp").c_str(), (data1.Path() + "/Linked.hlp").c_str()), 0);
  THelpLocator locator({data1.Path(), data2.Path()});
  struct Case {
    std::string file;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"Lumora.hlp", data1.Path() + "/Lumora.hlp"},  // the first data folder first
      {"LUMORA.HLP", data1.Path() + "/Lumora.hlp"},  // without regard to case
      {"Second.hlp", data2.Path() + "/Second.hlp"},
      {"mixed.hlp", data2.Path() + "/MIXED.HLP"},                                  // the first in byte order
      {"Mixed.hlp", data2.Path() + "/Mixed.hlp"},                                  // the exact name wins
      {"Folder.hlp", data2.Path() + "/Folder.hlp"},                                // a folder is passed over
      {"Linked.hlp", std::nullopt},                                                // so is a link
      {elsewhere.Path() + "/Elsewhere.hlp", elsewhere.Path() + "/Elsewhere.hlp"},  // absolute: as it stands
      {"sub/Deep.hlp", std::nullopt},  // a relative folder would mean the requester's
      {"Deep.hlp", std::nullopt},      // bare names are not looked for below
      {"Missing.hlp", std::nullopt},
      {"", std::nullopt},
      {"..", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(locator.Resolve(c.file), c.found) << c.file;
}

TEST(HelpLocator, InstalledLooksInTheProgramsInstallationThenInTheSources) {
  auto folders = THelpLocator::Installed().DataFolders();
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_NE(folders[0].find("/../share/lumora"), std::string::npos);
  EXPECT_EQ(folders[1] + "/../share/lumora", folders[0]);
  EXPECT_EQ(folders[2], std::string(LUMORA_SOURCE_DIR) + "/resources/help");
  EXPECT_TRUE(THelpLocator::Installed().Resolve("Lumora.hlp").has_value());
}
