/*
 * Estimates the dose that a lost beam power leaves in the irradiated spot of a material.
 * GaussianEnclosingRadius tabulates once which radius encloses a given share of a round Gaussian,
 * and EstimateDose uses it to size a Gaussian spot; the other shapes take their half axes
 * directly.
 */
#include "foundation/absorbed_dose.h"

#include <algorithm>

#include "numerics/distribution2.h"
#include "numerics/gaussian_radial_density.h"

namespace zefa {

namespace {

constexpr int kRadiusIntervals = 512;
constexpr double kRadiusRange = 4;  // sigma
constexpr double kPi = 3.14159265358979;
constexpr double kLowestMass = 1e-20;  // kg

}  // namespace

GaussianEnclosingRadius::GaussianEnclosingRadius()
    : table_(std::make_unique<distribution2>(0, kRadiusRange, kRadiusIntervals)) {
  // Trapezoid sums of the radial density: the enclosed share at each radius.
  double sum = 0;
  double previous = 0;
  for (int i = 0; i <= kRadiusIntervals; ++i) {
    const double r = kRadiusRange * i / kRadiusIntervals;
    const double density = GaussianRadialDensity(r, 1, 1);
    sum += 0.5 * (previous + density);
    previous = density;
    table_->SetPoint(i, r, sum);
  }
  table_->NormalizeToMax(false);
  // Swapping the axes inverts the table: it now gives the radius for a share.
  table_->SwapXAndValues();
}

GaussianEnclosingRadius::~GaussianEnclosingRadius() = default;

double GaussianEnclosingRadius::operator()(double fraction) const {
  return table_->Interpolate(fraction, 2, false);
}

DoseEstimate EstimateDose(const DoseSpot& spot, double massThickness, double lostKilowatts,
                          double hours, const GaussianEnclosingRadius& radius) {
  DoseEstimate result;
  switch (spot.shape) {
    case kDoseGaussian: {
      // The fallback of 0.1% gives a fraction of 0.001, which the strict lower limit for valid
      // rejects.
      result.beamPercent =
          spot.beamPercent <= 0.1 || spot.beamPercent > 99.9 ? 0.1 : spot.beamPercent;
      result.fraction = 0.01 * result.beamPercent;
      const double r = spot.sigma * radius(result.fraction);
      result.area = kPi * r * r;
      break;
    }
    case kDoseEllipse:
      result.area = kPi * spot.halfX * spot.halfY;
      break;
    default:
      result.area = 4 * spot.halfX * spot.halfY;
      break;
  }
  // From mg/cm2 to kg/cm2 and from mm2 to cm2: 100 mg/cm2 over 200 mm2 is 100 * 1e-6 * 200 * 0.01
  // = 2e-4 kg.
  result.mass = massThickness * 1e-6 * result.area * 0.01;
  const double watts = lostKilowatts * 1000 * result.fraction;
  // The floor avoids a division by zero for an empty area, which valid then reports.
  result.dose = watts / std::max(result.mass, kLowestMass) * hours * 3600;
  result.valid = result.fraction > 0.001 && result.fraction <= 1 && result.area > 0;
  return result;
}

}  // namespace zefa
