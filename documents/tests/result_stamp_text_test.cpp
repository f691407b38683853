// The results' stamp holds the contents of the files a rate reads, not only
// their names: a wedge profile or an efficiency table read again under the
// same name after its file changed gives another stamp, the first contents
// again the first stamp. The model caches' settings hold, beside the document
// and options, the program settings that enter rates and the barrier tables
// read; the secondary-reaction stores are judged by all of them and the user
// cross sections, but the target's thickness.

#include "documents/result_stamp_text.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/degrader_profile.h"
#include "beamline/wedge_block.h"
#include "deexcitation/fission_barrier_table.h"
#include "documents/block_key_table.h"
#include "documents/tests/document_fixture.h"
#include "foundation/half_lives.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "reactions/secondary_reactions.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::SixteenStepProfileText;

// The stamp after each file text is written and read again under one name,
// as choosing the same file again in the block's dialog reads it.
void ExpectStampFollowsContents(const std::function<void(const std::string&)>& writeAndRead,
                                const std::string& first, const std::string& second) {
  writeAndRead(first);
  const std::string stamp = ResultStampText();
  writeAndRead(second);
  EXPECT_TRUE(ResultStampText() != stamp) << "changed under its name";
  writeAndRead(first);
  EXPECT_TRUE(ResultStampText() == stamp) << "the first contents again";
}

TEST_F(DocumentTest, AWedgeProfileKeptInItsOwnFileEntersTheStampByItsPoints) {
  ::zefa::testing::TempFolder folder;
  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  ASSERT_NE(wedge, nullptr);
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(0);
  wedge->SetProfileFileName("profile.degra");
  wedge->SetCurvedProfile(std::make_unique<CurvedProfile>());
  ExpectStampFollowsContents(
      [&](const std::string& text) {
        ASSERT_EQ(wedge->GetCurvedProfile()->Load(folder.Write("profile.degra", text)), 1);
      },
      SixteenStepProfileText(0.1), SixteenStepProfileText(0.12));
}

TEST_F(DocumentTest, AnEfficiencyTableEntersTheStampByItsPoints) {
  ::zefa::testing::TempFolder folder;
  const std::string savedWorkDir = gWorkDir;
  gWorkDir = folder.Path();
  std::filesystem::create_directories(folder.Path() + "/calibrations");
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, nullptr, nullptr));
  ExpectStampFollowsContents(
      [&](const std::string& text) {
        ::zefa::testing::WriteBytes(folder.Path() + "/calibrations/rate.eff", text);
        KeyTable table = BuildBlockKeyTable(delay, nullptr, false);
        for (ConfigSection& section : table)
          for (ConfigKey& key : section.keys)
            if (section.name.ends_with("EffStruct_Rate") && key.name == "Reg0_f")
              testing::ApplyKeyValue(key, "rate.eff");
        ASSERT_TRUE(delay->Region(kRateEfficiencyTable, 0).file.HasCurve());
      },
      "2 0 0\n100 0.9\n1000 0.5\n", "2 0 0\n100 0.9\n1000 0.4\n");
  gWorkDir = savedWorkDir;
}

// The working half-life of an unbound nucleus, which an abrasion-ablation run
// asks, takes the alpha-decay model and the proton-decay code of the program
// settings; a user's barrier table rewritten under its name and chosen again
// gives other barriers, and a half-life table rewritten on disk is followed.
// Each changes the settings the cached models are judged by, in every form.
TEST_F(DocumentTest, TheModelSettingsHoldTheProgramSettingsAndTheBarrierTablesRead) {
  const auto both = [] {
    std::string forms;
    for (int form = 0; form < kModelSettingsFormCount; ++form)
      forms += ModelSettingsText(static_cast<ModelSettingsForm>(form)) + "|";
    return forms;
  };
  const std::string before = both();
  for (int* setting : {&gOptions->AlphaDecayModel, &gOptions->ProtonDecayCode}) {
    const ScopedValue<int> changed(*setting, *setting == 0 ? 1 : 0);
    EXPECT_TRUE(both() != before) << (setting == &gOptions->AlphaDecayModel ? "alpha-decay model" : "proton code");
  }
  EXPECT_TRUE(both() == before);

  ::zefa::testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() + "/bin");
  const ScopedValue<std::string> program(gProgramDir, folder.Path());
  const ScopedValue<std::array<std::string, 4>> files(gFissionBarrierFiles, {"barriers.dat", "", "", ""});
  const std::array<s_FB_table, 4> held = gFissionBarrierTables;
  folder.Write("bin/barriers.dat", "92 238 6.3 5.5\n");
  LoadFissionBarrierTables();
  const std::string read = both();
  folder.Write("bin/barriers.dat", "92 238 4.0 5.5\n");
  LoadFissionBarrierTables();
  EXPECT_TRUE(both() != read) << "barrier table read again";
  gFissionBarrierTables = held;

  // A half-life table rewritten on disk, followed as a calculation starts.
  const std::array<std::string, 3> halfLifeFiles = gHalfLifeTableFiles;
  gHalfLifeTableFiles[kBetaHalfLifeTable] = folder.Write("half_lives.ztime", "16026 1.5 0.1\n");
  LoadHalfLifeTables();
  EXPECT_FALSE(FollowHalfLifeFiles()) << "nothing rewritten";
  const std::string halfLives = both();
  folder.Write("half_lives.ztime", "16026 3.0 0.1\n");
  EXPECT_TRUE(FollowHalfLifeFiles()) << "half-life table rewritten";
  EXPECT_TRUE(both() != halfLives) << "half-life table read again";
  gHalfLifeTableFiles = halfLifeFiles;
  LoadHalfLifeTables();
}

