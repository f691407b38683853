/*
 * Gathers the points at which a daughter nucleus was produced in a block and folds them into one
 * combined beam description. A D2calc collects P2D points through AddPoint, each holding a
 * non-owning pointer to its P2calc parent. FillDistributions then mixes the points' means and
 * spreads by rate; depending on the global method setting it first merges their phase-space sets,
 * or afterwards replaces the params by those of summed curves. FitCoordinateLine straightens the
 * merged coordinates, and the array classes answer sums and look-ups over the records. Parents
 * must outlive the points, because several of these paths read through that pointer.
 */
#include "foundation/production_records.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/calculated_fragment.h"
#include "foundation/least_squares_fit.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "numerics/phase_space_set.h"
#include "settings/secondary_target_options.h"

namespace zefa {

namespace {

constexpr int kDefaultProducerZ = 14;
constexpr int kNormalizeIntegral = 2;   // SumWeighted: each part's integral := its weight
constexpr double kGaussianSigmas = 3;   // extent of a point's energy Gaussian and of its grid
constexpr double kPointGaussianSigmas = 4;  // extent of the Gaussian of a point without curves
constexpr double kGridInset = 0.01;     // of a grid step, at both ends of the abscissa

// The point's summary of slot s: its record's params, or for a point without
// record its own energy and its angle spreads (when given); null otherwise.
const GaussParams* PointParams(const P2D& point, int s, GaussParams& own) {
  // When the point has curves, their params win over the energy and angle fields of the point
  // itself. Otherwise the result points into `own`, which has to live as long as the result is
  // used.
  if (point.curves) return &point.curves->Params(s);
  if (s == kEnergySlot) {
    own.Set(point.energy, point.energySigma, point.energyLow, point.energyHigh);
    return &own;
  }
  if (s != kAngleXSlot && s != kAngleYSlot) return nullptr;
  const double sigma = s == kAngleXSlot ? point.angleSigmaX : point.angleSigmaY;
  // Without a positive spread the slot counts as not described. A spread of 2 mrad gives the range
  // -6 to 6.
  if (sigma <= 0) return nullptr;
  own.Set(0, sigma, -kGaussianSigmas * sigma, kGaussianSigmas * sigma);
  return &own;
}

// What one point's phase-space set gives at the grid points of the combined set.
struct PointOnGrid {
  // One value per grid index 0..n; q is the transverse coordinate that is not the key.
  std::vector<double> intensity, energy, lower, upper, q;
};

}  // namespace

P2calc::P2calc() : Creglage(kDefaultProducerZ, -1, -1) {}

// The min keeps the comparison within the charge states this record holds when `stages` is larger.
bool P2calc::Matches(const P2calc& other) const {
  return IsSameNucleus(other) && mechanism == other.mechanism &&
         SameLeadingChargeStates(other, std::min(stages, GetChargeStateCount()));
}

// The record is allocated at construction because Transmission() dereferences it without a check.
D2calc::D2calc(const Celement& nucleus) : Celement(nucleus), trans_(std::make_unique<Trans2block>(true)) {}

// Updates the mean in place: total 2 at 10 mb plus a point of rate 1 at 40 mb gives (20 + 40) / 3
// = 20 mb. When the new total is not positive, the cross section keeps its old value. Growing the
// vector may move the points, so a pointer from Strongest() must not be kept across this call.
void D2calc::AddPoint(P2D point) {
  const double weight = total + point.rate;
  if (weight > 0) crossSection = (crossSection * total + point.crossSection * point.rate) / weight;
  total = weight;
  points_.push_back(std::move(point));
}

const P2D* D2calc::Strongest() const {
  const P2D* strongest = nullptr;
  for (const P2D& point : points_)
    if (point.rate > (strongest ? strongest->rate : 0)) strongest = &point;
  return strongest;
}

double D2calc::MeanEnergy() const {
  double weight = 0, sum = 0;
  for (const P2D& point : points_) {
    weight += point.rate;
    sum += point.rate * point.energy;
  }
  return weight > 0 ? sum / weight : 0;
}

double D2calc::EnergySpread() const {
  double weight = 0, sum = 0;
  for (const P2D& point : points_) {
    weight += point.rate;
    sum += point.rate * (point.energy * point.energy + point.energySigma * point.energySigma);
  }
  if (weight <= 0) return 0;
  const double mean = MeanEnergy();
  // Two points of equal rate at 100 and 104, each with sigma 3, give 10417 - 10404 = 13 and so a
  // spread of about 3.6. The clamp stops a rounding error from putting a negative number under the
  // root.
  return std::sqrt(std::max(sum / weight - mean * mean, 0.0));
}

// Recomputes from the points what AddPoint keeps as running values; without rate the previous
// cross section stays.
double D2calc::SumWeights() {
  total = 0;
  double weighted = 0;
  for (const P2D& point : points_) {
    total += point.rate;
    weighted += point.rate * point.crossSection;
  }
  if (total > 0) crossSection = weighted / total;
  return total;
}

double D2calc::FillDistributions(bool rebuild) {
  if (rebuild) matrix_.reset();
  total = crossSection = energyMean = energySigma = widthX = widthY = 0;
  const int method = gSecondaryTargetOptions.method;
  // The merge works with its own sum of rates, as the totals are still zero here. An early return
  // from it does not stop the mixture below.
  if (method == kDispersionMethod) CombinePhaseSpaces(rebuild);

  double weighted = 0;
  std::array<double, kTransmissionSlots> sumMean{}, sumSigma2{};
  std::array<bool, kTransmissionSlots> present{};
  std::array<double, kTransmissionSlots> low, high;
  // The starts are crossed, so the first described range replaces both ends.
  low.fill(kSearchMinStart);
  high.fill(kSearchMaxStart);
  for (const P2D& point : points_) {
    const double w = point.rate;
    total += w;
    weighted += w * point.crossSection;
    for (int s = 0; s < kTransmissionSlots; ++s) {
      GaussParams own;
      const GaussParams* p = PointParams(point, s, own);
      if (!p) continue;
      present[s] = true;
      low[s] = std::min(low[s], p->low);
      high[s] = std::max(high[s], p->high);
      sumMean[s] += w * p->mean;
      sumSigma2[s] += w * p->sigma * p->sigma;
    }
  }
  // A slot no point describes is not known: no made-up spread.
  for (int s = 0; s < kTransmissionSlots; ++s)
    if (!present[s]) trans_->Params(s).Set(0, 0, 0, 0);
  if (total > 0) {
    crossSection = weighted / total;
    // Every method: the mixture of the points' means and widths; the
    // "Distribution" method then takes what its summed curves give.
    for (int s = 0; s < kTransmissionSlots; ++s) {
      if (!present[s]) continue;
      GaussParams& params = trans_->Params(s);
      // Stored before the loop below, which measures each point's distance from it.
      params.mean = sumMean[s] / total;
      double spreadOfMeans = 0;
      for (const P2D& point : points_) {
        GaussParams own;
        if (const GaussParams* p = PointParams(point, s, own))
          spreadOfMeans += point.rate * (p->mean - params.mean) * (p->mean - params.mean);
      }
      // The variance is that of the means plus the mean of the variances. Rates 1 and 3 with means
      // 10 and 14 and sigma 1 give mean 13, (9 + 3) / 4 + 1 = 4 and so sigma 2. The range is the
      // envelope of the points' ranges, whatever their rates.
      params.Set(params.mean, std::sqrt(spreadOfMeans / total + sumSigma2[s] / total), low[s], high[s]);
    }
    energyMean = trans_->Params(kEnergySlot).mean;
    energySigma = trans_->Params(kEnergySlot).sigma;
  }
  // Without a point of positive rate, or when the strongest one has no producer, both widths stay
  // at the 0 set above.
  if (const P2D* strongest = Strongest(); strongest && strongest->producer) {
    widthX = strongest->producer->widthX;
    widthY = strongest->producer->widthY;
  }
  // Has to follow the mixture, because it overwrites the params and the energy written there.
  if (method == kDistributionMethod && total > 0) SumPointCurves();
  return total;
}

bool D2calc::SumSlotCurves(int s) {
  distribution* sum = trans_->Slot(s);
  if (!sum) return false;
  std::vector<const distribution*> parts;
  std::vector<double> weights;
  std::vector<std::unique_ptr<distribution>> gaussians;
  for (const P2D& point : points_) {
    // A point whose curves lack this slot is left out instead of entering as a Gaussian, since
    // PointParams is asked only when the point has no curves at all.
    const distribution* part = point.curves ? point.curves->Slot(s) : nullptr;
    GaussParams own;
    const GaussParams* p = point.curves ? nullptr : PointParams(point, s, own);
    if (p) {
      // Without curves the point enters as the Gaussian of its mean and spread.
      auto& gaussian = gaussians.emplace_back(std::make_unique<distribution>(0.0, 1.0, sum->GetN()));
      gaussian->SetGaussian(-kPointGaussianSigmas * p->sigma, kPointGaussianSigmas * p->sigma, p->mean, p->sigma);
      part = gaussian.get();
    }
    if (!part) continue;
    parts.push_back(part);
    weights.push_back(point.rate);
  }
  if (parts.empty()) return false;
  sum->SumWeighted(static_cast<int>(parts.size()), parts.data(), kOrderLinear, false, weights.data(), kNormalizeIntegral);
  return true;
}

void D2calc::SumPointCurves() {
  for (int s : {kEnergySlot, kPositionXSlot, kPositionYSlot, kAngleXSlot, kAngleYSlot}) {
    // A slot with nothing to sum keeps the params of the mixture.
    if (!SumSlotCurves(s)) continue;
    distribution& sum = *trans_->Slot(s);
    trans_->Params(s).Set(sum.Mean(), sum.Sigma(), sum.GetXmin(), sum.GetXmax());
  }
  // Copied again because the loop may have replaced the energy params.
  energyMean = trans_->Params(kEnergySlot).mean;
  energySigma = trans_->Params(kEnergySlot).sigma;
}

void D2calc::CombinePhaseSpaces(bool rebuild) {
  distrFour* combined = trans_->PhaseSpace();
  if (!combined) return;

  // The points' sets, their intensities scaled to the point rates.
  std::vector<distrFour> sets;
  std::vector<double> rates;
  sets.reserve(points_.size());
  double lo = kSearchMinStart, hi = kSearchMaxStart, sum = 0;
  int q = kXCoordinate;
  for (const P2D& point : points_) {
    const distrFour* set = point.curves ? point.curves->PhaseSpace() : nullptr;
    if (!set || point.rate <= 0) continue;
    // The first usable set decides the key coordinate and the nucleus of the combined set; the
    // other transverse coordinate becomes q and is read from the later sets too.
    if (sets.empty()) {
      combined->SetKeyIndex(set->KeyIndex());
      combined->SetNucleus(set->Nucleus());
      q = set->KeyIndex() == kXCoordinate ? kYCoordinate : kXCoordinate;
    }
    // Scaling is done on a copy, so the point's own set stays unchanged.
    distribution2& intensity = sets.emplace_back(*set).Coordinate(kIntensityCoordinate);
    lo = std::min(lo, intensity.LowestXWithValue());
    hi = std::max(hi, intensity.HighestXWithValue());
    sum += point.rate;
    intensity.Normalize(point.rate, false, false);
    rates.push_back(point.rate);
  }
  if (sum <= 0 || hi <= lo) return;
  // SumPointCurves does not run in this method, so the angle curves are summed here.
  SumSlotCurves(kAngleXSlot);
  SumSlotCurves(kAngleYSlot);

  const int n = combined->PointCount();
  // Pulls both end points slightly inside the occupied range: for 0 to 100 with n = 100 the step
  // is 1 and the grid runs from 0.01 to 99.99.
  const double inset = (hi - lo) / n * kGridInset;
  distribution2& key = combined->Coordinate(combined->KeyIndex());
  // The code below addresses the coordinates by a common index i, so the key's range has to be
  // settled before its abscissa is copied to the others.
  key.SetRange(lo + inset, hi - inset);
  combined->ClearAll();
  combined->CopyKeyX();

  // Each point's values on the grid and the energy bounds of every grid point.
  distribution2& intensity = combined->Coordinate(kIntensityCoordinate);
  std::vector<PointOnGrid> onGrid(sets.size());
  // Bounds that stay crossed (low above high) mark a grid point where no set has intensity; the
  // mixture loop skips those.
  std::vector<double> lowBound(n + 1, kSearchMinStart), highBound(n + 1, kSearchMaxStart);
  double lowest = kSearchMinStart, highest = kSearchMaxStart;
  for (size_t k = 0; k < sets.size(); ++k) {
    distrFour& set = sets[k];
    intensity.AddInterpolated(set.Coordinate(kIntensityCoordinate), kOrderLinear, false, true, false);
    PointOnGrid& g = onGrid[k];
    const std::array<std::pair<std::vector<double>*, int>, 5> read{{{&g.intensity, kIntensityCoordinate},
                                                                    {&g.energy, kEnergyCoordinate},
                                                                    {&g.lower, kEnergyLowerSpread},
                                                                    {&g.upper, kEnergyUpperSpread},
                                                                    {&g.q, q}}};
    // Reads each set at the key's abscissa, so that index i means the same place for every point
    // whatever grid its own set has.
    for (auto [values, c] : read) {
      values->resize(n + 1);
      for (int i = 0; i <= n; ++i) (*values)[i] = set.Coordinate(c).Interpolate(key.GetXAt(i), kOrderLinear, false);
    }
    for (int i = 0; i <= n; ++i) {
      // A sharp energy still spans an energy grid of its own.
      g.lower[i] = std::max(g.lower[i], kSigmaFloor);
      g.upper[i] = std::max(g.upper[i], kSigmaFloor);
      if (g.intensity[i] <= 0) continue;
      // Energy 100 with spreads 2 below and 3 above occupies 94 to 109; the low end is held at
      // zero energy.
      lowBound[i] = std::min(lowBound[i], std::max(g.energy[i] - kGaussianSigmas * g.lower[i], 0.0));
      highBound[i] = std::max(highBound[i], g.energy[i] + kGaussianSigmas * g.upper[i]);
      lowest = std::min(lowest, lowBound[i]);
      highest = std::max(highest, highBound[i]);
    }
  }

  // The energy distribution of every grid point: the points' asymmetric
  // Gaussians, each of its intensity there.
  distribution2& energy = combined->Coordinate(kEnergyCoordinate);
  distribution2& lower = combined->Coordinate(kEnergyLowerSpread);
  distribution2& upper = combined->Coordinate(kEnergyUpperSpread);
  distribution2& position = combined->Coordinate(q);
  std::vector<std::unique_ptr<distribution>> energies(n + 1);
  for (int i = 0; i <= n; ++i) {
    if (lowBound[i] > highBound[i]) continue;
    auto mixture = std::make_unique<distribution>(lowBound[i], highBound[i], n);
    double weight = 0, weightedQ = 0;
    for (const PointOnGrid& g : onGrid) {
      const double w = g.intensity[i], e = g.energy[i];
      if (w <= 0 || e <= 0) continue;
      distribution gaussian(0.0, 1.0, n);
      // The lower limit is an offset from e, cut at -e so that the curve does not reach below zero
      // energy: e = 5 with a lower spread of 2 starts at -5, not -6.
      gaussian.SetAsymmetricGaussian(std::max(-kGaussianSigmas * g.lower[i], -e), kGaussianSigmas * g.upper[i], e,
                                     g.lower[i], g.upper[i], true);
      gaussian.NormalizeIntegral(w);
      mixture->FillFrom(gaussian, kOrderLinear, false, false, false);
      weight += w;
      weightedQ += w * g.q[i];
    }
    if (weight <= 0) continue;
    energy.PutValue(i, mixture->Mean());
    // Both sides get the same sigma; the asymmetry of the single points survives only in the shape
    // of the mixture kept for the table.
    lower.PutValue(i, mixture->Sigma());
    upper.PutValue(i, mixture->Sigma());
    position.PutValue(i, weightedQ / weight);
    energies[i] = std::move(mixture);
  }

  // Filled before the line fits below, so the table holds the mixtures themselves and not the
  // straightened energy. Its energy axis spans the bounds of all grid points, hence the
  // interpolation from each mixture's own narrower grid.
  if (rebuild && lowest < highest) {
    matrix_ = std::make_unique<D2matrix>(n, intensity.GetXAt(0), intensity.GetXAt(n), lowest, highest);
    for (int i = 0; i <= std::min(n, matrix_->GetN()); ++i) {
      if (!energies[i]) continue;
      for (int j = 0; j <= matrix_->GetN(); ++j) {
        const double value = energies[i]->Interpolate(matrix_->Axis2().GetX(j), kOrderLinear, false);
        if (value > 0) matrix_->SetCell(matrix_->CellIndex(i, j), value);
      }
    }
    matrix_->Normalize(sum);
  }

  // Position and energy straight in the abscissa; the energy's departures
  // from its line widen the spreads, which are then made straight too.
  std::array<double, 3> coefficients{};
  double relativeError = 0, absoluteError = 0;
  std::vector<double> residuals(n + 1);
  FitCoordinateLine(position, 1, coefficients, relativeError, absoluteError);
  FitCoordinateLine(energy, 1, coefficients, relativeError, absoluteError, residuals);
  for (int i = 0; i <= n; ++i) {
    // A residual is old minus new, so an energy of 102 where the line gives 100 adds 2 to the
    // upper spread, and one of 98 adds 2 to the lower. If the energy fit fails, the residuals are
    // still zero and nothing widens.
    distribution2& spread = residuals[i] > 0 ? upper : lower;
    spread.PutValue(i, spread.GetValue(i) + std::fabs(residuals[i]));
  }
  FitCoordinateLine(lower, 1, coefficients, relativeError, absoluteError);
  FitCoordinateLine(upper, 1, coefficients, relativeError, absoluteError);
  // Comes last so that the momentum follows from the straightened energy and spreads.
  combined->MomentumFromEnergy(true);
}

// The listed record does the matching, so its `stages` decides how many charge states are
// compared, not the argument's.
bool P2calcArray::Contains(const P2calc& producer) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i).Matches(producer)) return true;
  return false;
}

