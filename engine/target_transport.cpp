#include "engine/target_transport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "matter/angular_straggling.h"
#include "matter/charge_state_distribution.h"
#include "engine/energy_after_target.h"
#include "engine/production_data.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/straggling_shapes.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/numeric_helpers.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "reactions/fragment_velocity.h"
#include "beamline/kinematic_distributions.h"
#include "beamline/kinematics_matrix.h"
#include "reactions/momentum_width.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/debug_output.h"
#include "settings/program_options.h"
#include "tools/spectra/kinematics_matrix_files.h"

namespace zefa {

namespace {

inline constexpr double kSmallestMomentumWidth = 0.0001;  // MeV/c
inline constexpr double kSmallestStragglingWidth = 0.001;  // MeV/u
inline constexpr double kSmallestStripperStraggling = 1e-6;  // MeV/u
inline constexpr double kUnstoppedMargin = 0.01;            // MeV/u above the upper end
inline constexpr double kSmallestChargeIntegral = 1e-20;
inline constexpr double kBinSpacing = 1e-5;  // positions and angles of the phase-space bins
inline constexpr double kLowestFissionEnergy = 1e-5;  // MeV/u, lower end of a re-gridded distribution
inline constexpr double kThinStripperShare = 0.01;    // of the fragment's range
inline constexpr double kStretchStep = 1e-3;        // relative momentum step of the stretch
inline constexpr double kGaussianReach = 5;         // sigmas of the reaction's momentum shape, as drawn
inline constexpr int kUseChargeAlways = 1;
inline constexpr int kUseChargeNever = 0;

// The beam coordinate of the position of a plane.
constexpr int kPositionCoordinate[2] = {kX, kY};
constexpr int kPhaseSpacePosition[2] = {kXCoordinate, kYCoordinate};
constexpr int kPhaseSpaceAngle[2] = {kAngleXCoordinate, kAngleYCoordinate};


double EnergyOf(const Ccalc& fragment, double momentum) { return NucleusEnergyFromMomentum(fragment, momentum, 0); }

// The beam's momentum shape (its delta coordinate) centred on p with width w into d.
void SetBeamMomentumShape(distribution& d, double p, double w) {
  d.SetShape(gBeam.Spec(kDelta).Kind(), p, w);
}

// Energy spread (MeV/u) after a layer from its thickness defect: half the difference between
// the layer thickened and thinned by the defect.
double DefectSpread(const Celement& ion, double energy, const Compound& material, double thickness,
                    double defect) {
  return std::fabs(SignedResidualEnergy(ion, energy, material, thickness + defect) -
                   SignedResidualEnergy(ion, energy, material, thickness - defect)) / 2;
}

// The charge-state ratio is averaged over the energy distribution: always, or, in the
// automatic choice, below the options' energy.
bool WeightChargeOverEnergy(double meanEnergy) {
  const int use = gOptions->UseChargeForEnergy;
  return use == kUseChargeAlways || (use != kUseChargeNever && meanEnergy < gOptions->EnergyValueForChargeAuto);
}

// The fraction of the fragment's charge in gChargeStateFractions; 0 for a charge the array
// does not hold.
double FractionOfCharge(const Ccalc& fragment) {
  const int electrons = fragment.GetZ() - fragment.GetQ();
  if (electrons < 0 || electrons >= ChargeStateCount(fragment.GetZ())) return 0;
  return gChargeStateFractions[electrons];
}

// Multiplies every point of Y by the equilibrium fraction of the fragment's charge after
// the material at that energy; returns the share of Y's positive-energy integral kept.
double WeightByChargeFraction(const Ccalc& fragment, distribution& Y, const Compound& material) {
  const double before = std::max(Y.IntegralBetween(0, 1e50, false), kSmallestChargeIntegral);
  for (int i = 0; i <= Y.GetN(); ++i) {
    ChargeStateDistribution(fragment, Y.GetX(i), material, true);
    Y.MultiplyValue(i, FractionOfCharge(fragment));
  }
  return Y.IntegralBetween(0, 1e50, false) / before;
}

// Slots 7 and 8: mean and sigma of the part of Y above 0.
void StoreEnergyStatistics(Ccalc& fragment, distribution& Y) {
  double fraction, mean, sigma, maximum, xOfMax;
  Y.StatisticsOfPositivePart(fraction, mean, sigma, maximum, xOfMax);
  fragment.SetResult(kSlotEnergyAfterTarget, mean);
  fragment.SetResult(kSlotEnergyDeviation, sigma);
}

// Every plane's position distribution at the block := the target plane record's position
// distribution folded with the lateral straggling (when given); the block's exit position
// distribution and the target record follow.
void SpreadPositions(BLOCK& block, double lateral, const char* gaussianLabel, const char* label) {
  distribution gaussian(0.0, 1.0, -1, "mm", gaussianLabel);
  gaussian.SetGaussian(-4 * lateral, 4 * lateral, 0, lateral);
  gaussian.DebugDump(gaussianLabel);
  for (int p = 0; p < 2; ++p) {
    distribution& current = gTargetBlock->TargetPlane(p).currS();
    BLOCK_Component& plane = block.Plane(p);
    distribution* parts[] = {&current, &gaussian};
    plane.positions->Convolve(2, parts, kInterpolateLagrange, false, 1);
    plane.positions->DebugDump(label);
    current.Assign(*plane.positions);
    plane.centredPositions->Assign(*plane.positions);
  }
}

// The block's position distributions of both planes taken over from the target unchanged.
void CopyTargetPositions(BLOCK& block) {
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    plane.positions->Assign(*gTargetBlock->Plane(p).positions);
    plane.centredPositions->Assign(*plane.positions);
  }
}

// The Moyal energy-loss spread of width w centred on its mean: the mean energy loss is the
// stopping power's, the spread only shapes it.
void FillMeanCentredMoyal(distribution& d, double w) {
  FillMoyalDistribution(d, w);
  d.ShiftX(-d.Mean());
}

// Fragment energy straggling through the target (projectile over the first half, the
// fragment over the second), combined with the thickness-defect spread.
double TargetStraggling(const Ccalc& fragment, const Compound& target, double T, double defect) {
  const Cproj& projectile = *gProjectile;
  const double Ebeam = projectile.GetEnergy();
  const double Ehalf = ResidualEnergy(projectile, Ebeam, target, T / 2);
  const double d = (DefectSpread(projectile, Ebeam, target, T, defect) +
                    DefectSpread(fragment, Ebeam, target, T, defect)) / 2;
  double sp = 0, sf;
  if (Ehalf > 0) {
    sp = EnergyStraggling(projectile, Ebeam, target, T / 2, -1, -1);
    sf = EnergyStraggling(fragment, Ehalf, target, T / 2, -1, -1);
  } else {
    sf = EnergyStraggling(fragment, Ebeam, target, T, -1, -1);
  }
  return RootSumSquares(sp, sf, d);
}

// Widths (MeV/c) of the low- and high-momentum sides of the reaction's momentum
// distribution at energy Em, and the energy shift of its velocity; steps 9 to 11.
// The width is carried into the laboratory by the gamma of the beam where it reacts
// (mid-target), not of the fragment leaving the target.
struct ReactionWidths {
  double low = 0;
  double high = 0;
  double energyShift = 0;
};

ReactionWidths ReactionMomentumWidths(const Ccalc& fragment, double Em, double reactingBeamEnergy, bool primary,
                                      bool kinematic) {
  const int mechanism = gOptions->MainMechanism;
  // A folded momentum distribution brings its own width, asymmetry and velocity; otherwise the
  // width model's width (any model, the convolution's too) with the asymmetry and its shift.
  const bool folded = FoldsParallelMomentumDistribution(primary);
  const double sigma = ParallelMomentumWidth(fragment, primary) * GammaFromEnergy(reactingBeamEnergy);
  double a = 0;
  ReactionWidths w;
  if (mechanism == kProjectileFragmentation && !primary && !folded) {
    a = 0.01 * gOptions->MomentumAsymmetry;
    const double s = MomentumSpreadShift(fragment, Em, sigma);
    w.energyShift = EnergyFromBeta((1 + s) * BetaFromEnergy(Em)) - Em;
  }
  w.low = (1 + a) * sigma;
  w.high = (1 - a) * sigma;

  const double coefficient = gTargetBlock->SecondaryReactions();
  const bool secondary = gUseSecondaryReactions != 0 &&
                         ((fragment.GetResult(kSlotTargetCrossSection) > 0 &&
                           fragment.GetResult(kSlotTargetCrossSection) < 1e-98) ||
                          fragment.GetSecondaryFlag() || coefficient > 2);
  if (secondary) {
    const double A = fragment.GetAAsDouble();
    if (mechanism == kProjectileFragmentation) {
      w.low = RootSumSquares(GoldhaberWidth(A + 2, A), w.low);
      w.high = RootSumSquares(GoldhaberWidth(A + 2, A), w.high);
    } else if (kinematic) {
      w.low = w.high = GoldhaberWidth(A + 10, A);
    }
  }
  if (folded || primary) w.low = w.high = 0;
  w.low = std::max(w.low, kSmallestMomentumWidth);
  w.high = std::max(w.high, kSmallestMomentumWidth);
  return w;
}

// How much the momentum spreads grow by the exit of the target, since a faster ion loses
// less energy, for the fragment made at `depth` (mg/cm2 from the entrance): that of the
// fragment's own momentum (MeV/c per MeV/c) and that of the beam entering the target
// (relative deviation per relative deviation); and the curvature of the fragment's exit
// momentum against its momentum when made (per MeV/c), over +-`span` MeV/c (a relative
// step of 1e-3 when finer). Nothing where the fragment stops or at the edge of
// stopping.
struct ExitStretch {
  double reaction = 1;
  double beam = 1;
  double curvature = 0;
};

std::optional<ExitStretch> ExitMomentumStretch(const Ccalc& fragment, const Compound& target, double T,
                                               double depth, double span) {
  const Cproj& projectile = *gProjectile;
  const auto exitOfMade = [&](double p) {
    return NucleusMomentumFromEnergy(fragment, ResidualEnergy(fragment, EnergyOf(fragment, p), target, T - depth), 0);
  };
  const auto madeByBeam = [&](double p) {
    const double e = NucleusEnergyFromMomentum(projectile, p, 0);
    return NucleusMomentumFromEnergy(
        fragment, FragmentEnergyAtCreation(projectile, fragment, ResidualEnergy(projectile, e, target, depth)), 0);
  };
  const double beam = NucleusMomentumFromEnergy(projectile, projectile.GetEnergy(), 0);
  const double made = madeByBeam(beam);
  const double exit = exitOfMade(made);
  if (!(exit > 0)) return std::nullopt;
  // A slope only while both sides of the step leave the target: at the edge of stopping
  // the difference is no derivative, and it would spread the exit over any momentum.
  bool edge = false;
  const auto slope = [&edge](auto f, double x) {
    const double low = f(x * (1 - kStretchStep)), high = f(x * (1 + kStretchStep));
    edge = edge || !(low > 0);
    return (high - low) / 2;
  };
  const double reaction = slope(exitOfMade, made) / (kStretchStep * made);
  const double relative = slope([&](double p) { return exitOfMade(madeByBeam(p)); }, beam) / (kStretchStep * exit);
  // No finer than the slope's step: the range tables' rounding would swamp the difference.
  const double h = span > kStretchStep * made && span < made ? span : kStretchStep * made;
  const double below = exitOfMade(made - h), above = exitOfMade(made + h);
  if (edge || !(below > 0)) return std::nullopt;
  ExitStretch k;
  if (reaction > 0) k.reaction = reaction;
  if (relative > 0) k.beam = relative;
  k.curvature = (above - 2 * exit + below) / (h * h);
  return k;
}

// The widths (MeV/c) of the reaction's low and high momentum sides and of the beam's
// momentum spread at the target's exit, stretched by k; stretched, a Gaussian of
// kGaussianReach sigma still ends at a positive momentum.
struct ExitWidths {
  double low = 0;
  double high = 0;
  double beam = 0;
};

ExitWidths StretchedWidths(const ReactionWidths& w, double beam, const ExitStretch& k, double Pm) {
  const double widest = Pm / kGaussianReach;
  return {std::min(w.low * k.reaction, std::max(widest, w.low)),
          std::min(w.high * k.reaction, std::max(widest, w.high)),
          std::min(beam * k.beam, std::max(widest, beam))};
}

// The value at depth share u (0 entrance, 1 exit) of the quadratic through the values at
// the entrance, the middle and the exit.
double ThroughThreeDepths(const std::array<double, 3>& v, double u) {
  return v[0] * (2 * u - 1) * (u - 1) + v[1] * 4 * u * (1 - u) + v[2] * u * (2 * u - 1);
}

// The momentum distribution (MeV/c) after the target of the fragments made over its depth,
// each depth by its weight. The fragment made at depth T - i T / N leaves it at the momentum
// of bins.exitEnergies[i] with the momentum spread `spread` (centred on 0, built from w and beam
// with the stretch and the beam's gamma of mid-target; Pm the mean momentum), scaled by
// its own stretch and gamma against those, and bent by the curvature of its exit momentum
// against its momentum when made (y = u + q u^2 / 2 for a linear deviation u): a fragment
// made near the entrance crosses more target and has its spread stretched more than one
// made near the exit, and a slower one loses more. Scale and curvature are interpolated
// over the depth between entrance, middle and exit; false (out untouched) where the
// stretch is not defined there, a fragment stops or the spread is finer than out's step.
bool DepthResolvedExitMomentum(const Ccalc& fragment, const Compound& target, double T,
                               const DepthBins& bins, const ReactionWidths& w, double beam, double Pm,
                               distribution& spread, distribution& out) {
  const std::vector<double>& exitEnergies = bins.exitEnergies;
  const int n = static_cast<int>(exitEnergies.size()) - 1;
  if (n < 1 || !(T > 0)) return false;
  for (double e : exitEnergies)
    if (!(e > 0)) return false;
  const Cproj& projectile = *gProjectile;
  const auto gammaAt = [&](double depth) {
    return GammaFromEnergy(ResidualEnergy(projectile, projectile.GetEnergy(), target, depth));
  };
  const double gammaMiddle = gammaAt(T / 2);
  std::array<double, 3> widths{}, curvatures{};
  for (int k = 0; k < 3; ++k) {
    const double depth = k * T / 2, g = gammaAt(depth) / gammaMiddle;
    const std::optional<ExitStretch> stretch =
        ExitMomentumStretch(fragment, target, T, depth, g * (w.low + w.high) / 2);
    if (!stretch) return false;
    ReactionWidths made = w;
    made.low *= g;
    made.high *= g;
    const ExitWidths s = StretchedWidths(made, beam, *stretch, Pm);
    widths[k] = RootSumSquares((s.low + s.high) / 2, s.beam);
    curvatures[k] = stretch->curvature / (stretch->reaction * stretch->reaction);
  }
  if (!(widths[1] > 0)) return false;
  const double middle = widths[1];
  for (double& v : widths) v /= middle;
  std::vector<double> centres(n + 1), scales(n + 1), bends(n + 1);
  double low = 0, high = 0;
  for (int i = 0; i <= n; ++i) {
    const double u = 1 - static_cast<double>(i) / n;
    centres[i] = NucleusMomentumFromEnergy(fragment, exitEnergies[i], 0);
    scales[i] = std::max(ThroughThreeDepths(widths, u), 1e-3);
    bends[i] = ThroughThreeDepths(curvatures, u);
    for (double x : {spread.LowX(), spread.HighX()}) {
      const double d = scales[i] * x, y = centres[i] + d + bends[i] * d * d / 2;
      low = i == 0 && x == spread.LowX() ? y : std::min(low, y);
      high = i == 0 && x == spread.LowX() ? y : std::max(high, y);
    }
  }
  // A spread narrower than the result's step would be sampled between its points.
  const double narrowest = spread.RecomputeSigma() * *std::min_element(scales.begin(), scales.end());
  if (!(narrowest > (high - std::max(low, 0.0)) / out.GetN())) return false;
  out.SetRange(std::max(low, 0.0), high);
  for (int j = 0; j <= out.GetN(); ++j) {
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
      // The linear deviation u with u + q u^2 / 2 = y, on the branch through 0.
      const double y = out.GetX(j) - centres[i], q = bends[i], root = 1 + 2 * q * y;
      if (!(root > 0)) continue;
      const double u = std::fabs(q * y) < 1e-12 ? y : (std::sqrt(root) - 1) / q;
      const double weight = (i == 0 || i == n ? 0.5 : 1.0) * bins.weights[i] / (scales[i] * std::sqrt(root));
      sum += weight * spread.Interpolate(u / scales[i], kInterpolateSpline, false);
    }
    out.PutValue(j, sum);
  }
  out.NormalizeToMax(false);
  out.ResetStatistics();
  return true;
}