// A store's factors are curves over the target's thickness, computed from the
// production cross sections at the beam's energy: a thinner target reads them
// again, a user cross section or a beam 5 % faster makes them anew.
TEST_F(DocumentTest, TheSecondaryReactionStoreFollowsEverySettingButTheTargetThickness) {
  Base_SR store(1);
  store.Validate();
  ASSERT_EQ(store.CheckSettings(), kSettingsMatch);
  Compound& target = gTargetBlock->Material();
  const double thickness = gTargetBlock->MaterialThickness();
  target.SetThickness(thickness / 2, kMgPerCm2Effective);
  EXPECT_EQ(store.CheckSettings(), kSettingsMatch) << "thinner target";
  target.SetThickness(thickness, kMgPerCm2Effective);

  const Celement fragment(16, 26);
  ASSERT_GT(gUserCrossSections->SetCrossSection(fragment, 2.5, 0.1, 0), 0);
  EXPECT_EQ(store.CheckSettings(), kOtherSettingsDiffer) << "user cross section";
  gUserCrossSections->Remove(fragment, -1);
  EXPECT_EQ(store.CheckSettings(), kSettingsMatch);

  const double energy = gProjectile->GetEnergy();
  gProjectile->SetEnergy(energy * 1.05);
  EXPECT_EQ(store.CheckSettings(), kOtherSettingsDiffer) << "beam energy";
  gProjectile->SetEnergy(energy);
  EXPECT_EQ(store.CheckSettings(), kSettingsMatch);
}

// Each form holds the beam's energy, the target's thickness and the user cross sections
// exactly as PartsOfForm says.
TEST_F(DocumentTest, EachModelSettingsFormHoldsThePartsItNames) {
  const Celement fragment(16, 26);
  const double energy = gProjectile->GetEnergy();
  const Compound target = gTargetBlock->Material();
  struct Part {
    const char* name;
    bool ModelSettingsParts::*held;
    std::function<void()> change, undo;
  };
  const Part parts[] = {
      {"beam energy", &ModelSettingsParts::beamEnergy, [&] { gProjectile->SetEnergy(energy * 1.05); },
       [&] { gProjectile->SetEnergy(energy); }},
      {"target thickness", &ModelSettingsParts::targetThickness,
       [&] { gTargetBlock->Material().SetThickness(1.5 * target.GetThickness(kMgPerCm2), kMgPerCm2); },
       [&] { gTargetBlock->Material() = target; }},
      {"user cross section", &ModelSettingsParts::userCrossSections,
       [&] { ASSERT_GT(gUserCrossSections->SetCrossSection(fragment, 2.5, 0.1, 0), 0); },
       [&] { gUserCrossSections->Remove(fragment, -1); }},
  };
  for (int f = 0; f < kModelSettingsFormCount; ++f) {
    const auto form = static_cast<ModelSettingsForm>(f);
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(part.name) + " in form " + std::to_string(f));
      const std::string before = ModelSettingsText(form);
      part.change();
      EXPECT_EQ(ModelSettingsText(form) != before, PartsOfForm(form).*part.held);
      part.undo();
      EXPECT_EQ(ModelSettingsText(form), before);
    }
  }
}

}  // namespace
}  // namespace zefa
