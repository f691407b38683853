/*
 * Condenses the distributions held by a block into low, mean and high triples, and derives how
 * position depends on momentum at the target. The statistics functions read the distributions
 * already attached to the block or its upstream neighbour and write the summaries back into the
 * block. Target correlations come from the phase-space set of gTargetBlock instead, and a missing
 * target is tolerated.
 */
#include "beamline/distribution_summaries.h"

#include <cmath>
#include <utility>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "beamline/kinematic_distributions.h"

namespace zefa {

namespace {

inline constexpr double kSmallestMomentumSpread = 1e-50;  // MeV/c

DistributionSummary SummaryOf(distribution& d) {
  DistributionSummary s;
  d.PeakBounds(s.low, s.mean, s.high);
  return s;
}

DistributionSummary EnergySummaryOf(const Celement& nucleus, const distribution& momenta) {
  distribution energies(momenta);
  // The whole distribution is converted before its bounds are taken, so the mean is that of the
  // energy distribution and not the energy of the mean momentum.
  MomentumToEnergyDistribution(nucleus, momenta, energies);
  return SummaryOf(energies);
}

// End points (0 and N) of a coordinate; the key's grid values for the key.
std::pair<double, double> EndPoints(const distrFour& set, int coordinate, int n) {
  const distribution2& c = set.Coordinate(coordinate);
  // The key coordinate serves as the grid of the others, so its values are the abscissae; another
  // coordinate is read as a function of the key.
  if (coordinate == set.KeyIndex()) return {c.GetXAt(0), c.GetXAt(n)};
  return {c.GetValue(0), c.GetValue(n)};
}

// Orders the pair; true when it had to be swapped.
bool Order(std::pair<double, double>& pair) {
  if (pair.first <= pair.second) return false;
  std::swap(pair.first, pair.second);
  return true;
}

}  // namespace

void StoreComponentStatistics(BLOCK* block, const Celement& nucleus) {
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block->Plane(p);
    // The position, angle and momentum distributions are dereferenced without a test, so they must
    // exist before the call.
    plane.summaries[kBeforeSlitsSummary] = SummaryOf(*plane.positions);
    plane.summaries[kAfterSlitsSummary] = SummaryOf(*plane.centredPositions);
    plane.summaries[kExitAngleSummary] = SummaryOf(*plane.angles);
    // This overwrites an entrance angle summary stored earlier, so for a matter block
    // StoreEntranceAngleStatistics has to run afterwards if the upstream angles are wanted.
    if (block->IsMatter()) plane.summaries[kEntranceAngleSummary] = plane.summaries[kExitAngleSummary];
  }
  auto& summaries = block->MomentumSummaries();
  summaries[0] = EnergySummaryOf(nucleus, *block->EntranceMomentum());
  summaries[1] = SummaryOf(*block->EntranceMomentum());
  summaries[2] = EnergySummaryOf(nucleus, *block->ExitMomentum());
  summaries[3] = SummaryOf(*block->ExitMomentum());
}

void ClearComponentStatistics(BLOCK* block) {
  for (int p = 0; p < 2; ++p) block->Plane(p).summaries.fill(DistributionSummary{});
  block->MomentumSummaries().fill(DistributionSummary{});
}

void StoreEntranceAngleStatistics(BLOCK* block) {
  const BLOCK* previous = block->PrevEnabled();
  if (!previous) return;
  for (int p = 0; p < 2; ++p)
    if (previous->Plane(p).angles) block->Plane(p).summaries[kEntranceAngleSummary] = SummaryOf(*previous->Plane(p).angles);
}

void StoreTargetCorrelations(BLOCK* block) {
  if (!gTargetBlock) return;
  const distrFour& set = gTargetBlock->PhaseSpace();
  const int n = set.Coordinate(kXCoordinate).GetN();
  auto x = EndPoints(set, kXCoordinate, n);
  auto y = EndPoints(set, kYCoordinate, n);
  auto p = EndPoints(set, kMomentumCoordinate, n);
  // Ordering a pair loses its direction, so the sign keeps it. With x from 3 to -1 mm while p goes
  // from 100 to 110 MeV/c, x is stored as -1, 3, sx is -1 and the slope is -4 / 10 = -0.4.
  double sx = Order(x) ? -1 : 1;
  double sy = Order(y) ? -1 : 1;
  // A reversed momentum pair flips both slopes; if position was reversed as well, the two signs
  // cancel.
  if (Order(p)) {
    sx = -sx;
    sy = -sy;
  }
  const double spread = p.second - p.first;
  // Guards the division for a target with a single momentum, where no slope can be defined.
  const bool sloped = std::fabs(spread) > kSmallestMomentumSpread;
  block->TargetCorrelations() = {x.first,
                                 x.second,
                                 y.first,
                                 y.second,
                                 p.first,
                                 p.second,
                                 sloped ? sx * (x.second - x.first) / spread : kAbsentValue,
                                 sloped ? sy * (y.second - y.first) / spread : kAbsentValue};
}

void ResetTransmissionStatistics() {
  if (gTargetBlock)
    for (int gate = 0; gate < BLOCK_Cible::kGateCount; ++gate) gTargetBlock->GateStatistics(gate).Reset();
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) b->Statistics().Reset();
}

}  // namespace zefa
