/*
 * Limits the emissivity to 0..1 and ZEFAcoef to 0.1..10; the negated comparisons also send NaN to
 * the lower limit.
 */
#include "tools/setup/foil_settings.h"

#include <algorithm>

namespace zefa {

void ClampFoilMaterialValues(FoilSettings& settings) {
  settings.epsilon = std::min(settings.epsilon, 1.0);
  if (!(settings.epsilon > 0)) settings.epsilon = 0;
  settings.ZEFAcoef = std::min(settings.ZEFAcoef, 10.0);
  if (!(settings.ZEFAcoef > 0.1)) settings.ZEFAcoef = 0.1;
}

}  // namespace zefa
