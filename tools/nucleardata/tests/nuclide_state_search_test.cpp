/*
 * Checks the searches that rewrite states in the global nuclide chart: turning unknown cells into
 * absent ones, and marking absent nuclei as unknown when formula masses make them bound or
 * long-lived enough. Both return the number of cells changed.
 */
#include "tools/nucleardata/nuclide_state_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/system/progress_gauge.h"

namespace zefa {
namespace {

// A state other than absent, used to show that marking leaves such a cell alone.
constexpr int kAlphaState = 5;

// Every cell Stable but the few a test sets, on formula masses.
class NuclideStateSearch : public ::testing::Test {
 protected:
  NuclideStateSearch() {
    AllocateChartTables();
    // A state is stored as a digit character, so the code is added to '0'. The table must be
    // allocated first, or there is nothing to fill.
    std::fill(gNuclideStateTable.begin(), gNuclideStateTable.end(), '0' + kStateStable);
  }
  ~NuclideStateSearch() override { gNuclideStateTable.clear(); }

  static void Set(int Z, int N, int state) { SetNuclideState(Celement(Z, N), state); }

  testing::FormulaMasses masses_;
};

TEST_F(NuclideStateSearch, ThresholdIsAtLeastTheSmallest) {
  // Zero, negative and too small entries are raised to 1e-20; 2e-9 passes unchanged.
  const struct { double typed, stored; } cases[] = {{0, 1e-20}, {-3, 1e-20}, {1e-30, 1e-20}, {2e-9, 2e-9}};
  for (const auto& c : cases) EXPECT_EQ(UnboundThresholdFromTyped(c.typed), c.stored) << c.typed;
}

TEST_F(NuclideStateSearch, TransformTurnsOnlyUnknownIntoAbsent) {
  Set(50, 70, kStateUnknown);
  Set(120, 200, kStateUnknown);
  Set(51, 70, kStateUnbound);
  EXPECT_EQ(TransformUnknownToAbsent(), 2);
  EXPECT_EQ(NuclideStateAt(50, 70), kStateAbsent);
  EXPECT_EQ(NuclideStateAt(120, 200), kStateAbsent);
  EXPECT_EQ(NuclideStateAt(51, 70), kStateUnbound);
  // The empty nucleus has no state, and asking for it gives -1.
  EXPECT_EQ(NuclideStateAt(0, 0), -1);
}

// Codes on formula masses: 40Ca 0, 208Pb alpha, 132Sn beta-, 68Kr beta+,
// 10He two-neutron unbound, 4Li proton unbound above the barrier, 151Lu a
// proton emitter below it.
TEST_F(NuclideStateSearch, MarksBoundAndAlphaOrBetaNucleiAndLongLivedProtonEmitters) {
  const struct { bool includeUnbound; double threshold; bool lutetiumMarked; } cases[] = {
      {false, 1e-20, false}, {true, 1e-20, true}, {true, 1e30, false}};
  for (const auto& c : cases) {
    // Marking changes the chart, so the rows need the same starting state.
    std::fill(gNuclideStateTable.begin(), gNuclideStateTable.end(), '0' + kStateStable);
    for (auto [Z, N] : {std::pair{20, 20}, {82, 126}, {50, 82}, {36, 32}, {2, 8}, {3, 1}, {71, 80}})
      Set(Z, N, kStateAbsent);
    Set(84, 128, kAlphaState);
    TMyGauge gauge("Search particle bound isotopes");
    gauge.Start();
    // Four bound nuclei count in all three rows. 151Lu adds one when unbound nuclei are included
    // and its half-life exceeds the threshold: it passes 1e-20 but not 1e30.
    EXPECT_EQ(MarkParticleBoundNuclei(c.includeUnbound, c.threshold, &gauge), 4 + c.lutetiumMarked);
    // The integer division turns 20100 / 200 = 100.5 into 100.
    EXPECT_EQ(gauge.Value(), 100);  // (100 Z + 100) / 200 at Z = 200
    for (auto [Z, N] : {std::pair{20, 20}, {82, 126}, {50, 82}, {36, 32}}) EXPECT_EQ(NuclideStateAt(Z, N), kStateUnknown);
    EXPECT_EQ(NuclideStateAt(2, 8), kStateAbsent);
    EXPECT_EQ(NuclideStateAt(3, 1), kStateAbsent);
    EXPECT_EQ(NuclideStateAt(71, 80), c.lutetiumMarked ? kStateUnknown : kStateAbsent) << c.threshold;
    EXPECT_EQ(NuclideStateAt(84, 128), kAlphaState);
    EXPECT_EQ(NuclideStateAt(0, 0), -1);
  }
}

}  // namespace
}  // namespace zefa