// The kinematics of a fission-type fragment from the target's kinematics matrix: its energy
// spectrum relative to the beam energy of the matrix (G), that beam energy, the width k
// by which the spectrum differs from the one at the fragment's own velocity, the spreads
// W and X of the highest and lowest energies over the build slots, and the "carre2" shape
// of the energies made across the target.
struct FissionKinematics {
  distribution spectrum{0.0, 1.0, -1, "MeV/u"};
  distribution carre2{0.0, 1.0, -1, "MeV/u", "carre2"};
  bool hasCarre2 = false;
  double beamEnergy = 0;
  double k = 0;
  double W = 0;
  double X = 0;
};

bool BuildFissionKinematics(const Ccalc& fragment, const Compound& target, double T, FissionKinematics& f) {
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  if (kinematics.Build(kBothBranches, true, true, true) < 0) return false;
  const Cproj& projectile = *gProjectile;
  const double Ebeam = projectile.GetEnergy();
  f.beamEnergy = kinematics.GetFissileEnergy();
  f.spectrum.Assign(*kinematics.Distribution(kEnergySpectrum));
  f.spectrum.ShiftX(-f.beamEnergy);
  const double Ev = EnergyAtVelocityRatio(Ebeam, FragmentVelocityRatio(projectile, fragment, Ebeam, false));
  f.k = std::fabs(kinematics.EnergyRange(Ev, 2) - (f.spectrum.HighX() - f.spectrum.LowX())) / 2;
  if (gDebugOutput) WriteEnergyDistribution(kinematics);

  enum { kLowest = 0, kBeam = 1, kHighest = 2 };
  const KinematicsSummary& made = kinematics.Summary(1);
  const bool twoBody = gOptions->MainMechanism == kTwoBodyReaction;
  int count = 0;
  for (int slot : {3, 4}) {
    const KinematicsSummary& other = kinematics.Summary(slot);
    if (other[kLowest] <= 0 || twoBody) continue;
    ++count;
    f.W += std::fabs(made[kHighest] - other[kHighest]);
    f.X += std::fabs(made[kLowest] - other[kLowest]);
  }
  if (count > 1) {
    f.W /= count;
    f.X /= count;
  }
  // The energies made in the middle of the target against those made at its exit (slot 0).
  auto halfway = [&](int i) { return SignedResidualEnergy(fragment, made[i], target, T / 2); };
  const KinematicsSummary& exit = kinematics.Summary(0);
  const double Y2 = (halfway(kBeam) - halfway(kLowest)) - (exit[kBeam] - exit[kLowest]);
  const double Z2 = (halfway(kHighest) - halfway(kBeam)) - (exit[kHighest] - exit[kBeam]);
  if (Y2 > 0 && Z2 > 0) {
    const double r = Y2 / Z2;
    const double B = (1 / r + 2 - r) / (r + 1 / r);
    const double B2 = (1 - B) / r + 1;
    f.carre2.SetLine(-Y2, std::max(B, 0.0), Z2, std::max(B2, 0.0));
    f.hasCarre2 = true;
  }
  return true;
}

