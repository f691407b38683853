/*
 * Works out which nuclei a fragment makes in a secondary target and files them as records. The
 * keeper notes the fragment's energies at the block's entrance and exit, and Store turns them into
 * a producer record with a rate and curves. ProduceInSecondaryTarget then tries the nuclei with no
 * more protons or neutrons than the producer and adds a point for each one kept, gathered per
 * nucleus. The last two functions combine such points, weighted by rate. KeepEntrance and KeepExit
 * must have run for the same fragment and block before Store, which reads what they left.
 */
#include "engine/secondary_target_production.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/numeric_helpers.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "numerics/distribution.h"
#include "numerics/momentum_angle_weight.h"
#include "numerics/phase_space_set.h"
#include "reactions/fragment_velocity.h"
#include "beamline/kinematic_distributions.h"
#include "reactions/momentum_width.h"
#include "reactions/production_cross_section.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"
#include "settings/secondary_target_options.h"

namespace zefa {

namespace {

constexpr double kRangeSigmaFactor = 0.425531914893617;  // sigma of a rectangle of width 1 (about 1/sqrt(5.52))
constexpr double kLeastAngleSpread = 0.001;               // mrad
constexpr double kLargestAngleSpread = 1e10;              // mrad; larger widths are stored as 1000
constexpr double kReplacedAngleSpread = 1000;             // mrad
constexpr double kEmissionCutoff = 0.002;                 // of the largest weight
constexpr int kLastScanStep = 4000;                       // scan angle 0.001 k degrees
constexpr double kLeastWidth = 1e-6;  // MeV/u, keeps the working curves on a grid


// Energy of a momentum distribution's mean and the energy difference to mean + sigma.
std::pair<double, double> EnergyAndSpread(distribution* momenta, const Celement& nucleus) {
  // No curve or no width gives {0, 0}; for the exit, that zero energy makes Store return without a
  // record.
  if (!momenta || momenta->Sigma() <= 0) return {0, 0};
  const double mean = momenta->Mean(), sigma = momenta->Sigma();
  const double energy = NucleusEnergyFromMomentum(nucleus, mean, 0);
  return {energy, NucleusEnergyFromMomentum(nucleus, mean + sigma, 0) - energy};
}

// The emission-angle weight of the candidate made at e (MeV/u): angles in degrees.
class EmissionCurve {
 public:
  EmissionCurve(const Celement& nucleus, double energy) {
    double parallel = 0;
    // This call also fills `parallel`, so it has to come before the squares are taken.
    const double transverse = TransverseMomentumWidth(nucleus, false, parallel);
    mass_ = nucleus.GetAtomicMass();
    parallel2_ = parallel * parallel;
    transverse2_ = transverse * transverse;
    // The energy is per nucleon, so A turns it into the total kinetic energy that Weight passes
    // on.
    kinetic_ = energy * nucleus.GetA();
    parallel_ = parallel;
  }
  double Weight(double degrees) const {
    return MomentumAngleWeight(mass_, parallel2_, transverse2_, kinetic_, degrees * kDegToRad);
  }
  double ParallelWidth() const { return parallel_; }
  // The first scan angle (degrees, 0.001 k from k = 10 in steps of `step`) whose
  // weight falls below `fraction` of the largest one seen; the last one else.
  double AngleBelow(double fraction, int step) const {
    double largest = 0, angle = 0;
    for (int k = 10; k <= kLastScanStep; k += step) {
      angle = 0.001 * k;
      const double w = Weight(angle);
      // The maximum is updated before the test, so a point that sets a new maximum cannot end the
      // scan. With fraction 0.5 and a largest weight of 8, the scan stops at the first weight
      // below 4; if none falls that low, it returns 4 degrees.
      largest = std::max(largest, w);
      if (w < fraction * largest) break;
    }
    return angle;
  }

