/*
 * Turns the half-sizes and intensity of a beam spot into an area and a flux density, and an area
 * back into a Gaussian sigma. The spot shape picks the formula. Lengths are in mm and areas in
 * cm2, hence the factors 0.01 and 100.
 */
#include "tools/setup/foil_spot.h"

#include <cmath>

#include "foundation/absorbed_dose.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr double kSpotPi = 3.14159265358979;
// Radius (in sigma) of the central disc whose mean flux stands for the centre.
constexpr double kCentralRadius = 0.02;

double UniformFlux(double intensity, double area) { return area > 1e-10 ? intensity * 0.001 / area : 0; }

}  // namespace

FoilSpot ComputeFoilSpot(const FoilSettings& settings, double halfX, double halfY, double intensity,
                         const GaussianEnclosingRadius& radius) {
  FoilSpot spot;
  spot.extent = 2 * halfX;
  switch (settings.SpotShape) {
    case kFoilGaussianSpot: {
      const double product = halfX * halfY;
      // Geometric mean: half-sizes of 1 and 4 mm give a round spot of sigma 2 mm.
      spot.sigma = product > 0 ? std::sqrt(product) : 0;
      if (spot.sigma < 1e-10) {
        spot.complete = false;
        return spot;
      }
      const double r0 = kCentralRadius * spot.sigma;  // mm
      // About 0.0002 of the beam; expm1 keeps the digits that 1 - exp(x) would lose by
      // cancellation.
      const double enclosed = -std::expm1(-0.5 * kCentralRadius * kCentralRadius);
      spot.flux = enclosed * intensity * 0.001 / (kSpotPi * r0 * r0) * 100;
      const double m = radius(settings.procent * 0.01);
      spot.area = kSpotPi * (spot.sigma * m) * (spot.sigma * m) * 0.01;
      return spot;
    }
    case kFoilUniformEllipse:
      spot.area = kSpotPi * halfX * halfY * 0.01;
      break;
    default:
      spot.area = 4 * halfX * halfY * 0.01;
      break;
  }
  spot.flux = UniformFlux(intensity, spot.area);
  return spot;
}

double SigmaFromInteractionArea(double area, double percent, const GaussianEnclosingRadius& radius) {
  // Written as negated comparisons so that NaN is turned away too.
  if (!(area >= 1e-20) || !(percent >= 5 && percent <= 99.9)) return 0;
  // Undoes area = pi R^2: 0.785 cm2 is 78.5 mm2, so R = 5 mm, and an enclosing radius of 2.5 sigma
  // then gives sigma = 2 mm.
  const double R = std::sqrt(area * 100 * 0.318309886183791);
  const double m = radius(percent * 0.01);
  return m > 0 ? R / m : 0;
}

}  // namespace zefa