double P2calcArray::SumRates(bool all) const {
  double sum = 0;
  for (int i = 0; i < Count(); ++i)
    if (all || At(i).links > 0) sum += At(i).rate;
  return sum;
}

// Not const: SumWeights also refreshes each record's total and cross section on the way.
double D2calcArray::TotalIntensity() {
  double sum = 0;
  for (int i = 0; i < Count(); ++i) sum += At(i).SumWeights();
  return sum;
}

int D2calcArray::TotalLinks() const {
  int links = 0;
  for (int i = 0; i < Count(); ++i) links += static_cast<int>(At(i).Points().size());
  return links;
}

int D2calcArray::CountLinks(const Ccalc& fragment, bool fromCalc) const {
  int links = 0;
  for (int i = 0; i < Count(); ++i)
    for (const P2D& point : At(i).Points()) {
      // Read through the non-owning pointer: clearing the list of producers before these points
      // would leave it dangling. Points without a producer are not counted.
      const P2calc* parent = point.producer;
      if (!parent) continue;
      const bool same = fromCalc ? fragment.Matches(*parent, parent->mechanism, parent->stages)
                                 : fragment.IsSameNucleus(*parent);
      if (same) ++links;
    }
  return links;
}

const P2calc* D2calcArray::FindParent(const Celement& nucleus, int mechanism) const {
  for (int i = 0; i < Count(); ++i)
    for (const P2D& point : At(i).Points()) {
      const P2calc* parent = point.producer;
      if (parent && parent->IsSameNucleus(nucleus) && (mechanism < 0 || parent->mechanism == mechanism))
        return parent;
    }
  return nullptr;
}

