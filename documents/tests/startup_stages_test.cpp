/*
 * Runs the start-up stages in order inside a temporary folder, checks the global objects they
 * leave, then tears them down and checks what was freed and what was saved. The stages hand their
 * results on through globals, and gInitStage records how far start-up has come. A nuclide-state
 * table must be in the folder before StartUp, or the second stage returns -1. The options groups
 * marked as changed decide what teardown writes to the options file. The fixture frees no globals
 * itself, so each test ends by calling FreeGlobalObjects or after it.
 */
#include "documents/startup_stages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "matter/charge_state_cache.h"
#include "matter/straggling_shapes.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "foundation/element_tables.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/energyloss/element_data.h"
#include "reactions/fusion_compound.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "documents/options_file.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/switch_label.h"
#include "settings/tests/startup_folder.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/proton_levels.h"

namespace zefa {
namespace {

using testing::StartupFolder;

// Start-up in a fresh folder that is program, work and options folder at once;
// the test environment's options record and calculation block are put aside.
class StartupStagesTest : public ::testing::Test {
 protected:
  // A nuclide-state table of the installation.
  void WriteNuclideTable() {
    std::filesystem::create_directories(folder_.Path() + "/bin");
    AllocateChartTables();
    // A failed ASSERT here leaves only this helper; the calling test goes on, and the missing
    // table then shows up as a failed LoadNuclideTables.
    ASSERT_TRUE(WriteNuclideStateTable());
  }

  // Every stage the main window runs, with the options file it then uses.
  std::vector<int> StartUp() {
    // The stage number is taken after each call, so a wrong entry in the vector points at the call
    // that left it.
    std::vector<int> stages;
    CreateGlobalObjects();
    stages.push_back(gInitStage);
    EXPECT_EQ(LoadNuclideTables(), 1);
    stages.push_back(gInitStage);
    LoadProgramSettings();
    stages.push_back(gInitStage);
    LoadOptionsAndStoppingTables();
    stages.push_back(gInitStage);
    // Teardown saves to this name. A test that wants another target has to set it after StartUp,
    // which would otherwise overwrite it here.
    gOptionsFileName = gDefaultOptionsFile;
    CreateExcitationModels();
    stages.push_back(gInitStage);
    CreateSecondaryDistributions(true);
    stages.push_back(gInitStage);
    CreateSwitchLabels();
    stages.push_back(gInitStage);
    return stages;
  }

  // The blocks' letters in beam-line order, without the stripper itself; empty when there is no
  // stripper or nothing follows it.
  static std::string LineBehindStripper() {
    std::string letters;
    for (BLOCK* b = gStripperBlock ? gStripperBlock->Next() : nullptr; b; b = b->Next()) letters += b->Letter();
    return letters;
  }

  // Holds after teardown from any stage, since a pointer never created is null as well. EXPECT
  // rather than ASSERT lets one run list everything left over.
  static void ExpectEverythingFreed() {
    EXPECT_EQ(gOptions, nullptr);
    EXPECT_EQ(gPlotOptions, nullptr);
    EXPECT_EQ(gFirstBlock, nullptr);
    EXPECT_EQ(gTargetBlock, nullptr);
    EXPECT_EQ(gCalcBlock, nullptr);
    EXPECT_EQ(gCalc, nullptr);
    EXPECT_EQ(gUserCrossSections, nullptr);
    EXPECT_EQ(gMsp144Material, nullptr);
    EXPECT_EQ(gProjectile, nullptr);
    EXPECT_EQ(gSettingNucleus, nullptr);
    EXPECT_EQ(gMassModel, nullptr);
    EXPECT_EQ(gTabChargeBase, nullptr);
    EXPECT_EQ(gLandauSampler, nullptr);
    EXPECT_EQ(gSecondaryTransmissions[1][4], nullptr);
    EXPECT_EQ(gSecondaryReactions0, nullptr);
    EXPECT_EQ(gSecondaryReactions1, nullptr);
    EXPECT_EQ(gChargeStateSwitch, nullptr);
    EXPECT_EQ(gProtonLevels, nullptr);
    for (Compound* layer : gCalculatorLayers) EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(gScanNucleus, nullptr);
    EXPECT_EQ(gMonteCarloNucleus, nullptr);
    EXPECT_EQ(gNavigationNucleus, nullptr);
    EXPECT_EQ(gAfFissileRegion, nullptr);
    for (const std::unique_ptr<o_gate>& gate : gMCGates) EXPECT_EQ(gate, nullptr);
    EXPECT_TRUE(gNuclideStateTable.empty());
  }

