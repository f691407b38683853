/*
 * Checks the order in which nucleons fill the shell levels, through three lookups: by nucleon
 * number, by level index and by proton number. The first two share one sequence of levels with
 * running totals, while the proton lookup has an order of its own above 50.
 */
#include "foundation/shell_levels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zefa {
namespace {

TEST(Shell, LevelForNucleonNamesTheLevelAndThePlace) {
  Shell shell;
  struct Case {
    int k;
    const char* text;
  };
  // The brackets give the place in the level and its capacity 2j + 1: eight nucleons fill the
  // levels below 1d5/2, so the ninth is 1 of 6.
  const Case cases[] = {{1, "1 s 1/2     [1/2]"},   {8, "1 p 1/2     [2/2]"},  {9, "1 d 5/2     [1/6]"},
                        {82, "3 s 1/2     [2/2]"}, {127, "2 g 9/2     [1/10]"}, {200, "2 h 11/2     [2/12]"}};
  for (const Case& c : cases) {
    const SubLevel* sub = shell.LevelForNucleon(c.k);
    ASSERT_NE(sub, nullptr) << c.k;
    EXPECT_EQ(sub->text, c.text);
  }
  EXPECT_EQ(shell.LevelForNucleon(0), nullptr);
  // Nucleon numbers end at 200, although the levels hold 440.
  EXPECT_EQ(shell.LevelForNucleon(201), nullptr);
}

TEST(Shell, FillingOrderHoldsTheMagicNumbers) {
  Shell shell;
  ASSERT_EQ(shell.Count(), 55);
  // 3d3/2 holds four nucleons, so the running totals end at 440.
  EXPECT_EQ(shell.At(27)->filled, 168);
  EXPECT_EQ(shell.At(54)->filled, 440);
  EXPECT_EQ(shell.At(3)->text, "1 d 5/2");
  EXPECT_EQ(shell.At(45)->text, "1 m 19/2");
  std::set<int> totals;
  // Each total includes its own level, so a magic number appears only where a level closes.
  for (int i = 0; i < shell.Count(); ++i) totals.insert(shell.At(i)->filled);
  for (int magic : {2, 8, 20, 28, 50, 82, 126}) EXPECT_TRUE(totals.count(magic)) << magic;
}

TEST(Shell, ProtonsAbove50FillTheShellModelOrderForProtons) {
  // 2d5/2, 1g7/2, 1h11/2, 2d3/2, 3s1/2 up to 82; 1h9/2, 2f7/2, 1i13/2, 2f5/2 after.
  const Shell shell;
  // Most cases sit on the first or last proton of a level, where a shifted boundary would show:
  // 2d5/2 takes 51 to 56, then 1g7/2 takes 57 to 64.
  const struct {
    int Z, l;
  } cases[] = {{50, 4}, {51, 2}, {56, 2}, {57, 4}, {64, 4}, {65, 5}, {69, 5}, {76, 5}, {77, 2},
               {80, 2}, {81, 0}, {82, 0}, {83, 5}, {93, 3}, {101, 6}, {114, 6}, {115, 3}};
  for (const auto& c : cases) EXPECT_EQ(shell.FindOrbital(c.Z), c.l) << c.Z;
}

}  // namespace
}  // namespace zefa
