#include "deexcitation/prefragment_excitation.h"

namespace zefa {

void PrefragmentSettings::SetDefaults(PrefragmentSettings& settings) {
  settings.energyByPrefragmentMass = {0, 3.0, 0};
  settings.widthByPrefragmentMass = {0, 2.0, 0};
  settings.energyByAbradedMass = {0, 13.3, 0};
  settings.widthByAbradedMass = {0, 9.6, 0};
}

}  // namespace zefa
