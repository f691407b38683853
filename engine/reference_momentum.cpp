#include "engine/reference_momentum.h"

#include <algorithm>
#include <array>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/energy_after_target.h"
#include "reactions/mechanism_cross_sections.h"
#include "engine/reaction_angles.h"
#include "engine/target_transport.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "beamline/kinematic_distributions.h"
#include "beamline/kinematics_matrix.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

inline constexpr double kNoSettingCrossSection = -780;
inline constexpr double kLowestFailureCode = -776;  // codes below it are failures of the angular step
inline constexpr double kUnlimitedAngle = 1e10;     // mrad: a plane without an angular limit
inline constexpr double kEmptySpectrum = 1e-20;
inline constexpr int kLogConvolutionMode = 2;
inline constexpr int kPeakHalfWidth = 1;

enum ReferenceChoice : int { kPeak = 0, kMean = 1, kLowerPeak = 2, kUpperPeak = 3 };

// gCalc takes the setting fragment with every slot 1; the unreacted beam keeps its flag,
// any other fragment takes the main mechanism.
Ccalc& TakeSettingFragment() {
  Ccalc& calc = *gCalc;
  calc.AssignSetting(*gSettingNucleus);
  calc.ResizeResults();
  calc.SetResultsToOne();
  if (gSettingNucleus->IsSetting()) calc.SetSettingFlag(true);
  else calc.SetMechanism(gOptions->MainMechanism);
  return calc;
}

// The work curve of the target's kinematics matrix folded with the matrix's energy
// spectrum, built anew from the matrices; false when the build fails or the spectrum is empty.
bool FoldedSpectrum(MatrixKinem& kinematics, distribution& folded) {
  if (kinematics.Build(kBothBranches, false, false, true) < 0) return false;
  distribution spectrum(*kinematics.Distribution(kEnergySpectrum));
  if (spectrum.IntegralSimpson() < kEmptySpectrum) return false;
  distribution work(*kinematics.Distribution(0));
  distribution* parts[] = {&work, &spectrum};
  folded.Convolve(2, parts, kLogConvolutionMode, true, 1);
  return true;
}

// Weights the fission-type fragment's energy distribution E by the share of the kinematics
// that the line's angular acceptance keeps; false when a matrix build fails.
bool WeightByAngularAcceptance(distribution& E) {
  std::array<double, 2> limits, magnifications;
  if (!AngularAcceptance(limits, magnifications)) return true;
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  distribution before(0.0, 1.0, -1);
  if (!FoldedSpectrum(kinematics, before)) return false;

  double kept = 1;
  for (int plane = 0; plane < 2; ++plane) {
    if (limits[plane] >= kUnlimitedAngle) continue;
    distribution window(0.0, 1.0, -1);
    window.SetRectangleSmoothed(2 * limits[plane], 0, gOptions->CutEdgeEffect != 0);
    // The window seen through the fragments' angular spread besides the kinematics (beam
    // divergence, straggling), which the reaction-angle step leaves in the plane's angle
    // distribution of the kinematics record: the share of each kinematic angle kept.
    distribution spread(*kinematics.AngularDistribution(plane));
    distribution* parts[] = {&spread, &window};
    distribution cut(0.0, 1.0, -1);
    cut.Convolve(2, parts, kLogConvolutionMode, true, 1);
    cut.ScaleX(-1, true);
    kept *= kinematics.ApplyAngularCut(kBothBranches, plane, cut, true);
  }
  if (kept >= 1) return true;

  distribution after(0.0, 1.0, -1);
  if (!FoldedSpectrum(kinematics, after)) return false;
  distribution weight(before);
  for (int i = 0; i <= before.GetN(); ++i) {
    const double a = before.GetValue(i);
    weight.PutValue(i, a > kEmptySpectrum ? std::min(after.Interpolate(before.GetX(i), 1, false) / a, 1.0) : 0.0);
  }
  for (int i = 0; i <= E.GetN(); ++i) E.MultiplyValue(i, weight.Interpolate(E.GetX(i), 1, false));
  return true;
}

}  // namespace

double ReferenceValue(distribution& d, int choice, bool halves) {
  switch (choice) {
    case kPeak: return d.PeakCentroid(kPeakHalfWidth);
    case kMean: return d.Mean();
    default: break;
  }
  if (!halves || (choice != kLowerPeak && choice != kUpperPeak)) return 0;
  double lower, upper;
  d.HalfCentroids(lower, upper);
  return choice == kLowerPeak ? lower : upper;
}

double SettingReferenceMomentum() {
  if (!gSettingNucleus || !gCalc || !gProjectile || !gTargetBlock || !gStripperBlock) return 0;
  Ccalc& fragment = TakeSettingFragment();
  const bool kinematic = IsKinematicFragment(fragment);
  if (FragmentEnergyWindow(fragment, true).mean <= 0) return 0;

  ApplyTargetSlits();
  gTargetBlock->SetFullTransmission();
  gStripperBlock->SetFullTransmission();
  if (kinematic) {
    double target = 0, stripper = kNoStripperCrossSection;
    ProductionCrossSections(target, stripper, &fragment);
    if (target < 0) return kNoSettingCrossSection;
    const double angular = ReactionAngularDistribution(fragment);
    if (angular < kLowestFailureCode) return angular;
  }
  if (TargetTransport(fragment, false) <= 0) return 0;
  if (StripperTransport(fragment) <= 0) return 0;

  distribution& momentum = *gStripperBlock->ExitMomentum();
  if (!kinematic) return ReferenceValue(momentum, gOptions->BrhoMaxMean, false);

  distribution E(0.0, 1.0, -1, "MeV/u");
  MomentumToEnergyDistribution(fragment, momentum, E);
  if (!WeightByAngularAcceptance(E)) return 0;
  E.ResetStatistics();
  const double energy = ReferenceValue(E, gOptions->BrhoMaxMeanLeftRight, true);
  return NucleusMomentumFromEnergy(fragment, energy, 0);
}

}  // namespace zefa
