#include "foundation/production_records.h"

#include <algorithm>
#include <cmath>

namespace zefa {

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

}  // namespace zefa
