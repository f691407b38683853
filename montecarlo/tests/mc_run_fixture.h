#pragma once
// The default experiment (48Ca at 140 MeV/u on beryllium, the separator tuned for 42S)
// started once for a test suite, with a fixed random seed per test and the options and
// gates of the program put back after each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "beamline/transmission_statistics.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/random.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/monte_carlo_gate.h"
#include "settings/program_options.h"

namespace zefa::testing {

class MonteCarloRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    experiment_ = new DefaultExperiment(1);
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  }
  static void TearDownTestSuite() {
    delete experiment_;
    experiment_ = nullptr;
  }
  void SetUp() override {
    savedOptions_ = *gOptions;
    for (auto& gate : gMCGates) gate = std::make_unique<o_gate>();
    Seed(4711);
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    for (auto& gate : gMCGates) gate.reset();
  }

  static void Seed(int seed) {
    SeedRandom(seed);
  }
  // The n-th block of the kind in the line (1-based).
  static BLOCK* Block(int kind, int n) {
    for (BLOCK* b = gFirstBlock; b; b = b->Next())
      if (b->GetKind() == kind && --n == 0) return b;
    return nullptr;
  }
  static BLOCK* SecondDipole() { return Block(kDipoleBlock, 2); }
  // The first wedge or material layer behind the stripper; null when there is none.
  static BLOCK_Compound_CS* ProductionLayer() {
    for (BLOCK* b = gStripperBlock ? gStripperBlock->Next() : nullptr; b; b = b->Next())
      if (b->GetKind() == kWedgeBlock || b->GetKind() == kMaterialBlock) return static_cast<BLOCK_Compound_CS*>(b);
    return nullptr;
  }
  static TransPlot_component At(int type, BLOCK* block) { return TransPlot_component(type, block, block, block); }
  static TransPlot_component Between(int type, BLOCK* start, BLOCK* stop) {
    return TransPlot_component(type, start, start, stop);
  }
  static Ccalc Nucleus(int Z, int N) { return Ccalc(Z, N); }
  static Ccalc Projectile() { return Ccalc(20, 28); }
  static Ccalc Setting() { return Ccalc(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN); }

  // Every block's and gate's statistics cleared.
  static void ResetStatistics() {
    for (BLOCK* b = gFirstBlock; b; b = b->Next()) b->Statistics().Reset();
    for (int i = 0; i < kMonteCarloGateCount; ++i) gTargetBlock->GateStatistics(i).Reset();
  }

  // Entered and lost per stage of every block from the target to the second dipole.
  static std::vector<std::vector<int>> StatisticsToSecondDipole() {
    std::vector<std::vector<int>> blocks;
    for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
      std::vector<int> stages;
      for (int k = 0; k < TransmissionStatistics::kStageCount; ++k)
        stages.insert(stages.end(), {b->Statistics().Passed(k), b->Statistics().Lost(k)});
      blocks.push_back(stages);
      if (b == SecondDipole()) break;
    }
    return blocks;
  }
  // Each block's transmission in two runs agrees within three standard deviations of their difference.
  static void ExpectTransmissionsAgree(const std::vector<std::vector<int>>& one,
                                       const std::vector<std::vector<int>>& other) {
    ASSERT_EQ(one.size(), other.size());
    const auto transmission = [](const std::vector<int>& b) { return static_cast<double>(b[2]) / std::max(b[0], 1); };
    for (std::size_t k = 0; k < one.size(); ++k) {
      const double p1 = transmission(one[k]), p2 = transmission(other[k]);
      const double p = (p1 + p2) / 2;
      const double sigma = std::sqrt(p * (1 - p) * (1.0 / std::max(one[k][0], 1) + 1.0 / std::max(other[k][0], 1)));
      EXPECT_NEAR(p2, p1, std::max(3 * sigma, 1e-12)) << k;
    }
  }

 private:
  static inline DefaultExperiment* experiment_ = nullptr;
  ProgramOptions savedOptions_;
};

}  // namespace zefa::testing