// The energy after the target of a fission-type fragment: the kinematics spectrum folded
// with the depth, straggling and momentum spreads; the matrix's work curve keeps the
// spreads (centred) and the matrix follows the mean energy.
void FissionEnergyAfterTarget(FissionKinematics& f, distribution& fromMomentum, distribution& straggling,
                              distribution& D, distribution& Y) {
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  distribution spreads(0.0, 1.0, -1, "MeV/u");
  distribution* parts[] = {&fromMomentum, &straggling, &f.carre2};
  spreads.Convolve(f.hasCarre2 ? 3 : 2, parts, kInterpolateLinear, false, 1);
  distribution& work = *kinematics.Distribution(0);
  distribution* withDepth[] = {&spreads, &D};
  work.Convolve(2, withDepth, kInterpolateLinear, false, 1);
  distribution* pair[] = {&f.spectrum, &work};
  Y.ConvolvePair(pair, kInterpolateLinear, false, false);
  const double dm = Y.Mean() - f.beamEnergy - (f.W - f.X);
  if (dm != 0 && gOptions->MainMechanism != kTwoBodyReaction) {
    kinematics.ShiftEnergy(dm);
    kinematics.AddEnergy(dm);
  }
  work.ShiftX(-work.Mean());
}

// The target's kinematics matrix carried through the stripper, its work curve widened by
// the stripper's straggling; nothing for a matrix that was never built.
void FissionKinematicsThroughStripper(const Ccalc& fragment, double Eb, const Compound& stripper, double Ts,
                                      distribution& straggling) {
  MatrixKinem& kinematics = gTargetBlock->Kinematics();
  if (!kinematics.HoldsPoints()) return;
  if (Ts < kThinStripperShare * Range(fragment, Eb, stripper)) {
    const double dE = SignedResidualEnergy(fragment, Eb, stripper, Ts) - Eb;
    kinematics.ShiftEnergy(dE);
    kinematics.AddEnergy(dE);
  } else {
    kinematics.ApplyEnergyLoss(fragment, Eb);
  }
  distribution& work = *kinematics.Distribution(0);
  distribution copy(work);
  distribution* parts[] = {&copy, &straggling};
  work.Convolve(2, parts, kInterpolateSpline, false, 1);
}

