// Areas of 5 x 5 nuclei under every velocity and momentum-width model, with
// abrasion-ablation cross sections, a delay block, an RF separator or buncher in
// the line, secondary reactions, and the fission mechanisms: four workers give the
// one-worker registry bit for bit, three times over, and no run leaves a setting
// of the user changed (the setting fragment, the evaporation channels, the
// experiment's settings and the options file as written).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/prefragment_excitation.h"
#include "documents/experiment_writer.h"
#include "documents/options_file.h"
#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fusion_compound.h"
#include "reactions/momentum_width.h"
#include "reactions/production_cross_section.h"
#include "reactions/secondary_reactions.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

constexpr int kHalfWidth = 2;  // 5 x 5 nuclei

// A set-up of the default experiment; returns the centre of its area.
using SetUp = std::function<Celement()>;

Celement SettingCentre() { return Celement(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN); }

SetUp Options(std::function<void(ProgramOptions&)> change) {
  return [change] {
    change(*gOptions);
    return SettingCentre();
  };
}

SetUp BlockBehind(int kind, bool behindStripper) {
  return [kind, behindStripper] {
    CreateBlock(kind, "Added", behindStripper ? static_cast<BLOCK*>(gStripperBlock) : gLastBlock);
    gCalcBlock->Rebuild();
    RecalculateOptics();
    EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
    return SettingCentre();
  };
}

// Rami's velocity with the prefragment mass, the alpha channel switched off by the user.
Celement RamiWithPrefragment() {
  gOptions->VelocityMethod = kVelocityRami;
  gOptions->RamiPrefragment = 1;
  gEvaporationChannels[kChannelAlpha] = 0;
  return SettingCentre();
}

Celement AbrasionAblation() {
  gOptions->CrossSectionMethod = kAbrasionAblation;
  gOptions->AAFast = 1;
  PrefragmentSettings::SetDefaults(gPrefragmentSettings);
  gAbrasionAblationRangeMode = 3;
  gAbrasionAblationLastZ = DefaultExperiment::kSettingZ - kHalfWidth;
  return SettingCentre();
}

Celement SecondaryReactions() {
  gUseSecondaryReactions = 1;
  const Celement lower(DefaultExperiment::kSettingZ - kHalfWidth, DefaultExperiment::kSettingN - kHalfWidth);
  Celement upper(DefaultExperiment::kSettingZ + kHalfWidth, DefaultExperiment::kSettingN + kHalfWidth);
  int count = 0;
  EXPECT_GT(ComputeSecondaryReactions(gSecondaryReactions1.get(), nullptr, gTargetBlock->Material(), kRangeRun, count,
                                      &lower, &upper),
            0);
  return SettingCentre();
}

// The nuclei around the centre made beta emitters, the line tuned for it under the mechanism.
Celement TunedFor(const Celement& centre, int mechanism) {
  for (int Z = centre.GetZ() - kHalfWidth; Z <= centre.GetZ() + kHalfWidth; ++Z)
    for (int N = centre.GetN() - kHalfWidth; N <= centre.GetN() + kHalfWidth; ++N)
      SetNuclideState(Celement(Z, N), kStateBetaMinus);
  gSettingNucleus->SetZNQ(centre.GetZ(), centre.GetN(), centre.GetZ());
  gCalcBlock->Rebuild();
  RecalculateOptics();
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  gOptions->MainMechanism = mechanism;
  gOptions->FisPostScissionEvaporation = 0;
  return centre;
}

// 238U at 1000 MeV/u tuned for 132Sn, on lead for Coulomb fission, on beryllium otherwise.
SetUp FissionOfUranium(int mechanism) {
  return [mechanism] {
    *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
    if (mechanism == kCoulombFission) gTargetBlock->Material() = Compound(82, 100, kMgPerCm2);
    gOptions->AbrasionFissionRegions = 1;
    // The fissile regions of the new beam, as its dialog leaves them.
    gAfFissileRegion->Ensure(true);
    return TunedFor(Celement(50, 82), mechanism);
  };
}

// 48Ca at 6 MeV/u on 1 mg/cm2 of lead: the fission of 256No, tuned for 128Sn.
Celement FusionFission() {
  *gProjectile = Cproj(20, 28, 20, 6.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 1, kMgPerCm2);
  delete gFusionCompound;
  gFusionCompound = new C_fusion_compound(*gProjectile, gTargetBlock->Material());
  return TunedFor(Celement(50, 78), kFusionFission);
}

struct Case {
  const char* name;
  SetUp setUp;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"DefaultModels", Options([](ProgramOptions&) {})},
    {"VelocityBorrel", Options([](ProgramOptions& o) { o.VelocityMethod = kVelocityBorrel; })},
    {"VelocityRami", Options([](ProgramOptions& o) {
       o.VelocityMethod = kVelocityRami;
       o.RamiPrefragment = 0;
     })},
    {"VelocityRamiWithPrefragment", RamiWithPrefragment},
    {"VelocityConvolution", Options([](ProgramOptions& o) { o.VelocityMethod = kVelocityConvolution; })},
    {"VelocityTwoBody", Options([](ProgramOptions& o) { o.VelocityMethod = kVelocityTwoBody; })},
    {"VelocityMorrissey", Options([](ProgramOptions& o) { o.VelocityMethod = kVelocityMorrissey; })},
    {"WidthMorrissey", Options([](ProgramOptions& o) { o.MomentumMethod = kWidthMorrissey; })},
    {"WidthFriedman", Options([](ProgramOptions& o) { o.MomentumMethod = kWidthFriedman; })},
    {"WidthConvolution", Options([](ProgramOptions& o) { o.MomentumMethod = kWidthConvolution; })},
    {"AbrasionAblation", AbrasionAblation},
    {"DelayBlock", BlockBehind(kDelayBlock, true)},
    {"RfSeparator", BlockBehind(kRFseparBlock, false)},
    {"RfBuncher", BlockBehind(kRFbuncherBlock, false)},
    {"SecondaryReactions", SecondaryReactions},
    {"CoulombFission", FissionOfUranium(kCoulombFission)},
    {"AbrasionFission", FissionOfUranium(kAbrasionFissionLow)},
    {"FusionFission", FusionFission},
};

