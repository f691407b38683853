/*
 * Walks a 40Ca beam on beryllium to several final nuclei and checks the cells and their summary
 * values, then checks the text listing made from a walk filled in by hand. The walks take the
 * projectile and the evaporation settings from globals that the fixture sets before each test. The
 * listing needs neither and runs without the fixture.
 */
#include "tools/reactioncalc/prefragment_walk.h"

#include <gtest/gtest.h>

#include "deexcitation/tests/evaporation_fixture.h"

namespace zefa {
namespace {

class PrefragmentWalkTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    // The base set-up runs first; the beam and the setting below are placed on top of it.
    EvaporationTest::SetUp();
    UseBeam(20, 20, 100, 4, 100);  // 40Ca on beryllium
    gEvaporationSettings.NPevaporation = 16;
  }
  PrefragmentWalk Walk(const Celement& finalNucleus, int method = 2) {
    return WalkPrefragments(*gProjectile, finalNucleus, Celement(4, 5), fireball_, method, true, nullptr);
  }
};

TEST_F(PrefragmentWalkTest, CellsOfThePrefragmentsReachingTheFinalNucleus) {
  const PrefragmentWalk walk = Walk(Celement(18, 19));  // 37Ar: grid Z 20..18 by N 19..20
  ASSERT_TRUE(walk.walked);
  // Three Z by two N. Z falls from the beam and N rises within each Z, so the cells start 20,19
  // then 20,20 then 19,19.
  ASSERT_EQ(walk.cells.size(), 6u);
  EXPECT_EQ(walk.cells[0].Z, 20);
  EXPECT_EQ(walk.cells[0].N, 19);
  EXPECT_EQ(walk.cells[1].N, 20);
  EXPECT_EQ(walk.cells[1].value, 0);  // the beam is not calculated
  double sum = 0, momentZ = 0, largest = 0;
  for (const PrefragmentCell& c : walk.cells) {
    sum += c.value;
    // The mean distance is weighted by the cell values and measured from the final nucleus, Z 18.
    momentZ += (c.Z - 18) * c.value;
    largest = std::max(largest, c.value);
  }
  ASSERT_GT(sum, 0);
  EXPECT_DOUBLE_EQ(walk.sum, sum);
  EXPECT_DOUBLE_EQ(walk.meanDZ, momentZ / sum);
  EXPECT_EQ(walk.mostProbableValue, largest);
}

TEST_F(PrefragmentWalkTest, NothingToWalkUnsupportedMethodsAndEscape) {
  EXPECT_FALSE(Walk(Celement(21, 20)).walked);  // heavier in Z than the beam
  EXPECT_FALSE(Walk(Celement(20, 21)).walked);
  EXPECT_FALSE(Walk(Celement(20, 20)).walked);  // the beam itself: one cell
  const PrefragmentWalk none = Walk(Celement(19, 20), 0);
  EXPECT_FALSE(none.methodSupported);
  EXPECT_EQ(none.sum, 0);
  // The values from here on are what an unwalked result holds, so they must not be read as a mean
  // or a nucleus found.
  EXPECT_EQ(none.meanDN, -1);
  EXPECT_EQ(none.meanDZ, -1);
  EXPECT_EQ(none.mostProbable.GetZ(), 14);
  EXPECT_EQ(none.mostProbableValue, 0);
  // Escape in the first run keeps the cells reached.
  Recorder().QueueEscapes(1);
  const PrefragmentWalk stopped = Walk(Celement(18, 19));
  EXPECT_LT(stopped.cells.size(), 6u);
}

TEST(PrefragmentLog, CellsByFallingValue) {
  PrefragmentWalk walk;
  // The cell with value 0 is left out of the listing, and the two cells of 2.0 keep their order.
  walk.cells = {{20, 19, 2.0}, {20, 20, 0}, {19, 19, 5.0}, {19, 20, 2.0}};
  EXPECT_EQ(PrefragmentLog(walk, "Title", {"note 0", "", "note 2"}),
            "Title\nnote 0\nnote 2\n--------------------------------\n ~  |  A  |  Z |  N |   CS,mb   |\n"
            "  1|  38 | 19 | 19 | 5.000e+00 |\n  2|  39 | 20 | 19 | 2.000e+00 |\n  3|  39 | 19 | 20 | 2.000e+00 |\n"
            "--------------------------------\n");
  EXPECT_EQ(RemainingTimeText(10, 9, 3), "it remains 00:00:30");
  EXPECT_EQ(RemainingTimeText(3600, 3, 2), "it remains 01:00:00");
}

}  // namespace
}  // namespace zefa
