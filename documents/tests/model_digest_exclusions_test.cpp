// What a cached model's key leaves out of the settings it is judged by, the model
// does not read. For each cached model, under each switch of what it reads, each
// part some key leaves out is changed after the model was built: the figures the
// kept model then gives equal those of a model built afresh, and the key keeps the
// model exactly when its form leaves the part out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// The parts some form leaves out.
enum ExcludedPart : unsigned { kBeamEnergy = 1, kTargetThickness = 2, kUserCrossSection = 4, kDelayBehindStripper = 8 };
constexpr ExcludedPart kParts[] = {kBeamEnergy, kTargetThickness, kUserCrossSection, kDelayBehindStripper};

const char* PartName(ExcludedPart part) {
  switch (part) {
    case kBeamEnergy: return "the beam's energy 5 % higher";
    case kTargetThickness: return "the target 1.5 times thicker";
    case kUserCrossSection: return "a user cross section of a neighbour";
    case kDelayBehindStripper: return "a delay block with an efficiency table behind the stripper";
  }
  return "";
}

struct CachedModel {
  const char* name;
  std::function<void()> make;                  // the set-up, its switches
  std::function<std::vector<double>()> figures;  // taken through the cache
  std::function<bool()> kept;                  // the key holds for the model in the cache
  std::function<void()> free;
  unsigned read;                               // the parts the key holds
  Celement neighbour;                          // of the user cross section
};

void FreeFissionModelCaches() {
  gCoulombFissionCS = FissionModelCache();
  gFusionFissionCS = FissionModelCache();
  for (FissionModelCache& region : gAbrasionFissionCS) region = FissionModelCache();
}

// The beam on an isotope target, mg/cm2 thick, under the mechanism.
void UseSetUp(const Cproj& beam, int targetZ, int targetA, double thickness, int mechanism) {
  *gProjectile = beam;
  gTargetBlock->Material() = Compound(targetZ, thickness, kMgPerCm2);
  gTargetBlock->Material().SetComponentMass(0, targetA);
  gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
  gOptions->MainMechanism = mechanism;
}

// The abrasion-ablation cross sections of the fragments as the cached run of the main
// mechanism gives them, the run going down to lastZ without a question.
std::vector<double> RunFigures(const std::vector<Celement>& fragments) {
  std::vector<double> figures;
  const Celement& target = gTargetBlock->Material().GetComponent(0);
  for (const Celement& f : fragments)
    figures.push_back(AbrasionAblationCrossSection(f.GetA(), f.GetZ(), gProjectile->GetA(), gProjectile->GetZ(),
                                                   target.GetA(), target.GetZ()));
  return figures;
}

// The fragment's target cross section and rate as the rate driver gives them.
std::vector<double> RateFigures(const Celement& fragment) {
  ClearResults();
  SetNuclideState(fragment, kStateBetaMinus);
  gSelectedNucleus->SetZNQ(fragment.GetZ(), fragment.GetN(), fragment.GetZ());
  CalculateNucleusRate(0);
  const int index = FindResult(*gSelectedNucleus, kMatchNucleusMechanism, gOptions->MainMechanism);
  if (index < 0) return {-1};
  return {gResults[index]->GetResult(kSlotTargetCrossSection)};
}

bool RunKept(int mechanism) {
  auto& run = mechanism == kProjectileFragmentation ? gAbraAblaFragmentation : gAbraAblaFusion;
  AbraAblaRunKey& key = mechanism == kProjectileFragmentation ? gAbraAblaFragmentationKey : gAbraAblaFusionKey;
  return run && key.Matches(false, gAbrasionAblationLastZ);
}

bool FissionKept(int mechanism) {
  FissionModelCache* cache = FissionModelOfMechanism(mechanism);
  return cache && cache->model && cache->key.Matches(cache->model.get(), false);
}

// 48Ca at 140 MeV/u on beryllium, the fast run down to Z 19, under an excitation method,
// thermalization on or off.
CachedModel FragmentationRun(const char* name, int method, bool thermalization) {
  return {name,
          [=] {
            gOptions->MainMechanism = kProjectileFragmentation;
            gOptions->CrossSectionMethod = 0;
            gOptions->AAFast = 1;
            gExcitationModelOptions.method = method;
            gFireballSettings.thermalization = thermalization ? 1 : 0;
            gAbrasionAblationRangeMode = 3;
            gAbrasionAblationLastZ = 19;
          },
          [] { return RunFigures({Celement(20, 24), Celement(19, 24)}); },
          [] { return RunKept(kProjectileFragmentation); },
          FreeAbrasionAblationRuns,
          thermalization ? unsigned{kBeamEnergy} : 0u,
          Celement(19, 25)};
}

// The fission models: 238U at 1 GeV/u on 100 mg/cm2 of 208Pb by Coulomb and abrasion
// fission, 40Ar at 5 MeV/u on 1 mg/cm2 of 208Pb by fusion-fission; post-scission
// evaporation off.
CachedModel FissionModelOf(const char* name, int mechanism, Celement fragment, unsigned read) {
  return {name,
          [=] {
            gOptions->FisPostScissionEvaporation = 0;
            if (mechanism == kFusionFission)
              UseSetUp(Cproj(18, 22, 18, 5.0, 1.0, kPnA), 82, 208, 1.0, mechanism);
            else
              UseSetUp(Cproj(92, 146, 92, 1000.0, 1.0, kPnA), 82, 208, 100.0, mechanism);
            gSettingNucleus->SetZNQ(fragment.GetZ(), fragment.GetN(), fragment.GetZ());
            SetNuclideState(fragment, kStateBetaMinus);
            TuneDipolesForSettingNucleus();
          },
          [=] { return RateFigures(fragment); },
          [=] { return FissionKept(mechanism); },
          FreeFissionModelCaches,
          read,
          Celement(fragment.GetZ(), fragment.GetN() + 1)};
}