  std::string OptionsPath(const std::string& name) const { return folder_.Path() + "/" + name; }

  // GoogleTest builds a new fixture for each test, so an options file written by one test is not
  // read by the next.
  StartupFolder folder_;
};

TEST_F(StartupStagesTest, StagesCreateTheDefaultsInOrder) {
  WriteNuclideTable();
  // Seven calls give seven numbers; 3 and 4 are absent because LoadProgramSettings goes from 2 to
  // 5 in one call.
  EXPECT_EQ(StartUp(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9}));

  EXPECT_EQ(gConfigurationFileName, "*");
  EXPECT_EQ(gTargetBlock->GetLabel(), "Target");
  EXPECT_EQ(gStripperBlock->GetLabel(), "Stripper");
  // The string fixes both the order and the number of blocks: eleven, the last seven with the
  // letter M.
  EXPECT_EQ(LineBehindStripper(), "DWDNMMMMMMM");
  EXPECT_EQ(gDefaultBinCount, 64);
  // Z = 20 and N = 28 make 48Ca, fully stripped as Q equals Z. The setting nucleus below, 16 + 26,
  // is 42S.
  EXPECT_EQ(gProjectile->GetZ(), 20);
  EXPECT_EQ(gProjectile->GetN(), 28);
  EXPECT_EQ(gProjectile->GetQ(), 20);
  EXPECT_DOUBLE_EQ(gProjectile->GetEnergy(), 140);
  EXPECT_EQ(gSettingNucleus->GetZ(), 16);
  EXPECT_EQ(gSettingNucleus->GetN(), 26);
  EXPECT_EQ(gSelectedNucleus->GetZ(), 16);
  EXPECT_DOUBLE_EQ(gBeam[1], 3.3);
  EXPECT_DOUBLE_EQ(gBeam[5], 0.15);
  EXPECT_EQ(gPlotOptions->dEDetector, "M1");
  EXPECT_DOUBLE_EQ(gPlotOptions->stragglingDecrease, 1.0);
  EXPECT_EQ(gChargeStateSwitch->Label(), "No ");
  EXPECT_EQ(gAcquisitionSwitch->Label(), "Detector");
  EXPECT_EQ(gSecondaryTransmissions[0][0]->GetN(), 16);
  EXPECT_EQ(gSecondaryReactions1->Mode(), 1);
  EXPECT_EQ(gSecondaryReactions0->Mode(), 0);
  EXPECT_EQ(gSecondaryReactions1->Mechanism(), -1);

