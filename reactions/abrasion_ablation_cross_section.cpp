/*
 * Answers cross-section requests from an evaporation run that is computed once per mechanism and
 * then reused. A request first decides whether the cached run still fits, then, if needed and
 * allowed, settles the range and starts a new one, and finally reads the fragment from it. The
 * pure abrasion path bypasses the cache and multiplies two factors from the fireball model.
 */
#include "reactions/abrasion_ablation_cross_section.h"

#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/shared_models.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "deexcitation/abrasion_probability.h"
#include "reactions/fusion_compound.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kUserValueKind = -1;
constexpr int kFastPoints = 8;

// The run of the kind, or null when it could not be made (Escape, no source).
std::unique_ptr<ManagementAbrationAblation> StartRun(int kind) {
  const Celement* source = kind == kProjectileFragmentation ? static_cast<const Celement*>(gProjectile)
                                                            : static_cast<const Celement*>(gFusionCompound);
  if (source == nullptr) return nullptr;
  // Must precede the changes to gEvaporationSettings and lives until the function returns, so it
  // spans the whole construction of the run.
  const EvaporationSettingsOverride restore;
  if (kind == kProjectileFragmentation && gOptions->AAFast != 0) {
    gEvaporationSettings.NPevaporation = kFastPoints;
    gEvaporationSettings.EvaporationVelocity = 0;
  }
  auto run = std::make_unique<ManagementAbrationAblation>(gUnattendedRun == 0, *source, 0, kind, false,
                                                          gAbrasionAblationLastZ, EvaporationFiles{}, 0, 0,
                                                          kFusionCompoundCS, 0, nullptr, 0);
  // An aborted run is dropped here, so an incomplete one never reaches the cache.
  if (gAbortCalculation != 0) return nullptr;
  return run;
}

}  // namespace

double AbrasionAblationCrossSection(double A, double Z, double Ap, double Zp, double At, double Zt) {
  if (Z <= 0) return 0.0;
  const int mechanism = gOptions->MainMechanism;
  if (mechanism != kProjectileFragmentation && mechanism != kFusionResidue) return 0.0;
  // Fusion residues have no abrasion-only form, so the switch is ignored for them.
  if (gUseAblation == 0 && mechanism != kFusionResidue) return AbrasionCrossSection(A, Z, Ap, Zp, At, Zt);
  auto& run = mechanism == kProjectileFragmentation ? gAbraAblaFragmentation : gAbraAblaFusion;
  AbraAblaRunKey& key = mechanism == kProjectileFragmentation ? gAbraAblaFragmentationKey : gAbraAblaFusionKey;
  const int z = static_cast<int>(Z), n = static_cast<int>(A) - z;
  // A run reaches down to its last Z: one that ended at 20 serves Z = 25 but not Z = 18.
  const bool outdated = run && (!key.Matches(false, gAbrasionAblationLastZ) || run->LastZ() > z);
  // Asked before the reset, so a caller that may not build gets 0 and leaves the cached run in
  // place.
  if ((outdated || (!run && gAbrasionAblationRangeMode != 0)) && !MayBuildSharedModel()) return 0.0;
  if (outdated) run.reset();

  if (!run && gAbrasionAblationRangeMode != 0) {
    int kind = mechanism;
    if (gAbrasionAblationRangeMode == 1 || gAbrasionAblationRangeMode == 2) {
      // Unattended runs get the channel's automatic answer (all nuclei), not the
      // default last Z, with which every lighter fragment would start a new run.
      const RangeAnswer answer = User().ChooseAbrasionAblationRange(z, n, kind);
      if (answer.result == kIdCancel) return 0.0;
      // Set before StartRun, which reads it as the lower end of the calculation.
      gAbrasionAblationLastZ = answer.lastZ;
      kind = answer.kind;
    }
    // No run is cached on this path, so the next request comes here again. A missing store or a
    // negative value gives 0.
    if (kind == kUserValueKind) {
      const double value =
          gUserCrossSections != nullptr ? gUserCrossSections->FindCrossSection(Celement(z, n), mechanism) : -1.0;
      return value >= 0 ? value : 0.0;
    }
    run = StartRun(kind);
    if (!run) return 0.0;
    // The global and the key take the same last Z, because the next request compares the key with
    // the global.
    gAbrasionAblationLastZ = run->LastZ();
    key.Store(run->LastZ());
  }
  return run ? run->GetCrossSection(static_cast<int>(A), z) : 0.0;
}

double AbrasionCrossSection(double A, double Z, double Ap, double Zp, double At, double Zt) {
  if (gFireball == nullptr) return 0.0;
  // The fireball has to match the current settings before the distribution reads it.
  if (!gFireball->IsCurrent()) gFireball->Update();
  double eLow = 0, eHigh = 0;
  return PrefragmentExcitationDistribution(*gFireball, A, eLow, eHigh, true) *
         AbrasionCombinatorialProbability(A, Z, Ap, Zp, At, Zt);
}

// The keys can stay, since a key is consulted only while its run exists.
void FreeAbrasionAblationRuns() {
  gAbraAblaFragmentation.reset();
  gAbraAblaFusion.reset();
}

namespace {

// Constructed at program start to register the function above with the shared model caches.
const ModelCacheRegistration kAbrasionAblationRuns(FreeAbrasionAblationRuns);

}  // namespace

}  // namespace zefa
