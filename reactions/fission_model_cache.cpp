#include "reactions/fission_model_cache.h"

#include "foundation/mechanisms.h"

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

}  // namespace zefa
