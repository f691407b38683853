#include "foundation/production_records.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/least_squares_fit.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/secondary_target_settings.h"

namespace zefa {

D2calc::D2calc(const D2calc& other) : Creglage(other), trans_(std::make_unique<Trans2block>(*other.trans_)) {
  CopyValues(other);
}

D2calc& D2calc::operator=(const D2calc& other) {
  if (this == &other) return *this;
  Creglage::Assign(other);
  trans_->Assign(*other.trans_);
  CopyValues(other);
  return *this;
}

void D2calc::CopyValues(const D2calc& other) {
  crossSection = other.crossSection;
  total = other.total;
  widthX = other.widthX;
  widthY = other.widthY;
  energyMean = other.energyMean;
  energySigma = other.energySigma;
  points_ = other.points_;
  strongest_ = other.strongest_;
}

D2calc::~D2calc() = default;

void D2calc::AddPoint(const P2D& point) {
  points_.push_back(point);
  const double weight = total + point.rate;
  if (weight > 0) crossSection = (crossSection * total + point.crossSection * point.rate) / weight;
  total = weight;
}

const P2D* D2calc::LargestRatePoint() const {
  const P2D* largest = nullptr;
  for (const P2D& point : points_)
    if (!largest || point.rate > largest->rate) largest = &point;
  return largest;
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
  return std::sqrt(std::max(sum / weight - mean * mean, 0.0));
}

double D2calc::SumWeights() {
  total = 0;
  double weighted = 0;
  for (const P2D& point : points_) {
    total += point.rate;
    weighted += point.rate * point.crossSection;
  }
  crossSection = total > 0 ? weighted / total : 0;
  return total;
}

namespace {

// The point's summary of slot s: its record's params, or for a point without
// record its own energy in the energy slot; null otherwise.
const GaussParams* PointParams(const P2D& point, int s, GaussParams& own) {
  if (point.curves) return &point.curves->Params(s);
  if (s != kEnergySlot) return nullptr;
  own.Set(point.energy, point.energySigma, point.energyLow, point.energyHigh);
  return &own;
}

}  // namespace

double D2calc::FillDistributions(bool rebuild) {
  if (rebuild) matrix_.reset();
  total = crossSection = energyMean = energySigma = widthX = widthY = 0;
  strongest_ = -1;
  const int method = CurrentSecondaryTargetSettings().kinematicsMethod;

  double weighted = 0, largest = 0;
  std::array<double, kTransmissionSlots> sumMean{}, sumSigma2{}, weight{};
  std::array<double, kTransmissionSlots> low, high;
  low.fill(1e50);
  high.fill(-1e50);
  for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
    const P2D& point = points_[k];
    const double w = point.rate;
    if (w > largest) {
      largest = w;
      strongest_ = k;
    }
    total += w;
    weighted += w * point.crossSection;
    for (int s = 0; s < kTransmissionSlots; ++s) {
      GaussParams own;
      const GaussParams* p = PointParams(point, s, own);
      if (!p) continue;
      low[s] = std::min(low[s], p->low);
      high[s] = std::max(high[s], p->high);
      weight[s] += w;
      sumMean[s] += w * p->mean;
      sumSigma2[s] += w * p->sigma * p->sigma;
    }
  }
  if (total > 0) {
    crossSection = weighted / total;
    const bool withWidths = method == kGaussianMethod || method == kDispersionMethod;
    for (int s = 0; s < kTransmissionSlots; ++s) {
      if (weight[s] <= 0) continue;
      GaussParams& params = trans_->Params(s);
      params.mean = sumMean[s] / total;
      if (!withWidths) continue;
      double spreadOfMeans = 0;
      for (const P2D& point : points_) {
        GaussParams own;
        if (const GaussParams* p = PointParams(point, s, own))
          spreadOfMeans += point.rate * (p->mean - params.mean) * (p->mean - params.mean);
      }
      params.sigma = std::sqrt(spreadOfMeans / total + sumSigma2[s] / total);
      params.low = low[s];
      params.high = high[s];
    }
    energyMean = trans_->Params(kEnergySlot).mean;
    energySigma = trans_->Params(kEnergySlot).sigma;
  }
  if (const P2D* strongest = Strongest(); strongest && strongest->producer) {
    widthX = strongest->producer->widthX;
    widthY = strongest->producer->widthY;
  }
  if (method == kDistributionMethod && total > 0) SumPointCurves();
  return total;
}

