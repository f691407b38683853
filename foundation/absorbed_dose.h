#pragma once
// The dose a beam deposits in a target during an exposure: the power lost in the
// layer spread over the target mass inside the beam spot, times the time.

#include <memory>

namespace zefa {

class distribution2;

enum DoseShape : int { kDoseGaussian = 0, kDoseEllipse = 1, kDoseRectangle = 2 };

// Radius (in sigma) that encloses a fraction of a round 2-D Gaussian spot, from a
// table of the summed radial density on 512 intervals over [0, 4] sigma.
class GaussianEnclosingRadius {
 public:
  GaussianEnclosingRadius();
  ~GaussianEnclosingRadius();
  double operator()(double fraction) const;

 private:
  std::unique_ptr<distribution2> table_;
};

struct DoseSpot {
  int shape = kDoseGaussian;
  double halfX = 0;        // mm (uniform shapes)
  double halfY = 0;        // mm
  double sigma = 0;        // mm, reduced sigma of the Gaussian
  double beamPercent = 68; // % of the Gaussian beam inside the interaction area
};

struct DoseEstimate {
  double beamPercent = 0;  // as used: outside (0.1, 99.9] it becomes 0.1
  double fraction = 1;     // of the beam inside the area
  double area = 0;         // mm2
  double mass = 0;         // kg
  double dose = 0;         // Gy
  // False when the fraction is not above 0.001 or the area is 0: no dose to show.
  bool valid = false;
};

// massThickness in mg/cm2 along the path, lost power in kW, exposure in hours.
DoseEstimate EstimateDose(const DoseSpot& spot, double massThickness, double lostKilowatts,
                          double hours, const GaussianEnclosingRadius& radius);

}  // namespace zefa
