#include "engine/reaction_angles.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/matter_blocks.h"
#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "engine/energy_after_target.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "numerics/distribution.h"
#include "numerics/momentum_angle_weight.h"
#include "reactions/fissile_system_energy.h"
#include "reactions/fission_model_cache.h"
#include "beamline/kinematics_matrix.h"
#include "reactions/momentum_width.h"
#include "settings/debug_output.h"
#include "settings/program_options.h"
#include "tools/spectra/kinematics_matrix_files.h"

namespace zefa {
namespace {

constexpr double kMinimumAngularWidth = 0.001;  // mrad
// Range search of the fragmentation angles: steps of 10 mrad up to 4000 mrad,
// until the weight falls below 0.001 of its maximum.
constexpr double kSearchStep = 10, kSearchEnd = 4000, kSearchLevel = 0.001;
constexpr double kGateWidth = 0.001;  // mrad
// Spread of the kinematic angle per change of the most probable angle over the energy window.
constexpr double kKinematicSpreadFactor = 0.57625;

// The reaction's angle distribution of a fragmentation-like mechanism from the
// momentum widths: the weight of each emission angle for a fragment of total
// kinetic energy T (MeV) at energy E (MeV/u).
void FragmentationAngles(const Ccalc& nucleus, double energy, double kinetic,
                         distribution& angles) {
  // A folded momentum distribution (convolution velocity model) is the reaction's width.
  const ScopedValue model(gOptions->MomentumMethod, FoldsParallelMomentumDistribution(false)
                                                        ? static_cast<int>(kWidthConvolution)
                                                        : gOptions->MomentumMethod);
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

// The reaction's angle distribution of the kinematic mechanisms from the
// target's kinematics matrices, and the spread sigmaR of the kinematic angle
// over the energies of the window [energy, highest]. Returns the forward
// fraction of the matrices, -777 when a build fails, kNoFissionModel or
// kFissionModelOutdated.
double KinematicAngles(const Ccalc& nucleus, int mechanism, double energy, double highest,
                       distribution& angles, double& sigmaR) {
  FissionModelCache* cache = PreparedFissionModel(mechanism, nucleus);
  if (cache != nullptr && !cache->model) return kNoFissionModel;
  const FissionCS* fissile = cache ? cache->model.get() : nullptr;
  // The reacting system moves with the beam where it reacts, in the middle of the target on
  // average; a two-body product is then slowed down through the target's second half.
  const bool twoBody = mechanism == kTwoBodyReaction;
  const Compound& target = gTargetBlock->Material();
  const double halfTarget = gTargetBlock->MaterialThickness() / 2;
  const double midTarget = ResidualEnergy(*gProjectile, gProjectile->GetEnergy(), target, halfTarget);
  const double systemEnergy = FissileSystemEnergy(mechanism, midTarget > 0 ? midTarget : energy);
  if (cache != nullptr && !cache->key.Matches(fissile, false)) return kFissionModelOutdated;
  const double excitation = fissile ? fissile->GetExcitationEnergy() : 0.0;
  DifCcross* differential = gUserCrossSections ? gUserCrossSections->FindDifferential(nucleus, mechanism) : nullptr;

  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  auto build = [&](int slot) {
    return kinematics.BuildForMonteCarlo(nucleus, fissile, differential, systemEnergy, excitation, true, slot);
  };
  if (build(1) <= 0) return kAbsentValue;
  if (fissile != nullptr && gOptions->FisEXsigma > 0) {
    build(3);
    build(4);
  }
  const double forward = build(0);
  if (forward <= 0) return kAbsentValue;
  if (twoBody && midTarget > 0) kinematics.ApplyEnergyLoss(nucleus, systemEnergy, target, halfTarget);
  if (gDebugOutput)
    for (int k = 0; k < kKinematicsMatrices; ++k) WriteMatrix(kinematics, k, true);
  kinematics.FillProjection(kIntensityBranch2, 0, false, true, false);
  angles = *kinematics.FillProjection(kIntensityBranch1, 0, true, true, false);

  double theta = kinematics.MaxLabAngle(energy);
  if (!(theta > 0)) theta = kinematics.MaxLabAngle(0);
  sigmaR = std::fabs(theta - kinematics.MaxLabAngle(highest)) * kKinematicSpreadFactor;
  return forward;
}

// The target's kinematics matrices follow the beam's angular offset: their
// angle distributions become the plane's beam angles around the axis, their
// projections move by the offset.
void AlignKinematics(int plane, const distribution& beamAngles) {
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  if (distribution* stored = kinematics.Distribution(kHorizontalAngles + plane)) {
    *stored = beamAngles;
    stored->ShiftX(-gBeamOffset.Angle(plane));
  }
  kinematics.ShiftProjection(plane, gBeamOffset.Angle(plane));
}

// The beam's angular distribution of a plane folded with the Gaussian of the
// straggling and the kinematic spread.
void BeamAngles(int plane, double sigma, distribution& result) {
  const int coordinate = plane == 0 ? kA : kB;
  distribution beam(0.0, 1.0, -1), spread(0.0, 1.0, -1);
  beam.SetShape(gBeam.Spec(coordinate).Kind(), gBeamOffset.Angle(plane), gBeam.TransportWidth(coordinate));
  spread.SetGaussian(-3 * sigma, 3 * sigma, 0.0, sigma);
  distribution* parts[2] = {&spread, &beam};
  result.Convolve(2, parts, kInterpolateLinear, false, 0);
}

}  // namespace

double ReactionAngularDistribution(Ccalc& nucleus) {
  const int mechanism = gOptions->MainMechanism;
  const bool unreacted = nucleus.IsSetting() || mechanism == kIsolMethod;
  const bool kinematic = IsKinematicFragment(nucleus);
  double energy = gProjectile->GetEnergy(), highest = energy;
  if (mechanism != kIsolMethod) {
    const FragmentEnergyWindowResult window = FragmentEnergyWindow(nucleus, false);
    if (!(window.mean > 0)) {
      gTargetBlock->Plane(0).angleFactor = 0;
      gTargetBlock->Plane(1).angleFactor = 0;
      return 0.0;
    }
    energy = window.mean;
    highest = window.max;
  }
  const double kinetic = nucleus.GetNuclearMass() * energy;

  distribution reaction(-1.0, 1.0, -1);
  double sigmaR = 0;
  double result = 1.0;
  if (!unreacted && !kinematic) FragmentationAngles(nucleus, energy, kinetic, reaction);
  if (kinematic) {
    result = KinematicAngles(nucleus, mechanism, energy, highest, reaction, sigmaR);
    if (result <= 0) return result;
    reaction.DebugDump("angle after reaction, mrad");
  }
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
    if (kinematic) AlignKinematics(p, record.currA());
    distribution& angles = *gTargetBlock->Plane(p).angles;
    if (unreacted) {
      angles = record.currA();
    } else {
      distribution beam(record.currA()), products(reaction);
      distribution* parts[2] = {&beam, &products};
      angles.Convolve(2, parts, kInterpolateLagrange, true, 0);
    }
    angles.DebugDump(p == 0 ? "A1x result convolution, mrad" : "A1y result convolution, mrad");
    record.currA() = angles;
    record.gateA().SetRectangle(kGateWidth, 0.0);
  }
  ReplaceDegenerateAngles(gTargetBlock->TargetPlane(0).currA());
  return result;
}

}  // namespace zefa
