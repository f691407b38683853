/*
 * Takes one nuclide of a de-excitation cascade through its step, from excitation-energy
 * populations to residue, breakup, losses and daughters. The constructor builds a starting
 * population according to the run mode, and parents add theirs through incoming_. Run sums both,
 * peels off breakup, splits the remainder by branching ratio, cuts small channels and balances the
 * cross sections. It then folds the surviving particle channels onto daughter grids and moves them
 * to the daughters. Because Run ends by freeing its distributions, a nuclide has to run after all
 * its parents.
 */
#include "deexcitation/abra_abla.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/natural_abundance.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/excitation_corrections.h"
#include "deexcitation/fireball.h"
#include "deexcitation/half_life_methods.h"
#include "numerics/growing_grid.h"
#include "deexcitation/level_density.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/residual_energy.h"
#include "foundation/compound.h"
#include "foundation/half_lives.h"
#include "foundation/projectile.h"
#include "deexcitation/abrasion_probability.h"
#include "deexcitation/fusion_target_table.h"
#include "deexcitation/reaction_new.h"
#include "settings/evaporation_settings.h"

namespace zefa {
namespace {

constexpr int kSpline = 4;
// Populations span many decades: a spline through them overshoots, so they are resampled linearly.
constexpr double kFwhmToSigma = 0.42462845010615713;  // 1 / (2 sqrt(2 ln 2))
constexpr double kHalfFwhm = 1.1775;                   // sqrt(2 ln 2)
constexpr double kEdgeSpacing = 1e-5;                  // MeV between points moved below an edge
constexpr double kUnboundHalfLife = 1e-9;              // s
// Below this a summed population is dropped (mb); 1e-17 in abrasion-ablation runs.
constexpr double kMinimumSumCS = 1e-22;

bool On(int k) { return gEvaporationChannels[k] != 0; }
// Depends on the channel order: the particle channels come first and end at kChannel3He. Loops up
// to kChannelFission lean on the same order to cover particles and fission together.
bool IsParticle(int k) { return k <= kChannel3He; }
int PointCount() { return gEvaporationSettings.NPevaporation; }

// First and last index with a positive value; false when there is none.
bool PositiveRange(const distribution2& d, int& first, int& last) {
  // Indices run from 0 to GetN() inclusive, so a distribution holds GetN() + 1 points. Both
  // results stay -1 when nothing is positive and must not be used as indices then.
  first = last = -1;
  for (int i = 0; i <= d.GetN(); ++i) {
    if (d.GetValue(i) <= 0) continue;
    if (first < 0) first = i;
    last = i;
  }
  return first >= 0;
}

// A deep copy, so what the watched nucleus keeps outlives the moves and resets of the cascade.
Population Copy(const Population& p) { return p ? std::make_unique<distribution2>(*p) : nullptr; }

// Trapezoid share of point i of a point list.
double PointShare(const distribution2& d, int i) {
  // Each point owns half the distance to each neighbour, and an end point has one such half. With
  // points at 0, 2 and 6, the middle one is 3 wide, so a value of 3 there gives a share of 9.
  const int n = d.GetN();
  double width = 0;
  if (i > 0) width += (d.GetXAt(i) - d.GetXAt(i - 1)) / 2;
  if (i < n) width += (d.GetXAt(i + 1) - d.GetXAt(i)) / 2;
  return d.GetValue(i) * std::fabs(width);
}

// The points below index `edge` are packed 1e-5 MeV apart under it, each
// value falling by `fall` from the one above.
void PackBelow(distribution2& d, int edge, double fall) {
  // Runs downwards because each point is placed from the one above it. With the edge at 5 MeV,
  // value 10 and a fall of 0.5, the next points are 4.99999 with 5 and 4.99998 with 2.5.
  for (int j = edge - 1; j >= 0; --j) d.PutPoint(j, d.GetXAt(j + 1) - kEdgeSpacing, d.GetValue(j + 1) * fall);
}

// A share at energy e of a grid, split between the two nearest points as
// densities (half-widths `cell`) so that its mean energy is kept.
void DepositAt(const std::vector<double>& U, const std::vector<double>& cell, double e, double share,
               std::vector<double>& values) {
  const int n = static_cast<int>(U.size()) - 1;
  const int m = static_cast<int>(std::upper_bound(U.begin(), U.end(), e) - U.begin());
  // An energy below the grid, or at or above its last point, goes whole to the nearest end; the
  // share is kept there but not the mean energy.
  if (m == 0 || m > n) {
    values[m == 0 ? 0 : n] += share / cell[m == 0 ? 0 : n];
    return;
  }
  // For grid points 2 and 4 and e = 2.5, w is 0.25: three quarters go to 2 and one quarter to 4,
  // whose mean is again 2.5.
  const double w = (e - U[m - 1]) / (U[m] - U[m - 1]);
  values[m - 1] += share * (1 - w) / cell[m - 1];
  values[m] += share * w / cell[m];
}

// The evaporation spectrum (Q - U) exp(2 sqrt(a U)) of one parent point over
// the daughter grid U (level-density parameters a there) below 0.999 Q.
struct EvaporationSpectrum {
  std::vector<double> ends;                         // integral shared out to the grid points
  std::vector<std::pair<double, double>> intervals;  // mean energy and integral of each interval
  double total = 0;
};

// The spectrum is a few temperatures wide and the grid steps grow with the
// energy, so it is integrated over each interval and shared between the
// interval's ends keeping its integral and mean energy: sampling it at the
// points alone makes the particles carry off too much energy.
EvaporationSpectrum SpreadOverDaughterGrid(const std::vector<double>& U, const std::vector<double>& a, double Q) {
  constexpr int kSubSteps = 8;
  const int n = static_cast<int>(U.size()) - 1;
  EvaporationSpectrum s;
  s.ends.assign(n + 1, 0.0);
  const double cut = 0.999 * Q;
  // With total left at 0, the caller puts the parent's share on the lowest daughter point instead
  // of dividing by it.
  if (cut <= U[0]) return s;
  const auto parameterAt = [&](int m, double u) {
    return a[m] + (a[m + 1] - a[m]) * (u - U[m]) / (U[m + 1] - U[m]);
  };
  // Index of the interval that holds the cut, or the last interval when the cut lies above the
  // grid. For U = 0.1, 1, 3, 6 and a cut of 2 it is 1, the interval from 1 to 3.
  const int top = std::min(static_cast<int>(std::upper_bound(U.begin(), U.end(), cut) - U.begin()), n) - 1;
  // The exponent at the cut is subtracted from the others so that exp() cannot overflow at high
  // energies. The common factor drops out when the caller divides by total.
  const double peak = 2 * std::sqrt(parameterAt(top, cut) * cut);
  for (int m = top; m >= 0; --m) {
    const double high = std::min(U[m + 1], cut);
    // The walk goes from the cut downwards, where the exponential shrinks. Once an interval's
    // upper end is 50 below the peak exponent, a factor of about 2e-22, the rest is left out.
    if (2 * std::sqrt(a[m + 1] * high) - peak < -50) break;
    const double d = (high - U[m]) / kSubSteps;
    double mass = 0, moment = 0;
    for (int i = 0; i < kSubSteps; ++i) {
      const double u = U[m] + (i + 0.5) * d;
      const double f = (Q - u) * std::exp(2 * std::sqrt(parameterAt(m, u) * u) - peak) * d;
      mass += f;
      moment += f * u;
    }
    if (mass <= 0) continue;
    const double mean = moment / mass;
    // The mean lies inside the interval, so w is between 0 and 1, and the two end shares reproduce
    // both the integral and the mean.
    const double w = (mean - U[m]) / (U[m + 1] - U[m]);
    s.ends[m] += mass * (1 - w);
    s.ends[m + 1] += mass * w;
    s.intervals.emplace_back(mean, mass);
    s.total += mass;
  }
  return s;
}

}  // namespace

// Work values of one cascade step.
struct AbraAbla::Step {
  double threshold = 0;
  // A summed population at or below csMin ends the step as lost; a channel below channelMin is
  // dropped. Run replaces both in abrasion-ablation mode.
  double csMin = kMinimumSumCS, channelMin = 1e-30;
  double csBreakup = 0;
  // Set when practically nothing survives breakup; no decay channel is opened then.
  bool allBrokeUp = false;
  // Null unless this nuclide is the watched one, so it also switches on the extra copies and
  // particle spectra.
  WatchedNucleus* watched = nullptr;
  std::array<bool, kDecayChannelCount> open{};
  // Not owned. Entries stay null for channels that are not particles, and a particle channel
  // without a daughter is counted as lost.
  std::array<AbraAbla*, kDecayChannelCount> daughters{};
  // Per channel and point: the daughter's thermal energy and the available energy.
  std::array<std::vector<double>, kDecayChannelCount> thermal, available;
  double channelTotal = 0;  // particle channels and fission
};

// CS has two roles: in a one-nucleus run the marker values kPrefragmentCS and kFusionCompoundCS
// select a builder, while other values are taken as the cross section itself.
AbraAbla::AbraAbla(ManagementAbrationAblation& owner, int Z, int N, int L, double exL, double exH, double CS,
                   int shapeIn)
    : SCelement(Z, N, L), shape(shapeIn), owner_(owner) {
  Ex_L = exL;
  Ex_H = exH;
  const int mode = owner.Mode();
  if (mode == kRunAbrasionAblation || (mode == kRunOneNucleus && CS == kPrefragmentCS)) BuildPrefragment();
  else if (mode == kRunOneNucleus && CS == kFusionCompoundCS) BuildFusionCompound();
  else BuildGivenExcitation(CS);
  // The builders leave a shape in init_ and its size in csInit; they are joined here. Without a
  // positive cross section there is no starting population, and Run then works on the parents'
  // input alone.
  if (init_) {
    if (csInit > 0) init_->Normalize(csInit, true, false);
    else init_.reset();
  }
  const int NP = PointCount();
  sum_ = std::make_unique<distribution2>(0.0, 1.0, NP, "sum", "MeV");
  // Exists only with the breakup channel on, with twice as many steps as sum_. Its presence makes
  // Run collect the inputs here and leave SplitBreakup to fill sum_.
  if (On(kChannelBreakup)) sumInit_ = std::make_unique<distribution2>(0.0, 1.0, 2 * NP, "sum_init", "MeV");
}

// The size is the geometric cross section times the combinatorial probability of this Z and A; the
// shape comes from the selected excitation model by way of the shared fireball. Without a fireball
// or projectile no population is built.
void AbraAbla::BuildPrefragment() {
  if (gFireball == nullptr || gProjectile == nullptr) return;
  Fireball& fireball = *gFireball;
  if (!fireball.IsCurrent()) fireball.Update();
  double eLow = 0, eHigh = 0;
  csGeom = PrefragmentExcitationDistribution(fireball, GetA(), eLow, eHigh, false);
  Ex_L = eLow;
  Ex_H = eHigh;
  const Celement& target = owner_.Target();
  factorl = AbrasionCombinatorialProbability(GetA(), GetZ(), gProjectile->GetA(), gProjectile->GetZ(), target.GetA(),
                                             target.GetZ());
  csInit = csGeom * factorl;
  if (csInit <= 0) {
    Ex_L = Ex_H = csInit = 0;
    return;
  }
  const bool thermal = fireball.CachedThermalization() != 0;
  // A negative width means that the model returned no mean and width, as with method 0. Ex_L and
  // Ex_H then keep the limits from the geometric step.
  double mean = 0, width = -1;
  switch (gExcitationModelOptions.method) {
    case 0: PrefragmentExcitation(fireball, GetA(), false, true, false, thermal); break;
    case 1: PrefragmentShellHoleEnergy(fireball, *this, mean, width, -1, thermal); break;
    case 3: PrefragmentConvolution(fireball, *this, mean, width, -1, thermal); break;
    default: PrefragmentHoleDistribution(fireball, *this, mean, width, nullptr, thermal); break;
  }
  // Method 0 never sets mean, so it has to be left out of this test or its populations would all
  // be discarded.
  if (gExcitationModelOptions.method != 0 && mean <= 0) {
    Ex_L = Ex_H = csInit = 0;
    return;
  }
  if (gExcitationModelOptions.limitTemperature != 0) {
    ApplyLimitingTemperature(fireball, *this);
    if (width >= 0) ThermalExcitationRatio(*this, mean, width);
  }
  if (width >= 0) {
    // Stores the range at half maximum: a mean of 50 and a width of 20 give 26.45 to 73.55 MeV.
    // The lower limit stops at 0.
    Ex_L = std::max(mean - kHalfFwhm * width, 0.0);
    Ex_H = mean + kHalfFwhm * width;
  }
  distribution2 excitation(fireball.Excitation());
  init_ = std::make_unique<distribution2>(excitation.LowX(), excitation.HighX(), PointCount(), "init", "MeV");
  init_->SetValuesFrom(excitation, kSpline, false, true, false);
}

// Ex_L and Ex_H may come in either order, and negative values count as 0. Equal limits are opened
// by 0.1 MeV, since a zero width would leave the nuclide without a population.
void AbraAbla::BuildGivenExcitation(double CS) {
  csInit = CS;
  const double low = std::max(std::min(Ex_L, Ex_H), 0.0);
  double high = std::max(std::max(Ex_L, Ex_H), 0.0);
  if (high == low) high += 0.1;
  Ex_L = low;
  Ex_H = high;
  // The limits are read as the full width at half maximum. For 10 to 30 MeV the centre is 20 and
  // sigma about 8.49; the Gaussian's grid then runs from 1e-7, just above zero, to about 54 MeV.
  const double width = (high - low) * kFwhmToSigma;
  const double centre = (low + high) / 2;
  if (width <= 0 || CS <= 0) return;
  distribution shaped(0.0, 1.0, PointCount());
  // The nuclide's own shape is used when it is in the known range, otherwise the owner's default.
  switch (shape >= kShapeGaussian && shape <= kShapeRising ? shape : owner_.DefaultShape()) {
    case kShapeRectangle: shaped.SetRectangleSmoothed(high - low, centre); break;
    case kShapeFalling: shaped.SetRamp(low, high, false); break;
    case kShapeRising: shaped.SetRamp(low, high, true); break;
    default:
      shaped.SetGaussianRange(centre - std::min(centre - 1e-7, 10 * width), centre + 4 * width, centre, width);
      break;
  }
  init_ = std::make_unique<distribution2>(shaped);
  init_->SetUnit("init");
  init_->SetName("MeV");
}

// Follows the projectile as it slows down in the target and records the compound's excitation and
// cross section at evenly spaced depths, so the population reflects the energy loss in the
// material.
void AbraAbla::BuildFusionCompound() {
  if (gProjectile == nullptr || gTargetBlock == nullptr) return;
  FillFusionTargetTable();
  Ex_H = std::max(gFusionTargetTable[0].ExcitationEnergy, 0.0);
  Ex_L = std::max(gFusionTargetTable[2].ExcitationEnergy, 0.0);
  // Keeps the starting grid from having zero length when both table entries agree.
  if (std::fabs(Ex_H - Ex_L) < 0.001) Ex_H = Ex_L + 0.001;
  const int NP = PointCount();
  init_ = std::make_unique<distribution2>(Ex_L, Ex_H, NP, "init", "MeV");
  Compound& material = gTargetBlock->Material();
  const double E = gProjectile->GetEnergy();
  ReactionNew reaction(*gProjectile, FusionTargetNucleus(material), E, false);
  const double thickness = std::max(gTargetBlock->MaterialThickness(), 0.00001);
  for (int i = 0; i <= NP; ++i) {
    // Point 0 has crossed the full thickness and point NP none of it. With NP = 10, point 4 has
    // crossed 0.6 of the thickness.
    reaction.SetEnergy(ResidualEnergy(*gProjectile, E, material, (1.0 - static_cast<double>(i) / NP) * thickness));
    const double value = reaction.bassSigma[0] * reaction.pcnAtL0;
    init_->PutPoint(i, reaction.excitation, value);
    csInit += value;
  }
  // The cross section is the plain average over the depth points, not an integral over excitation
  // energy.
  csInit /= NP + 1;
  // With a negligible cross section a flat population of size 1 is used, so the cascade can still
  // be followed.
  if (csInit <= kMinimumSumCS) {
    for (int i = 0; i <= NP; ++i) init_->PutValue(i, 1.0);
    csInit = 1;
  }
  init_->UpdateRange();
  // When the excitation hardly changes through the target, the points nearly coincide; they are
  // spread evenly between Ex_L and Ex_H to give the population a usable width.
  if (init_->HighX() - init_->LowX() < 0.001) {
    std::vector<double> x(NP + 1);
    for (int i = 0; i <= NP; ++i) x[i] = Ex_L + (Ex_H - Ex_L) * i / NP;
    init_->SetXValues(x.data());
    init_->UpdateRange();
  }
  init_->SortByX();
}

// A negative threshold marks a nuclide that is unbound and too short-lived to count as a residue.
// SplitByChannel and CutResidue both act on that. Run calls this itself if it has not been done
// before.
void AbraAbla::PrepareRun() {
  threshold_ = OpenThreshold();
  if (LowestSeparationEnergy() < 0 && gEvaporationSettings.AvoidUnboundCS != 0 &&
      WorkingHalfLife(*this) < kUnboundHalfLife)
    threshold_ = -1;
  prepared_ = true;
}

void AbraAbla::Run() {
  Step step;
  processed = true;
  if (!prepared_) PrepareRun();
  step.threshold = threshold_;
  if (owner_.IsWatched(*this)) step.watched = owner_.Watched();

  distribution2& W = sumInit_ ? *sumInit_ : *sum_;
  // Without breakup W is sum_ itself; with it, sum_ is filled only in SplitBreakup, so what
  // follows may read sum_ in both cases.
  CollectInputs(W, step.threshold);
  if (owner_.Mode() == kRunAbrasionAblation) {
    step.csMin = 1e-17;
    step.channelMin = 1e-20;
  }
  // Too little to follow: the whole sum is booked as lost, nothing reaches the daughters, and
  // carried_ stays unset.
  if (csSum <= step.csMin) {
    csLost = csSum;
    ReleaseDistributions();
    return;
  }
  if (sumInit_) SplitBreakup(step, W);
  if (PointCount() > 8) {
    mean = sum_->Mean();
    sigma = sum_->Sigma();
    temperature = NuclearTemperature(*this, mean, false);
  }
  rest_ = std::make_unique<distribution2>(*sum_);
  // Taken before SplitByChannel empties points of rest_; CutResidue needs the untouched values to
  // read the population at the threshold.
  distribution2 restBefore(*rest_);
  OpenDaughters(step);
  SplitByChannel(step);
  CutChannels(step);
  CutResidue(step, restBefore);
  Balance(step);
  CarryToDaughters(step);

  // Must come before the release, since it copies distributions that are freed next.
  if (step.watched) KeepWatched(*step.watched, step.threshold);
  ReleaseDistributions();
}

// Lowest excitation energy at which a particle or fission channel opens, barrier included. With no
// usable channel it stays at 1e50, so CutResidue leaves the whole sum as residue.
double AbraAbla::OpenThreshold() const {
  double threshold = 1e50;
  for (int k = 0; k <= kChannelFission; ++k) {
    if (!On(k) || ResidualMass(k) <= 0) continue;
    threshold = std::min(threshold, Threshold(k) + CoulombBarrierOf(k));
  }
  return threshold;
}

void AbraAbla::KeepWatched(WatchedNucleus& w, double threshold) const {
  w.threshold = threshold;
  w.separation = LowestSeparationEnergy() + 0.0001;
  w.fissionBarrier = Threshold(kChannelFission);
  w.stepDone = true;
  for (int k = 0; k <= kChannelBreakup; ++k) w.incoming[k] = Copy(incoming_[k]);
  w.init = Copy(init_);
  w.sum = Copy(sum_);
  w.sumInit = Copy(sumInit_);
  w.rest = Copy(rest_);
}

void AbraAbla::CollectInputs(distribution2& W, double threshold) {
  std::vector<distribution2*> members;
  std::vector<double> weights;
  if (init_) {
    members.push_back(init_.get());
    weights.push_back(csInit);
    initBelowThreshold = threshold > 0 ? init_->IntegralBetween(0, threshold) : 0;
  }
  double largest = 0;
  for (int k = 0; k < kDecayChannelCount; ++k) {
    // Channels that are switched off, or whose population has no positive energy, are left out of
    // both the sum and the parent count.
    if (!incoming_[k] || !On(k) || incoming_[k]->HighX() <= 0) continue;
    fromParent[k] = incoming_[k]->Integral();
    csParent += fromParent[k];
    ++N_P;
    parentBelowThreshold[k] = threshold > 0 ? incoming_[k]->IntegralBetween(0, threshold) : 0;
    if (fromParent[k] > largest) {
      largest = fromParent[k];
      // The parent is this nuclide plus the emitted nucleons; OpenDaughters subtracts the same
      // numbers to find the daughter.
      par = Celement(GetZ() + kChannelNucleons[k].dZ, GetN() + kChannelNucleons[k].dN).GetText();
    }
    members.push_back(incoming_[k].get());
    weights.push_back(fromParent[k]);
  }
  W.SumWeighted(static_cast<int>(members.size()), members.data(), kOrderLinear, false, true, weights.data());
  csSum = W.Integral();
}

// Splits each point of W by the breakup probability, resamples the surviving part onto the coarser
// sum_, and rescales both parts so that they again add up to csSum.
void AbraAbla::SplitBreakup(Step& step, distribution2& W) {
  const int n = W.GetN();
  distribution2 V(W), B(W);
  const double floor = csSum * step.channelMin;
  for (int i = 0; i <= n; ++i) {
    const double E = W.GetXAt(i);
    // Branching takes no energy of its own: it uses the widths of the latest Widths call, so this
    // call has to come first at each point.
    Widths(E, kWidthsGammaBelowThreshold);
    const double p = Branching(kChannelBreakup);
    const double v = W.GetValue(i) * (1 - p), b = W.GetValue(i) * p;
    V.PutPoint(i, E, v < floor ? 0.0 : v);
    B.PutPoint(i, E, b < floor ? 0.0 : b);
  }
  int first = 0, last = 0;
  const int NP = sum_->GetN();
  if (PositiveRange(V, first, last) && V.GetXAt(last) > V.GetXAt(first)) {
    const double smallest = V.MinPositiveValue();
    // Fills gaps inside the populated range with a tiny positive value, so the interpolation meets
    // no zero between first and last.
    for (int i = first; i <= last; ++i)
      if (V.GetValue(i) <= 0) V.PutValue(i, 1e-10 * smallest);
    std::vector<double> x(NP + 1);
    MakeGrowingGrid(x.data(), NP + 1, 0.9999 * V.GetXAt(last), V.GetXAt(first), false);
    // The cold remainder that parents hand on sits in the first hundredths of
    // an MeV, falling by decades to the next point; sampled linearly onto the
    // coarser grid it would spread over a whole step and grow several times.
    for (int i = 0; i <= NP; ++i) sum_->PutPoint(i, x[i], std::max(V.Interpolate(x[i], kOrderLinear, true, true), 0.0));
    sum_->UpdateRange();
  } else {
    sum_->Clear();
  }
  double noBreakup = V.Integral();
  step.csBreakup = B.Integral();
  const double total = step.csBreakup + noBreakup;
  // Restores what thresholds and trapezoids changed. With csSum = 100, 30 broken up and 66 left, f
  // is 100/96, giving 31.25 and 68.75.
  const double f = csSum / (total != 0 ? total : 1.0);
  step.csBreakup *= f;
  noBreakup *= f;
  if (noBreakup < 1e-22) {
    step.allBrokeUp = true;
    step.csBreakup = csSum;
    sum_->Clear();
  } else if (sum_->Integral() > 0) {
    sum_->Normalize(noBreakup, true, false);  // what does not break up
  }
  if (step.watched && PositiveRange(B, first, last)) {
    auto kept = std::make_unique<distribution2>(B.GetXAt(first), B.GetXAt(last), NP, "Breakup", "Breakup");
    kept->SetValuesFrom(B, kOrderLinear, false, true, false);
    step.watched->breakup = std::move(kept);
  }
}

// Each open channel starts as a full copy of sum_, which SplitByChannel later multiplies by the
// branching ratio. Channels with a negative proton or neutron number, or with no nucleons left,
// are skipped.
void AbraAbla::OpenDaughters(Step& step) {
  if (step.allBrokeUp) return;
  for (int k = 0; k < kDecayChannelCount; ++k) {
    if (k == kChannelBreakup || !On(k) || ResidualMass(k) <= 0) continue;
    const int Zd = GetZ() - kChannelNucleons[k].dZ, Nd = GetN() - kChannelNucleons[k].dN;
    if (Zd < 0 || Nd < 0 || (Zd == 0 && Nd == 0)) continue;
    outgoing_[k] = std::make_unique<distribution2>(*sum_);
    outgoing_[k]->SetUnit(kChannelNames[k]);
    step.open[k] = true;
    ++N_D;
    if (IsParticle(k)) step.daughters[k] = owner_.Daughter(Zd, Nd);
  }
}

void AbraAbla::SplitByChannel(Step& step) {
  const int n = sum_->GetN();
  for (int k = 0; k < kDecayChannelCount; ++k) {
    step.thermal[k].assign(n + 1, 0.0);
    step.available[k].assign(n + 1, 0.0);
  }
  const bool gamma = On(kChannelGamma);
  for (int i = n; i >= 0; --i) {
    const double E = sum_->GetXAt(i);
    const long double total = Widths(E, kWidthsGammaBelowThreshold, false);
    // Without gamma decay, a point stays in the residue only if no decay has any width there. With
    // gamma on, rest_ is replaced below by the gamma share.
    if ((total != 0 && !gamma) || step.threshold <= 0) rest_->PutValue(i, 0.0);
    for (int k = 0; k < kDecayChannelCount; ++k) {
      if (!step.open[k]) continue;
      step.thermal[k][i] = DaughterEnergy(k);
      step.available[k][i] = AvailableEnergy(k);
      outgoing_[k]->PutValue(i, outgoing_[k]->GetValue(i) * Branching(k));
    }
  }
  if (gamma && outgoing_[kChannelGamma]) *rest_ = *outgoing_[kChannelGamma];
}

// Moves the point just below the channel's opening onto the opening itself, so the population does
// not leak down over a whole grid step. If no point changes from closed to open, the distribution
// is left alone.
void AbraAbla::SetThresholdEdge(Step& step, int k) {
  distribution2& d = *outgoing_[k];
  std::vector<double>& a = step.available[k];
  std::vector<double>& t = step.thermal[k];
  const int n = d.GetN();
  int i = 1;
  while (i <= n && !(a[i] > 0 && a[i - 1] <= 0)) ++i;
  if (i > n) return;
  const double newA = a[i] > 0.001 ? 0.001 : 0.0;
  const double newT = t[i] > 0.001 ? 0.001 : 0.0;
  // Available energy is taken to rise one for one with excitation. A point at 10 MeV with 0.5
  // available puts the edge at 9.501, where 0.001 is left.
  const double x = d.GetXAt(i) - a[i] + newA;
  const double vi = d.GetValue(i);
  double value = 0.001 * vi;
  if (i < n && vi > 0 && d.GetValue(i + 1) > 0) {
    const double x1 = d.GetXAt(i + 1), v1 = d.GetValue(i + 1);
    const double slope = x1 != d.GetXAt(i) ? std::log(v1 / vi) / (x1 - d.GetXAt(i)) : 0.0;
    // Continues the logarithmic slope of the two points above. With 8 at 10 MeV and 4 at 11, the
    // value at 9.501 is about 11.3. The clamp limits steep slopes, and the next line keeps a
    // channel from exceeding the summed population.
    value = std::clamp(vi * std::exp(slope * (x - d.GetXAt(i))), 0.001 * vi, 1000 * vi);
    value = std::min(value, std::max(sum_->Interpolate(x, kOrderLinear, false, true), 0.0));
  }
  d.PutPoint(i - 1, x, value);
  a[i - 1] = newA;
  t[i - 1] = newT;
  // The fall is chosen so that the lowest point has 0.8 of the edge value. For i = 5, four points
  // lie below and each has about 0.946 of the one above. Packed this closely they add almost
  // nothing to the integral.
  PackBelow(d, i - 1, std::exp(std::log(0.8) / std::max(i - 1, 1)));
  for (int j = i - 2; j >= 0; --j) a[j] = t[j] = 0;
  d.UpdateRange();
}

// The tests run in order, the last two only with a limit set. For a limit of 1 and csSum = 10, a
// channel of 0.1 fails the second test, 0.2 fails the third, and 0.5 is kept.
void AbraAbla::CutChannels(Step& step) {
  for (int k = 0; k <= kChannelFission; ++k) {
    if (!step.open[k]) continue;
    SetThresholdEdge(step, k);
    double value = outgoing_[k]->Integral();
    if (value < step.channelMin) {
      ++cuts_[0];
    } else if (owner_.limitValue > 0 && 8 * value < owner_.limitValue) {
      ++cuts_[1];
    } else if (owner_.limitValue > 0 && 25 * value < csSum) {
      ++cuts_[2];
    } else {
      toDaughter[k] = value;
      step.channelTotal += value;
      continue;
    }
    csLost += value;
    // A cut fission channel keeps its distribution, because Balance still takes its mean and sigma
    // from it; its toDaughter is simply not set.
    if (IsParticle(k)) {
      outgoing_[k].reset();
      step.open[k] = false;
      --N_D;
    }
  }
  toDaughter[kChannelBreakup] = step.csBreakup;
}

// Decides how much stays as residue: everything if the population ends below the threshold,
// nothing if it starts above it, otherwise the integral of the trimmed rest_. A threshold of -1
// therefore leaves no residue.
void AbraAbla::CutResidue(Step& step, distribution2& restBefore) {
  distribution2& r = *rest_;
  const double threshold = step.threshold;
  if (r.HighX() <= threshold) {
    csRest = csSum;
    return;
  }
  if (r.LowX() >= threshold) {
    csRest = 0;
    return;
  }
  if (!On(kChannelGamma)) {
    const int n = r.GetN();
    int I = 1;
    while (I < n && r.GetXAt(I) <= threshold) ++I;
    // The first point above the threshold moves onto it, so the residue ends there and not at the
    // last grid point below. Its value comes from restBefore because the split may have zeroed
    // this one.
    r.PutPoint(I, threshold, std::max(restBefore.Interpolate(threshold, kOrderLinear, false, true), 0.0));
    // The points above the edge are squeezed together while staying positive. For n = 10 and I = 7
    // the fall is about 0.946, and the last point keeps about 0.85 of the edge value.
    const double fall = std::exp(std::log(0.8) / (n - I + 1));
    for (int j = I + 1; j <= n; ++j) r.PutPoint(j, r.GetXAt(j - 1) + kEdgeSpacing, r.GetValue(j - 1) * fall);
    r.UpdateRange();
  }
  csRest = r.Integral();
}

// Keeps csSum equal to residue, breakup, losses and evaporation together. Later changes to one of
// them have to be matched in another, as LoseChannel does.
void AbraAbla::Balance(Step& step) {
  csEvapor = csSum - csRest - step.csBreakup - csLost;
  if (csEvapor < 0) {
    // The residue integral was too large, so it is derived from the channels. With csSum = 10,
    // breakup 2, losses 1.5 and channels 3, the residue becomes 3.5 and evaporation 3.
    csRest = step.channelTotal > 0 ? std::max(0.0, csSum - step.csBreakup - step.channelTotal - csLost)
                                   : csSum - step.csBreakup - csLost;
    csEvapor = std::max(0.0, csSum - step.csBreakup - csLost - csRest);
  }
  if (owner_.limitValue > 0 && csRest > 0 && 100000 * csRest < owner_.limitValue) {
    csLost += csRest;
    csRest = 0;
    ++cuts_[3];
    csEvapor = std::max(0.0, csSum - step.csBreakup - csLost);
  }
  if (step.channelTotal <= 0 && csEvapor > 0) {
    // Nothing can carry it away.
    csLost += csEvapor;
    csEvapor = 0;
  }
  if (outgoing_[kChannelFission]) {
    fissionMean = std::max(outgoing_[kChannelFission]->Mean(), 0.0);
    fissionSigma = std::max(outgoing_[kChannelFission]->Sigma(), 0.0);
  }
}

// Moves a channel from evaporation to losses, keeping the balance. toDaughter is zeroed last
// because both sums read it.
void AbraAbla::LoseChannel(int k) {
  csLost += toDaughter[k];
  csEvapor -= toDaughter[k];
  toDaughter[k] = 0;
  outgoing_[k].reset();
  --N_D;
}

void AbraAbla::CarryToDaughters(Step& step) {
  // Scales the channels to add up to csEvapor: channels of 2 and 4 with csEvapor = 5.4 become 1.8
  // and 3.6.
  const double f = step.channelTotal > 0 ? csEvapor / step.channelTotal : 1.0;
  double largest = 0;
  for (int k = 0; k <= kChannelFission; ++k) {
    if (!step.open[k]) continue;
    toDaughter[k] *= f;
    if (k == kChannelFission) continue;
    if (toDaughter[k] < step.channelMin || step.daughters[k] == nullptr) {
      LoseChannel(k);
      continue;
    }
    // CarryToDaughter replaces outgoing_[k], so the population on the parent's energy scale has to
    // be copied before the call.
    if (step.watched) step.watched->daughterBefore[k] = Copy(outgoing_[k]);
    CarryToDaughter(step, k);
    if (step.watched) step.watched->daughterAfter[k] = Copy(outgoing_[k]);
    if (toDaughter[k] > largest) {
      largest = toDaughter[k];
      dau = step.daughters[k]->GetText();
    }
    // Ownership passes to the daughter; outgoing_[k] is empty from here on.
    step.daughters[k]->Receive(k, std::move(outgoing_[k]));
  }
  carried_ = true;
}

// Reads only plain numbers, so it still works after the distributions are released. Cuts are added
// in any case, the other totals only if the step reached the daughters.
void AbraAbla::AddToTotals(ManagementAbrationAblation& owner) const {
  for (std::size_t i = 0; i < cuts_.size(); ++i) owner.cutCounts[i] += cuts_[i];
  if (!carried_) return;
  for (int k = 0; k <= kChannelBreakup; ++k) {
    owner.totalToDaughter[k] += toDaughter[k];
    owner.totalBelowThreshold[k] += parentBelowThreshold[k];
  }
  owner.totalInitBelowThreshold += initBelowThreshold;
}

// Turns a channel's population over parent energy into one over the daughter's excitation energy.
// In kinetic mode each parent point is spread over an evaporation spectrum; otherwise it goes to
// the single thermal energy stored by SplitByChannel.
void AbraAbla::CarryToDaughter(Step& step, int k) {
  distribution2& parent = *outgoing_[k];
  const std::vector<double>& thermal = step.thermal[k];
  const std::vector<double>& available = step.available[k];
  int first = 0, last = 0;
  PositiveRange(parent, first, last);
  const Celement daughter(GetZ() - kChannelNucleons[k].dZ, GetN() - kChannelNucleons[k].dN);
  const bool kinetic = gEvaporationSettings.EvaporationVelocity == 0;
  double lo = std::max(thermal[first], 0.001);
  double hi = thermal[last];
  if (kinetic) {
    // The top of the grid matches the 0.999 Q cut of the spectrum for the highest parent point.
    // The bottom reaches 20 temperatures down, but not below 0.001 MeV.
    hi = 0.999 * available[last];
    lo = std::max(std::min(lo - 20 * NuclearTemperature(daughter, lo, false),
                           hi - 20 * NuclearTemperature(daughter, hi, false)),
                  0.001);
  }
  const int n = parent.GetN();
  std::vector<double> U(n + 1), values(n + 1, 0.0);
  MakeGrowingGrid(U.data(), n + 1, hi, lo, false);
  // The half-widths of the daughter points, for turning shares into densities.
  std::vector<double> cell(n + 1, 0.0);
  for (int m = 0; m <= n; ++m) {
    if (m > 0) cell[m] += (U[m] - U[m - 1]) / 2;
    if (m < n) cell[m] += (U[m + 1] - U[m]) / 2;
  }
  std::vector<double> levelParameter(n + 1);
  for (int m = 0; m <= n; ++m) levelParameter[m] = LevelDensityParameter(daughter, U[m], false, true);
  // The emitted particles' kinetic energies and shares, kept for the watched nucleus.
  std::vector<double> energies, masses;
  const double barrier = CoulombBarrierOf(k);
  for (int j = first; j <= last; ++j) {
    const double share = PointShare(parent, j);
    if (share <= 1e-40) continue;
    if (!kinetic) {
      if (step.watched) {
        energies.push_back(available[j] - thermal[j] + barrier);
        masses.push_back(share);
      }
      DepositAt(U, cell, thermal[j], share, values);
      continue;
    }
    const EvaporationSpectrum spectrum = SpreadOverDaughterGrid(U, levelParameter, available[j]);
    if (spectrum.total <= 0) {
      values[0] += share / cell[0];
      continue;
    }
    // Dividing by total makes the spectrum sum to 1, so each parent point hands on exactly its
    // share; dividing by the cell width turns that into a density.
    for (int m = 0; m <= n; ++m) values[m] += share * spectrum.ends[m] / spectrum.total / cell[m];
    if (step.watched) {
      for (const auto& [energy, mass] : spectrum.intervals) {
        // The particle takes what the daughter does not keep, plus the Coulomb barrier: 10
        // available, 6 kept and a barrier of 4 give 8 MeV.
        energies.push_back(available[j] - energy + barrier);
        masses.push_back(share * mass / spectrum.total);
      }
    }
  }
  if (n >= 2 && values[n] == 0 && values[n - 1] > 0 && values[n - 2] > 0) values[n] = 0.001 * values[n - 1];
  auto result = std::make_unique<distribution2>(0.0, 1.0, n, kChannelNames[k], "MeV");
  for (int m = 0; m <= n; ++m) result->PutPoint(m, U[m], values[m]);
  result->UpdateRange();
  // The folding supplies the shape; the size is fixed by the balanced cross section of the
  // channel.
  result->Normalize(toDaughter[k], true, false);
  outgoing_[k] = std::move(result);
  if (step.watched) step.watched->particleSpectrum[k] = ParticleSpectrum(k, n, energies, masses);
}

Population AbraAbla::ParticleSpectrum(int k, int n, const std::vector<double>& energies,
                                      const std::vector<double>& masses) const {
  const double low = CoulombBarrierOf(k) + 0.001;
  double high = low + 1;
  for (double e : energies) high = std::max(high, e);
  // The grid covers at least 1 MeV and normally stops at 100 MeV; energies outside it are
  // collected on the end points.
  high = std::min(high, std::max(100.0, low + 1));
  distribution grid(low, high, n, kChannelNames[k], "particle");
  const double step = grid.GetStep();
  for (std::size_t i = 0; i < energies.size(); ++i) {
    const double u = std::clamp((energies[i] - low) / step, 0.0, static_cast<double>(n));
    // Capped at n - 1 so that point m + 1 exists. At the upper end w becomes 1 and the whole mass
    // lands on the last point. With low = 1 and a step of 0.5, 2.2 MeV gives 0.6 to point 2 and
    // 0.4 to point 3.
    const int m = std::min(static_cast<int>(u), n - 1);
    const double w = u - m;
    grid.AddValue(m, masses[i] * (1 - w) / step);
    grid.AddValue(m + 1, masses[i] * w / step);
  }
  auto spectrum = std::make_unique<distribution2>(grid);
  spectrum->Normalize(toDaughter[k], true, false);
  return spectrum;
}

// Frees the memory of a finished nuclide while its cross sections and means remain. Run
// dereferences sum_, so it cannot be called again afterwards.
void AbraAbla::ReleaseDistributions() {
  for (Population& p : incoming_) p.reset();
  for (Population& p : outgoing_) p.reset();
  init_.reset();
  sum_.reset();
  sumInit_.reset();
  rest_.reset();
}

}  // namespace zefa
