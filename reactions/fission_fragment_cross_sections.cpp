// Fission-fragment cross sections of the fission mechanisms from their cached
// fission-fragment models, each rebuilt when its settings record no longer holds.
#include <memory>

#include "beamline/beam_line.h"
#include "deexcitation/af_fissile_region.h"
#include "reactions/coulomb_fission_excitation.h"
#include "reactions/fission_entrance_runs.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/shared_models.h"
#include "platform/system/user_channel.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Command sent to the main window after a successful computation that has an owner window.
constexpr int kCmRefreshSetup = 26203;
// Values of the FisDeexcitFunctionPoints option: the first takes excitation and cross section from
// the user's settings, the second reuses an existing model without comparing its record.
constexpr int kManualValues = 2;
constexpr int kReuseUnchecked = 3;

// The fusion target table's averages of the fusion-fission run.
constexpr int kFissionAverage = 1;
constexpr int kFissionExcitationAverage = 11;

// Steps shared by the preparations: configure the model for the fissile
// nucleus (everything recomputed, the same nucleus too), record the settings, compute it; a failed computation leaves the
// record invalid.
bool ConfigureAndCompute(TWindow* owner, FissionCS& cs, FissionCompare& key, const Celement& nucleus,
                         double crossSection, double excitation) {
  // The options, nucleus, cross section and excitation all go in before the record is stored, so
  // that the record describes the configuration about to be computed.
  cs.SetOddEvenCorrections(gOptions->FisOddEvenCorrections != 0);
  cs.SetPostScissionEvaporation(gOptions->FisPostScissionEvaporation != 0);
  cs.SetNucleus(nucleus);
  cs.SetCrossSection(crossSection, false);
  cs.SetExcitationEnergy(excitation, true);
  key.Store(&cs, true);
  cs.SetProgressWindow(owner != nullptr);
  // The value is discarded; the call for the half-size fragment, Z = 46 and N = 72 for a nucleus
  // with 92 and 144, is there to make the model compute its yields, which the next line checks.
  cs.FragmentCrossSection(cs.GetZ() / 2, cs.GetN() / 2, false);
  if (!cs.IsYieldComputed()) {
    key.Invalidate();
    return false;
  }
  if (owner != nullptr) User().SendMainWindowCommand(kCmRefreshSetup);
  return true;
}

// The cached model of a mechanism, created for the nucleus when missing.
FissionCS& CachedModel(FissionModelCache& cache, const Celement& nucleus, int mechanism, bool& created) {
  created = !cache.model;
  if (created) cache.model = std::make_unique<FissionCS>(nucleus, mechanism);
  return *cache.model;
}

// A model created a moment ago has computed nothing, so it is refused whatever the option says and
// goes through its preparation.
bool Usable(FissionModelCache& cache, bool created) {
  return !created && (gOptions->FisDeexcitFunctionPoints == kReuseUnchecked ||
                      cache.key.Matches(cache.model.get(), false));
}

// A model there and valid for the present settings: reading it builds nothing.
bool Ready(FissionModelCache& cache) { return cache.model && Usable(cache, false); }

}  // namespace

// A zero EXm or CSm means not given, and each is replaced separately by the mid-target result.
bool PrepareCoulombFissionCS(TWindow* owner, FissionCS& cs, FissionCompare& key, double EXm, double CSm) {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return false;
  // With both values given, the mid-target result enters neither EX nor CS, so the shorter upper
  // limit of 4 is enough.
  const double Emax = EXm != 0 && CSm != 0 ? 4.0 : kCoulombFissionExcitationTop;
  const CoulombFissionExcitation em = MidTargetCoulombFission(owner != nullptr, Emax);
  const double EX = EXm != 0 ? EXm : em.meanExcitation;
  const double CS = CSm != 0 ? CSm : em.crossSection;
  return ConfigureAndCompute(owner, cs, key, *gProjectile, CS, EX);
}

bool PrepareFusionFissionCS(TWindow* owner, FissionCS& cs, FissionCompare& key) {
  if (gFusionCompound == nullptr) return false;
  FillFusionTargetTable();
  // Row 3 is outside 0 to 2 and therefore runs all three rows. The averages below read what this
  // call writes into the table, so it has to come first.
  FusionFissionProbability(owner != nullptr, 0, 3, nullptr);
  const double CS = FusionTargetAverage(kFissionAverage);
  const double EX = FusionTargetAverage(kFissionExcitationAverage);
  return ConfigureAndCompute(owner, cs, key, *gFusionCompound, CS, EX);
}

