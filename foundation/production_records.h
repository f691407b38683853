#pragma once
// Production records of the matter production blocks: P2calc, a fragment that
// reached a production block, and D2calc, a nucleus made there with the
// weighted mean cross section of its points and the points themselves (P2D,
// each naming its producing fragment). For now they hold what the registry,
// the production data and the fragment trace read: identity, mechanism, cross
// section, energies of the producing fragments and of the points.
//
// Units: energies MeV/u, rates pps.

#include <memory>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"

namespace zefa {

class P2calc : public Creglage {
 public:
  P2calc(const Creglage& setting, int mechanism) : Creglage(setting), mechanism(mechanism) {}

  int mechanism = kAbsent;
  double strippedEnergy = 0;       // mean energy after the stripper (its slot 7)
  double strippedEnergySigma = 0;  // its sigma (slot 8)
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

class D2calc : public Celement {
 public:
  explicit D2calc(const Celement& nucleus) : Celement(nucleus) {}

  double crossSection = 0;  // mb, weighted mean over the points
  double total = 0;         // sum of the point weights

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

// A list of records held by value: adding copies the record, clearing destroys the copies.
template <typename Record>
class ProductionRecordList {
 public:
  void Add(const Record& record) { records_.push_back(std::make_unique<Record>(record)); }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  const Record& At(int i) const { return *records_[i]; }

 protected:
  std::vector<std::unique_ptr<Record>> records_;
};

using P2calcArray = ProductionRecordList<P2calc>;

class D2calcArray : public ProductionRecordList<D2calc> {
 public:
  // The record of the nucleus (same Z and A); null when it has none.
  const D2calc* Find(const Celement& nucleus) const {
    for (const auto& record : records_)
      if (record->IsSameNucleus(nucleus)) return record.get();
    return nullptr;
  }
};

}  // namespace zefa