void D2calc::SumPointCurves() {
  constexpr int kLinear = 2;
  constexpr int kNormalizeIntegral = 2;
  for (int s : {kEnergySlot, kPositionXSlot, kPositionYSlot, kAngleXSlot, kAngleYSlot}) {
    distribution* sum = trans_->Slot(s);
    if (!sum) continue;
    std::vector<const distribution*> parts;
    std::vector<double> weights;
    for (const P2D& point : points_)
      if (const distribution* part = point.curves ? point.curves->Slot(s) : nullptr) {
        parts.push_back(part);
        weights.push_back(point.rate);
      }
    if (parts.empty()) continue;
    sum->SumWeighted(static_cast<int>(parts.size()), parts.data(), kLinear, false, weights.data(), kNormalizeIntegral);
    trans_->Params(s).Set(sum->Mean(), sum->Sigma(), sum->GetXmin(), sum->GetXmax());
  }
  energyMean = trans_->Params(kEnergySlot).mean;
  energySigma = trans_->Params(kEnergySlot).sigma;
}

double P2calcArray::SumRates(bool all) const {
  double sum = 0;
  for (const auto& record : records_)
    if (all || record->links > 0) sum += record->rate;
  return sum;
}

double D2calcArray::TotalIntensity() {
  double sum = 0;
  for (const auto& record : records_) sum += record->SumWeights();
  return sum;
}

int D2calcArray::TotalLinks() const {
  int links = 0;
  for (const auto& record : records_) links += static_cast<int>(record->Points().size());
  return links;
}

int D2calcArray::CountLinks(const Ccalc& fragment, bool fromCalc) const {
  int links = 0;
  for (const auto& record : records_)
    for (const P2D& point : record->Points()) {
      const P2calc* parent = point.producer;
      if (!parent) continue;
      const bool same = fromCalc ? fragment.Matches(*parent, parent->GetMechanism(), parent->StageCount())
                                 : fragment.IsSameNucleus(*parent);
      if (same) ++links;
    }
  return links;
}

const P2calc* D2calcArray::FindParent(const Celement& nucleus, int mechanism) const {
  for (const auto& record : records_)
    for (const P2D& point : record->Points()) {
      const P2calc* parent = point.producer;
      if (parent && parent->IsSameNucleus(nucleus) && (mechanism < 0 || parent->GetMechanism() == mechanism))
        return parent;
    }
  return nullptr;
}

int FitCoordinateLine(distribution2& curve, int order, std::span<double, 3> coefficients, double& relativeError,
                      double& absoluteError, std::span<double> residuals) {
  const int n = curve.GetN();
  if (n < 2) return -1;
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
  const bool raiseSlope = order == 1 && std::fabs(c0) > 1e-15 && c1 != 0 && std::fabs(c1 / c0) < 1e-6;
  if (raiseSlope) c1 *= 1e-6 / std::fabs(c1 / c0);
  const auto at = [&](double t) { return c0 + c1 * t + coefficients[2] * t * t; };
  const bool withResiduals = static_cast<int>(residuals.size()) > n;
  for (int i = 0; i <= n; ++i) {
    const double value = i == 0 || i == n || raiseSlope ? at(curve.GetXAt(i)) : fitted[i - 1];
    if (withResiduals) residuals[i] = curve.GetValue(i) - value;
    curve.PutValue(i, value);
  }
  return status;
}

}  // namespace zefa