bool PrepareAbrasionFissionCS(TWindow* owner, int region) {
  if (gAfFissileRegion == nullptr || region < 0 || region >= kAbrasionFissionRegionCount) return false;
  // The regions have to be brought up to date before a nucleus is taken from them.
  gAfFissileRegion->Ensure(true);
  const AF_FissileNucleus& fissile = gAfFissileRegion->Nucleus(region);
  FissionModelCache& cache = gAbrasionFissionCS[region];
  // An existing model is kept and given the new nucleus in ConfigureAndCompute; the mechanism is
  // fixed at creation, region 1 being mechanism 5.
  if (!cache.model) cache.model = std::make_unique<FissionCS>(fissile, kAbrasionFissionLow + region);
  return ConfigureAndCompute(owner, *cache.model, cache.key, fissile, fissile.GetCrossSection(),
                             fissile.GetExcitationEnergy());
}

double CoulombFissionFragmentCS(EPAX& epax, double A, double Z, bool flag) {
  if (Z <= 1 || gOptions->MainMechanism != kCoulombFission || gProjectile == nullptr) return 0.0;
  const bool manual = gOptions->FisDeexcitFunctionPoints == kManualValues;
  // Outside the manual mode both values stay 0, which makes PrepareCoulombFissionCS calculate
  // them.
  const double EXm = manual ? gOptions->FisEXmanually : 0.0;
  const double CSm = manual ? gOptions->FisCSmanually : 0.0;
  // Tested before CachedModel, which would otherwise leave a newly created, uncomputed model in
  // the cache when building is not allowed.
  if (!Ready(gCoulombFissionCS) && !MayBuildSharedModel()) return 0.0;
  bool created = false;
  FissionCS& cs = CachedModel(gCoulombFissionCS, *gProjectile, kCoulombFission, created);
  // The preparation runs only for a model that cannot be used as it is; its failure gives 0 and
  // not an old yield.
  if (!Usable(gCoulombFissionCS, created) && !PrepareCoulombFissionCS(epax.GetOwner(), cs, gCoulombFissionCS.key, EXm, CSm))
    return 0.0;
  // The model is addressed by Z and N: A = 132 and Z = 50 ask for N = 82. Fractions are cut off,
  // not rounded.
  const int z = static_cast<int>(Z);
  return cs.FragmentCrossSection(z, static_cast<int>(A) - z, flag);
}

double FusionFissionFragmentCS(EPAX& epax, double A, double Z, bool flag) {
  if (Z <= 1 || gOptions->MainMechanism != kFusionFission || gFusionCompound == nullptr) return 0.0;
  // As for Coulomb fission, a valid model can be read even where building is forbidden.
  if (!Ready(gFusionFissionCS) && !MayBuildSharedModel()) return 0.0;
  bool created = false;
  FissionCS& cs = CachedModel(gFusionFissionCS, *gFusionCompound, kFusionFission, created);
  if (!Usable(gFusionFissionCS, created) && !PrepareFusionFissionCS(epax.GetOwner(), cs, gFusionFissionCS.key))
    return 0.0;
  const int z = static_cast<int>(Z);
  return cs.FragmentCrossSection(z, static_cast<int>(A) - z, flag);
}

double AbrasionFissionFragmentCS(EPAX& epax, double A, double Z, int region, bool flag) {
  const int mechanism = gOptions->MainMechanism;
  if (Z <= 1 || mechanism < kAbrasionFissionLow || mechanism > kAbrasionFissionHigh) return 0.0;
  if (region < 0 || region >= kAbrasionFissionRegionCount || gAfFissileRegion == nullptr) return 0.0;
  FissionModelCache& cache = gAbrasionFissionCS[region];
  // The order matters: the model must exist before its key is compared, and Ensure must succeed
  // before the region's nucleus is read. Unlike the other two mechanisms, the unchecked reuse
  // option plays no part, and the model must also belong to the region's present nucleus.
  const bool usable = cache.model && cache.key.Matches(cache.model.get(), false) &&
                      gAfFissileRegion->Ensure(false) &&
                      cache.model->IsSame(gAfFissileRegion->Nucleus(region));
  // PrepareAbrasionFissionCS creates the model when it is missing, so the pointer used below is
  // set once this line is passed.
  if (!usable && (!MayBuildSharedModel() || !PrepareAbrasionFissionCS(epax.GetOwner(), region))) return 0.0;
  const int z = static_cast<int>(Z);
  return cache.model->FragmentCrossSection(z, static_cast<int>(A) - z, flag);
}

}  // namespace zefa
