#include "foundation/tab_stops.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(ExpandTabs, FillsToTheNextMultipleOfTen) {
  struct Case {
    std::string line;
    std::string expanded;
    int tabs;
  };
  const Case cases[] = {
      {"a\tb", "a" + std::string(9, ' ') + "b", 1},                   // column 1: nine blanks
      {"\tx", std::string(10, ' ') + "x", 1},                         // column 0: ten blanks
      {"0123456789\ty", "0123456789" + std::string(10, ' ') + "y", 1},  // a multiple of 10: ten
      {"ab\t\tc", "ab" + std::string(18, ' ') + "c", 2},               // the second starts at 10
      {"no tabs", "no tabs", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(ExpandTabs(line), c.tabs) << c.line;
    EXPECT_EQ(line, c.expanded) << c.line;
  }
}

}  // namespace
}  // namespace zefa
