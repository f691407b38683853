/*
 * Checks how a start file's extension picks the start mode, and how reading the command line puts
 * the file and its mode into two globals.
 */
#include "app/start_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace zefa {
namespace {

TEST(StartModeTest, ExtensionDecidesTheModeWithoutRegardToCase) {
  struct Case {
    std::string file;
    int mode;
  };
  // Only the part after the last dot counts, so "x.zpp.bak" is another file; an empty name means a
  // plain start.
  const Case cases[] = {
      {"x.ZPP", kStartDocument},
      {"/home/user/data/run.zpp", kStartDocument},
      {"x.zcn", kStartConfiguration},
      {"x.motsec", kStartRayIntersections},
      {"x.motrace", kStartRayTraces},
      {"x.MoTrAcE", kStartRayTraces},
      {"x.txt", kStartOtherFile},
      {"x", kStartOtherFile},
      {"x.zpp.bak", kStartOtherFile},
      {"x." + std::string(29, 'a'), kStartOtherFile},
      {"x." + std::string(30, 'z'), kStartOtherFile},
      {"", kStartPlain},
  };
  for (const Case& c : cases) EXPECT_EQ(StartModeOf(c.file), c.mode) << c.file;
}

TEST(StartModeTest, CommandLineGivesStartFileAndMode) {
  const char* withFile[] = {"zefa", "/home/user/setup.ZCN", "ignored.zpp"};
  ReadCommandLine(3, withFile);
  EXPECT_EQ(gStartFile, "/home/user/setup.ZCN");
  EXPECT_EQ(gStartMode, kStartConfiguration);

  // A second call without a file must clear what the first one left.
  const char* alone[] = {"zefa"};
  ReadCommandLine(1, alone);
  EXPECT_EQ(gStartFile, "");
  EXPECT_EQ(gStartMode, kStartPlain);
}

}  // namespace
}  // namespace zefa
