// KinematicsCalculator::Solve: the four angles, and per detector the energies,
// widths, solid angles, cross sections and counting rate.

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/solid_angle.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/detector_energy.h"
#include "tools/calculators/kinematics_calculator.h"

namespace zefa {
namespace {

// Angles in degrees below this are raised to it before their sine is used as a divisor.
constexpr double kSmallestDetectorAngle = 1e-9;
constexpr double kSmallestCmHalfWidth = 0.0001;
constexpr double kSmallestEnergySpread = 0.0001;
constexpr double kEdgeShareOfMaximum = 0.999;

}  // namespace

// The order matters: SolveAngles settles settings.cmAngle[0], the cross section and SolveEnergies
// read it, and SolveDetector comes last because it uses the angles and cmCrossSection. Without
// kinematics the earlier results stay as they are.
void KinematicsCalculator::Solve() {
  if (!kinematics) return;
  const int input = settings.angleInput;
  beyondMaximum = (input == kLabAngleOfC && settings.labAngle[0] > maxLabAngle[0]) ||
                  (input == kLabAngleOfD && settings.labAngle[1] > maxLabAngle[1]);
  detectors = {};
  cmCrossSection = 0;
  // Here the c.m. angles are set to those of the greatest lab angle, and cmCrossSection stays 0.
  // SolveDetector still runs afterwards, so the lab widths and solid angles are given all the
  // same.
  if (beyondMaximum || stopped) {
    settings.cmAngle[0] = cmAngleAtMax[0];
    settings.cmAngle[1] = 180 - settings.cmAngle[0];
  } else {
    SolveAngles();
    cmCrossSection = UsesRutherford() ? kinematics->RutherfordCrossSectionDeg(settings.cmAngle[0]) : userCrossSection;
    SolveEnergies();
  }
  for (int which = 0; which < 2; ++which) SolveDetector(which);
}

void KinematicsCalculator::SolveAngles() {
  std::array<double, 2>& cm = settings.cmAngle;
  std::array<double, 2>& lab = settings.labAngle;
  // Whatever was entered is first turned into cm[0], from which the rest follows: an entered cm[1]
  // of 120 gives cm[0] = 60, and cm[1] is then set to 120 again.
  switch (settings.angleInput) {
    case kCmAngleOfD:
      cm[0] = 180 - cm[1];
      break;
    case kLabAngleOfC:
      cm[0] = kinematics->CmAngleAtLabAngle(lab[0], 0, settings.searchDirection);
      break;
    case kLabAngleOfD:
      cm[0] = kinematics->CmAngleAtLabAngle(lab[1], 1, settings.searchDirection);
      break;
    default:
      break;
  }
  cm[1] = 180 - cm[0];
  // The entered lab angle is left as typed, so that the way to the c.m. angle and back cannot
  // alter it.
  if (settings.angleInput != kLabAngleOfC) lab[0] = kinematics->AngularWeight(cm[0], 0);
  if (settings.angleInput != kLabAngleOfD) lab[1] = kinematics->AngularWeight(cm[0], 1);
}

void KinematicsCalculator::SolveEnergies() {
  const std::array<const Celement*, 2> products{&fragment, &residual};
  for (int which = 0; which < 2; ++which) {
    KinematicsDetectorResult& result = detectors[which];
    result.cmEnergy = which == 0 ? kinematics->fragCmEnergy : kinematics->resCmEnergy;
    result.energyAfter = kinematics->EnergyAtCmAngle(settings.cmAngle[0], which);
    result.energyAtDetector = which == 1 && ResidualIsGamma()
                                  ? result.energyAfter
                                  : EnergyAtDetector(*products[which], result.energyAfter, settings.labAngle[which],
                                                     material, ThicknessBefore(), ThicknessAfter());
  }
}

void KinematicsCalculator::SolveDetector(int which) {
  KinematicsDetectorResult& result = detectors[which];
  const KinematicsDetector& geometry = settings.detector[which];
  double& lab = settings.labAngle[which];
  if (geometry.distance <= 0) {
    // No opening angle can be formed without a distance; inBeam also keeps the rate below from
    // using edges that were not set.
    result.labHalfWidth = 0.0001;
    result.inBeam = true;
    result.distanceValid = false;
  } else {
    const double a = std::atan(geometry.width / 2 / geometry.distance);
    // lab is a reference, so the raised angle is written back to the settings.
    if (std::fabs(lab) < kSmallestDetectorAngle) lab = kSmallestDetectorAngle;
    // Half the azimuth covered, in radians, unlike labHalfWidth: height 20 at distance 100 and 30
    // degrees gives atan(0.1 / 0.5) = 0.197.
    const double b = std::atan(geometry.height / 2 / geometry.distance / std::sin(lab * kDegToRad));
    result.labHalfWidth = a * kRadToDeg;
    result.azimuthHalfWidth = b;
    result.labSolidAngle = BandSolidAngle(lab * kDegToRad, a, b);
    result.inBeam = lab - result.labHalfWidth <= 0;
    const bool entered = settings.angleInput == (which == 0 ? kLabAngleOfC : kLabAngleOfD);
    // A lab angle can belong to two c.m. angles. For the entered one the user's direction decides;
    // for the other, the side of the maximum on which cmAngle[0] lies.
    const int branch = entered ? settings.searchDirection : cmAngleAtMax[which] > settings.cmAngle[0] ? 0 : 1;
    // Both edges stay under the greatest lab angle, where the c.m. lookup still has a solution:
    // with a maximum of 40, an edge at 43.7 becomes 39.96.
    const double edgeLimit = kEdgeShareOfMaximum * maxLabAngle[which];
    const double theta1 = std::min(lab - result.labHalfWidth, edgeLimit);
    const double theta2 = std::min(lab + result.labHalfWidth, edgeLimit);
    if (!beyondMaximum && !stopped) {
      const double c1 = kinematics->CmAngleAtLabAngle(theta1, which, branch);
      const double c2 = kinematics->CmAngleAtLabAngle(theta2, which, branch);
      result.cmEdge1 = c1;
      result.cmEdge2 = c2;
      // Edges that were both cut to the limit coincide; the floor keeps the width above 0.
      result.cmHalfWidth = std::max(std::fabs(c1 - c2) / 2, kSmallestCmHalfWidth);
      result.cmMean = (c1 + c2) / 2;
      result.cmSolidAngle = BandSolidAngle(result.cmMean * kDegToRad, result.cmHalfWidth * kDegToRad, b);
      const double e1 = kinematics->EnergyAtCmAngle(std::max(c1, 0.0), which);
      const double e2 = kinematics->EnergyAtCmAngle(std::max(c2, 0.0), which);
      result.edgeEnergyMean = (e1 + e2) / 2;
      result.edgeEnergyHalfSpread = std::max(std::fabs(e1 - e2) / 2, kSmallestEnergySpread);
    }
  }
  // A detector that reaches the beam axis gets no rate, and rateComputed is not set for it.
  if (!result.inBeam && !beyondMaximum && !stopped) {
    const double sigma = settings.reactionType == kScatteringKinematics ? 0 : userCrossSection;
    result.rate = kinematics->ScatteringProbabilityDeg(result.cmEdge1, result.cmEdge2,
                                                       2 * result.azimuthHalfWidth * kRadToDeg, sigma);
    result.rateComputed = true;
  }
  result.labCrossSection = kinematics->SolidAngleWeight(settings.cmAngle[0], which) * cmCrossSection;
}

}  // namespace zefa
