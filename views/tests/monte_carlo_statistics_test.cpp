/*
 * Checks the text and totals of the Monte Carlo statistics report against a run whose answers are
 * set by hand. The fixture gives the target and a drift block known ray counts; each test then
 * changes the scripted run's isotopes, gates or last block and compares the resulting lines, often
 * whole, so column positions matter as well as values. Block and gate counters live in the global
 * line objects and not in the run, which is why teardown resets them before the base fixture takes
 * over.
 */
#include "views/monte_carlo_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "platform/ui/geometry.h"
#include "testing/gui_harness.h"
#include "views/monte_carlo_statistics_window.h"

namespace zefa {
namespace {

using testing::LineTest;

// A run scripted as a plot window would answer.
class ScriptedRun : public MonteCarloRun {
 public:
  struct RunIsotope {
    Ccalc nucleus;
    int passed, generated;
  };
  std::string Title() const override { return "Monte Carlo: $^{34}$S"; }
  // The index is not checked: notes take 0 to 2, and gates below take 0 to 3.
  std::string Note(int i) const override { return notes[i]; }
  BLOCK* LastBlock() const override { return last; }
  bool GateActive(int gate) const override { return gates[gate]; }
  int IsotopeCount() const override { return static_cast<int>(isotopes.size()); }
  const Ccalc& Isotope(int j) const override { return isotopes[j].nucleus; }
  int PassedRays(int j) const override { return isotopes[j].passed; }
  int GeneratedRays(int j) const override { return isotopes[j].generated; }

  std::array<std::string, 3> notes{"34S 16+", "", "Rays through $D1$"};
  BLOCK* last = nullptr;
  std::array<bool, 4> gates{};
  std::vector<RunIsotope> isotopes;
};

class MonteCarloStatisticsTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // A stripper without thickness is expected to stay out of the block list, although it is part
    // of the line.
    gStripperBlock->Material().SetThickness(0, kMicron);
    drift_ = AddDrift(2);
    drift_->SetLabel("Slit box", true);
    run_.last = drift_;
    // Nothing is lost in the target, so its line reads 100.0% and the run's transmission comes
    // from the drift block alone.
    Count(gTargetBlock->Statistics(), 1000, 0, 0);
    Count(drift_->Statistics(), 10000, 6663, 4);  // 33.37 % pass the slits
  }
  void TearDown() override {
    for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next()) b->Statistics().Reset();
    for (int i = 0; i < BLOCK_Cible::kGateCount; ++i) gTargetBlock->GateStatistics(i).Reset();
    LineTest::TearDown();
  }
  // Counts rays one by one as a run would. The lost rays are among those entered, so lost must not
  // exceed entered; the stage tells where they were lost, and 4 shows up on the report's Slits
  // line.
  static void Count(TransmissionStatistics& s, int entered, int lost, int stage) {
    for (int i = 0; i < entered; ++i) s.Enter();
    for (int i = 0; i < lost; ++i) s.Lose(stage);
  }
  static Ccalc Nucleus(int Z, int N, int mechanism) {
    Ccalc n(Z, N);
    n.ResizeResults();
    n.SetMechanism(mechanism);
    return n;
  }
  std::vector<std::string> Lines() const { return MonteCarloStatisticsLines(run_); }
  // Returns the first line with this prefix. When there is none, the returned text names the
  // missing prefix, so a failed comparison says which line was not found.
  static std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return "<none: " + start + ">";
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  BLOCK* drift_ = nullptr;
  ScriptedRun run_;
};

TEST_F(MonteCarloStatisticsTest, PassedTotalIsTruncated) {
  // The run has no isotopes here, so the generated count is the 1000 rays that entered the target.
  // 1000 x 0.3337 = 333.7, which is cut to 333 and not rounded to 334.
  const MonteCarloTotals totals = MonteCarloRunTotals(run_);
  EXPECT_NEAR(totals.transmission, 33.37, 1e-9);
  EXPECT_EQ(totals.generated, 1000);
  EXPECT_EQ(totals.passed, 333);
  EXPECT_EQ(LineStarting(Lines(), "_+All"), "_+All          333       1000       33.37%");
}