// The mean of a distribution; 0 for one without weight.
double MeanOrZero(distribution& d) {
  const double mean = d.Mean();
  return mean == kAbsentValue ? 0.0 : mean;
}

}  // namespace

void BuildPhaseSpace(const Ccalc& fragment, const distribution& exit, bool kinematic) {
  BLOCK_Cible& target = *gTargetBlock;
  distrFour& set = target.PhaseSpace();
  set.SetKeyIndex(kMomentumCoordinate);
  distribution2& key = set.Coordinate(kMomentumCoordinate);
  const int N = std::min(key.GetN(), exit.GetN());
  for (int i = 0; i <= N; ++i) key.SetX(i, exit.GetX(i));
  key.UpdateRange();
  set.CopyKeyX();

  double position[2], offset[2];
  for (int p = 0; p < 2; ++p) {
    BLOCK_Cible_Component& record = target.TargetPlane(p);
    position[p] = MeanOrZero(record.currS());
    const double angle = MeanOrZero(record.currA());
    record.centreOffset = position[p];
    record.secondValue = angle;
    record.currS().ShiftX(-position[p]);
    offset[p] = kinematic ? 0.0 : angle;
    record.currA().ShiftX(-offset[p]);
  }
  constexpr int kCleared[] = {kMomentumLowerSpread, kMomentumUpperSpread, kLowerXEntry,
                              kUpperXEntry,         kLowerYEntry,         kUpperYEntry};
  for (int i = 0; i <= N; ++i) {
    const double r = -0.5 * kBinSpacing * N + kBinSpacing * i;
    set.Coordinate(kIntensityCoordinate).PutValue(i, exit.GetValue(i));
    for (int p = 0; p < 2; ++p) {
      set.Coordinate(kPhaseSpacePosition[p]).PutValue(i, r + position[p]);
      set.Coordinate(kPhaseSpaceAngle[p]).PutValue(i, r + offset[p]);
    }
    for (int k : kCleared) set.Coordinate(k).PutValue(i, 0);
  }
  set.SetNucleus(fragment);
  set.EnergyFromMomentum(true);
}