// 40Ar at 5 MeV/u on 1 mg/cm2 of 159Tb, the fusion-residue run down to bismuth.
CachedModel FusionResidueRun() {
  return {"FusionResidueRun",
          [] {
            UseSetUp(Cproj(18, 22, 18, 5.0, 1.0, kPnA), 65, 159, 1.0, kFusionResidue);
            gOptions->CrossSectionMethod = 0;
            gAbrasionAblationRangeMode = 3;
            gAbrasionAblationLastZ = 83;
          },
          [] { return RunFigures({Celement(83, 112), Celement(83, 111)}); },
          [] { return RunKept(kFusionResidue); },
          FreeAbrasionAblationRuns,
          kBeamEnergy | kTargetThickness,
          Celement(83, 113)};
}

const CachedModel kModels[] = {
    FragmentationRun("FragmentationRunHoleMethod", 2, false),
    FragmentationRun("FragmentationRunParametrised", 0, false),
    FragmentationRun("FragmentationRunShellHoles", 1, false),
    FragmentationRun("FragmentationRunConvolution", 3, false),
    FragmentationRun("FragmentationRunThermalized", 2, true),
    FragmentationRun("FragmentationRunThermalizedParametrised", 0, true),
    FusionResidueRun(),
    FissionModelOf("CoulombFission", kCoulombFission, Celement(50, 82), kBeamEnergy | kTargetThickness),
    FissionModelOf("FusionFission", kFusionFission, Celement(50, 72), kBeamEnergy | kTargetThickness),
    FissionModelOf("AbrasionFission", kAbrasionFissionMiddle, Celement(51, 81), kTargetThickness),
};

std::string ExclusionEfficiencyPath() { return (testing::RunFolder() / "exclusions.eff").string(); }

// The part changed; returns what puts it back (nothing for the block, which stays).
std::function<void()> ChangePart(ExcludedPart part, const CachedModel& model) {
  switch (part) {
    case kBeamEnergy: {
      const double energy = gProjectile->GetEnergy();
      gProjectile->SetEnergy(1.05 * energy);
      return [energy] { gProjectile->SetEnergy(energy); };
    }
    case kTargetThickness: {
      const Compound target = gTargetBlock->Material();
      gTargetBlock->Material().SetThickness(1.5 * target.GetThickness(kMgPerCm2), kMgPerCm2);
      return [target] { gTargetBlock->Material() = target; };
    }
    case kUserCrossSection: {
      const Celement neighbour = model.neighbour;
      EXPECT_GT(gUserCrossSections->SetCrossSection(neighbour, 2.5, 0.1, gOptions->MainMechanism), 0);
      return [neighbour] { gUserCrossSections->Remove(neighbour, -1); };
    }
    case kDelayBehindStripper: {
      auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, "Delay", gStripperBlock));
      std::ofstream(ExclusionEfficiencyPath()) << "3 1 0\n-3 0.5\n4 0.5\n12 0.5\n";
      delay->SetAvailable(kRateEfficiencyTable, true);
      EXPECT_EQ(delay->Region(kRateEfficiencyTable, 0).file.Load(ExclusionEfficiencyPath()), kEfficiencyLoaded);
      gCalcBlock->Rebuild();
      return [] {};
    }
  }
  return [] {};
}

class ModelDigestExclusions : public ::testing::TestWithParam<CachedModel> {
 protected:
  testing::DefaultExperiment experiment_{1};
  ScopedValue<int> rangeMode_{gAbrasionAblationRangeMode, gAbrasionAblationRangeMode};
  ScopedValue<int> lastZ_{gAbrasionAblationLastZ, gAbrasionAblationLastZ};
  ScopedValue<ExcitationModelOptions> excitation_{gExcitationModelOptions, gExcitationModelOptions};
  ScopedValue<FireballSettings> fireball_{gFireballSettings, gFireballSettings};
};

TEST_P(ModelDigestExclusions, AModelKeptAfterAPartLeftOutEqualsOneBuiltAfresh) {
  const CachedModel& model = GetParam();
  model.make();
  model.free();
  for (const ExcludedPart part : kParts) {
    SCOPED_TRACE(PartName(part));
    // Built for the settings in force, or kept from the last part when they are its.
    const std::vector<double> before = model.figures();
    ASSERT_FALSE(before.empty());
    ASSERT_GT(before.front(), 0);
    const std::function<void()> undo = ChangePart(part, model);
    const bool kept = model.kept();
    EXPECT_EQ(kept, (model.read & part) == 0) << "the key keeps the model exactly when it leaves the part out";
    const std::vector<double> fromKept = model.figures();
    model.free();
    EXPECT_EQ(fromKept, model.figures()) << (kept ? "the kept model" : "the model built again");
    undo();
  }
  model.free();
}

INSTANTIATE_TEST_SUITE_P(Models, ModelDigestExclusions, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<CachedModel>& info) { return info.param.name; });

}  // namespace
}  // namespace zefa
