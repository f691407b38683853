#include "engine/angular_acceptance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "engine/transport_state.h"
#include "foundation/constants.h"
#include "numerics/distribution.h"
#include "settings/debug_output.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "tools/spectra/kinematics_matrix_files.h"

namespace zefa {
namespace {

// Contributions with a smaller coefficient do not reach the exit angle.
constexpr double kSmallestCoefficient = 0.001;

// The acceptance window: full width 2h centred on 0, with smoothed edges while
// the edge effect of distribution cuts is on.
distribution AcceptanceWindow(double halfAcceptance) {
  distribution window(0.0, 1.0, gDefaultBinCount);
  window.SetRectangleSmoothed(2 * halfAcceptance, 0.0, gOptions->CutEdgeEffect != 0);
  return window;
}

// Probability that the exit angle falls into the window as a function of the
// contribution's own value: the window seen through the rest of the exit angle
// (the gate), scaled by the coefficient onto the contribution's axis and moved
// onto the overlap with the contribution's range.
distribution PassProbability(const distribution& window, distribution* gate, double coefficient,
                             const distribution& part) {
  distribution pass(window);
  if (gate != nullptr && gate->MaxValue() > 0) {
    distribution rest(*gate), mirrored(window);
    mirrored.ScaleX(-1, true);
    distribution* pieces[2] = {&rest, &mirrored};
    pass.Convolve(2, pieces, kInterpolateLagrange, true, 0);
    pass.ScaleX(-1, true);
  }
  pass.ScaleX(1 / coefficient, true);
  const double lo = std::max(pass.LowX(), part.LowX()), hi = std::min(pass.HighX(), part.HighX());
  if (lo < hi) pass.Rebin(lo, hi, kInterpolateLagrange, true);
  else pass.Clear();
  return pass;
}

// The nearest enabled optical block upstream of the block, null when none.
BLOCK_Optic* OpticalBlockBefore(BLOCK& block) {
  BLOCK* previous = block.PrevEnabled();
  return previous ? dynamic_cast<BLOCK_Optic*>(previous->FirstOpticalUpstream()) : nullptr;
}

// The cut momentum contribution P written back into the intensities of the
// phase-space record keyed on the plane's angle.
void WriteBackMomentumCut(distrFour& phaseSpace, distribution& cut, int plane) {
  phaseSpace.SetKey(AngleCoordinate(plane), true);
  gAcceptanceReshaped = true;
  const distribution2& key = phaseSpace.Coordinate(AngleCoordinate(plane));
  distribution2& intensity = phaseSpace.Coordinate(kIntensityCoordinate);
  for (int i = 0; i <= phaseSpace.PointCount(); ++i)
    intensity.SetValue(i, cut.Interpolate(key.GetXAt(i), kInterpolateLagrange, true));
}

// Value of d at x, the value at the nearer end outside its range.
double ValueOrEnd(distribution& d, double x, int mode) {
  return d.Interpolate(std::clamp(x, d.LowX(), d.HighX()), mode, true);
}

// The energy spectrum of the target's kinematics matrices smeared by their
// energy kernel and, when given, by the gate.
distribution SmearedSpectrum(MatrixKinem& kinematics, distribution* gate) {
  distribution spectrum(*kinematics.Distribution(kEnergySpectrum));
  distribution kernel(*kinematics.Distribution(kHorizontalProjection));
  std::vector<distribution> parts{spectrum};
  if (kernel.MaxValue() > 0) parts.push_back(kernel);
  if (gate != nullptr) {
    parts.front().FoldGaussian(0, parts.front().GetN(), 0.5);
    parts.push_back(*gate);
  }
  std::vector<distribution*> pointers;
  for (distribution& d : parts) pointers.push_back(&d);
  distribution result(spectrum);
  result.Convolve(static_cast<int>(pointers.size()), pointers.data(), kInterpolateLinear, true, 0);
  return result;
}

// The acceptance carried into the reaction kinematics of the target: the
// kinematics matrices are cut with the window seen through the target angle
// (coefficient c0), and the phase-space record's intensities follow the change
// of the energy spectrum. Returns the plane's factor t limited by what the
// matrices keep; 0 once nothing is left.
double CutReactionKinematics(const distribution& window, double c0, distribution* gateA, int plane,
                             double t) {
  distribution cut(window);
  cut.ScaleX(-1 / c0, true);
  distrFour& phaseSpace = gTargetBlock->PhaseSpace();
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  if (!phaseSpace.HasIntensity()) return 0.0;
  if (kinematics.Build(kBothBranches, true, false, false) <= 0) return 0.0;
  const double before = kinematics.Distribution(kEnergySpectrum)->IntegralSimpson();
  if (before < 1e-20) return 0.0;
  distribution* gate = gateA != nullptr && gateA->MaxValue() > 0 ? gateA : nullptr;
  distribution smeared = SmearedSpectrum(kinematics, gate);
  const double kept = kinematics.ApplyAngularCut(kBothBranches, plane, cut, true);
  kinematics.Build(kBothBranches, false, false, false);
  const double q = kinematics.Distribution(kEnergySpectrum)->IntegralSimpson() / before;
  distribution smearedCut = SmearedSpectrum(kinematics, gate);

  phaseSpace.SetKey(kEnergyCoordinate, false);
  if (!phaseSpace.HasIntensity()) return 0.0;
  const distribution2& energies = phaseSpace.Coordinate(kEnergyCoordinate);
  distribution2& intensity = phaseSpace.Coordinate(kIntensityCoordinate);
  for (int i = 0; i <= phaseSpace.PointCount(); ++i) {
    const double x = energies.GetXAt(i);
    const double a = ValueOrEnd(smeared, x, kInterpolateLinear);
    intensity.SetValue(i, a < 1e-30 ? 0.0 : intensity.GetValue(i) * ValueOrEnd(smearedCut, x, kInterpolateLinear) / a);
  }
  if (kept == 1 && q < 1e-10) t *= 0.5;
  else t = std::min(t, kept == 1 ? q : std::max(kept, q));
  if (!phaseSpace.HasIntensity()) return 0.0;
  if (gDebugOutput) {
    for (int k = 0; k < kKinematicsMatrices; ++k) WriteMatrix(kinematics, k, true);
    WriteEnergyDistribution(kinematics);
  }
  return t;
}

void RefreshAngleSummary(BLOCK_Component& plane) {
  DistributionSummary& s = plane.summaries[2];
  plane.angles->PeakBounds(s.low, s.mean, s.high);
}

}  // namespace

double TR_AcceptAn(distribution& upstream, distribution& blockAngles, double halfAcceptance,
                   int shape, AngleContributions& contributions, int plane, bool kinematic) {
  if (!(upstream.MaxValue() > 0)) return 0.0;
  const double h = halfAcceptance;
  if (std::fabs(upstream.GetXmin()) < h && std::fabs(upstream.GetXmax()) < h) {
    blockAngles = upstream;
    return 1.0;
  }
  distribution weighted(upstream);
  weighted.NormalizeToMax(true);
  if (shape == kEllipseAcceptance) weighted.MultiplyBySin(false);
  weighted.DebugDump("TR_AcceptAn");
  double t = weighted.FractionBetween(-h, h, false, 3 * std::fabs(weighted.GetStep()) <= h);
  const distribution window = AcceptanceWindow(h);
  if (shape == kEllipseAcceptance) t = std::sqrt(t);

  distribution behind(window);
  behind.MultiplyBy(upstream, kInterpolateLagrange, true, false);
  blockAngles = behind;

  for (int j = 0; j < kAngleContributions; ++j) {
    distribution* part = contributions.parts[j];
    const double c = contributions.coefficients[j];
    if (part == nullptr || std::fabs(c) < kSmallestCoefficient) continue;
    distribution pass = PassProbability(window, contributions.gates[j], c, *part);
    pass.MultiplyBy(*part, kInterpolateLagrange, true, false);
    *part = pass;
    if (j == kMomentumContribution) contributions.coefficients[j] = kAbsentValue;
  }
  const double c0 = contributions.coefficients[kOwnAngle];
  if (kinematic && std::fabs(c0) > 0.0001)
    t = CutReactionKinematics(window, c0, contributions.gates[kOwnAngle], plane, t);
  return t;
}

double AngularAcceptance(BLOCK& block, Ccalc& /*nucleus*/, bool kinematic) {
  gAcceptanceReshaped = false;
  double total = 1.0;
  distribution momentumPart(0.0, 0.0, gDefaultBinCount);
  distrFour& phaseSpace = gTargetBlock->PhaseSpace();
  BLOCK* previous = block.PrevEnabled();
  if (previous == nullptr) return total;
  auto* optic = dynamic_cast<BLOCK_Optic*>(&block);
  const int shape = optic ? optic->AngularAcceptanceShape() : kRectangleAcceptance;

  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    if (!plane.acceptanceInUse) {
      *plane.angles = *previous->Plane(p).angles;
    } else {
      if (!phaseSpace.HasIntensity()) return 0.0;
      BLOCK_Cible_Component& own = gTargetBlock->TargetPlane(p);
      BLOCK_Cible_Component& other = gTargetBlock->TargetPlane(1 - p);
      AngleContributions contributions;
      contributions.parts = {&own.currA(), &other.currA(), &own.currS(), &other.currS(),
                             &momentumPart};
      contributions.gates = {&own.Distribution(kGateA), &own.Distribution(kGateAi),
                             &own.Distribution(kGateAX), &own.Distribution(kGateAXi),
                             &own.Distribution(kGateAP)};
      if (BLOCK_Optic* upstream = OpticalBlockBefore(block)) {
        phaseSpace.SetKey(AngleCoordinate(p), true);
        momentumPart = phaseSpace.Coordinate(kIntensityCoordinate);
        const auto c = ExitAngleCoefficients(upstream->RotatedCumulativeMatrix(), p);
        contributions.coefficients = {c[0], c[1], c[2], c[3], 1.0};
      }
      const double t = TR_AcceptAn(*previous->Plane(p).angles, *plane.angles,
                                   plane.angularAcceptance, shape, contributions, p, kinematic);
      if (!phaseSpace.HasIntensity()) return 0.0;
      plane.angleFactor = t;
      total *= t;
      if (t == 0) break;
      if (contributions.coefficients[kMomentumContribution] == kAbsentValue)
        WriteBackMomentumCut(phaseSpace, momentumPart, p);
    }
    RefreshAngleSummary(plane);
    if (!phaseSpace.HasIntensity()) return 0.0;
  }
  if (total < 0.5 && kinematic) {
    phaseSpace.InvalidateCheck();
    phaseSpace.SetKey(kEnergyCoordinate, false);
    phaseSpace.Check();
  }
  return total;
}

}  // namespace zefa