double IsolReferenceEnergy(const Celement& fragment) {
  return gProjectile->GetSourceVoltage() * fragment.GetQ() / fragment.GetIonMass() * 0.001;
}

double ApplyTargetSlits() {
  for (int p = 0; p < 2; ++p) {
    const int coordinate = kPositionCoordinate[p];
    distribution& spot = gTargetBlock->TargetPlane(p).currS();
    spot.SetShape(gBeam.Spec(coordinate).Kind(), gBeamOffset.Shift(p), gBeam.TransportWidth(coordinate));
    BLOCK_Component& plane = gTargetBlock->Plane(p);
    const SlitRange& slits = plane.slits;
    if (slits.IsEnabled()) {
      plane.spaceFactor = spot.FractionBetween(slits.Lower(), slits.Upper());
      if (plane.spaceFactor < 1) {
        distribution window(spot);
        window.SetRectangleSmoothed(slits.Width(), slits.Centre(), gOptions->CutEdgeEffect != 0);
        spot.MultiplyBy(window, kInterpolateLinear, false, false);
      }
    }
    spot.DebugDump("X after target slits, mm");
  }
  return 1;
}

double TargetTransport(Ccalc& fragment, bool refresh) {
  BLOCK_Cible& target = *gTargetBlock;
  const Cproj& projectile = *gProjectile;
  const Compound& material = target.Material();
  const double Ebeam = projectile.GetEnergy();
  const double T = target.MaterialThickness();
  const int mechanism = gOptions->MainMechanism;

  if (fragment.GetChargeStateCount() > 0) fragment.SetQFromDouble(fragment.GetChargeState(0));
  const bool primary = fragment.IsSetting();
  const bool kinematic = IsKinematicFragment(fragment);
  const bool isol = mechanism == kIsolMethod;
  const bool scattering = primary && gOptions->PrimaryBeamScatter == 1 && !isol;

  if (refresh || (mechanism == kProjectileFragmentation && gOptions->CrossSectionMethod != 0 &&
                  gStripperBlock->MaterialThickness() > 0))
    ProductionData(fragment);
  target.chargeRatioFactor = 1.0;
  gStripperBlock->chargeRatioFactor = 1.0;

  const double spread = gBeam.TransportWidth(kDelta);  // percent
  const double P0 = isol ? NucleusMomentumFromEnergy(fragment, IsolReferenceEnergy(fragment), 0)
                         : NucleusMomentumFromEnergy(projectile, Ebeam, 0);
  distribution& entrance = *target.EntranceMomentum();
  SetBeamMomentumShape(entrance, P0, 0.01 * spread * P0);

  distribution D(0.0, 1.0, -1, "MeV/u", "Energy");
  if (scattering) return 0;

  if (isol) {
    MomentumToEnergyDistribution(fragment, entrance, D);
    target.ExitMomentum()->Assign(entrance);
    fragment.SetResult(kSlotEnergyDeviation, D.Sigma());
    fragment.SetResult(kSlotEnergyAfterTarget, D.Mean());
    for (int p = 0; p < 2; ++p) {
      BLOCK_Component& plane = target.Plane(p);
      plane.positions->Assign(target.TargetPlane(p).currS());
      plane.centredPositions->Assign(*plane.positions);
    }
    return 1;
  }

  double Em = 0;
  DepthBins depthBins;
  TargetEnergyDistribution(fragment, Em, D, &depthBins);
  if (target.Transmission(nullptr) == 0) return 0;
  D.DebugDump("X1 carre square, MeV/u");
  FissionKinematics fission;
  if (kinematic && !BuildFissionKinematics(fragment, material, T, fission)) return 0;

  // Momentum spread of the reaction and of the beam, as a spread of energy around Em, as
  // grown by the exit of the target.
  const ExitStretch stretch = ExitMomentumStretch(fragment, material, T, T / 2, 0).value_or(ExitStretch{});
  const double midTarget = ResidualEnergy(projectile, Ebeam, material, T / 2);
  const ReactionWidths reactionWidths =
      ReactionMomentumWidths(fragment, Em, midTarget > 0 ? midTarget : Em, primary, kinematic);
  const double Pm = NucleusMomentumFromEnergy(fragment, Em, 0);
  const double beamWidth = 0.01 * spread * Pm;
  const ExitWidths w = StretchedWidths(reactionWidths, beamWidth, stretch, Pm);
  const double b = w.beam;
  const double eL = Em - EnergyOf(fragment, Pm - RootSumSquares(b, w.low));
  const double eH = EnergyOf(fragment, Pm + RootSumSquares(b, w.high)) - Em;
  distribution reaction(0.0, 1.0, -1, "MeV/c", "Pgold");
  reaction.SetAsymmetricGaussian(-kGaussianReach * w.low, kGaussianReach * w.high, 0, w.low, w.high, false);
  distribution beam(0.0, 1.0, -1, "MeV/c");
  SetBeamMomentumShape(beam, Pm, b);
  distribution momentum(0.0, 1.0, -1, "MeV/c", "Pgold");
  distribution* momentumParts[] = {&reaction, &beam};
  momentum.Convolve(2, momentumParts, kInterpolateSpline, false, 1);
  distribution fromMomentum(0.0, 1.0, -1, "MeV/u", "Egold");
  MomentumToEnergyDistribution(fragment, momentum, fromMomentum);
  fromMomentum.ShiftX(reactionWidths.energyShift - Em);

  // Straggling, depth and thickness defect.
  const double S = TargetStraggling(fragment, material, T, material.ScaledThickness3());
  const bool gaussianShape = gOptions->EnerStragShape != kMoyalStragglingShape;
  const double spreadWidth = RootSumSquares(fission.k, (fission.W + fission.X) / 2);
  const double width = gaussianShape ? RootSumSquares(spreadWidth, S) : spreadWidth;
  gTargetStragglingWidth = std::max(RootSumSquares((eL + eH) / 2, width), kSmallestStragglingWidth);
  distribution straggling(0.0, 1.0, -1, "MeV/u", "strag");
  straggling.SetGaussian(-4 * width, 4 * width, 0, width);
  if (!gaussianShape) {
    distribution moyal(0.0, 1.0, -1, "MeV/u");
    FillMeanCentredMoyal(moyal, S);
    distribution gaussian(straggling);
    distribution* parts[] = {&gaussian, &moyal};
    straggling.Convolve(2, parts, kInterpolateLinear, false, 1);
  }
  straggling.DebugDump("straggling in target, MeV/u");
  fromMomentum.DebugDump("from P, MeV/u");
  if (fission.hasCarre2) fission.carre2.DebugDump("carre2-fission, MeV/u");

  distribution Y(0.0, 1.0, -1, "MeV/u", "Energy");
  if (kinematic) {
    FissionEnergyAfterTarget(fission, fromMomentum, straggling, D, Y);
  } else {
    distribution centred(momentum);
    centred.ShiftX(-Pm);
    distribution exitMomenta(0.0, 1.0, -1, "MeV/c", "Pgold");
    if (DepthResolvedExitMomentum(fragment, material, T, depthBins, reactionWidths, beamWidth, Pm, centred,
                                  exitMomenta)) {
      distribution energies(0.0, 1.0, -1, "MeV/u", "Energy");
      MomentumToEnergyDistribution(fragment, exitMomenta, energies);
      energies.ShiftX(reactionWidths.energyShift);
      distribution* parts[] = {&energies, &straggling};
      Y.Convolve(2, parts, kInterpolateSpline, false, 1);
    } else {
      distribution* parts[] = {&D, &straggling, &fromMomentum};
      Y.Convolve(3, parts, kInterpolateSpline, false, 1);
    }
  }
  Y.DebugDump("TargetE, MeV/u with negative");
  Y.ResetStatistics();

  if (Y.LowX() < 0) {
    if (kinematic) Y.Rebin(kLowestFissionEnergy, Y.HighX(), kInterpolateLagrange, true);
    else target.unstoppedFactor = Y.FractionBetween(0, Y.HighX() + kUnstoppedMargin);
  }
  StoreEnergyStatistics(fragment, Y);

  // Charge-state ratio, while the result layout shows it for the target.
  const int chargeColumn = target.FirstResultColumn() + 6;
  if (target.FirstResultColumn() >= 0 && chargeColumn < gCalcBlock->Count() &&
      gCalcBlock->Column(chargeColumn).state == kApplyingColumn) {
    if (T > 0 && WeightChargeOverEnergy(fragment.GetResult(kSlotEnergyAfterTarget))) {
      target.chargeRatioFactor = WeightByChargeFraction(fragment, Y, material);
      StoreEnergyStatistics(fragment, Y);
    } else {
      ChargeStateDistribution(fragment, fragment.GetResult(kSlotEnergyAfterTarget), material, true);
      target.chargeRatioFactor = FractionOfCharge(fragment);
    }
  }

  const double lateral = (LateralStraggling(fragment, Em, material, T, -1) +
                          LateralStraggling(projectile, Em, material, T, -1)) / 2;
  SpreadPositions(target, lateral, "Target Strag Lateral, mm", "X after target, mm");

  EnergyToMomentumDistribution(fragment, Y, *target.ExitMomentum(), false);
  return 1;
}

