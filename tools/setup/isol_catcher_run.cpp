/*
 * Follows single beam particles through a catcher set-up and counts how they end. The constructor
 * first derives what the events share: the energy behind the first three layers, the cross
 * section, the yield and survival spectra, the plot ranges and the momentum widths. TransportEvent
 * then moves one ray through Drift and TraverseIsolLayer, which change its position, path, time
 * and energy in place, so the calls must follow the order of the materials along the beam. Unless
 * the projectile itself is plotted, a reaction energy is drawn from the spectra and turned into a
 * depth in the target. The counters grow from event to event until ComputeEfficiencies turns them
 * into percentages and a rate.
 */
#include "tools/setup/isol_catcher_run.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "deexcitation/reaction_new.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "foundation/random.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/stopping_power.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"
#include "tools/setup/isol_production_guard.h"

namespace zefa {

namespace {

// Lower edge of both spectra, and of the reaction energies when the target is thick enough to stop
// the beam.
constexpr double kIsolMinimumEnergy = 0.1;      // MeV/u
constexpr double kLightSpeedMPerNs = 0.299792458;
// In m/ns. Drift refuses slower or backward rays, which keeps its division by the axial speed
// finite.
constexpr double kMinimumAxialSpeed = 1e-10;

// Forces the Monte Carlo options of a catcher traversal and puts them back.
class IsolTraversalOptions {
 public:
  // The old values are saved in the initializer list, before the body overwrites them, so an
  // instance must live exactly as long as the traversal it serves.
  IsolTraversalOptions()
      : lossReaction_(gOptions->McLossReaction),
        stragEne_(gOptions->McStragEne),
        shape_(gOptions->EnerStragShape),
        stragAng_(gOptions->McStragAng) {
    gOptions->McLossReaction = 1;
    gOptions->McStragEne = 1;
    gOptions->EnerStragShape = kGaussianPerStep;
    gOptions->McStragAng = 1;
  }
  ~IsolTraversalOptions() {
    gOptions->McLossReaction = lossReaction_;
    gOptions->McStragEne = stragEne_;
    gOptions->EnerStragShape = shape_;
    gOptions->McStragAng = stragAng_;
  }