  ASSERT_NE(gProtonLevels, nullptr);
  EXPECT_EQ(gProtonLevels->LevelForNucleon(1)->level->l, 0);
  EXPECT_EQ(gAbrasionAblationModelName, "0 - Abrasion/Ablation v.6.5");
  EXPECT_EQ(gFusionEvaporationModelName, "ZefFus v.4.0");
  for (const Compound* layer : gCalculatorLayers) {
    ASSERT_NE(layer, nullptr);
    // Z = 14 is silicon.
    EXPECT_EQ(layer->GetComponentZ(0), 14);
    EXPECT_DOUBLE_EQ(layer->GetThicknessInCurrentUnit(), 100);
  }
  // Pairs of Z and N: 18 + 21 is 39Ar, 18 + 10 is 28Ar and 20 + 20 is 40Ca.
  const std::array<std::pair<const Celement*, std::array<int, 2>>, 3> nuclei = {{
      {gScanNucleus, {18, 21}}, {gMonteCarloNucleus, {18, 10}}, {gNavigationNucleus, {20, 20}}}};
  for (const auto& [nucleus, zn] : nuclei) {
    ASSERT_NE(nucleus, nullptr);
    EXPECT_EQ(nucleus->GetZ(), zn[0]);
    EXPECT_EQ(nucleus->GetN(), zn[1]);
  }
  // These values are separate from gBeam: index 1 holds 30 here and 3.3 there.
  const std::array<double, 6> opticsBeam = {1, 30, 1, 30, 0, 1.5};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(gOpticsBeam[i], opticsBeam[i]) << "coordinate " << i;
  // The regions follow the 48Ca beam: 48Ca, 44Ar, 36S.
  ASSERT_NE(gAfFissileRegion, nullptr);
  // 7 is 1 + 2 + 4, one bit for each of the three regions.
  EXPECT_EQ(gAfFissileRegion->RegionMask(), 7);
  // The columns are Z, N, cross section, excitation energy and second energy. Small whole numbers
  // are exact in a double, so Z and N can be compared with EXPECT_EQ.
  const std::array<std::array<double, 5>, 3> regions = {{{20, 27, 300, 25, 5}, {18, 24, 1000, 100, 5}, {16, 20, 800, 250, 5}}};
  for (int i = 0; i < 3; ++i) {
    const AF_FissileNucleus& fissile = gAfFissileRegion->Nucleus(i);
    EXPECT_EQ(fissile.GetZ(), regions[i][0]) << "region " << i;
    EXPECT_EQ(fissile.GetN(), regions[i][1]) << "region " << i;
    EXPECT_DOUBLE_EQ(fissile.GetCrossSection(), regions[i][2]) << "region " << i;
    EXPECT_DOUBLE_EQ(fissile.GetExcitationEnergy(), regions[i][3]) << "region " << i;
    EXPECT_DOUBLE_EQ(fissile.GetSecondEnergy(), regions[i][4]) << "region " << i;
    EXPECT_TRUE(fissile.IsDefault());
  }
  for (const std::unique_ptr<o_gate>& gate : gMCGates) {
    ASSERT_NE(gate, nullptr);
    EXPECT_DOUBLE_EQ(gate->low, -100);
    EXPECT_DOUBLE_EQ(gate->high, 100);
    EXPECT_FALSE(gate->IsActive());
    EXPECT_EQ(gate->component.block, gStripperBlock);
    EXPECT_EQ(gate->component.codes[0][0], '\0');
  }

  // Gases from the stopping-power data, every other element 0.001 x its density.
  for (int j = 1; j <= 8; ++j)
    EXPECT_DOUBLE_EQ(gGasDensities[static_cast<int>(Get_SCOEFGAS(j, 1))], Get_SCOEFGAS(j, 2)) << "gas " << j;
  // The array is indexed by atomic number. The two samples take the density from different
  // sources, the table for 14 and SolidDensity for 150.
  EXPECT_DOUBLE_EQ(gGasDensities[14], Get_SCOEF(14, 5) * 0.001);
  EXPECT_DOUBLE_EQ(gGasDensities[150], SolidDensity(150) * 0.001);

