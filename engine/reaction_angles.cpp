#include "engine/reaction_angles.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/matter_blocks.h"
#include "engine/angular_straggling.h"
#include "engine/energy_after_target.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "numerics/momentum_angle_weight.h"
#include "reactions/momentum_width.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kLinear = 1;
constexpr int kLagrange = 3;
constexpr double kMinimumAngularWidth = 0.001;  // mrad
// Range search of the fragmentation angles: steps of 10 mrad up to 4000 mrad,
// until the weight falls below 0.001 of its maximum.
constexpr double kSearchStep = 10, kSearchEnd = 4000, kSearchLevel = 0.001;
constexpr double kGateWidth = 0.001;  // mrad
constexpr double kDegenerateStep = 1e10;
constexpr double kFallbackSigma = 300.0, kFallbackHalfRange = 1000.0;  // mrad

// The reaction's angle distribution of a fragmentation-like mechanism from the
// momentum widths: the weight of each emission angle for a fragment of total
// kinetic energy T (MeV) at energy E (MeV/u).
void FragmentationAngles(const Ccalc& nucleus, double energy, double kinetic,
                         distribution& angles) {
  double sigmaP = 0;
  const double sigmaT = TransverseMomentumWidth(nucleus, false, sigmaP);
  sigmaP *= GammaFromEnergy(energy);
  const double mass = nucleus.GetNuclearMass();
  auto weight = [&](double radians) {
    return MomentumAngleWeight(mass, sigmaP * sigmaP, sigmaT * sigmaT, kinetic, radians);
  };
  double highest = weight(0.001), range = 1.0;
  for (double t = kSearchStep; t <= kSearchEnd; t += kSearchStep) {
    const double w = weight(0.001 * t);
    highest = std::max(highest, w);
    if (w < kSearchLevel * highest) {
      range = t;
      break;
    }
  }
  angles.SetRange(-range, range);
  for (int i = 0; i <= angles.GetN(); ++i) angles.PutValue(i, weight(0.001 * angles.GetX(i)));
  angles.ResetStatistics();
  angles.DebugDump("angle after reaction, mrad");
}

// The beam's angular distribution of a plane folded with the Gaussian of the
// straggling and the kinematic spread.
void BeamAngles(int plane, double sigma, distribution& result) {
  const int coordinate = plane == 0 ? kA : kB;
  distribution beam(0.0, 1.0, -1), spread(0.0, 1.0, -1);
  beam.SetShape(gBeam.Spec(coordinate).Kind(), gBeamOffset.Angle(plane), gBeam[coordinate]);
  spread.SetGaussian(-3 * sigma, 3 * sigma, 0.0, sigma);
  distribution* parts[2] = {&spread, &beam};
  result.Convolve(2, parts, kLinear, false, 0);
}

}  // namespace

double ReactionAngularDistribution(Ccalc& nucleus) {
  const int mechanism = gOptions->MainMechanism;
  const bool unreacted = nucleus.IsSetting() || mechanism == kIsolMethod;
  const bool kinematic = IsKinematicFragment(nucleus) && !unreacted;
  double energy = gProjectile->GetEnergy();
  if (mechanism != kIsolMethod) {
    const FragmentEnergyWindowResult window = FragmentEnergyWindow(nucleus, false);
    if (!(window.mean > 0)) {
      gTargetBlock->Plane(0).angleFactor = 0;
      gTargetBlock->Plane(1).angleFactor = 0;
      return 0.0;
    }
    energy = window.mean;
  }
  const double kinetic = nucleus.GetNuclearMass() * energy;

  distribution reaction(-1.0, 1.0, -1);
  double sigmaR = 0;
  double result = 1.0;
  if (!unreacted && !kinematic) FragmentationAngles(nucleus, energy, kinetic, reaction);
  sigmaR *= 0.707106781186547;

  double s1 = 0, s2 = 0;
  if (mechanism != kIsolMethod) {
    const Compound& target = gTargetBlock->Material();
    const double half = gTargetBlock->MaterialThickness() / 2;
    s1 = AngularStraggling(*gProjectile, gProjectile->GetEnergy(), target, half, -1);
    s2 = AngularStraggling(nucleus, energy, target, half, -1);
  }
  const double sigmaA = std::max(std::sqrt(s1 * s1 + s2 * s2 + sigmaR * sigmaR), kMinimumAngularWidth);

  for (int p = 0; p < 2; ++p) {
    BLOCK_Cible_Component& record = gTargetBlock->TargetPlane(p);
    BeamAngles(p, sigmaA, record.currA());
    distribution& angles = *gTargetBlock->Plane(p).angles;
    if (unreacted) {
      angles = record.currA();
    } else {
      distribution beam(record.currA()), products(reaction);
      distribution* parts[2] = {&beam, &products};
      angles.Convolve(2, parts, kLagrange, true, 0);
    }
    angles.DebugDump(p == 0 ? "A1x result convolution, mrad" : "A1y result convolution, mrad");
    record.currA() = angles;
    record.gateA().SetRectangle(kGateWidth, 0.0);
  }
  distribution& currentX = gTargetBlock->TargetPlane(0).currA();
  if (std::fabs(currentX.GetStep()) > kDegenerateStep)
    currentX.SetGaussian(-kFallbackHalfRange, kFallbackHalfRange, 0.0, kFallbackSigma);
  return result;
}

}  // namespace zefa
