/*
 * Sets up both frame-moving blocks as passive optics with their planes disabled, and recomputes
 * the rotation's own matrix whenever its angle is set.
 */
#include "beamline/axis_blocks.h"

namespace zefa {

BLOCK_Rotate::BLOCK_Rotate(const char* label, BLOCK* after) : BLOCK_Optic(kRotateBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
  // Called on the base by name because the class's own SetLengthMode does nothing, which keeps the
  // mode fixed afterwards.
  BLOCK_Optic::SetLengthMode(kElementMethod);
}

BLOCK* BLOCK_Rotate::Clone() const { return new BLOCK_Rotate(*this); }

bool BLOCK_Rotate::RecomputeMatrices(int check) {
  if (check) return false;
  RotationMatrix(OwnMatrix(), angle_);
  return true;
}

void BLOCK_Rotate::SetAngle(double degrees) {
  angle_ = degrees;
  RecomputeMatrices(0);
}

BLOCK_Shift::BLOCK_Shift(const char* label, BLOCK* after) : BLOCK_Optic(kShiftBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
}

BLOCK* BLOCK_Shift::Clone() const { return new BLOCK_Shift(*this); }

}  // namespace zefa
