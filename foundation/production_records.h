#pragma once
// Records of fragments made in the matter production blocks behind the
// stripper: P2calc, the record of a producing fragment that reached a
// production block; D2calc, a nucleus's points of production in one block
// (P2D, each naming its producing fragment) with their rate-weighted energy;
// D2calcArray, the list of those records of one block. They hold what the
// fragment trace reads of them now.
//
// Units: energies MeV/u, rates pps.

#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"

namespace zefa {

// A producing fragment; its result slots 7 and 8 hold its mean energy after
// the stripper and its sigma.
class P2calc : public Ccalc {
 public:
  using Ccalc::Ccalc;

  double entranceEnergy = 0;       // mean energy at the entrance of the production block
  double entranceEnergySigma = 0;  // its spread
};

// One point of production: the producing fragment (not owned), the rate it
// contributes and the energy of the product after the block with its spread.
struct P2D {
  const P2calc* producer = nullptr;
  double rate = 0;
  double energy = 0;
  double energySigma = 0;
};

class D2calc : public Creglage {
 public:
  using Creglage::Creglage;

  void AddPoint(const P2D& point) { points_.push_back(point); }
  const std::vector<P2D>& Points() const { return points_; }
  // The point of largest rate; null without points.
  const P2D* LargestRatePoint() const;
  // Rate-weighted mean energy of the points and the spread of the mixture of
  // their energies and widths; 0 without rate.
  double MeanEnergy() const;
  double EnergySpread() const;

 private:
  std::vector<P2D> points_;
};

class D2calcArray {
 public:
  // The record of the nucleus (Z and N); null when it has none.
  D2calc* Find(const Celement& nucleus) const;
  void Add(std::unique_ptr<D2calc> record) { records_.push_back(std::move(record)); }
  void Clear() { records_.clear(); }
  int GetCount() const { return static_cast<int>(records_.size()); }

 private:
  std::vector<std::unique_ptr<D2calc>> records_;
};

}  // namespace zefa
