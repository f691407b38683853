#pragma once
// The curves, ranges and notes of the reaction kinematics plot: LAB angles
// and energies of the fragment C and the residual D over the CM angle of C,
// the residual's LAB angle over the fragment's, and both energies over their
// LAB angles. The caller draws them; the kinematics object is the plot's own.

#include <array>
#include <memory>
#include <string>

#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "numerics/distribution2.h"

namespace zefa {

class ReactionCinematiqueDistribution;

// A marker band: centre +- half width.
struct PlotMark {
  double halfWidth = 0;
  double centre = 0;
};

struct ReactionKinematicsRequest {
  double energy = 0;  // at the reaction place: MeV/u, a neutron or gamma beam MeV
  std::array<Celement, 4> nuclei;  // A, B, C, D
  std::array<double, 4> excitation{};
  Compound material;
  int reactionPlace = 1;     // 0 entrance, 1 middle, 2 exit
  int plotEnergyOption = 0;  // 0 after the reaction, 1 at the detectors
  bool breakUp = false;
  double Q = 0;  // -777: not available; the masses alone are used
  PlotMark cmMark, labMark, fragmentLabMark, residualLabMark, energyMark;
};

struct ReactionKinematicsCurves {
  ReactionKinematicsCurves();
  ReactionKinematicsCurves(ReactionKinematicsCurves&&) noexcept;
  ~ReactionKinematicsCurves();

  std::unique_ptr<ReactionCinematiqueDistribution> kinematics;  // FragAngl, ResAngl, FragEner, ResEner
  distribution2 residualOverFragment;
  distribution2 fragmentEnergyOverAngle;
  distribution2 residualEnergyOverAngle;
  double thetaMax = 0;  // 1.1 x the larger largest LAB angle, at most 180
  double energyLow = 0, energyHigh = 0;
  double fragmentAngleLow = 0, fragmentAngleHigh = 0;  // the highs 1.01 x the largest
  double residualAngleLow = 0, residualAngleHigh = 0;
  bool qMissing = false;  // Q was -777: built without excitations
  std::array<std::string, 3> notes;
};

ReactionKinematicsCurves BuildReactionKinematicsCurves(const ReactionKinematicsRequest& request);

}  // namespace zefa
