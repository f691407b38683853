/*
 * Checks how a model built from the chart turns states, half-lives and branching shares into decay
 * constants, links and rate equations. The constructor reads the chart, so each test adds its
 * nuclides and shares before it builds the model; one added later would be absent.
 * RadiationDerivatives takes no model argument and works on the one last given to
 * SetCurrentRadiation, which must outlive the calls. Options are global too, and the tests set
 * them before construction.
 */
#include "tools/nucleardata/radiation_model.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

using RadiationModelTest = testing_fixtures::RadiationChartTest;

// A stable state and a half-life of 1e19 s both give 0; 1e-15 s, an unknown half-life (-777) and
// an unbound state give the ceiling of 1e20, the last in spite of its 10 s. Between them the
// constant is ln 2 / T: 0.693147 / 10 s = 0.0693147.
TEST_F(RadiationModelTest, DecayConstantsFollowStateAndHalfLife) {
  struct Case {
    int Z, N, state;
    double halfLife, lambda;
  };
  const std::vector<Case> cases = {
      {20, 20, 1, 5.0, 0},          {20, 21, 3, 1e19, 0},       {20, 22, 3, 1e-15, 1e20},
      {20, 23, 3, -777, 1e20},      {20, 24, 3, 10.0, 0.0693147180559945},
      {20, 25, 15, 10.0, 1e20},  // unbound is stored as state 0
  };
  for (const Case& c : cases) AddNuclide(c.Z, c.N, c.state, c.halfLife);
  const Radiation model;
  ASSERT_EQ(model.Count(), static_cast<int>(cases.size()));
  for (const Case& c : cases) {
    const int index = model.IndexOf(c.Z, c.N);
    ASSERT_GE(index, 0) << c.N;
    // The tolerance is relative, so where 0 is expected it is 0 as well and the constant must be
    // exactly 0.
    EXPECT_NEAR(model.Nuclide(index).lambda, c.lambda, 1e-12 * c.lambda) << c.N;
    // Written out instead of calling NuclideCode, so that the encoding itself is fixed: (20, 23)
    // is 4023.
    EXPECT_EQ(model.CodeAt(index), c.Z * 200 + c.N);
  }
  EXPECT_EQ(model.Nuclide(model.IndexOf(20, 25)).state, 0);
}

TEST_F(RadiationModelTest, LinksDaughtersParentsAndMarkers) {
  // Four parents of (10, 10): beta- (9, 11), beta+ (11, 9), proton (11, 10), alpha (12, 12).
  AddNuclide(10, 10, 1);
  AddNuclide(9, 11, 3, 10);
  AddNuclide(11, 9, 2, 10);
  AddNuclide(11, 10, 8, 10);
  AddNuclide(12, 12, 5, 10);
  AddNuclide(2, 2, 5, 10);    // alpha at Z = 2: no daughter
  AddNuclide(30, 40, 11, 10);  // fission
  AddNuclide(31, 40, 7, 10);   // alpha and beta- without a table value
  AddNuclide(32, 40, 7, 10);   // alpha and beta- with a share of 0.3
  SetBranching(32, 40, 0.3);
  AddNuclide(29, 38, 1);
  AddNuclide(33, 39, 1);
  Radiation model;
  EXPECT_EQ(model.EscapedCount(), 1);
  EXPECT_EQ(model.FissionCount(), 1);
  EXPECT_EQ(model.MaxParents(), 4);

  const CRadNuclide& mixed = model.Nuclide(model.IndexOf(31, 40));
  EXPECT_EQ(mixed.mode1, kRadDecayAlpha);
  EXPECT_EQ(mixed.mode2, kRadDecayBetaMinus);
  EXPECT_EQ(mixed.daughters[0].target, model.IndexOf(29, 38));
  // Without a table value the two branches share the decays equally.
  EXPECT_EQ(mixed.daughters[0].ratio, 0.5);
  EXPECT_EQ(mixed.daughters[1].target, kRadLinkNone);  // (32, 39) is not in the chart
  const CRadNuclide& shared = model.Nuclide(model.IndexOf(32, 40));
  // The table value is the share of the alpha branch, mode1; beta- gets the rest, 1 - 0.3.
  EXPECT_NEAR(shared.daughters[0].ratio, 0.3, 1e-7);
  EXPECT_NEAR(shared.daughters[1].ratio, 0.7, 1e-7);
  EXPECT_EQ(shared.daughters[1].target, model.IndexOf(33, 39));

  // The fourth parent feeds its daughter.
  SetCurrentRadiation(&model);
  std::vector<double> y(model.Count(), 0.0), dydt(model.Count());
  // Every other amount is 0, so the feed can come from the alpha parent alone: 1000 * ln 2 / 10 s
  // = 69.3147 per second. A link table with room for three parents would give 0 here.
  y[model.IndexOf(12, 12)] = 1000;
  RadiationDerivatives(0, y.data(), dydt.data());
  EXPECT_NEAR(dydt[model.IndexOf(10, 10)], 69.3147180559945, 1e-9);
}

