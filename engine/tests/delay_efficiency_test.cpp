// The delay block's rate efficiency on the default experiment: an efficiency
// file scales the rate of every nucleus behind the block by its value at the
// rate entering the block.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "settings/global_objects.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// Calculates the rate of the setting fragment afresh. The registry is cleared first so that the
// lookup cannot return an earlier rate, and a fragment that was not registered counts as 0.
double SettingFragmentRate() {
  ClearResults();
  gSelectedNucleus->SetZNQ(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ);
  CalculateNucleusRate(1);
  const int index = FindResult(
      Creglage(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN, DefaultExperiment::kSettingZ), kMatchNucleus, 0);
  return index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : 0;
}

TEST(DelayRateEfficiency, AFileOfOneHalfHalvesTheRatesBehindTheBlock) {
  DefaultExperiment experiment(1);
  // The new block counts only after the calculation block is rebuilt, and the dipoles are tuned
  // with it in the line, so both rates below belong to the same line.
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, "Delay", gStripperBlock));
  gCalcBlock->Rebuild();
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  const double before = SettingFragmentRate();
  ASSERT_GT(before, 0);

  delay->SetAvailable(kRateEfficiencyTable, true);
  EXPECT_DOUBLE_EQ(SettingFragmentRate(), before) << "no file: the factor stays 1";

  const std::string path = (testing::RunFolder() / "half_efficiency.eff").string();
  // Each of the three points carries 0.5, so the factor does not depend on the rate entering the
  // block. The temporary stream closes at the end of this statement, which completes the file
  // before it is loaded.
  std::ofstream(path) << "3 1 0\n-3 0.5\n4 0.5\n12 0.5\n";
  // Every region gets the same file, so the result does not depend on which region the nucleus
  // uses.
  for (int region = 0; region < kEfficiencyRegionCount; ++region)
    ASSERT_EQ(delay->Region(kRateEfficiencyTable, region).file.Load(path), kEfficiencyLoaded);
  std::filesystem::remove(path);
  EXPECT_NEAR(SettingFragmentRate(), 0.5 * before, 1e-9 * before);
}

}  // namespace
}  // namespace zefa
