/*
 * Turns the detector settings into a detection efficiency in percent. Efficiency multiplies the
 * geometric and energy factors that are switched on, and in mode 2 the geometric factor comes from
 * SolveGeometry, which overwrites the stored inputs with their clamped values and the derived one.
 * This is why only EnergyEfficiency is const.
 */
#include "tools/nucleardata/gamma_detection.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/solid_angle.h"

namespace zefa {

namespace {

constexpr double kSmallest = 1e-10;
constexpr double kLargestEfficiency = 50;     // percent: the half space a disc can see
constexpr double kFourPiPerHundred = 0.1256637061435916;
constexpr double kHundredPerFourPi = 7.9577471545947756;
constexpr double kOneOverPi = 0.318309886183791;

}  // namespace

double s_GammaDetector::SolveGeometry() {
  area = std::max(area, kSmallest);
  distance = std::max(distance, kSmallest);
  geometricEfficiency = std::min(std::max(geometricEfficiency, kSmallest), kLargestEfficiency);
  switch (geometricMode) {
    case 0: {
      // The percentage becomes a solid angle in thousandths of a steradian: 50 % gives 6.283 sr, a
      // half space, passed as 6283.
      const double r = std::tan(ConeHalfAngle(geometricEfficiency * kFourPiPerHundred * 1000)) * distance;
      return area = kPi * r * r;
    }
    case 1: {
      const double theta = ConeHalfAngle(geometricEfficiency * kFourPiPerHundred * 1000);
      return distance = std::sqrt(area * kOneOverPi) / std::max(std::tan(theta), kSmallest);
    }
    case 2: {
      // The detector counts as a disc of equal area: 38.81 cm2 gives a radius of 3.51 cm, which at
      // 20.4 cm is a half-angle of about 0.171 rad.
      const double theta = std::atan(std::sqrt(area * kOneOverPi) / distance);
      return geometricEfficiency = ConeSolidAngle(theta) * 0.001 * kHundredPerFourPi;
    }
    default:
      return geometricEfficiency;
  }
}

double s_GammaDetector::GeometricEfficiency() { return geometricMode == 2 ? SolveGeometry() : geometricEfficiency; }

double s_GammaDetector::EnergyEfficiency(double x) const {
  if (x < threshold) return 0;
  // With the default coefficients the inner exponential vanishes at 1330 keV, leaving 139.9 *
  // 1335.9^-0.695, about 0.94 %.
  return 100 * efficiencyCoefficients[0] * std::exp(-efficiencyCoefficients[1] * std::log(x - efficiencyCoefficients[2] + efficiencyCoefficients[3] * std::exp(-efficiencyCoefficients[4] * x)));
}

double s_GammaDetector::Efficiency(double energy) {
  double efficiency = 100;
  if (useGeometry) efficiency *= 0.01 * GeometricEfficiency();
  if (useEnergy) efficiency *= 0.01 * EnergyEfficiency(energy);
  return efficiency;
}

}  // namespace zefa