 private:
  int lossReaction_, stragEne_, shape_, stragAng_;
};

double MassThickness(const Compound& material) { return material.GetThickness(kMgPerCm2Effective); }

}  // namespace

std::array<int, 2> IsolPlotPair(int plot) {
  static constexpr std::array<std::array<int, 2>, kIsolCoordinateCount> kPairs = {
      {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {3, 4}}};
  // A plot number outside the table is clamped: 7 gives the last pair {3, 4}, X against Y, and -1
  // gives the first, Z against R(X,Y).
  return kPairs[std::clamp(plot, 0, kIsolCoordinateCount - 1)];
}

MonteCarloIsolPlot::MonteCarloIsolPlot(const o_isol_catcher& settings) : settings_(settings) {
  ready_ = true;
  entranceEnergy_ = settings_.projectile.GetEnergy();
  // Layers 0 to 2 stand before the target. Each one receives the energy left by the one before, so
  // the order of the loop matters.
  for (int i = 0; i < 3; ++i)
    if (settings_.layerUsed[i])
      entranceEnergy_ =
          ResidualEnergy(settings_.projectile, entranceEnergy_, settings_.layers[i], MassThickness(settings_.layers[i]));
  // Source 0 uses one cross section for all energies. It needs entranceEnergy_ from the loop above
  // and must be known before BuildSpectra, which multiplies by it.
  if (settings_.crossSectionSource == 0 && settings_.place != 2) crossSection_ = BuiltInCrossSection();
  if (settings_.place != 2) BuildSpectra();

  const double rMax = std::max({settings_.targetRadius, settings_.catcherRadius1, settings_.catcherRadius2});
  // Nominal z of the catcher's front face in mm: both gaps, the target and the used layers on
  // either side of it. TransportEvent measures the stopping depth in the catcher from here.
  catcherStart_ = settings_.sourceToTarget + settings_.targetToCatcher + ThicknessMm(settings_.target);
  for (int i = 0; i < kIsolLayerCount; ++i)
    if (settings_.layerUsed[i]) catcherStart_ += ThicknessMm(settings_.layers[i]);
  totalLength_ = catcherStart_ + ThicknessMm(settings_.catcher);

  // Rows follow the coordinate numbering of IsolPlotPair. With rMax = 10, X and Y run from -11 to
  // 11 and R(X,Y) from -0.01 to 11, so a point at exactly 0 lies just inside the frame.
  const std::array<std::array<double, 2>, kIsolCoordinateCount> ranges = {
      {{-0.01, totalLength_ + 2},
       {-0.01, rMax + 1},
       {-0.01, std::hypot(totalLength_, rMax) + 1},
       {-rMax - 1, rMax + 1},
       {-rMax - 1, rMax + 1}}};
  const std::array<int, 2> pair = IsolPlotPair(settings_.plot);
  xMin_ = ranges[pair[0]][0];
  xMax_ = ranges[pair[0]][1];
  yMin_ = ranges[pair[1]][0];
  yMax_ = ranges[pair[1]][1];

  // Lives to the end of the constructor, so the widths are calculated with this set-up as the
  // program's. parallelWidth_ is passed along as the third argument and read later by
  // CreateFragment.
  IsolProductionGuard guard;
  guard.Use(settings_.reaction, settings_.target, settings_.projectile);
  transverseWidth_ = TransverseMomentumWidth(settings_.fragment, false, parallelWidth_);
}

double MonteCarloIsolPlot::ThicknessMm(const Compound& material) const { return material.GetThickness(kMillimetre); }

double MonteCarloIsolPlot::BuiltInCrossSection() const {
  IsolProductionGuard guard;
  // A copy takes the energy behind the first layers, so settings_ keeps the beam energy at the
  // source, from which StartRay begins.
  Cproj projectile = settings_.projectile;
  projectile.SetEnergy(entranceEnergy_);
  guard.Use(settings_.reaction, settings_.target, projectile);
  EPAX epax;
  return epax.CrossSection(settings_.fragment.GetZ(), settings_.fragment.GetA(), -1, true);
}

void MonteCarloIsolPlot::BuildSpectra() {
  const Cproj& beam = settings_.projectile;
  const Compound& target = settings_.target;
  // Rays can enter the target above the mean energy because of the momentum spread. With a mean of
  // 60 MeV/u the spectra reach 90.
  const double top = 1.5 * entranceEnergy_;
  yield_ = std::make_unique<distribution>(kIsolMinimumEnergy, top, kIsolSpectrumIntervals, "difET", "1/s/MeV");
  survival_ = std::make_unique<distribution>(kIsolMinimumEnergy, top, kIsolSpectrumIntervals, "difET", "1/s/MeV");
  const double m = target.MolarMass() * kAtomicMassUnitMg;
  const double intensity = beam.GetIntensity(kPps);
  std::unique_ptr<distribution2> excitation;
  if (settings_.crossSectionSource == 1 && settings_.ExcitationFunction())
    excitation = std::make_unique<distribution2>(*settings_.ExcitationFunction());
  double survival = 1;
  double previous = SignedRange(beam, top, target);
  // Runs from the highest energy down, the way the beam slows, so survival can be multiplied up
  // slice by slice. Each slice is the range lost between two neighbouring energies.
  for (int i = kIsolSpectrumIntervals; i >= 0; --i) {
    const double e = yield_->GetX(i);
    const double S = StoppingPower(beam, target, e, -1);
    const double range = SignedRange(beam, e, target);
    // S divides the yield below, so a point without stopping power gets no value in either
    // spectrum.
    if (S > 0) {
      Compound slice = target;
      slice.SetThickness(previous - range, kMgPerCm2Effective);
      // The exponent is the mean number of reactions in the slice: 0.01 leaves a factor of 0.990.
      survival *= std::exp(-slice.AtomsPerMillibarn() * ReactionCrossSection(beam, target, e));
      survival_->SetValue(i, survival);
      // With source 1 the member is a running value that follows the excitation function through
      // the loop; without such a function the yield is zero.
      if (settings_.crossSectionSource == 1) crossSection_ = excitation ? excitation->Interpolate(e, 2, false) : 0;
      yield_->SetValue(i, intensity / m * crossSection_ * 1e-27 * beam.GetNuclearMass() / S);
    }
    previous = range;
  }
}

int MonteCarloIsolPlot::Drift(double distance) {
  const double vz = velocity.GetZ();
  // Tested before anything is changed, so a refused ray keeps its place, path and time.
  if (vz < kMinimumAxialSpeed) return -1;
  // Distance is in mm and speed in m/ns: 1500 mm at 0.15 m/ns take 10 ns, in which a sideways
  // speed of 0.001 m/ns moves the ray by 10 mm.
  const double t = distance * 0.001 / vz;  // ns
  path_ += distance;
  time += t;
  position_.AddX(velocity.GetX() * t * 1000);
  position_.AddY(velocity.GetY() * t * 1000);
  position_.AddZ(distance);
  return 1;
}

double MonteCarloIsolPlot::TraverseIsolLayer(const Celement& ion, const Compound& material, double thickness) {
  IsolTraversalOptions options;
  // The base class gets path and z in metres, while x and y pass through in mm. Both conversions
  // are undone below.
  pathLength = path_ * 0.001;
  position.Set(position_.GetX(), position_.GetY(), position_.GetZ() * 0.001);
  const double result = TraverseLayer(ion, material, thickness, false, true);
  // Copied back whatever the result, because Point also plots the place where a particle was lost.
  position_.Set(position.GetX(), position.GetY(), position.GetZ() * 1000);
  path_ = pathLength * 1000;
  return result;
}

std::optional<distribution2> MonteCarloIsolPlot::ReactionEnergyTable(double entrance) {
  const Cproj& beam = settings_.projectile;
  const Compound& target = settings_.target;
  double eMin = kIsolMinimumEnergy;
  const double range = SignedRange(beam, entrance, target);
  const double thickness = MassThickness(target);
  // A target thinner than the range lets the beam out, and the exit energy becomes the lower
  // limit. With a range of 100 and a thickness of 30 it is the energy whose range is 70.
  if (thickness < range) eMin = EnergyFromRange(beam, range - thickness, target);

  distribution rates(eMin, entrance, kIsolSamplePoints - 1);
  std::array<double, kIsolSamplePoints> b{};
  for (int i = 0; i < kIsolSamplePoints; ++i) {
    const double e = rates.GetX(i);
    rates.SetValue(i, std::max(yield_->Interpolate(e, kInterpolateLinear, false), 0.0));
    // The yield gathered between the entrance and e, weighted by the chance that the projectile
    // gets down to e. It is zero at the entrance energy.
    b[i] = std::max(yield_->IntegralBetween(e, entrance, false) * survival_->Interpolate(e, kInterpolateLinear, false),
                    0.0);
  }
  // Set before the test for production, so it is updated even when no table is returned.
  eventRate_ = rates.IntegralSimpson();
  const double peak = *std::max_element(b.begin(), b.end());
  // Written as a negation so that a peak that is not a number also ends here, before it is used as
  // a divisor.
  if (!(peak > 0)) return std::nullopt;

  // Abscissas from 0 (at the entrance energy) up to 1; once 1 is reached a later
  // smaller one is lifted above it, so the table stays monotone.
  distribution2 inverse(0, 1, kIsolSamplePoints - 1);
  bool reachedOne = false;
  for (int k = 0; k < kIsolSamplePoints; ++k) {
    const int i = kIsolSamplePoints - 1 - k;
    double abscissa = b[i] / peak;
    // The survival factor can make b fall again after its peak: 0.9, 1, 0.98 become 0.9, 1,
    // 1.000001. A number drawn below 1 then meets only the rising part.
    if (reachedOne && abscissa < 1) abscissa = 1.000001;
    reachedOne = reachedOne || abscissa >= 1;
    inverse.SetPoint(k, abscissa, rates.GetX(i));
  }
  inverse.UpdateRange();
  return inverse;
}

double MonteCarloIsolPlot::SampleReactionEnergy(double entrance) {
  // Built anew for each ray, since the entrance energy differs from ray to ray.
  std::optional<distribution2> table = ReactionEnergyTable(entrance);
  return table ? table->Interpolate(Random(), 3, false) : 0;
}

void MonteCarloIsolPlot::CreateFragment() {
  const Celement& fragment = settings_.fragment;
  double e = energy;
  {
    // The guard must save the two methods before they are changed below. Its block ends once the
    // velocity ratio is known, which puts the program's values back before the draws.
    IsolProductionGuard guard;
    guard.Use(settings_.reaction, settings_.target, settings_.projectile);
    gOptions->VelocityMethod = 5;
    gOptions->MomentumMethod = 1;
    e = EnergyAtVelocityRatio(e, FragmentVelocityRatio(*gProjectile, fragment, e, false));
  }
  transverseWidth = transverseWidth_;
  // The boost to the laboratory stretches the parallel width by gamma: 200 MeV/c becomes 220 at
  // gamma 1.1. The transverse width is unchanged by it.
  longitudinalWidth = parallelWidth_ * GammaFromEnergy(e);
  const double p = RandomGauss(NucleusMomentumFromEnergy(fragment, e, 0), longitudinalWidth);
  e = NucleusEnergyFromMomentum(fragment, p, 0);
  energy = e;
  // The energy is stored first because TransportEvent tests it and counts such a fragment as
  // stopped. The velocity is still the projectile's here.
  if (e <= 0) return;
  // Only the speed changes. The fragment keeps the projectile's direction until the kick at the
  // end turns it by the sampled angle.
  velocity.SetLength(BetaFromEnergy(e) * kLightSpeedMPerNs);
  // Built at the first fragment that has energy, and kept for the rest of the run.
  if (!fragmentSampler_) {
    BuildAngleSampler(fragment, e, longitudinalWidth, transverseWidth);
    fragmentSampler_ = true;
  }
  KickRandomAzimuth(SampleAngle(fragment, e, false));
}

void MonteCarloIsolPlot::StartRay() {
  const BEAM& sigma = settings_.emittance;
  // Elements 1 and 3 are angles in mrad, 0 and 2 are positions in mm and 5 is the momentum spread
  // in percent. Reordering the draws changes which random number goes where, and so the results
  // for a given seed.
  const double tx = std::tan(RandomGauss(0, sigma[1]) * 0.001);
  const double ty = std::tan(RandomGauss(0, sigma[3]) * 0.001);
  const double n = std::sqrt(tx * tx + ty * ty + 1);
  const double x0 = RandomGauss(0, sigma[0]);
  const double y0 = RandomGauss(0, sigma[2]);
  const Cproj& beam = settings_.projectile;
  const double p0 = NucleusMomentumFromEnergy(beam, beam.GetEnergy(), 0);
  const double e = NucleusEnergyFromMomentum(beam, RandomGauss(p0, 0.01 * sigma[5] * p0), 0);
  // Dividing by n gives the three components together the length of the full speed, since the
  // slopes tx and ty are relative to z.
  const double vz = BetaFromEnergy(e) * kLightSpeedMPerNs / n;
  velocity.Set(vz * tx, vz * ty, vz);
  position_.Set(x0, y0, 0);
  path_ = 0;
  time = 0;
  energy = e;
}

void MonteCarloIsolPlot::CountLoss(double result) {
  // An exact comparison works because the value is a code, not a computed energy. Callers pass
  // only negative results.
  if (result == static_cast<double>(kRayReacted))
    ++reacted_;
  else
    ++stopped_;
}

bool MonteCarloIsolPlot::OutsideTarget() const {
  return std::hypot(position_.GetX(), position_.GetY()) > settings_.targetRadius;
}

int MonteCarloIsolPlot::TransportEvent(double& horizontal, double& vertical) {
  if (!ready_) {
    horizontal = vertical = 0;
    return kIsolOutside;
  }
  // Counted before the first step can fail, so early losses stay in the denominator. An event
  // raises at most one of the reacted, stopped and escaped counters, which lets
  // ComputeEfficiencies subtract all three.
  ++events_;
  StartRay();
  if (Drift(settings_.sourceToTarget) < 0) {
    ++escaped_;
    return kIsolOutside;
  }
  const Cproj& beam = settings_.projectile;
  for (int i = 0; i < 3; ++i) {
    if (!settings_.layerUsed[i]) continue;
    const double result = TraverseIsolLayer(beam, settings_.layers[i], MassThickness(settings_.layers[i]));
    if (result < 0) {
      CountLoss(result);
      return kIsolLostBeforeTarget;
    }
  }
  if (OutsideTarget()) {
    ++escaped_;
    return kIsolOutside;
  }

  // Points at the projectile until a fragment is made; the layers behind the target and the
  // catcher then slow whichever particle it names.
  const Celement* followed = &beam;
  const double targetThickness = MassThickness(settings_.target);
  if (settings_.place == 2) {
    summedRate_ += beam.GetIntensity(kPps);
    const double result = TraverseIsolLayer(beam, settings_.target, targetThickness);
    if (result < 0) {
      CountLoss(result);
      return Point(horizontal, vertical);
    }
  } else {
    const double e = energy;
    const double reactionEnergy = SampleReactionEnergy(e);
    if (reactionEnergy <= 0) {
      ++stopped_;
      return kIsolNoReactionEnergy;
    }
    // The depth is the range used up between the two energies: 100 at the entrance less 70 at the
    // reaction gives 30, in the same unit as the target thickness.
    const double depth = SignedRange(beam, e, settings_.target) - SignedRange(beam, reactionEnergy, settings_.target);
    const double result = TraverseIsolLayer(beam, settings_.target, depth);
    if (result < 0) {
      CountLoss(result);
      // Place mode 1 draws the spot where the projectile was lost, while mode 0 has no reaction
      // point to show.
      if (settings_.place == 1) return Point(horizontal, vertical);
      return kIsolLostBeforeDepth;
    }
    // eventRate_ was set by SampleReactionEnergy for this ray, and is added only if the ray
    // reached its depth.
    summedRate_ += eventRate_;
    if (settings_.place == 1) {
      CreateFragment();
      if (!(energy > 0)) {
        ++stopped_;
        return kIsolFragmentWithoutEnergy;
      }
      followed = &settings_.fragment;
      // Only the part of the target behind the reaction is left for the fragment to cross.
      const double rest = TraverseIsolLayer(*followed, settings_.target, targetThickness - depth);
      if (rest < 0) {
        CountLoss(rest);
        return Point(horizontal, vertical);
      }
    }
  }

  // In place mode 0 the ray still stands at the reaction depth; in the other modes it is at the
  // back of the target.
  if (OutsideTarget()) {
    ++escaped_;
    return kIsolOutside;
  }
  if (settings_.place == 0) return Point(horizontal, vertical);

  for (int i = 3; i < kIsolLayerCount; ++i) {
    if (!settings_.layerUsed[i]) continue;
    const double result = TraverseIsolLayer(*followed, settings_.layers[i], MassThickness(settings_.layers[i]));
    if (result < 0) {
      CountLoss(result);
      return Point(horizontal, vertical);
    }
  }
  // The radius is tested first, at the exit of the last layer, because Drift moves the ray.
  if (OutsideTarget() || Drift(settings_.targetToCatcher) < 0) {
    ++escaped_;
    return kIsolOutside;
  }
  if (std::hypot(position_.GetX(), position_.GetY()) > settings_.catcherRadius1) {
    ++escaped_;
    return kIsolOutsideCatcher;
  }

  const double result = TraverseIsolLayer(*followed, settings_.catcher, MassThickness(settings_.catcher));
  // A particle stopped within the catcher raises no counter, and that is what makes it count as
  // collected. One with energy left has passed through and escaped.
  if (result == static_cast<double>(kRayReacted)) {
    ++reacted_;
  } else if (energy > 0) {
    ++escaped_;
  } else {
    const double depth = position_.GetZ() - catcherStart_;
    // The allowed radius changes linearly from front to back: with radii 10 and 20 over 40 mm, a
    // stop 10 mm deep must lie within 12.5 mm.
    const double allowed = InterpolateLinear(0, settings_.catcherRadius1, ThicknessMm(settings_.catcher),
                                             settings_.catcherRadius2, depth);
    if (allowed < std::hypot(position_.GetX(), position_.GetY())) ++escaped_;
  }
  return Point(horizontal, vertical);
}

int MonteCarloIsolPlot::Point(double& horizontal, double& vertical) {
  double z = position_.GetZ();
  if (depthMap_) {
    const double first = depthMap_->GetXAt(0);
    const double last = depthMap_->GetXAt(depthMap_->GetN());
    // Depths beyond the map take its end values instead of being extrapolated.
    z = depthMap_->Interpolate(std::clamp(z, first, last), 2, false);
  }
  // The drawn depth replaces the real one in the ray, so this has to be the last step of an event.
  // R(X,Y,Z) uses it as well.
  position_.SetZ(z);
  const double x = position_.GetX();
  const double y = position_.GetY();
  const std::array<double, kIsolCoordinateCount> coordinates = {z, std::hypot(x, y), std::sqrt(x * x + y * y + z * z),
                                                                x, y};
  const std::array<int, 2> pair = IsolPlotPair(settings_.plot);
  horizontal = coordinates[pair[0]];
  vertical = coordinates[pair[1]];
  return 1;
}

void MonteCarloIsolPlot::ComputeEfficiencies() {
  if (events_ <= 0) {
    survived_ = efficiency_ = eventRate_ = 0;
    return;
  }
  const double n = events_;
  // With 1000 events, 100 reacted, 200 stopped and 50 escaped, 70 % survived and the efficiency is
  // 65 %.
  survived_ = 100 * (n - reacted_ - stopped_) / n;
  efficiency_ = 100 * (n - reacted_ - stopped_ - escaped_) / n;
  // The mean rate per event times the efficiency. The member is shared with ReactionEnergyTable,
  // so the next event overwrites this result.
  eventRate_ = summedRate_ * efficiency_ * 0.01 / n;
}

}  // namespace zefa
