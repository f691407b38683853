#pragma once
// BLOCK_D6 ("CompDip"): a compensating dipole on an inclinable platform. Its
// bend angle and radius follow from the platform inclination and two half
// lengths; it names the block whose cumulative matrix element (one of (x|x),
// (x|a), (x|d), (a|d), (y|y), (y|b), (y|d), (b|d)) the block editor minimises
// over the inclination range.
//
// Units: lengths m, angles degrees.

#include "beamline/dipole_block.h"

namespace zefa {

enum ExitFaceShape : int { kRectangularFace = 0, kCircularFace = 1 };

class BLOCK_D6 : public BLOCK_D, public ClassCalculateForBlock {
 public:
  BLOCK_D6(const char* label, BLOCK* after);
  BLOCK* Clone() const override;

  void SetLengthMode(int) override {}
  void SetField(double brho) override { BLOCK_D::SetField(brho); }
  // Bend angle, radius and length from the inclination and the half lengths.
  void UpdateGeometry();

  double firstHalf = 0.4;   // L1
  double secondHalf = 0.4;  // L2, the exit face radius when it is circular
  double inclination = 5.0;
  double minAngle = 0;
  double maxAngle = 25.0;
  int faceShape = kCircularFace;
  int elementToMinimize = 2;  // (x|d)
};

}  // namespace zefa
