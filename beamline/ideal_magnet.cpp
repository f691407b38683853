/*
 * Derives curvature, radius and focusing strengths of an ideal bending element from its stored
 * inputs, with the formulas chosen by mode. Setting the mode starts the whole calculation. For a
 * bending magnet the strengths are computed from the curvature, while for a quadrupole or
 * sextupole the curvature is computed from the strengths, so the two methods call each other in
 * opposite directions and the mode keeps this from looping. Inputs that are too small are replaced
 * by floors where they would divide.
 */
#include "beamline/ideal_magnet.h"

#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

constexpr double kFloor = 1e-5;
constexpr double kIndexFloor = 1e-7;
constexpr double kTinyCurvature = 1e-12;

// The value, or the floor with the flag set when it is below the floor.
double Floored(double value, double floorValue, int flag, int& flags) {
  if (value < floorValue) {
    flags |= flag;
    return floorValue;
  }
  // Clearing the flag lets a direct recalculation drop an error once the input has been corrected,
  // without going through SetMode.
  flags &= ~flag;
  return value;
}

}  // namespace

o_idealmagnet& o_idealmagnet::Init(o_idealmagnet& record) {
  record = o_idealmagnet();
  record.SetMode(kBendingMagnetMode);
  return record;
}

int o_idealmagnet::SetMode(int newMode) {
  mode = newMode;
  errorFlags = 0;
  switch (mode) {
    case kBendingMagnetMode:
      RadiusFromLength();
      FocusingStrengths();
      break;
    case kQuadrupoleMode:
      b = 0;
      Curvature();
      break;
    case kSextupoleMode:
      n = 0;
      Curvature();
      break;
    case kElectrostaticDeflectorMode:
      // rho divides in the focusing strengths, so it is kept positive before anything uses it.
      if (rho < kFloor) rho = kFloor;
      length = std::fabs(theta) * kDegToRad * rho;
      radius = rho;
      if (std::fabs(toroidalRadius) < kTinyCurvature) toroidalRadius = kTinyCurvature;
      switch (bendType) {
        case kCylindricalBend:
          n = 0, e1 = -7.0 / 3.0, e2 = 0;
          break;
        case kSphericalBend:
          n = 1, e1 = -1, e2 = -0.5;
          break;
        case kToroidalBend:
          n = rho / toroidalRadius;
          e1 = 2 * (n - 1);
          e2 = (5 * n + 2) / 2;
          break;
        default:
          break;
      }
      FocusingStrengths();
      break;
    default:
      break;
  }
  return errorFlags;
}

double o_idealmagnet::RadiusFromLength() {
  const double angle = Floored(std::fabs(theta), kFloor, kBadAngle, errorFlags);
  // The default 19.0854 degrees is 0.3331 rad, so a length of 1 m gives a radius of about 3.002 m.
  // The radius ignores the sign of the angle, whereas h keeps it.
  radius = length / (angle * kDegToRad);
  return radius;
}

double o_idealmagnet::Curvature() {
  switch (mode) {
    case kBendingMagnetMode:
      h = theta * kDegToRad / Floored(length, kFloor, kBadLength, errorFlags);
      break;
    case kQuadrupoleMode:
      FocusingStrengths();
      // h is found by dividing by n, so a vanishing index, including the default 0, sets the flag
      // and yields a tiny nonzero curvature instead.
      if (std::fabs(n) < kIndexFloor) {
        errorFlags |= kBadFieldIndex;
        h = kTinyCurvature;
      } else {
        errorFlags &= ~kBadFieldIndex;
        h = std::sqrt(std::fabs(k2x / n));
      }
      break;
    case kSextupoleMode:
      FocusingStrengths();
      if (std::fabs(b) < kIndexFloor) {
        errorFlags |= kBadSecondOrderIndex;
        h = kTinyCurvature;
      } else {
        errorFlags &= ~kBadSecondOrderIndex;
        h = std::pow(std::fabs(k2third / b), 1.0 / 3.0);
      }
      break;
    default:
      break;
  }
  return h;
}

void o_idealmagnet::FocusingStrengths() {
  if (mode == kBendingMagnetMode) {
    Curvature();
    k2x = (1 - n) * h * h;
    k2y = n * h * h;
    k2third = 0;
  } else if (mode == kQuadrupoleMode || mode == kSextupoleMode) {
    const double a = Floored(quadHalfAperture, kFloor, kBadAperture, errorFlags);
    const double r = Floored(rigidity, kFloor, kBadRigidity, errorFlags);
    // The test is on the magnitude, so a negative pole-tip field keeps its sign and swaps the
    // focusing and defocusing planes; Floored would replace it.
    const double field = std::fabs(poleTipField) < kFloor ? kFloor : poleTipField;
    if (std::fabs(poleTipField) < kFloor)
      errorFlags |= kBadField;
    else
      errorFlags &= ~kBadField;
    if (mode == kQuadrupoleMode) {
      // The factor 10 combines kG to T and cm to m: 10 kG, 10 cm and 3.336 Tm give 100 / 33.36,
      // about 3.0 per m^2.
      k2x = 10 * field / (a * r);
      k2y = -k2x;
      k2third = 0;
    } else {
      k2third = 10 * field / (a * a * r);
      k2x = k2y = 0;
    }
  } else if (mode == kElectrostaticDeflectorMode) {
    // At beta = 0 a cylindrical bend (n = 0) focuses only in x with 2 / rho^2, and a spherical one
    // (n = 1) equally in both planes with 1 / rho^2.
    k2x = (2 - beta * beta - n) / (rho * rho);
    k2y = n / (rho * rho);
  }
}

const char* IdealMagnetModeName(int mode) {
  static const char* const kNames[] = {"Bending magnet", "Quadrupole", "Sextupole", "Electrostatic dipole"};
  return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

}  // namespace zefa
