#pragma once
// The curves of the differential cross-section plots of a two-body reaction:
// the user's dCS/dOmega (centre of mass) beside an isotropic distribution of
// the same integral, and both in the laboratory on the forward and backward
// branches of the fragment's laboratory angle.

#include <array>
#include <memory>

#include "numerics/distribution2.h"

namespace zefa {

class DifCcross;
class ReactionCinematiqueDistribution;

// Order of the laboratory curves.
enum LabCurve : int { kUserForward = 0, kIsotropicForward = 1, kUserBackward = 2, kIsotropicBackward = 3 };

struct DifferentialCurves {
  // Centre of mass on 0..180 degrees: isotropic dCS/dOmega (mb/sr) and dCS/dTheta (mb/rad).
  std::unique_ptr<distribution2> isotropicOmega;
  std::unique_ptr<distribution2> isotropicTheta;
  // Laboratory dCS/dOmega and dCS/dTheta on 0 .. 0.999 maxLabAngle, by LabCurve.
  std::array<std::unique_ptr<distribution>, 4> labOmega;
  std::array<std::unique_ptr<distribution>, 4> labTheta;
  double maxLabAngle = 0;   // degrees
  double cmAngleAtMax = 0;  // degrees
  // Below 179.8 degrees of laboratory cone both branches are drawn, else the forward one.
  bool BothBranches() const { return maxLabAngle < 179.8; }
};

// Null while the differential holds no table or its integral is not positive.
std::unique_ptr<DifferentialCurves> ComputeDifferentialCurves(DifCcross& differential,
                                                              ReactionCinematiqueDistribution& kinematics);

}  // namespace zefa
