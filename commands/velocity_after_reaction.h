#pragma once
// The fragment's velocity over the beam's after the production reaction by
// every velocity model, for comparison with the model the calculations use:
// along a line of the chart of nuclides at the beam energy, and for one
// fragment against the beam energy. Curves 0..6 are the models (Borrel, Rami
// without and with the prefragment, two-body kinematics, convolution at the
// maximum and the mean, Morrissey); curve 7 is the model in use along the line
// and the centre of mass against the energy. -777 marks a point without a
// nucleus.

#include <functional>
#include <utility>
#include <vector>

#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {

class Compound;

inline constexpr int kVelocityCurveCount = 8;
inline constexpr int kVelocityInUseCurve = 7;

struct VelocityReaction {
  Celement projectile;
  Celement target;  // component 0 of the target's material
  Compound* material = nullptr;
  double angleLab = 0;  // beam to the spectrometer axis, degrees
};

// The beam's horizontal angle to the spectrometer axis (mrad) in degrees.
double LabAngleDegrees(double angleXmrad);

// Ejectile and residue of projectile + target -> fragment + residue; when
// that residue lies outside Z 1..130 or N 0..200 they are the projectile and
// the target.
std::pair<Celement, Celement> TwoBodyPartners(const VelocityReaction& reaction, const Celement& fragment);

// Ratio of model curve 0..6 for the fragment at E MeV/u.
double ModelVelocityRatio(int curve, const VelocityReaction& reaction, const Celement& fragment, double E);
// Nuclear mass of the projectile over itself plus the material's mean atomic mass.
double CentreOfMassVelocityRatio(const VelocityReaction& reaction);

struct VelocityCurves {
  std::vector<distribution> curves;  // kVelocityCurveCount
  double low = 1e15;                 // extremes of the values with a nucleus
  double high = -1e15;
};

// Percent done, for the window's gauge.
using VelocityProgress = std::function<void(int percent)>;

// Along the line of fixed value of fixedKind against runningKind, over the
// running values of known nuclei, at E MeV/u; empty curves when there is none.
VelocityCurves ChartLineVelocityCurves(const VelocityReaction& reaction, int fixedKind, int runningKind, int fixedValue,
                                       double E, const VelocityProgress& progress);
// The fragment from 5 MeV/u to max(15, E) in the default number of intervals.
VelocityCurves EnergyVelocityCurves(const VelocityReaction& reaction, const Celement& fragment, double E,
                                    const VelocityProgress& progress);

}  // namespace zefa
