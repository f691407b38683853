/*
 * Checks a set of curves that share one abscissa, the key coordinate, and have to stay aligned
 * point by point. Most cases start from a filled set with simple formulas per point, then change
 * the key, narrow the range, combine two sets or convert between energy and momentum. The expected
 * numbers follow from those formulas, so a curve left on the old grid shows up as a wrong value at
 * a known index.
 */
#include "numerics/phase_space_set.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "settings/point_count.h"

namespace zefa {
namespace {

// A set of n intervals whose point i has intensity, momentum 100 + i, energy
// 50 - i and X 2 i.
distrFour Filled(int n) {
  // The constructor takes its point count from this global, so it is changed just for the
  // construction and restored at once.
  const int saved = gDefaultBinCount;
  gDefaultBinCount = n;
  distrFour set;
  gDefaultBinCount = saved;
  // The key gets its grid first, with step 1 from 100 to 100 + n; the next call hands that grid to
  // the other coordinates.
  set.Coordinate(kMomentumCoordinate).SetRange(100, 100 + n);
  set.CopyKeyX();
  for (int i = 0; i <= n; ++i) {
    // Intensities run 1, 2, 3, 1 and so on. None is zero, so a range fit keeps the full range
    // unless a test clears some points.
    set.Coordinate(kIntensityCoordinate).PutValue(i, 1 + i % 3);
    set.Coordinate(kEnergyCoordinate).PutValue(i, 50 - i);
    set.Coordinate(kXCoordinate).PutValue(i, 2 * i);
  }
  return set;
}

TEST(PhaseSpaceSetTest, FreshSetHasNamedCoordinatesOnTheDefaultCount) {
  distrFour set;
  EXPECT_EQ(set.CoordinateCount(), kPhaseSpaceCoordinates);
  EXPECT_EQ(set.PointCount(), gDefaultBinCount);
  EXPECT_EQ(set.KeyIndex(), kMomentumCoordinate);
  EXPECT_FALSE(set.IsFitted());
  EXPECT_STREQ(set.Coordinate(0).GetUnit(), "e4I");
  EXPECT_STREQ(set.Coordinate(14).GetUnit(), "e4dYu");
  EXPECT_EQ(set.Nucleus().GetZ(), 14);
  // Without intensity there are no weights for a width, so the absent marker is returned instead
  // of 0.
  EXPECT_DOUBLE_EQ(set.SigmaOf(kIntensityCoordinate), kAbsentValue);
  EXPECT_FALSE(set.HasIntensity());
}

TEST(PhaseSpaceSetTest, SetKeyMovesEveryCurveOntoTheNewAbscissa) {
  distrFour set = Filled(4);
  set.SetKey(kEnergyCoordinate, false);
  EXPECT_EQ(set.KeyIndex(), kEnergyCoordinate);
  // Energies 50 .. 46 fall with i: sorted rising, the points come in reverse.
  for (int i = 0; i <= 4; ++i) {
    // Point 0 of the new grid is old point 4: energy 46, momentum 104, X 8. Every curve must be
    // reordered the same way, or the values of one point would be split up.
    const int source = 4 - i;
    for (int c = 0; c < kPhaseSpaceCoordinates; ++c) EXPECT_DOUBLE_EQ(set.Coordinate(c).GetXAt(i), 46 + i);
    EXPECT_DOUBLE_EQ(set.Coordinate(kEnergyCoordinate).GetValue(i), 46 + i);
    EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumCoordinate).GetValue(i), 100 + source);
    EXPECT_DOUBLE_EQ(set.Coordinate(kXCoordinate).GetValue(i), 2 * source);
  }
  EXPECT_STREQ(set.Coordinate(kMomentumCoordinate).GetUnit(), "e4P");

  set.SetKey(9, true);  // not an abscissa in mode 0
  EXPECT_EQ(set.KeyIndex(), kEnergyCoordinate);
  EXPECT_FALSE(set.IsFitted());
}

TEST(PhaseSpaceSetTest, CheckFitsTheRangeWithIntensity) {
  distrFour empty = Filled(4);
  for (int i = 0; i <= 4; ++i) empty.Coordinate(kIntensityCoordinate).PutValue(i, 0);
  EXPECT_FALSE(empty.Check());
  // A set without intensity is refused and its grid stays as it was, still ending at 104.
  EXPECT_DOUBLE_EQ(empty.Coordinate(kMomentumCoordinate).GetXAt(4), 104);

  distrFour set = Filled(4);
  // Clearing both ends leaves intensity at 101 to 103. The five points are spread again over that
  // range in steps of 0.5, so index 2 falls on 102.
  set.Coordinate(kIntensityCoordinate).PutValue(0, 0);
  set.Coordinate(kIntensityCoordinate).PutValue(4, 0);
  EXPECT_TRUE(set.Check());
  const distribution2& key = set.Coordinate(kMomentumCoordinate);
  EXPECT_DOUBLE_EQ(key.GetXAt(0), 101);
  EXPECT_DOUBLE_EQ(key.GetXAt(4), 103);
  EXPECT_DOUBLE_EQ(key.GetValue(2), 102);
  // X = 2 (p - 100) read on the new grid.
  EXPECT_NEAR(set.Coordinate(kXCoordinate).GetValue(2), 4, 1e-9);
  EXPECT_DOUBLE_EQ(set.Coordinate(kXCoordinate).GetXAt(2), 102);
  EXPECT_STREQ(set.Coordinate(kXCoordinate).GetUnit(), "e4X");
}

