#pragma once
// The Brho(Erho) analyzer's geometry: nine rays (three momenta times three
// entrance heights) through one magnetic or electrostatic dipole in its bending
// plane, optionally followed by a field-free drift, their shifts from the
// central line at the end, and the local rigidity dispersion derived from them.
// Lengths in m (shifts in mm), angles in degrees; the dipole's centre of
// curvature is the origin and the central line enters at (0, R) along +x.

#include <array>
#include <string>
#include <vector>

#include "numerics/distribution2.h"

namespace zefa {

// The four ways of giving the dipole's setting.
enum DipoleInput : int { kDipoleBrho = 0, kDipoleField = 1, kDipoleErho = 2, kDipoleElectricField = 3 };

struct DipoleSettings {
  double brho = 0;   // Tm
  double field = 0;  // T
  double erho = 0;   // V
  double electricField = 0;  // kV/m
};

// The other three settings from the one given (Erho in V, E in kV/m) for an ion
// of mass m (u) and charge Q at radius R.
DipoleSettings DipoleSettingsFrom(int input, double value, double radius, double mass, double charge);

// The beam's rigidities and the relative electric-rigidity spreads (%) that its
// momentum spread dP/P (%) gives.
struct BeamRigidities {
  double brho = 0;         // Tm
  double erho = 0;         // V, at least 0.00001
  double erhoPlus = 0;     // %
  double erhoMinus = 0;    // %
};
BeamRigidities BeamRigiditiesOf(double energy, double mass, double charge, double momentumSpread);

// One trajectory in the bending plane.
struct AnalyzerRay {
  double radius = 0;
  double bend = 0;  // exit angle on the ray's own circle from its entrance
  double xc = 0, yc = 0;
  double start = 0;  // entrance height
  double xe = 0, ye = 0;
  double shift = -777;  // mm at the end; -777 when none
  bool valid = false;
  double slope = 0;  // of the straight path behind the exit
  double xd = 0, yd = 0;
};

// The exit of a circle through the line y = a x + b (the exit face); theta the
// bending angle, which picks the root.
void IntersectCircleWithLine(AnalyzerRay& ray, double a, double b, double theta);
// The end of the straight path behind the exit on the line y = a x + b.
void IntersectDriftEnd(AnalyzerRay& ray, double a, double b);

struct RigidityAnalyzerInput {
  double mass = 1;    // u, of the ion
  double charge = 1;  // its charge state
  double energy = 0;  // MeV/u
  double momentumSpread = 0;  // dP/P, % (half-width)
  double positionSpread = 0;  // dX, mm (half-width)
  bool magnetic = true;
  DipoleSettings dipole;
  double radius = 3;        // m
  double plotRadius = 0.1;  // dR, m: the half-width drawn and of the reference rays
  double angle = 45;        // degrees
  bool useDrift = false;
  double driftLength = 1;   // m
};

inline constexpr int kAnalyzerRayCount = 9;

struct RigidityAnalysis {
  double angle = 0;  // the bending angle calculated (kept off multiples of 90)
  std::array<AnalyzerRay, 3> reference;         // radii R - dR, R, R + dR
  std::array<AnalyzerRay, kAnalyzerRayCount> rays;  // 3 k + j: momentum k, entrance R + (j - 1) dX
  bool computed = false;    // the rays were traced (fields above 0)
  bool hasDispersion = false;
  double brhoDispersion = 0;  // mm/%
  double erhoDispersion = 0;  // mm/%
};

RigidityAnalysis AnalyzeRigidities(const RigidityAnalyzerInput& input);

// The plot of the dipole and the rays: curve 0 the dipole (and drift), 1 the
// central line, 2 + 3 k + j the rays; names, axis ranges and the three notes.
struct RigidityAnalyzerPlot {
  std::vector<distribution2> curves;
  std::vector<std::string> names;
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  std::array<std::string, 3> notes;
};
RigidityAnalyzerPlot BuildRigidityAnalyzerPlot(const RigidityAnalyzerInput& input, const RigidityAnalysis& analysis);

}  // namespace zefa
