/*
 * Turns the traces of one nucleus into the axis distribution of a Monte Carlo cell.
 * IdQuantitiesOfTrace first puts each trace into a table indexed by quantity code. BuildIdCellAxis
 * then gives every transmitted point an axis value, either its own position or one read from an
 * energy map through the traces. What the points' spread does not cover is returned as two extra
 * widths.
 */
#include "plot/ident_cell_axis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/fragment_trace.h"
#include "foundation/constants.h"
#include "numerics/phase_space_set.h"

namespace zefa {

IdQuantities IdQuantitiesOfTrace(const FragmentTrace& t, int Z, bool withZ, double zFactor) {
  IdQuantities q;
  // Quantities that are not put below keep the absent mark, as Z does without withZ; EnergyMap and
  // the width step test for it.
  q.values.fill(kAbsentValue);
  q.widths.fill(kAbsentValue);
  auto put = [&](int code, double value, double width) { q.values[code] = value, q.widths[code] = width; };
  put(kIdTke, t.tke, t.tkeSigma);
  put(kIdEnergyLoss, t.dE, t.dESigma);
  put(kIdEnergyLoss2, t.dE2, t.dE2Sigma);
  put(kIdTimeOfFlight, t.tof, t.tofSigma);
  put(kIdX, t.xMean, t.xSigma);
  put(kIdX2, t.x2Mean, t.x2Sigma);
  put(kIdY, t.yMean, t.ySigma);
  put(kIdMassOverQ, t.massOverQ, t.massOverQSigma);
  put(kIdRange, t.tkeRange, t.tkeRangeSigma);
  put(kIdMassMinus2Q, t.massMinus2Q,
      MassMinusChargeWidth(2, t.tke, t.tkeSigma, t.massOverQ, t.massOverQSigma, t.massMinus2Q));
  put(kIdMassMinus3Q, t.massMinus3Q,
      MassMinusChargeWidth(3, t.tke, t.tkeSigma, t.massOverQ, t.massOverQSigma, t.massMinus3Q));
  if (withZ) {
    // The order follows ZSpreads: first velocity spread, energy-loss spread, second velocity
    // spread. The full dE width goes to ZWidth separately.
    const ZSpreads spreads{t.tofBetaSigmaSpread, t.dESigmaNoLines, t.tofBetaSigmaResolution};
    put(kIdZ, zFactor > 0 ? ZFromEnergyLoss(t.tofBeta, t.dE, zFactor) : Z,
        ZWidth(Z, t.tofBeta, t.dE, t.dESigma, spreads));
  }
  return q;
}

namespace {

bool Measured(double v) { return v != kAbsentValue; }

// The quantity at energy e, linear between the neighbouring traces and beyond
// the outer ones; the nominal value when a trace did not measure it.
class EnergyMap {
 public:
  // The nominal value is read before any check, so traces must not be empty and nominal must be a
  // valid index.
  EnergyMap(std::span<const IdTracedEnergy> traces, std::size_t nominal, int code)
      : traces_(traces), code_(code), nominal_(traces[nominal].quantities.values[code]) {
    // A single absent value makes the whole map constant, since interpolating towards the absent
    // mark would give meaningless numbers.
    for (const IdTracedEnergy& t : traces)
      if (!Measured(t.quantities.values[code])) constant_ = true;
    if (traces.size() < 2 || traces.back().energy == traces.front().energy) constant_ = true;
  }
  double At(double e) const {
    if (constant_) return nominal_;
    // Stops at the last pair at the latest, so energies outside the traces extend the outer
    // segment. With traces at 90, 100 and 110, e = 120 uses the line through 100 and 110.
    std::size_t s = 0;
    while (s + 2 < traces_.size() && traces_[s + 1].energy < e) ++s;
    const IdTracedEnergy& a = traces_[s];
    const IdTracedEnergy& b = traces_[s + 1];
    // Two neighbouring traces of equal energy would divide by zero below.
    if (b.energy == a.energy) return a.quantities.values[code_];
    const double va = a.quantities.values[code_], vb = b.quantities.values[code_];
    return va + (e - a.energy) * (vb - va) / (b.energy - a.energy);
  }
  // The mean slope over all traces (quantity per MeV/u).
  double Slope() const {
    if (constant_) return 0;
    const IdTracedEnergy& a = traces_.front();
    const IdTracedEnergy& b = traces_.back();
    return (b.quantities.values[code_] - a.quantities.values[code_]) / (b.energy - a.energy);
  }

