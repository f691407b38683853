#include "tools/fitting/fit_settings.h"

namespace zefa {

void TargetWedgeSettings::ResetUnstored() {
  targetMin = targetMax = kAbsentValue;
  wedge1Min = wedge1Max = kAbsentValue;
  wedge2Min = wedge2Max = kAbsentValue;
  mode = keepIndex = wedge1Index = wedge2Index = 0;
}

}  // namespace zefa
