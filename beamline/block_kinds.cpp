/*
 * Sets up the delay block's three tables of mass regions and feeds its three factors into the
 * transmission product.
 */
#include "beamline/block_kinds.h"

#include <algorithm>

namespace zefa {

BLOCK_Delay::BLOCK_Delay(const char* label, BLOCK* after) : BLOCK_Optic(kDelayBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
  constexpr int kMassBounds[kEfficiencyRegionCount] = {50, 150, 500};
  for (auto& table : regions_)
    for (int r = 0; r < kEfficiencyRegionCount; ++r) table[r].massNumber = kMassBounds[r];
  // Survival values are times in seconds, so the member default of 100, a percentage, is replaced
  // here.
  for (EfficiencyRegion& region : regions_[kSurvivalTable]) region.value = 1e-6;
}

BLOCK* BLOCK_Delay::Clone() const { return new BLOCK_Delay(*this); }

double BLOCK_Delay::Transmission(double* row) { return TransmissionWithFactors(row, factors_); }

void BLOCK_Delay::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  factors_.fill(1.0);
}

}  // namespace zefa
