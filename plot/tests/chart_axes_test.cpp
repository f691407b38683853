/*
 * Checks how chart axes turn into nuclei and back, how axis values are listed, and which range of
 * nuclei an axis covers under the different selection tests. The range tests work on global chart
 * tables, options and fission model caches. Each one fills what it needs and clears or restores it
 * at the end, because the test without chart tables relies on finding them empty.
 */
#include "plot/chart_axes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "reactions/producible_in_chart.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "reactions/fission_model_cache.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Codes read as 1000 Z + N. Axis pair 1 and 4 with 48 and 0 gives 16032, since 16 + 32 = 48 and 32
// - 2 * 16 = 0. The value -777 is expected where no whole Z and N fit, as for a sum of 48 with a
// difference of 9, and for Z = 0 or N = 501.
TEST(ChartAxes, NucleusCodeFromAxes) {
  struct Case {
    int p, q, a, b, code;
  };
  const Case cases[] = {{0, 2, 20, 28, 20028}, {2, 0, 28, 20, 20028}, {1, 3, 48, 9, -777},
                        {1, 4, 48, 0, 16032},  {3, 4, 8, -12, 20028}, {5, 0, 20, 28, 20028},
                        {5, 5, 20, 28, -777},  {0, 2, 0, 5, -777},    {0, 2, 20, 501, -777},
                        {0, 1, 20, 48, 20028}, {0, 3, 20, 8, 20028},  {0, 4, 20, -12, 20028},
                        {1, 2, 48, 28, 20028}, {2, 3, 28, 8, 20028},  {2, 4, 28, -12, 20028},
                        {2, 4, 28, -11, -777}, {7, 0, 48, 20, 20028}, {8, 0, 28, 20, 20028}};
  for (const Case& c : cases)
    EXPECT_EQ(NucleusCodeFromAxes(c.p, c.q, c.a, c.b), c.code) << c.p << " " << c.q << " " << c.a << " " << c.b;
}

// For Z = 20 and N = 28, axis 1 gives 20 + 28 = 48, axis 3 gives 28 - 20 = 8 and axis 4 gives 28 -
// 2 * 20 = -12.
TEST(ChartAxes, CoordinatesOfANucleus) {
  int out1 = -1, out2 = -1;
  AxisValuesOfNucleus(20, 28, 1, 4, true, out1, out2);
  EXPECT_EQ(out1, 48);
  EXPECT_EQ(out2, -12);
  AxisValuesOfNucleus(20, 28, 1, 3, false, out1, out2);
  EXPECT_EQ(out1, 8);
  // Reset so that results of the calls above cannot hide what the unknown axis 9 does; both values
  // must still be -1 afterwards.
  out1 = out2 = -1;
  AxisValuesOfNucleus(20, 28, 9, 9, true, out1, out2);
  EXPECT_EQ(out1, -1);
  EXPECT_EQ(out2, -1);
}