 private:
  double mass_ = 0;
  double parallel2_ = 0;
  double transverse2_ = 0;
  double kinetic_ = 0;
  double parallel_ = 0;
};

// Energies of one candidate made by the producer in the block.
struct CandidateEnergies {
  double front = 0;   // E_f: made at the entrance, after all of the block
  double back = 0;    // E_b: made at the exit
  double middle = 0;  // e_c: made at the middle
  double spread = 0;  // F
  double Mean() const { return (front + back) / 2; }
  // Either end can have the higher energy, depending on whether producer or candidate loses more
  // in the material, hence the absolute value.
  double Width() const { return std::fabs(back - front); }
};

CandidateEnergies EnergiesOf(const Celement& candidate, const P2calc& producer, const Compound& material,
                             double thickness, const EmissionCurve& emission) {
  // The velocity ratio is taken relative to gProjectile, so the producer must already stand in as
  // the projectile, as ProduceInSecondaryTarget arranges.
  const auto made = [&](double e) {
    return EnergyAtVelocityRatio(e, FragmentVelocityRatio(*gProjectile, candidate, e, false));
  };
  const double entrance = producer.entranceEnergy;
  CandidateEnergies e;
  e.front = SignedResidualEnergy(candidate, made(entrance), material, thickness);
  e.back = made(SignedResidualEnergy(producer, entrance, material, thickness));
  const double w = ResidualEnergy(producer, entrance, material, thickness / 2);
  e.middle = made(w);
  const double p = NucleusMomentumFromEnergy(candidate, e.middle, 0);
  // The parallel width belongs to the moving frame; gamma carries it into the laboratory before it
  // is added to the momentum. With gamma 1.1, a width of 200 MeV/c becomes 220, and the energy
  // gained by that step is the reaction's part of the spread.
  const double reaction =
      NucleusEnergyFromMomentum(candidate, p + emission.ParallelWidth() * GammaFromEnergy(e.middle), 0) - e.middle;
  double producerStraggling = 0, candidateStraggling = 0;
  // Production is placed at the middle, so the producer straggles over the first half of the block
  // and the candidate over the second.
  if (w > 0) {
    producerStraggling = EnergyStraggling(producer, entrance, material, thickness / 2, -1, -1);
    candidateStraggling = EnergyStraggling(candidate, w, material, thickness / 2, -1, -1);
  } else {
    // The producer stops before the middle: the candidate from its energy when made at the entrance.
    candidateStraggling = EnergyStraggling(candidate, made(entrance), material, thickness, -1, -1);
  }
  e.spread = RootSumSquares(producerStraggling, candidateStraggling, reaction);
  return e;
}

// The candidate's energy curve: the producer's entrance curve folded with the
// energy range of the block and the straggling. False when nothing is left above 0.
bool FoldEnergyCurve(const P2calc& producer, const CandidateEnergies& e, distribution& curve, double& kept) {
  const int points = gSecondaryTargetOptions.points;
  // The floors keep the grids below from shrinking to zero width when there is no straggling or
  // both ends give the same energy.
  const double spread = std::max(e.spread, kLeastWidth), width = std::max(e.Width(), kLeastWidth);
  distribution straggling(0.0, 1.0, points, "MeV/u", "strag");
  straggling.SetGaussian(-3 * spread, 3 * spread, 0, spread);
  // Folding adds the means, so the rectangle is centred on an energy difference. With an entrance
  // energy of 100 and ends at 70 and 74, the shift is -28, and a curve centred on 100 moves to 72.
  const double shift = e.Mean() - producer.entranceEnergy;
  distribution loss(shift - width, shift + width, points, "MeV/u", "e_loss");
  loss.SetRectangle(width, shift);
  distribution* source = producer.curves ? producer.curves->Slot(kEnergySlot) : nullptr;
  distribution entranceCurve(0.0, 1.0, points);
  // A producer without an energy curve gets a Gaussian from its mean and sigma. It is declared
  // outside this branch because `source` still points to it during the folding.
  if (!source) {
    const double sigma = std::max(producer.entranceEnergySigma, kLeastWidth);
    entranceCurve.SetGaussian(-3 * sigma, 3 * sigma, producer.entranceEnergy, sigma);
    source = &entranceCurve;
  }
  distribution* parts[] = {source, &loss, &straggling};
  curve = distribution(0.0, 1.0, points, "MeV/u", "result");
  curve.Convolve(3, parts, kInterpolateSpline, false, 1);
  double mean = 0, sigma = 0, maximum = 0, xOfMax = 0;
  curve.StatisticsOfPositivePart(kept, mean, sigma, maximum, xOfMax);
  if (kept <= 0) return false;
  // Part of the curve lies at or below zero energy, meaning nuclei that do not leave the block.
  // The new grid starts just above zero and cuts that part off; the caller lowers the rate by
  // `kept`.
  if (kept < 1) curve.Rebin(0.001, curve.GetXmax(), kOrderLinear, false);
  return true;
}

// The angle curve of a candidate: the emission weight up to its cut-off folded
// with the straggling Gaussian; mrad.
void AngleCurve(const EmissionCurve& emission, double straggling, distribution& curve) {
  const int points = gSecondaryTargetOptions.points;
  // The scan works in degrees and the curve in mrad: 0.5 degrees becomes 8.73 mrad.
  const double cutoff = emission.AngleBelow(kEmissionCutoff, 10) * kDegToRad * 1000;
  distribution weight(-cutoff, cutoff, points, "mrad");
  // The weight depends on the size of the angle alone, so the absolute value mirrors it to the
  // negative side.
  for (int i = 0; i <= weight.GetN(); ++i)
    weight.PutValue(i, emission.Weight(std::fabs(weight.GetX(i)) / 1000 / kDegToRad));
  distribution gaussian(0.0, 1.0, points, "mrad");
  gaussian.SetGaussian(-3 * straggling, 3 * straggling, 0, straggling);
  distribution* parts[] = {&weight, &gaussian};
  curve = distribution(0.0, 1.0, points, "mrad");
  curve.Convolve(2, parts, kInterpolateSpline, false, 1);
}

// The point of a candidate, or none when it is dropped.
std::optional<P2D> DescribeCandidate(const Celement& candidate, const P2calc& producer, BLOCK_Compound& block,
                                     double rate, double crossSection) {
  const SecondaryTargetOptions& options = gSecondaryTargetOptions;
  const Compound& material = block.Material();
  const double thickness = block.MaterialThickness();
  const double entrance = producer.entranceEnergy;
  const EmissionCurve emission(candidate, ResidualEnergy(producer, entrance, material, thickness / 2));
  const CandidateEnergies e = EnergiesOf(candidate, producer, material, thickness, emission);

  P2D point(&producer, rate, e.Mean(), 0, crossSection);
  // Method 1 describes the candidate by mean and sigma only; otherwise it gets full curves, and
  // `point.curves` tells the two cases apart further down.
  if (options.method == 1) {
    if (e.Mean() <= 0) return std::nullopt;
    // The independent widths add in quadrature: a spread of 3, an entrance sigma of 4 and an
    // energy range of 10 give sqrt(9 + 16 + 18.1) = 6.57.
    point.energySigma = RootSumSquares(e.spread, producer.entranceEnergySigma, kRangeSigmaFactor * e.Width());
  } else {
    distribution curve(0.0, 1.0, options.points);
    double kept = 0;
      if (!FoldEnergyCurve(producer, e, curve, kept)) return std::nullopt;
      // The cap at 1 stops rounding in the folded curve from raising the rate. A rate of 10 with
      // 0.8 kept becomes 8, which is why the threshold is tested again below.
      point.rate *= std::min(kept, 1.0);
    point.crossSection *= std::min(kept, 1.0);
    if (point.rate <= options.threshold) return std::nullopt;
    double mean = 0, sigma = 0, maximum = 0, xOfMax = 0, fraction = 0;
    // The statistics are taken afresh because the curve may have been cut and rebinned since the
    // first pass.
    curve.StatisticsOfPositivePart(fraction, mean, sigma, maximum, xOfMax);
    point.energy = mean;
    point.energySigma = sigma;
    // Starting from a copy of the producer's curves carries over the slots that are not replaced
    // here, such as the positions.
    point.curves = producer.curves ? std::make_unique<Trans2block>(*producer.curves) : std::make_unique<Trans2block>(true);
    point.curves->SetSlot(curve, kEnergySlot);
  }
  // RecordMomentumDistribution builds its energy grid from these limits, so they are widened by
  // the entrance sigma and the lower one is held at 0 or above.
  point.energyLow = std::max(std::min(e.front, e.back) - producer.entranceEnergySigma, 0.0);
  point.energyHigh = std::max(e.front, e.back) + producer.entranceEnergySigma;

  // As with the energy, each nucleus straggles over half of the block. The lower bound keeps the
  // Gaussian in AngleCurve from having zero width.
  const double straggling =
      std::max(RootSumSquares(AngularStraggling(producer, entrance, material, thickness / 2, -1),
                   AngularStraggling(candidate, e.middle, material, thickness / 2, -1)),
               kLeastAngleSpread);
  const double halfMaximum = emission.AngleBelow(0.5, 2) * kDegToRad * 1000;  // mrad
  // The half-maximum angle is doubled to a full width and then turned into a sigma: 8.73 mrad
  // gives 17.45 / 2.355 = 7.41 mrad before the straggling is added.
  double sigma = RootSumSquares(2 * halfMaximum / kFwhmPerSigma, straggling);
  if (sigma > kLargestAngleSpread) sigma = kReplacedAngleSpread;
  point.angleSigmaX = point.angleSigmaY = sigma;
  // Emission is the same in both planes, so one curve fills both slots.
  if (point.curves) {
    distribution angles(0.0, 1.0, options.points);
    AngleCurve(emission, straggling, angles);
    point.curves->SetSlot(angles, kAngleXSlot);
    point.curves->SetSlot(angles, kAngleYSlot);
  }
  return point;
}

}  // namespace

bool InProductionWindow(const NucleusRange& window, int Z, int N) {
  return std::min(window.firstZ, window.lastZ) <= Z && Z <= std::max(window.firstZ, window.lastZ) &&
         std::min(window.firstN, window.lastN) <= N && N <= std::max(window.firstN, window.lastN);
}

int ProductionIndexOf(BLOCK& block) {
  if (!IsEnabledMatter(&block)) return -1;
  // Matter index 1 becomes list 0; an index of 0 falls to -1 and is rejected, as is one beyond the
  // last list.
  const int index = MatterIndexOf(&block) - 1;
  return index >= 0 && index < kProductionBlockCount ? index : -1;
}

int ProduceInSecondaryTarget(D2calcArray& list, const P2calc& producer, BLOCK_Compound& block) {
  const SecondaryTargetOptions& options = gSecondaryTargetOptions;
  const int velocity = gOptions->VelocityMethod, momentum = gOptions->MomentumMethod;
  // Velocity methods 3 and 4 are replaced by 1, and momentum method 3 by 0, while the products are
  // made. The guards put the old settings back on leaving the function.
  ScopedValue<int> velocityMethod(gOptions->VelocityMethod, velocity == 3 || velocity == 4 ? 1 : velocity);
  ScopedValue<int> momentumMethod(gOptions->MomentumMethod, momentum == 3 ? 0 : momentum);
  // `beam` must be declared before the guard that points gProjectile at it: locals are destroyed
  // in reverse order, so the pointer is restored before `beam` is gone.
  Cproj beam(producer.GetZ(), producer.GetN(), producer.GetQ(), producer.entranceEnergy, producer.rate, kPps);
  ScopedValue<Cproj*> projectile(gProjectile, &beam);

  const double atoms = block.Material().AtomsPerMillibarn();
  EPAX model;
  int added = 0;
  for (int Z = producer.GetZ(); Z >= 1; --Z) {
    for (int N = producer.GetN(); N >= 0; --N) {
      // These cheap tests come first so that the cross section is computed only for nuclei in the
      // chart, inside the window and different from the producer.
      if (NuclideStateAt(Z, N) <= 0 || (Z == producer.GetZ() && N == producer.GetN()) ||
          !InProductionWindow(options.daughterRange, Z, N))
        continue;
      const Celement candidate(Z, N, Z);
      const double crossSection = model.CrossSectionInMaterial(candidate, producer, block.Material());
      // Thin-target rate: 1e5 pps x 10 mb x 1e-4 atoms per mb gives 100 pps.
      const double rate = producer.rate * crossSection * atoms;
          if (rate <= options.threshold) continue;
      const std::optional<P2D> point = DescribeCandidate(candidate, producer, block, rate, crossSection);
      if (!point) continue;
      // A nucleus has one record per list, and points from further producers are added to the same
      // record.
      D2calc* record = list.Find(candidate);
      if (!record) record = &list.Add(D2calc(candidate));
      record->AddPoint(*point);
      ++added;
    }
  }
  return added;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ProductionRecordKeeper::ProductionRecordKeeper() = default;
ProductionRecordKeeper::~ProductionRecordKeeper() = default;

void ProductionRecordKeeper::KeepEntrance(BLOCK& block, const Ccalc& fragment) {
  std::tie(entranceEnergy_, entranceSigma_) = EnergyAndSpread(block.EntranceMomentum(), fragment);
  entranceCurve_ = std::make_unique<distribution>(0.0, 1.0, -1, "MeV/u");
  if (block.EntranceMomentum()) MomentumToEnergyDistribution(fragment, *block.EntranceMomentum(), *entranceCurve_);
  phaseSpace_ = std::make_unique<distrFour>(gTargetBlock->PhaseSpace());
}

void ProductionRecordKeeper::KeepExit(BLOCK& block, const Ccalc& fragment) {
  std::tie(exitEnergy_, exitSigma_) = EnergyAndSpread(block.ExitMomentum(), fragment);
}

int ProductionRecordKeeper::Store(int index, BLOCK& block, const Ccalc& fragment, int stage, double production) {
  if (exitEnergy_ <= 0) return 0;
  // A fragment that itself comes from a secondary target produces further only when the tertiary
  // option is 1.
  if (fragment.GetMechanism() >= kSecondaryTarget1 && gSecondaryTargetOptions.tertiary != 1) return 0;
  P2calcArray& records = gP2calcLists[index];
  P2calc record(fragment, fragment.GetMechanism(), stage + 1);
  // A fragment already on the list is not stored twice, which would count its products again.
  if (records.Contains(record)) return 0;
  double transmission = 1;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    const int column = b->FirstResultColumn();
    if (column >= 0 && column < fragment.GetResultCount()) transmission *= fragment.GetResult(column);
    // The break follows the multiplication, so the block's own transmission is part of the
    // product.
    if (b == &block) break;
  }
  // A block without result columns has a first column of -1, which gives 5 here and fails the
  // test, leaving the charge ratio at 1.
  const int chargeColumn = block.FirstResultColumn() + 6;
  const double charge = chargeColumn > 5 && chargeColumn < fragment.GetResultCount() ? fragment.GetResult(chargeColumn) : 1;
  // Takes the block's charge ratio back out of the product: 0.6 with a ratio of 0.75 becomes 0.8.
  // A ratio of zero is not divided by.
  if (charge > 0) transmission /= charge;
  const double rate = transmission * gProjectile->GetIntensity(kPps) * production;
  if (rate <= std::max(gSecondaryTargetOptions.threshold, gOptions->DisplayThreshold)) return 0;

  record.strippedEnergy = fragment.GetResult(kSlotEnergyAfterTarget);
  record.strippedEnergySigma = fragment.GetResult(kSlotEnergyDeviation);
  record.stage = stage;
  record.rate = rate;
  record.entranceEnergy = entranceEnergy_;
  record.entranceEnergySigma = entranceSigma_;
  record.exitEnergy = exitEnergy_;
  record.exitEnergySigma = exitSigma_;
  record.curves = std::make_unique<Trans2block>(true);
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    if (plane.angles) {
      (p == 0 ? record.angleSpreadX : record.angleSpreadY) = plane.angles->Sigma();
      record.curves->SetSlot(*plane.angles, p == 0 ? kAngleXSlot : kAngleYSlot);
    }
    if (plane.centredPositions) record.curves->SetSlot(*plane.centredPositions, p == 0 ? kPositionXSlot : kPositionYSlot);
  }
  if (gSecondaryTargetOptions.method == 2) {
    const double sigma = std::max(exitSigma_, kLeastWidth);
    distribution gaussian(0.0, 1.0, -1, "MeV/u");
    gaussian.SetGaussian(-4 * sigma, 4 * sigma, exitEnergy_, sigma);
    record.curves->SetSlot(gaussian, kEnergySlot);
    if (record.curves->PhaseSpace() && phaseSpace_) record.curves->PhaseSpace()->Assign(*phaseSpace_);
  } else if (entranceCurve_) {
    record.curves->SetSlot(*entranceCurve_, kEnergySlot);
  }
  // The record goes into the list before its products are made, because each point is given the
  // address of its producer, and the local record does not outlive this call.
  P2calc& stored = records.Add(std::move(record));
  // The cast is unchecked and `index` is used as it comes, so callers should pass the index that
  // ProductionIndexOf gave for this same block, and not -1.
  stored.links = ProduceInSecondaryTarget(gD2calcLists[index], stored, static_cast<BLOCK_Compound&>(block));
  return stored.links;
}