double StripperTransport(Ccalc& fragment) {
  BLOCK_Cible& target = *gTargetBlock;
  BLOCK_Stripper& stripper = *gStripperBlock;
  const Compound& material = stripper.Material();
  const double Ts = stripper.MaterialThickness();
  const bool kinematic = IsKinematicFragment(fragment);
  stripper.EntranceMomentum()->Assign(*target.ExitMomentum());

  if (Ts <= 0 || gOptions->MainMechanism == kIsolMethod) {
    stripper.ExitMomentum()->Assign(*target.ExitMomentum());
    CopyTargetPositions(stripper);
  } else {
    double Ea = 0, Eb = 0;
    distribution D(0.0, 1.0, -1, "MeV/u", "Energy");
    StripperEnergyDistribution(fragment, Ea, D, Eb);
    D.DebugDump("X1 stripper, MeV/u");
    if (stripper.Transmission(nullptr) == 0) return 0;

    const double sd = DefectSpread(fragment, Eb, material, Ts, material.ScaledThickness3());
    distribution defect(0.0, 1.0, -1, "MeV/u", "defect");
    defect.SetGaussian(-5 * sd, 5 * sd, 0, sd);
    const double ss = std::max(EnergyStraggling(fragment, Ea, material, Ts, -1, -1), kSmallestStripperStraggling);
    distribution straggling(0.0, 1.0, -1, "MeV/u", "strag");
    if (gOptions->EnerStragShape == kMoyalStragglingShape) FillMeanCentredMoyal(straggling, ss);
    else straggling.SetGaussian(-5 * ss, 5 * ss, 0, ss);
    straggling.DebugDump("X1 Strag gauss, MeV/u");

    distribution Y(0.0, 1.0, -1, "MeV/u", "Energy");
    distribution* parts[] = {&D, &straggling, &defect};
    Y.Convolve(3, parts, kInterpolateSpline, false, 1);
    Y.DebugDump("Stripper, MeV/u with negative");
    if (Y.LowX() < 0) {
      stripper.unstoppedFactor = Y.FractionBetween(0, Y.HighX() + kUnstoppedMargin);
      Y.Rebin(0, Y.HighX(), kInterpolateLagrange, false);
    }
    if (kinematic) FissionKinematicsThroughStripper(fragment, Eb, material, Ts, straggling);

    if (gOptions->ChargeStateMode == 1) {
      const double mean = Y.Mean();
      if (WeightChargeOverEnergy(mean)) {
        stripper.chargeRatioFactor = WeightByChargeFraction(fragment, Y, material);
      } else {
        const Compound& targetMaterial = target.Material();
        const double entering = ResidualEnergy(fragment, mean, targetMaterial, -target.MaterialThickness());
        ChargeStateDistribution(fragment, entering, targetMaterial, true);
        ChargeStateDistribution(fragment, mean, material, false);
        stripper.chargeRatioFactor = FractionOfCharge(fragment);
      }
    }
    StoreEnergyStatistics(fragment, Y);
    EnergyToMomentumDistribution(fragment, Y, *stripper.ExitMomentum(),
                                 gOptions->VelocityMethod == kVelocityConvolution);
    SpreadPositions(stripper, LateralStraggling(fragment, Ea, material, Ts, -1), "Stripper Strag Lateral, mm",
                    "X after stripper, mm");
  }

  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = stripper.Plane(p);
    plane.beamSize = plane.centredPositions->SigmaFromFWHM(nullptr);
    plane.secondValue = plane.angles->SigmaFromFWHM(nullptr);
  }
  BuildPhaseSpace(fragment, *gStripperBlock->ExitMomentum(), kinematic);
  return 1;
}

}  // namespace zefa
