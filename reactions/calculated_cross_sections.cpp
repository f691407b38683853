/*
 * Answers from cached model results whether a mechanism has cross sections, how many, and which
 * are positive. Two lookups yield a pointer only while the cache key still matches the settings; a
 * stale cache counts as absent and is not recomputed. The public functions try the
 * abrasion-ablation run first and turn to the fission model only when there is none.
 */
#include "reactions/calculated_cross_sections.h"

#include <memory>

#include "deexcitation/abra_abla.h"
#include "deexcitation/fission_fragment_yields.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_model_cache.h"

namespace zefa {
namespace {

// The pointer is borrowed: the global cache keeps ownership.
ManagementAbrationAblation* AbrasionAblationRun(int mechanism) {
  if (mechanism == kProjectileFragmentation && gAbraAblaFragmentation &&
      gAbraAblaFragmentationKey.Matches(false, gAbraAblaFragmentationKey.LastZ()))
    return gAbraAblaFragmentation.get();
  if (mechanism == kFusionResidue && gAbraAblaFusion && gAbraAblaFusionKey.Matches(false, gAbraAblaFusionKey.LastZ()))
    return gAbraAblaFusion.get();
  return nullptr;
}

FissionCS* FissionModel(int mechanism) {
  FissionModelCache* cache = FissionModelOfMechanism(mechanism);
  if (cache == nullptr || !cache->model || !cache->key.Matches(cache->model.get(), false)) return nullptr;
  return cache->model.get();
}

}  // namespace

bool HasCalculatedCrossSections(int mechanism) {
  // A run without nuclei gives false here; the fission model is not consulted.
  if (ManagementAbrationAblation* run = AbrasionAblationRun(mechanism)) return run->Size() > 0;
  return FissionModel(mechanism) != nullptr;
}

int CalculatedCrossSectionCount(int mechanism) {
  if (ManagementAbrationAblation* run = AbrasionAblationRun(mechanism)) return run->Size();
  const FissionCS* model = FissionModel(mechanism);
  return model != nullptr ? model->FragmentCount() : 0;
}

bool CopyCalculatedCrossSections(CSfile& store, int mechanism) {
  bool copied = false;
  if (ManagementAbrationAblation* run = AbrasionAblationRun(mechanism)) {
    for (AbraAbla* nucleus = run->First(); nucleus != nullptr; nucleus = run->Next()) {
      if (nucleus->csRest <= 0) continue;
      store.SetCrossSection(*nucleus, nucleus->csRest, 0, mechanism);
      copied = true;
    }
    return copied;
  }
  FissionCS* model = FissionModel(mechanism);
  if (model == nullptr || gProjectile == nullptr) return false;
  // Z and N both stop 2 short of the beam's, so the fragment and what remains of the beam each
  // keep at least two protons and two neutrons: for a beam of Z = 92 the last z is 90. A beam with
  // Z or N below 4 copies nothing.
  for (int n = 2; n <= gProjectile->GetN() - 2; ++n) {
    for (int z = 2; z <= gProjectile->GetZ() - 2; ++z) {
      const double cs = model->FragmentCrossSection(z, n, false);
      if (cs <= 0) continue;
      store.SetCrossSection(Celement(z, n, z, true), cs, 0, mechanism);
      copied = true;
    }
  }
  return copied;
}

}  // namespace zefa