 private:
  std::span<const IdTracedEnergy> traces_;
  int code_;
  double nominal_;
  bool constant_ = false;
};

// Both X and X2 read the x coordinate; only Y reads y.
int IdentPositionCoordinate(int code) { return code == kIdY ? kYCoordinate : kXCoordinate; }

}  // namespace

IdCellAxis BuildIdCellAxis(const distrFour& captured, std::span<const IdTracedEnergy> traces, std::size_t nominal,
                           int code, bool positionsFromSet) {
  // Intensity, energy and position are read at the same index j, so one j means the same point of
  // the set in all of them.
  const distribution2& intensity = captured.Coordinate(kIntensityCoordinate);
  const distribution2& energy = captured.Coordinate(kEnergyCoordinate);
  const distribution2* position = positionsFromSet ? &captured.Coordinate(IdentPositionCoordinate(code)) : nullptr;
  const EnergyMap map(traces, nominal, code);
  const int n = intensity.GetN();
  // The set's energies are taken as deviations from its mean, added to the
  // nominal trace's energy: the set and the trace may see the block at
  // different depths.
  double sum = 0, meanEnergy = 0, step = 0;
  int steps = 0;
  for (int j = 0; j <= n; ++j) {
    const double w = intensity.GetValue(j);
    if (w <= 0) continue;
    sum += w, meanEnergy += w * energy.GetValue(j);
    // Only steps between two neighbouring points with intensity count, so gaps in the set do not
    // widen the mean energy bin.
    if (j < n && intensity.GetValue(j + 1) > 0) step += std::fabs(energy.GetValue(j + 1) - energy.GetValue(j)), ++steps;
  }
  if (sum > 0) meanEnergy /= sum;
  // With a set mean of 98 and a nominal trace at 100, a point at 97 is looked up at 99.
  const double shift = traces[nominal].energy - meanEnergy;
  std::vector<double> xs(n + 1, traces[nominal].quantities.values[code]);
  double mean = 0, meanSquare = 0;
  for (int j = 0; j <= n; ++j) {
    const double w = intensity.GetValue(j);
    if (w <= 0) continue;  // points without intensity stay at the nominal value
    xs[j] = position ? position->GetValue(j) : map.At(energy.GetValue(j) + shift);
    mean += w * xs[j], meanSquare += w * xs[j] * xs[j];
  }
  // Copies the intensity as the weights; only its x values are replaced.
  IdCellAxis cell{intensity, 0, 0};
  cell.axis.SetXValues(xs.data());
  cell.axis.SortByX();  // the sampler reads the axis as a quantile function
  // The mean energy bin times the slope: 0.2 MeV/u at 0.5 per MeV/u gives 0.1. Positions come
  // directly from the set and keep 0.
  if (!position && steps > 0) cell.width1 = std::fabs(map.Slope()) * step / steps;
  const double width = traces[nominal].quantities.widths[code];
  if (Measured(width) && width > 0) {
    // The variance the points already have; the limit at 0 absorbs rounding when they all lie at
    // nearly the same value.
    const double carried = sum > 0 ? std::max(meanSquare / sum - (mean / sum) * (mean / sum), 0.0) : 0.0;
    // Subtracts in quadrature so that no spread is counted twice: a width of 5 with a carried
    // variance of 9 and no bin width leaves 4. If the points are already wider than the trace's
    // width, nothing is added.
    cell.width2 = std::sqrt(std::max(width * width - carried - cell.width1 * cell.width1, 0.0));
  }
  return cell;
}

}  // namespace zefa