// (20, 21) is not in the chart and is skipped, which leaves two members. (50, 82) keeps index 0
// although its code is the larger one, so indices of a listed model follow the list and not the
// codes.
TEST_F(RadiationModelTest, ListedModelKeepsListOrderAndEndsAtZeroCode) {
  AddNuclide(20, 20, 1);
  AddNuclide(50, 82, 3, 40);
  const std::vector<int> list = {NuclideCode(50, 82), NuclideCode(20, 20), NuclideCode(20, 21), 0};
  const Radiation listed(list);
  ASSERT_EQ(listed.Count(), 2);
  EXPECT_EQ(listed.CodeAt(0), 50 * 200 + 82);
  EXPECT_EQ(listed.IndexOfCode(NuclideCode(20, 20)), 1);
  EXPECT_EQ(listed.IndexOf(20, 21), -777);
  // The 0 comes first, so the valid code behind it is not taken.
  const Radiation empty(std::vector<int>{0, NuclideCode(20, 20)});
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_TRUE(empty.amounts.empty());
}

TEST_F(RadiationModelTest, ANuclideLeavesAResidueWhereItsAtomsReachOneThatDoesNotVanish) {
  // Below T12min: (41, 50) -> (40, 50) -> (39, 51) stable; (45, 50) -> (44, 51),
  // not in the chart; (90, 140) fissions; (60, 80) alpha 50 % to (58, 78),
  // not in the chart, and beta+ to (59, 81) stable.
  AddNuclide(41, 50, 2, 1e-12);
  // Beta+ lowers Z by one and raises N by one: (41, 50) feeds (40, 51), which feeds (39, 52).
  AddNuclide(40, 51, 2, 1e-9);
  AddNuclide(39, 52, 1);
  AddNuclide(45, 50, 2, 1e-12);
  AddNuclide(90, 140, 11, 1e-12);
  AddNuclide(60, 80, 6, 1e-12);
  SetBranching(60, 80, 0.5);
  AddNuclide(59, 81, 1);
  // Its daughter (31, 39) is not in the chart, but at 10 s it does not vanish and is a residue
  // itself.
  AddNuclide(30, 40, 3, 10);
  const Radiation model;
  const struct {
    int Z, N;
    bool leaves;
  } cases[] = {{41, 50, true}, {40, 51, true}, {39, 52, true}, {45, 50, false},
               {90, 140, false}, {60, 80, true}, {30, 40, true}};
  // One branch that arrives is enough: (60, 80) loses its alpha half and still leaves (59, 81).
  for (const auto& c : cases) EXPECT_EQ(model.LeavesResidue(model.IndexOf(c.Z, c.N)), c.leaves) << c.Z << "," << c.N;
}

