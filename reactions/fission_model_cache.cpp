#include "reactions/fission_model_cache.h"

#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {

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

FissionModelCache* PreparedFissionModel(int mechanism, const Celement& nucleus) {
  FissionModelCache* cache = FissionModelOfMechanism(mechanism);
  if (cache == nullptr || cache->model) return cache;
  const ScopedValue<int> main(gOptions->MainMechanism, mechanism);
  EPAX().CrossSection(nucleus.GetZ(), nucleus.GetA(), -1, true);
  return cache;
}

}  // namespace zefa
