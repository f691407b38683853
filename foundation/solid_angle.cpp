/*
 * Converts between opening angles and solid angles; the factor 0.001 takes mrad to rad or msr to
 * sr, and 1000 takes sr to msr.
 */
#include "foundation/solid_angle.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

namespace {

constexpr double kOneOverPi = 0.318309886183791;
constexpr double kQuarterPi = 0.7853981633974475;
constexpr double kFourOverPi = 1.273239544735164;

}  // namespace

double AcceptanceSolidAngle(double horizontalMrad, double verticalMrad) {
  const double h = std::clamp(horizontalMrad * 0.001, 0.0, kPi);
  const double v = std::clamp(verticalMrad * 0.001, 0.0, kPi);
  return std::sqrt((1 - std::cos(h)) * (1 - std::cos(v))) * kTwoPi * 1000;
}

double ShapedAcceptanceSolidAngle(double horizontalMrad, double verticalMrad, bool rectangle) {
  const double omega = AcceptanceSolidAngle(horizontalMrad, verticalMrad);
  // Tests the unclamped angles, and both must be small: 100 by 800 mrad keeps the elliptic value,
  // because 0.8 exceeds pi/4.
  const bool small = horizontalMrad * 0.001 < kQuarterPi && verticalMrad * 0.001 < kQuarterPi;
  return rectangle && small ? omega * kFourOverPi : omega;
}

double ConeSolidAngle(double theta) { return (1 - std::cos(theta)) * kTwoPi * 1000; }

double ConeHalfAngle(double omega) {
  // The clamp keeps acos in its domain: an omega above 4000 pi msr gives pi, a negative one 0.
  const double x = std::clamp(1 - omega * 0.001 * 0.5 * kOneOverPi, -1.0, 1.0);
  return std::fabs(std::acos(x));
}

double BandSolidAngle(double theta, double dTheta, double dPhi) {
  return std::fabs(std::cos(theta + dTheta) - std::cos(theta - dTheta)) * 2 * dPhi * 1000;
}

}  // namespace zefa