TEST(ChartAxes, ValueListsWithParity) {
  // The range 1 to 10 holds five even and five odd numbers, so parities 1 and 2 both count five.
  // This checks the counts, not which parity is which.
  for (auto [parity, count] : {std::pair{0, 10}, {1, 5}, {2, 5}, {3, 0}})
    EXPECT_EQ(AxisValueCount(AxisRange{1, 10, 0, parity}), count) << parity;
  // Three values taken twice need six slots. The functions get a bare pointer without a size, so
  // the caller must provide the room.
  std::vector<int> out(6);
  EXPECT_EQ(ListAxisValues(AxisRange{1, 3, 0, 0}, out.data(), 2), 6);
  EXPECT_EQ(out, (std::vector<int>{1, 1, 2, 2, 3, 3}));
  // Here the whole list is repeated, where the call above repeats each value in place.
  EXPECT_EQ(ListAxisValuesRepeated(AxisRange{1, 3, 0, 0}, out.data(), 2), 6);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(ChartAxes, RangeWithoutChartTablesIsEmpty) {
  ChartAxes axes{0, 2, 0, 0};
  FindChartAxisRange(axes, 20, 0, false);
  // An empty range has its upper bound below its lower one, so a loop from lower to upper makes no
  // pass.
  EXPECT_EQ(axes.lowerBound, -298);
  EXPECT_EQ(axes.upperBound, -299);
}

TEST(ChartAxes, RangeOverTheNuclideStates) {
  AllocateChartTables();
  // The gaps between these neutron numbers do not matter, as only the outermost nuclei set the
  // range.
  for (int n : {16, 20, 28, 40}) SetNuclideState(Celement(20, n), 1);
  SetNuclideState(Celement(20, 41), 15);
  ChartAxes axes{0, 2, 0, 0};
  FindChartAxisRange(axes, 20, 0, false);
  EXPECT_EQ(axes.lowerBound, 16);
  // The upper bound is one past the last nucleus. State 15 at N = 41 is left out here, so the
  // range ends after 40; with the flag set below it counts and the bound moves to 42.
  EXPECT_EQ(axes.upperBound, 41);
  FindChartAxisRange(axes, 20, 0, true);
  EXPECT_EQ(axes.upperBound, 42);
  // A against Z for A = 48: only calcium-48 is known.
  ChartAxes byMass{7, 0, 0, 0};
  FindChartAxisRange(byMass, 48, 0, false);
  EXPECT_EQ(byMass.lowerBound, 20);
  EXPECT_EQ(byMass.upperBound, 21);
  // The tables are global, so they are emptied for the tests that follow.
  for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
}

TEST(ChartAxes, ProducibleNucleiAreThoseInTheChart) {
  AllocateChartTables();
  SetNuclideState(Celement(20, 28), 1);
  SetNuclideState(Celement(20, 41), 15);
  const int savedMechanism = gOptions->MainMechanism;
  const uint32_t savedMask = gActiveMechanisms;
  // Abrasion-fission is main and active: no fission model yields 40Ca.
  gOptions->MainMechanism = kAbrasionFissionMiddle;
  gActiveMechanisms = 0x70;
  struct Case { int N; int producible; };
  // N = 28 and N = 41 have a chart state and N = 20 has none, which alone decides the expected
  // values.
  for (const Case& c : {Case{28, 1}, Case{41, 1}, Case{20, 0}})
    EXPECT_EQ(ProducibleInChart(Celement(20, c.N)), c.producible) << c.N;
  // Producible is 1 also for an unbound nucleus, which the range then keeps.
  ChartAxes axes{0, 2, 0, 0};
  FindChartAxisRange(axes, 20, 1, false);
  EXPECT_EQ(axes.lowerBound, 28);
  EXPECT_EQ(axes.upperBound, 42);
  // Restored by hand, so the checks above must stay EXPECT: a failing ASSERT would leave the test
  // before these lines.
  gOptions->MainMechanism = savedMechanism;
  gActiveMechanisms = savedMask;
  for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
}

// Test 3: a nucleus of the chart, or a fragment of a cached model of the main
// fission mechanism whose slot is shown in "HML_show".
TEST(ChartAxes, FissionFragmentsKnownByTheCachedModelsOfShownSlots) {
  AllocateChartTables();
  SetNuclideState(Celement(20, 28), 1);
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kCoulombFission));
  const ScopedValue<int> shown(gOptions->AbrasionFissionRegions, 7);
  const ScopedValue<int> postScission(gOptions->FisPostScissionEvaporation, 0);
  const Celement tin(50, 82), exotic(30, 100), calcium(20, 28);
  // Must run before a model is cached: tin is not in the chart, so nothing can make it known yet.
  EXPECT_EQ(IsFissionFragmentKnown(tin), 0);  // no model yet
  gCoulombFissionCS.model = std::make_unique<FissionCS>(Celement(92, 146), kCoulombFission, 20, 100);
  // These two set up the table below. Tin is known through its cross section, while the exotic
  // fragment has none and can become known only through the primary matrix set next.
  ASSERT_GT(gCoulombFissionCS.model->FragmentCrossSection(50, 82, false), 0);
  ASSERT_EQ(gCoulombFissionCS.model->FragmentCrossSection(30, 100, false), 0);
  // An excited fragment that emits nucleons, without a final cross section.
  gCoulombFissionCS.model->Matrix(kPrimaryNucleons)->Set(30, 100, 1.5f, true);
  // Fills slot 2 only, which bit 4 of the shown regions selects: mask 4 finds tin, mask 3 does
  // not, even with the low region as main mechanism.
  gAbrasionFissionCS[2].model = std::make_unique<FissionCS>(Celement(92, 146), kAbrasionFissionHigh, 20, 100);
  // Mask 6 hides the Coulomb-fission model, so tin drops out, while calcium stays known through
  // the chart. Fusion-fission gives 0 because this test caches no model for it.
  const struct {
    int mechanism;
    int shownBits;
    const Celement& nucleus;
    int known;
  } cases[] = {
      {kCoulombFission, 7, tin, 1},     {kCoulombFission, 7, exotic, 1},       {kCoulombFission, 6, tin, 0},
      {kCoulombFission, 6, calcium, 1}, {kFusionFission, 7, tin, 0},           {kAbrasionFissionLow, 4, tin, 1},
      {kAbrasionFissionLow, 3, tin, 0}, {kProjectileFragmentation, 7, tin, 0},
  };
  for (const auto& c : cases) {
    gOptions->MainMechanism = c.mechanism;
    gOptions->AbrasionFissionRegions = c.shownBits;
    EXPECT_EQ(IsFissionFragmentKnown(c.nucleus), c.known) << c.mechanism << " " << c.shownBits << " "
                                                          << c.nucleus.GetText(0);
  }
  // The range of tin isotopes of the Coulomb-fission model.
  gOptions->MainMechanism = kCoulombFission;
  gOptions->AbrasionFissionRegions = 1;
  ChartAxes axes{0, 2, 0, 0};
  FindChartAxisRange(axes, 50, 3, false);
  EXPECT_LT(axes.lowerBound, 82);
  EXPECT_GT(axes.upperBound, 83);
  // Pins the lower bound to the edge of the model's yield: positive at the bound and zero one
  // neutron below.
  EXPECT_GT(gCoulombFissionCS.model->FragmentCrossSection(50, axes.lowerBound, false), 0);
  EXPECT_EQ(gCoulombFissionCS.model->FragmentCrossSection(50, axes.lowerBound - 1, false), 0);
  // Drops the cached models, which are global like the tables.
  gCoulombFissionCS = FissionModelCache();
  gAbrasionFissionCS[2] = FissionModelCache();
  for (ChartTable* table : {&gNuclideStateTable, &gDiscoveryTable, &gRateStateTable}) table->clear();
}

}  // namespace
}  // namespace zefa
