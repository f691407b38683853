/*
 * Gives access to the shared fission models by mechanism number and fills an empty one on demand.
 * The lookup returns the cache itself, while the slots hold plain pointers that own nothing.
 */
#include "reactions/fission_model_cache.h"

#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/shared_models.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Registers a reset that replaces each cache with an empty one, destroying its model; pointers
// obtained from FissionModelSlots must not be kept across it.
const ModelCacheRegistration kFissionModelCaches([] {
  gFusionFissionCS = FissionModelCache();
  gCoulombFissionCS = FissionModelCache();
  for (FissionModelCache& region : gAbrasionFissionCS) region = FissionModelCache();
});

}  // namespace

FissionModelCache* FissionModelOfMechanism(int mechanism) {
  switch (mechanism) {
    case kFusionFission:
      return &gFusionFissionCS;
    case kCoulombFission:
      return &gCoulombFissionCS;
    case kAbrasionFissionLow:
    case kAbrasionFissionMiddle:
    case kAbrasionFissionHigh:
      return &gAbrasionFissionCS[mechanism - kAbrasionFissionLow];
    default:
      return nullptr;
  }
}

std::array<FissionCS*, 3> FissionModelSlots(int mainMechanism) {
  std::array<FissionCS*, 3> slots{};
  if (mainMechanism == kFusionFission || mainMechanism == kCoulombFission) {
    slots[0] = FissionModelOfMechanism(mainMechanism)->model.get();
  } else if (mainMechanism >= kAbrasionFissionLow && mainMechanism <= kAbrasionFissionHigh) {
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = gAbrasionFissionCS[i].model.get();
  }
  return slots;
}

FissionModelCache* PreparedFissionModel(int mechanism, const Celement& nucleus) {
  FissionModelCache* cache = FissionModelOfMechanism(mechanism);
  // An existing model is returned without comparing its settings record.
  if (cache == nullptr || cache->model || !MayBuildSharedModel()) return cache;
  // The fragment cross-section functions return 0 unless the main mechanism is their own, so it is
  // switched for the call below, whose value is not needed.
  const ScopedValue<int> main(gOptions->MainMechanism, mechanism);
  EPAX().CrossSection(nucleus.GetZ(), nucleus.GetA(), -1, true);
  return cache;
}

}  // namespace zefa