int FitCoordinateLine(distribution2& curve, int order, std::span<double, 3> coefficients, double& relativeError,
                      double& absoluteError, std::span<double> residuals) {
  const int n = curve.GetN();
  if (order < 1 || order > 2 || n < 2) return -1;
  // Only the interior points enter the fit, shifted by one: x[0] is curve point 1. The two end
  // values have no influence on it.
  std::vector<double> x(n - 1), y(n - 1), fitted(n - 1);
  for (int i = 1; i < n; ++i) {
    x[i - 1] = curve.GetXAt(i);
    y[i - 1] = curve.GetValue(i);
  }
  coefficients[2] = 0;
  const int status = PolynomialFit(x, y, fitted, coefficients.first(order + 1), order, FitAxes::kLinear,
                                   relativeError, absoluteError);
  if (status != 1) return status;
  double& c0 = coefficients[0];
  double& c1 = coefficients[1];
  // The slope is scaled up with its sign kept: c0 = 100 and c1 = 1e-5 have the ratio 1e-7, so c1
  // becomes 1e-4. The check on c0 avoids dividing by a vanishing constant.
  const bool raiseSlope = order == 1 && std::fabs(c0) > 1e-15 && c1 != 0 && std::fabs(c1 / c0) < 1e-6;
  if (raiseSlope) c1 *= 1e-6 / std::fabs(c1 / c0);
  const auto at = [&](double t) { return c0 + c1 * t + coefficients[2] * t * t; };
  const bool withResiduals = static_cast<int>(residuals.size()) > n;
  for (int i = 0; i <= n; ++i) {
    // `fitted` covers points 1 to n-1 and was computed with the original slope, so the ends, and
    // the whole line after a raised slope, are evaluated from the coefficients.
    const double value = i == 0 || i == n || raiseSlope ? at(curve.GetXAt(i)) : fitted[i - 1];
    // Has to be taken before PutValue overwrites the old value.
    if (withResiduals) residuals[i] = curve.GetValue(i) - value;
    curve.PutValue(i, value);
  }
  return status;
}

}  // namespace zefa