  FreeGlobalObjects();
  ExpectEverythingFreed();
  // No option group was marked as changed, so teardown leaves no options file.
  EXPECT_FALSE(std::filesystem::exists(OptionsPath("default.zopt")));
}

TEST_F(StartupStagesTest, TeardownWritesExactlyTheChangedGroups) {
  WriteNuclideTable();
  StartUp();
  // The value changes but its group is not marked. Marks, not values, select what is written, so
  // [Display] must be missing below.
  gOptions->Display2 = 7;
  MarkOptionGroupChanged(7);
  MarkOptionGroupChanged(11);
  MarkOptionGroupChanged2(0);
  // Both masks are put back after the expected file is written, so teardown starts from the same
  // marks even if that write clears them.
  const uint32_t masks[2] = {gChangedOptionGroups, gChangedOptionGroups2};
  ASSERT_TRUE(WriteOptionsFile(OptionsPath("expected.zopt"), false));
  gChangedOptionGroups = masks[0];
  gChangedOptionGroups2 = masks[1];

  FreeGlobalObjects();
  const std::string written = testing::ReadBytes(OptionsPath("default.zopt"));
  EXPECT_EQ(written, testing::ReadBytes(OptionsPath("expected.zopt")));
  // The comparison above would also pass if both files lacked a section, so the sections are
  // looked up by name.
  EXPECT_NE(written.find("[Velocity]"), std::string::npos);
  EXPECT_NE(written.find("[MSP144]"), std::string::npos);
  EXPECT_NE(written.find("[Levmar]"), std::string::npos);
  EXPECT_EQ(written.find("[Display]"), std::string::npos);
  EXPECT_EQ(gChangedOptionGroups, 0u);
  ExpectEverythingFreed();
}

TEST_F(StartupStagesTest, ATeardownWriteThatFailsKeepsTheMasks) {
  WriteNuclideTable();
  StartUp();
  // A plain file stands where the path needs a folder, so the options file cannot be created.
  testing::WriteBytes(OptionsPath("blocker"), "");
  gOptionsFileName = OptionsPath("blocker/default.zopt");
  MarkOptionGroupChanged(7);
  FreeGlobalObjects();
  // The mark for group 7, bit value 128, survives the failed write, while the objects are freed
  // all the same.
  EXPECT_EQ(gChangedOptionGroups, 1u << 7);
  ExpectEverythingFreed();
}

TEST_F(StartupStagesTest, ExitAfterAFailedStageTwoFreesAndWritesNothing) {
  CreateGlobalObjects();
  // No table was written to the folder, so loading fails, yet the stage already counts as 2.
  EXPECT_EQ(LoadNuclideTables(), -1);
  EXPECT_EQ(gInitStage, 2);
  // With a file name set and a group marked, teardown has something to save; the missing file is
  // then due to the early stage and not to a lack of changes.
  gOptionsFileName = gDefaultOptionsFile;
  MarkOptionGroupChanged(0);

  FreeGlobalObjects();
  ExpectEverythingFreed();
  EXPECT_FALSE(std::filesystem::exists(OptionsPath("default.zopt")));
}

TEST_F(StartupStagesTest, PointCountRebuildsTheStageObjects) {
  WriteNuclideTable();
  StartUp();
  gChargeStatePointCount = 40;
  SetPointCount(48);
  // The stage ends at 9, as after a full start-up.
  EXPECT_EQ(gInitStage, 9);
  EXPECT_EQ(gDefaultBinCount, 48);
  ASSERT_NE(gLandauSampler, nullptr);
  // 20 is half of the 40 charge-state points set above.
  EXPECT_EQ(gSecondaryTransmissions[1][4]->GetN(), 20);
  FreeGlobalObjects();
  ExpectEverythingFreed();
}

// In charge-state mode the charge-state point count the read applied stays in force.
TEST_F(StartupStagesTest, ChargeStateModeKeepsItsPointCount) {
  WriteNuclideTable();
  // Written before StartUp, because the options are read during it.
  testing::WriteBytes(OptionsPath("default.zopt"), "[Display]\nChargeState=1\n");
  StartUp();
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  // 32 replaces the 64 of a start without this option.
  EXPECT_EQ(gDefaultBinCount, 32);
  EXPECT_EQ(gChargeStateSwitch->Label(), "Yes");
  FreeGlobalObjects();
}

}  // namespace
}  // namespace zefa