TEST_F(RadiationModelTest, DecayProductsFollowEveryBranchDownToNuclidesTreatedAsStable) {
  // (50, 80): alpha 90 % to (48, 78) -> (49, 77), beta- 10 % to (51, 79),
  // which lies below T12min, -> (52, 78), which lies above T12max: its
  // daughter (53, 77) is not followed. (70, 100) gives its beta- branch a
  // share of 0: (71, 99) is not followed. (60, 80) is no decay product.
  AddNuclide(50, 80, 7, 10);
  SetBranching(50, 80, 0.9);
  AddNuclide(48, 78, 3, 10);
  AddNuclide(49, 77, 1);
  AddNuclide(51, 79, 3, 1e-8);
  AddNuclide(52, 78, 3, 1e6);
  AddNuclide(53, 77, 1);
  AddNuclide(70, 100, 7, 10);
  // A share of 1 for alpha leaves 1 - 1 = 0 for beta-.
  SetBranching(70, 100, 1);
  AddNuclide(68, 98, 1);
  AddNuclide(71, 99, 1);
  AddNuclide(60, 80, 1);
  // Must precede the model: it puts the 1e6 s of (52, 78) above the upper bound, which ends the
  // walk there.
  gOptions->RadiationT12max = 1e5;
  const Radiation model;
  const auto codes = [](std::vector<std::pair<int, int>> nuclides) {
    std::vector<int> list;
    for (const auto& [Z, N] : nuclides) list.push_back(NuclideCode(Z, N));
    return list;
  };
  std::vector<int> list = codes({{70, 100}, {50, 80}});
  EXPECT_TRUE(model.AddDecayProducts(list, kRadiationMaxResidues));
  // The result is sorted by code, whatever the order of the list passed in.
  EXPECT_EQ(list, codes({{48, 78}, {49, 77}, {50, 80}, {51, 79}, {52, 78}, {68, 98}, {70, 100}}));
  // A limit keeps the listed nuclides and the nearest generations.
  list = codes({{50, 80}});
  // Three places hold (50, 80) and its two daughters; the second generation, (49, 77) and (52,
  // 78), no longer fits, and false reports the cut.
  EXPECT_FALSE(model.AddDecayProducts(list, 3));
  EXPECT_EQ(list, codes({{48, 78}, {50, 80}, {51, 79}}));
  list = codes({{50, 80}});
  // The full set is exactly five nuclides: a limit that is met but cuts nothing still returns
  // true.
  EXPECT_TRUE(model.AddDecayProducts(list, 5));
  EXPECT_EQ(list.size(), 5u);
}

// Each bound is clamped to its own range, low to 1e-20..1e19 and high to 1e-19..1e20, and only
// then are they swapped. The last case shows the order: 1e-25 as the high bound becomes 1e-19 and
// then the low one; swapped first, it would end at 1e-20.
TEST_F(RadiationModelTest, HalfLifeBoundsAreClampedAndSwapped) {
  struct Case {
    double low, high, wantLow, wantHigh;
  };
  const std::vector<Case> cases = {
      {1e-30, 1e20, 1e-20, 1e20}, {10, 1, 1, 10}, {1e25, 1e30, 1e19, 1e20}, {1e-6, 1e-25, 1e-19, 1e-6},
  };
  for (const Case& c : cases) {
    gOptions->RadiationT12min = c.low;
    gOptions->RadiationT12max = c.high;
    Radiation model;
    // The constructor writes the corrected bounds back into the options.
    EXPECT_EQ(gOptions->RadiationT12min, c.wantLow);
    EXPECT_EQ(gOptions->RadiationT12max, c.wantHigh);
    EXPECT_DOUBLE_EQ(model.LambdaMax(), 0.693147180559945 / c.wantLow);
    EXPECT_DOUBLE_EQ(model.LambdaMin(), 0.693147180559945 / c.wantHigh);
  }
}

