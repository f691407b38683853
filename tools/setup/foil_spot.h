#pragma once
// Beam spot of the stripper-foil lifetime: area and central flux density of a
// round Gaussian, a uniform ellipse or a uniform rectangle.

namespace zefa {

class GaussianEnclosingRadius;
struct FoilSettings;

struct FoilSpot {
  double sigma = 0;    // mm, Gaussian only
  double extent = 0;   // D = 2 X, mm
  double area = 0;     // cm2
  double flux = 0;     // central flux density J, particle microampere / cm2
  // False for a Gaussian of sigma below 1e-10: nothing beyond sigma is known.
  bool complete = true;
};

// halfX, halfY: half-sizes of the spot (mm); intensity in pnA.
FoilSpot ComputeFoilSpot(const FoilSettings& settings, double halfX, double halfY, double intensity,
                         const GaussianEnclosingRadius& radius);

// Sigma (mm) of a Gaussian of which percent % passes through a circle of the area
// (cm2); 0 for an area below 1e-20 or a percentage outside 5..99.9.
double SigmaFromInteractionArea(double area, double percent, const GaussianEnclosingRadius& radius);

}  // namespace zefa
