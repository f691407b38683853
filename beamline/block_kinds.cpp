#include "beamline/block_kinds.h"

#include <algorithm>

namespace zefa {

BLOCK_Sol::BLOCK_Sol(const char* label, BLOCK* after)
    : BLOCK_Optic(kSolenoidBlock, label, after), ClassCalculateForBlock(this) {
  DisablePlanes(false);
}

BLOCK_Delay::BLOCK_Delay(const char* label, BLOCK* after) : BLOCK_Optic(kDelayBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
}

double BLOCK_Delay::Transmission(double* row) {
  double total = BLOCK::Transmission(row);
  for (double factor : factors_) total *= factor;
  if (row && FirstResultColumn() >= 0) {
    double* out = row + FirstResultColumn();
    out[0] = total;
    for (int i = 0; i < 3; ++i) out[5 + i] = factors_[i];
  }
  return total;
}

void BLOCK_Delay::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  factors_.fill(1.0);
}

}  // namespace zefa