TEST_F(RadiationModelTest, ConservationPassesTheRateOfVanishingNucleiOn) {
  // (20, 20) -> (21, 19) -> (22, 18), the first two below T12min; (23, 17) is an unlinked long-lived one.
  AddNuclide(20, 20, 3, 1e-8);
  AddNuclide(21, 19, 3, 1e-9);
  AddNuclide(22, 18, 1);
  AddNuclide(23, 17, 2, 100);
  for (const int conservation : {1, 0}) {
    gOptions->RadiationConservation = conservation;
    Radiation model;
    SetCurrentRadiation(&model);
    // Rates act up to this time: 0.5 below lies inside the irradiation, 1.5 after it.
    model.irradiationEnd = 1;
    model.Nuclide(model.IndexOf(20, 20)).rate = 1e6;
    model.Nuclide(model.IndexOf(23, 17)).rate = 5;
    std::vector<double> y(model.Count(), 0.0), dydt(model.Count());
    RadiationDerivatives(0.5, y.data(), dydt.data());
    EXPECT_EQ(dydt[model.IndexOf(20, 20)], -1e30);
    EXPECT_EQ(dydt[model.IndexOf(21, 19)], -1e30);
    // The rate crosses both vanishing nuclides within one evaluation; without Conservation it is
    // dropped.
    EXPECT_EQ(dydt[model.IndexOf(22, 18)], conservation ? 1e6 : 0.0);
    // Its amount is 0, so nothing decays and the bare rate remains under either setting.
    EXPECT_EQ(dydt[model.IndexOf(23, 17)], 5);
    RadiationDerivatives(1.5, y.data(), dydt.data());  // after the irradiation
    EXPECT_EQ(dydt[model.IndexOf(22, 18)], 0);
  }
}

TEST_F(RadiationModelTest, DecaysIntoVanishingNucleiReachTheirDaughtersWhateverConservation) {
  // (19, 21) of 100 s -> (20, 20) of 10 ns -> alpha 0.3 to (18, 18), beta- 0.7 to (21, 19).
  AddNuclide(19, 21, 3, 100);
  AddNuclide(20, 20, 7, 1e-8);
  AddNuclide(21, 19, 1);
  AddNuclide(18, 18, 1);
  SetBranching(20, 20, 0.3);
  for (const int conservation : {1, 0}) {
    gOptions->RadiationConservation = conservation;
    Radiation model;
    SetCurrentRadiation(&model);
    std::vector<double> y(model.Count(), 0.0), dydt(model.Count());
    y[model.IndexOf(19, 21)] = 1e6;
    // Counted by mistake, these 5 atoms would add 5 * ln 2 / 1e-8 s = 3.5e8 decays per second,
    // against about 6931 from the parent.
    y[model.IndexOf(20, 20)] = 5;  // its own amount feeds nothing
    RadiationDerivatives(0.5, y.data(), dydt.data());
    const double decays = 1e6 * 0.693147180559945 / 100;
    EXPECT_EQ(dydt[model.IndexOf(20, 20)], -1e30);
    // The branching table keeps single precision.
    EXPECT_NEAR(dydt[model.IndexOf(18, 18)], 0.3 * decays, 1e-6 * decays);
    EXPECT_NEAR(dydt[model.IndexOf(21, 19)], 0.7 * decays, 1e-6 * decays);
    EXPECT_DOUBLE_EQ(dydt[model.IndexOf(19, 21)], -decays);
  }
}

TEST_F(RadiationModelTest, AmountsThresholdActivityAndResidues) {
  AddNuclide(20, 20, 1);
  AddNuclide(20, 21, 3, 10);
  AddNuclide(21, 22, 3, 1e21);
  AddNuclide(22, 30, 3, 10);
  Radiation model;
  // In index order, by Z and then N. The threshold of 5 clears the 4 and also the negative amount.
  model.amounts = {4, 100, 7, -3};
  model.ApplyThreshold(5);
  EXPECT_EQ(model.amounts, (std::vector<double>{0, 100, 7, 0}));
  // Only (20, 21) counts: 100 * ln 2 / 10 s. The 1e21 s nuclide adds nothing visible.
  EXPECT_NEAR(model.Activity(), 6.93147180559945, 1e-12);
  std::vector<int> list;
  model.CollectResidues(&list);
  // Nuclides with an amount of 0 are no residues, and the extremes below cover the listed ones
  // only: minY is 7, not 0.
  EXPECT_EQ(list, (std::vector<int>{NuclideCode(20, 21), NuclideCode(21, 22)}));
  EXPECT_EQ(model.residueCount, 2);
  EXPECT_EQ(model.total, 107);
  EXPECT_EQ(model.minY, 7);
  EXPECT_EQ(model.maxY, 100);
  EXPECT_EQ(model.minZ, 20);
  EXPECT_EQ(model.maxN, 22);
  model.ClearRatesAndAmounts();
  EXPECT_EQ(model.TotalAmount(), 0);
}

}  // namespace
}  // namespace zefa
