#pragma once
// Rutherford scattering over the centre-of-mass angle: the cross section and
// the impact parameter in the CM frame and, for both CM solutions of the
// fragment and of the residual, in the LAB frame; the distance of closest
// approach against the impact parameter, with the grazing angle marked.
// Angles in degrees, lengths fm, cross sections mb/sr.

#include <array>
#include <vector>

#include "numerics/distribution2.h"

namespace zefa {

class ReactionCinematiqueDistribution;

// a: the Coulomb length Z_A Z_B e^2 / (2 E_CM). b = a / tan(theta / 2), theta
// taken as 1e-5 rad below that.
double RutherfordImpactParameter(double a, double thetaDeg);
// b cos(theta / 2) / (1 - sin(theta / 2)), theta at most 179.999 degrees.
double RutherfordClosestApproach(double thetaDeg, double b);

// Curve order: CM, fragment branch 0 and 1, residual branch 0 and 1.
inline constexpr int kRutherfordCurveCount = 5;

struct RutherfordCurves {
  std::vector<distribution> crossSections;
  std::vector<distribution> impactParameters;
  distribution2 closestApproach{0.05, 179.9, 1};
  double sigmaLow = 1e50, sigmaHigh = -1e50;  // over 1..179 degrees; the low at least 0.001
  double bLow = 1e50, bHigh = -1e50;
  // Grazing marks, when the fragment reaches the grazing LAB angle.
  bool grazingShown = false;
  double grazingCm = 0, grazingLab = 0;
  double sigmaGrazing = 0, bGrazing = 0, rGrazing = 0;
  // Range of the closest-approach plot.
  double bAxisLow = 0, bAxisHigh = 1000, rAxisLow = 0, rAxisHigh = 1000;
};

// N intervals: 4000 for identical nuclei with Mott's scattering, else 1000.
int RutherfordIntervals(const ReactionCinematiqueDistribution& k);

RutherfordCurves BuildRutherfordCurves(ReactionCinematiqueDistribution& k, double coulombLength, double grazingCm);

}  // namespace zefa
