#include "beamline/block_kinds.h"

#include <algorithm>

namespace zefa {

BLOCK_Delay::BLOCK_Delay(const char* label, BLOCK* after) : BLOCK_Optic(kDelayBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
}

double BLOCK_Delay::Transmission(double* row) { return TransmissionWithFactors(row, factors_); }

void BLOCK_Delay::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  factors_.fill(1.0);
}

}  // namespace zefa