TEST(PhaseSpaceSetTest, SigmaOfIsTheIntensityWeightedWidth) {
  distrFour set = Filled(2);
  // Replaces the uneven intensities: with equal weights the mean is 2 and the variance (4 + 0 + 4)
  // / 3.
  for (int i = 0; i <= 2; ++i) set.Coordinate(kIntensityCoordinate).PutValue(i, 1);
  // X = 0, 2, 4 with equal weights: rms 1.633
  EXPECT_NEAR(set.SigmaOf(kXCoordinate), std::sqrt(8.0 / 3), 1e-12);
}

TEST(PhaseSpaceSetTest, CombineTakesEveryOtherPointFromAFinerSet) {
  distrFour coarse = Filled(8);
  distrFour fine = Filled(16);
  // The coarse set keeps its 8 intervals but takes over the finer set's range, 100 to 116. Point 3
  // comes from fine point 6, at momentum 106 with X = 12.
  EXPECT_DOUBLE_EQ(coarse.Combine(fine), 1);
  EXPECT_EQ(coarse.PointCount(), 8);
  for (int j = 0; j <= 8; ++j) {
    EXPECT_DOUBLE_EQ(coarse.Coordinate(kXCoordinate).GetXAt(j), fine.Coordinate(kXCoordinate).GetXAt(2 * j));
    EXPECT_DOUBLE_EQ(coarse.Coordinate(kXCoordinate).GetValue(j), 4 * j);
  }

  distrFour wider = Filled(16);
  distrFour narrow = Filled(8);
  // In the other direction 16 intervals are laid over 100 to 108 in steps of 0.5, and the values
  // between the source points are interpolated: X at 100.5 is 1.
  EXPECT_DOUBLE_EQ(wider.Combine(narrow), 1);
  EXPECT_DOUBLE_EQ(wider.Coordinate(kXCoordinate).GetXAt(16), 108);
  EXPECT_NEAR(wider.Coordinate(kXCoordinate).GetValue(1), 1, 1e-9);

  distrFour fewer(3);
  // The return value tells success, 1, from a refused combination.
  EXPECT_DOUBLE_EQ(fewer.Combine(narrow), kAbsentValue);
}

TEST(PhaseSpaceSetTest, AssignAndCopyAreDeep) {
  distrFour source = Filled(4);
  source.SetNucleus(Celement(50, 82, 50));
  distrFour target;
  target.Assign(source);
  EXPECT_EQ(target.PointCount(), 4);
  EXPECT_EQ(target.Nucleus().GetZ(), 50);
  // Changing the source after the assignment shows whether the target shares its points; X at
  // point 1 must still be 2.
  source.Coordinate(kXCoordinate).PutValue(1, -5);
  EXPECT_DOUBLE_EQ(target.Coordinate(kXCoordinate).GetValue(1), 2);
  const distrFour copy(target);
  EXPECT_DOUBLE_EQ(copy.Coordinate(kXCoordinate).GetValue(1), 2);
  EXPECT_EQ(copy.Block(), nullptr);
}

TEST(PhaseSpaceSetTest, MomentaFollowTheEnergies) {
  distrFour set = Filled(2);
  const Celement tin(50, 82, 50);
  set.SetNucleus(tin);
  // A negative energy has no momentum, so both are expected to become 0.
  set.Coordinate(kEnergyCoordinate).PutValue(0, -3);
  set.Coordinate(kEnergyLowerSpread).PutValue(1, 1);
  set.Coordinate(kEnergyUpperSpread).PutValue(1, 2);
  set.MomentumFromEnergy(true);
  EXPECT_DOUBLE_EQ(set.Coordinate(kEnergyCoordinate).GetValue(0), 0);
  EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumCoordinate).GetValue(0), 0);
  const double p = NucleusMomentumFromEnergy(tin, 49, 0);
  EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumCoordinate).GetValue(1), p);
  // Spreads are converted through their end points, 49 - 1 = 48 and 49 + 2 = 51. Momentum is not
  // linear in energy, so the two sides are computed separately.
  EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumLowerSpread).GetValue(1), p - NucleusMomentumFromEnergy(tin, 48, 0));
  EXPECT_DOUBLE_EQ(set.Coordinate(kMomentumUpperSpread).GetValue(1), NucleusMomentumFromEnergy(tin, 51, 0) - p);

  // The way back must recover 49 with spreads 1 and 2 from the momenta just computed, so this step
  // depends on the conversion above.
  set.EnergyFromMomentum(false);
  EXPECT_NEAR(set.Coordinate(kEnergyCoordinate).GetValue(1), 49, 1e-9);
  EXPECT_NEAR(set.Coordinate(kEnergyLowerSpread).GetValue(1), 1, 1e-9);
  EXPECT_NEAR(set.Coordinate(kEnergyUpperSpread).GetValue(1), 2, 1e-9);
}

}  // namespace
}  // namespace zefa