// What the user set: a run leaves it as it found it.
struct UserSettings {
  std::string setting;  // with its charge states
  ChannelSwitches channels{};
  std::string experiment;
  std::string options;
};

UserSettings CurrentUserSettings() {
  UserSettings s{gSettingNucleus->GetText(12), gEvaporationChannels, RateSettingsText(), OptionsText()};
  for (int i = 0; i < gSettingNucleus->GetChargeStateCount(); ++i)
    s.setting += " " + std::to_string(gSettingNucleus->GetChargeState(i));
  return s;
}

// The first line where two texts differ, empty when they are equal.
std::string FirstDifference(const std::string& before, const std::string& after) {
  if (before == after) return "";
  std::istringstream a(before), b(after);
  std::string x, y;
  while (std::getline(a, x) && std::getline(b, y))
    if (x != y) return "\"" + x + "\" became \"" + y + "\"";
  return "a text of another length";
}

// What a run changed of the user's settings; empty when nothing.
std::string ChangedSettings(const UserSettings& before, const UserSettings& after) {
  std::string changed;
  if (after.setting != before.setting) changed += "setting fragment " + before.setting + " -> " + after.setting + "; ";
  if (after.channels != before.channels) changed += "evaporation channels; ";
  if (const std::string d = FirstDifference(before.experiment, after.experiment); !d.empty())
    changed += "experiment " + d + "; ";
  if (const std::string d = FirstDifference(before.options, after.options); !d.empty()) changed += "options " + d;
  return changed;
}

struct Entry {
  std::string nucleus;
  int mechanism;
  std::vector<int> chargeStates;
  std::vector<std::uint64_t> results;
  bool operator==(const Entry&) const = default;
};

// The registry, every result by its bits, after the area on the given number of
// workers, in a program started afresh; and whether the user's settings stayed.
struct AreaRun {
  std::vector<Entry> entries;
  std::uint64_t rateSum = 0;
  std::string changedSettings;
};

AreaRun RunArea(const Case& c, int workers) {
  const ScopedValue count(gNucleusWorkers, workers);
  const ChannelSwitches channels = gEvaporationChannels;
  const EvaporationSettings evaporation = gEvaporationSettings;
  const ScopedValue secondary(gUseSecondaryReactions, gUseSecondaryReactions);
  const ScopedValue rangeMode(gAbrasionAblationRangeMode, gAbrasionAblationRangeMode);
  const ScopedValue lastZ(gAbrasionAblationLastZ, gAbrasionAblationLastZ);
  const ScopedValue prefragment(gPrefragmentSettings, gPrefragmentSettings);
  AreaRun run;
  {
    DefaultExperiment experiment(kHalfWidth);
    EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
    const Celement centre = c.setUp();
    std::vector<Celement> nuclei;
    for (int Z = centre.GetZ() + kHalfWidth; Z >= centre.GetZ() - kHalfWidth; --Z)
      for (int N = centre.GetN() + kHalfWidth; N >= centre.GetN() - kHalfWidth; --N) nuclei.emplace_back(Z, N);
    const UserSettings before = CurrentUserSettings();
    CalculateNuclei(nuclei, [] { CalculateNucleusRate(1); }, [](std::size_t) { return true; });
    run.changedSettings = ChangedSettings(before, CurrentUserSettings());
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& r = *gResults[i];
      Entry e{r.GetText(12), r.GetMechanism(), {}, {}};
      for (int s = 0; s < r.GetChargeStateCount(); ++s) e.chargeStates.push_back(r.GetChargeState(s));
      for (int slot = 0; slot < r.GetResultCount(); ++slot)
        e.results.push_back(std::bit_cast<std::uint64_t>(r.GetResult(slot)));
      run.entries.push_back(std::move(e));
    }
    run.rateSum = std::bit_cast<std::uint64_t>(gResultRateSum);
    ClearResults();
    FreeAbrasionAblationRuns();
  }
  gEvaporationChannels = channels;
  gEvaporationSettings = evaporation;
  return run;
}

class WorkerIsolation : public ::testing::TestWithParam<Case> {};

TEST_P(WorkerIsolation, FourWorkersGiveTheOneWorkerAreaAndKeepTheUsersSettings) {
  const AreaRun one = RunArea(GetParam(), 1);
  EXPECT_EQ(one.changedSettings, "");
  ASSERT_GE(one.entries.size(), 3u);
  for (int repeat = 0; repeat < 3; ++repeat) {
    SCOPED_TRACE("four workers, run " + std::to_string(repeat + 1));
    const AreaRun four = RunArea(GetParam(), 4);
    EXPECT_EQ(four.changedSettings, "");
    ASSERT_EQ(four.entries.size(), one.entries.size());
    for (std::size_t i = 0; i < one.entries.size(); ++i)
      EXPECT_EQ(four.entries[i], one.entries[i]) << one.entries[i].nucleus << " entry " << i;
    EXPECT_EQ(four.rateSum, one.rateSum);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, WorkerIsolation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace zefa