// The error is the square root of the passed rays over the generated ones, with zero passed rays
// counted as one: 1/50 = 2.0% and 20/400 = 5.0%. With no generated rays both fields stay blank,
// which avoids a division by zero.
TEST_F(MonteCarloStatisticsTest, IsotopeLinesShowTransmissionAndErrorWhenRaysWereGenerated) {
  run_.isotopes = {{Nucleus(16, 18, kProjectileFragmentation), 0, 50},
                   {Nucleus(15, 17, kProjectileFragmentation), 7, 0},
                   {Nucleus(14, 18, 10), 400, 400}};
  const std::vector<std::string> lines = Lines();
  // p = 0: "0%" and the error of one ray in 50.
  EXPECT_EQ(LineStarting(lines, " #0"), " #0     34S    0         50         0%      (+/-2.0%)    16  18   R0    16+");
  // g = 0: no transmission, no error.
  EXPECT_EQ(LineStarting(lines, " #1"), " #1     32P    7         0                               15  17   R0    15+");
  // Mechanism 10 kept whole; full transmission with one decimal, error of 20 in 400.
  EXPECT_EQ(LineStarting(lines, " #2"), " #2     32Si   400       400        100.0%  (+/-5.0%)    14  18   R10   14+");
}

// A run whose block left the line has no last block: no block is listed, and the total is the
// isotopes' own, 150 of 500 rays (30 %), not the blocks' to the end of the line.
TEST_F(MonteCarloStatisticsTest, ARunWithoutItsBlockListsNoBlockAndTotalsItsIsotopes) {
  run_.last = nullptr;
  run_.isotopes = {{Nucleus(16, 18, kProjectileFragmentation), 100, 200},
                   {Nucleus(15, 17, kProjectileFragmentation), 50, 300}};
  const MonteCarloTotals totals = MonteCarloRunTotals(run_);
  EXPECT_EQ(totals.passed, 150);
  EXPECT_EQ(totals.generated, 500);
  EXPECT_NEAR(totals.transmission, 30, 1e-12);
  const std::vector<std::string> lines = Lines();
  EXPECT_FALSE(Has(lines, "Target"));
  EXPECT_FALSE(Has(lines, "Slit box"));
}

TEST_F(MonteCarloStatisticsTest, BlocksListTheirLossesAndAThinStripperIsLeftOut) {
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(LineStarting(lines, "__Target"), "__Target                      100.0%");
  EXPECT_EQ(LineStarting(lines, "__Slit box"), "__Slit box                    33.37%");
  // Slits are the block's only loss, so this line repeats the block's own 33.37%.
  EXPECT_EQ(LineStarting(lines, "   Slits"), "   Slits                      33.37%");
  EXPECT_FALSE(Has(lines, "Stripper"));
  EXPECT_FALSE(Has(lines, "Angular acceptance"));  // nothing lost there
  // The dollar signs are dropped from the text while the ^{} markup stays.
  EXPECT_EQ(lines[1], "_-Monte Carlo: ^{34}S");
  // The empty second note takes no line, so the first and third notes stand next to each other.
  EXPECT_EQ(lines[3], "  34S 16+");
  EXPECT_EQ(lines[4], "__Rays through D1");
}

TEST_F(MonteCarloStatisticsTest, OnlyActiveGatesWriteALineAndEnterTheTransmission) {
  // Gates are counted from 0 but printed from 1: index 1 is "Filter-gate 2". Index 2 has counts
  // too but is not active; if its 10% entered the product, the total would be 1.6685 and not
  // 16.685.
  Count(gTargetBlock->GateStatistics(1), 100, 50, 2);
  Count(gTargetBlock->GateStatistics(2), 100, 90, 2);
  run_.gates = {false, true, false, false};
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(LineStarting(lines, "_-Filter-gate"), "_-Filter-gate 2               50.00%");
  EXPECT_FALSE(Has(lines, "Filter-gate 3"));
  EXPECT_NEAR(MonteCarloRunTotals(run_).transmission, 33.37 * 0.5, 1e-9);
}

TEST_F(MonteCarloStatisticsTest, WindowShowsTheLines) {
  run_.isotopes = {{Nucleus(16, 18, kProjectileFragmentation), 300, 1000}};
  auto* window = new TShowMCtrans(nullptr, run_);
  window->resize(640, 360);
  EXPECT_EQ(window->windowTitle().toStdString(), kMonteCarloStatisticsCaption);
  testing_support::SaveRenderings(*window, "monte_carlo_statistics");
  window->close();
}

}  // namespace
}  // namespace zefa