void RecordMomentumDistribution(const D2calc& record, const Celement& nucleus, distribution& momenta) {
  double low = kSearchMinStart, high = kSearchMaxStart;
  for (const P2D& point : record.Points()) {
    low = std::min(low, point.energyLow);
    high = std::max(high, point.energyHigh);
  }
  // Without usable limits the grid spans four spreads around the mean energy; the small addition
  // keeps it from having zero width when the spread is 0.
  if (low >= high) {
    low = std::max(record.MeanEnergy() - 4 * record.EnergySpread(), 0.0);
    high = record.MeanEnergy() + 4 * record.EnergySpread() + kLeastWidth;
  }
  distribution energies(low, high, -1, "MeV/u");
  for (const P2D& point : record.Points()) {
    distribution* curve = point.curves ? point.curves->Slot(kEnergySlot) : nullptr;
    for (int i = 0; i <= energies.GetN(); ++i) {
      const double x = energies.GetX(i);
      double value = 0;
      if (curve) {
        value = curve->Interpolate(x, kOrderLinear, false);
      } else if (point.energySigma > 0) {
        const double u = (x - point.energy) / point.energySigma;
        value = std::exp(-u * u / 2) / point.energySigma;
      }
      // Interpolation may dip below zero, so negative values are cut to 0. A point with neither
      // curve nor sigma adds nothing.
      energies.AddValue(i, point.rate * std::max(value, 0.0));
    }
  }
  EnergyToMomentumDistribution(nucleus, energies, momenta, false);
}

double RecordAngleSpread(const D2calc& record, int plane) {
  double weight = 0, sum = 0;
  for (const P2D& point : record.Points()) {
    const double s = plane == 0 ? point.angleSigmaX : point.angleSigmaY;
    weight += point.rate;
    // Squares are averaged, so wide points count for more: equal rates with spreads of 1 and 7
    // mrad give sqrt(50 / 2) = 5, not 4.
    sum += point.rate * s * s;
  }
  return weight > 0 ? std::sqrt(sum / weight) : 0;
}

}  // namespace zefa
