#pragma once
// Records of fragments made in the matter production blocks behind the
// stripper: P2calc, the record of a producing fragment that reached a
// production block; P2D, one point of production of a nucleus by such a
// fragment; D2calc, a nucleus's points in one block with their rate-weighted
// cross section and energy; the lists of these records, one per block.
//
// Units: energies MeV/u, rates pps, cross sections mb, angles mrad.

#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "numerics/block_transmission_record.h"

namespace zefa {

// A producing fragment (nucleus, charge states, mechanism in slot 2; slots 7
// and 8 its mean energy after the stripper and its sigma).
class P2calc : public Ccalc {
 public:
  using Ccalc::Ccalc;
  explicit P2calc(const Ccalc& fragment) : Ccalc(fragment) {}

  int stage = 0;                   // charge-state stage at the block
  double rate = 0;                 // rate into the block, pps
  double entranceEnergy = 0;       // mean energy at the entrance of the production block
  double entranceEnergySigma = 0;  // its spread
  double exitEnergy = 0;           // mean energy at the exit
  double exitEnergySigma = 0;
  double angleSpreadX = 0;         // the block's plane angle spreads, mrad
  double angleSpreadY = 0;
  // Exit positions and angles, the energy curve at the entrance and, for the
  // phase-space method, the kept phase space.
  std::shared_ptr<Trans2block> curves;
};

// One point of production: the producing fragment (not owned), the rate it
// contributes, the energy of the product after the block with its spread, and
// the rest of its description.
struct P2D {
  P2D() = default;
  P2D(const P2calc* producer, double rate, double energy, double energySigma, double crossSection = 0)
      : producer(producer), rate(rate), energy(energy), energySigma(energySigma), crossSection(crossSection) {}

  const P2calc* producer = nullptr;
  double rate = 0;
  double energy = 0;
  double energySigma = 0;
  double crossSection = 0;  // mb
  double energyLow = 0;     // occupied energy range
  double energyHigh = 0;
  double angleSigmaX = 0;   // mrad
  double angleSigmaY = 0;
  std::shared_ptr<const Trans2block> curves;  // null for the Gaussian method
};

class D2calc : public Creglage {
 public:
  using Creglage::Creglage;

  // Adds the point and updates the rate-weighted cross section and the total.
  void AddPoint(const P2D& point);
  const std::vector<P2D>& Points() const { return points_; }
  // The point of largest rate; null without points.
  const P2D* LargestRatePoint() const;
  // Rate-weighted mean energy of the points and the spread of the mixture of
  // their energies and widths; 0 without rate.
  double MeanEnergy() const;
  double EnergySpread() const;

  double crossSection = 0;  // mb, rate-weighted mean over the points
  double total = 0;         // sum of the point rates, pps

 private:
  std::vector<P2D> points_;
};

// A list of owned records; the records keep their addresses while listed.
template <typename Record>
class ProductionRecordList {
 public:
  Record& Add(const Record& record) { return Add(std::make_unique<Record>(record)); }
  Record& Add(std::unique_ptr<Record> record) {
    records_.push_back(std::move(record));
    return *records_.back();
  }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  Record& At(int i) const { return *records_[i]; }
  // The record of the nucleus (same Z and A); null when it has none.
  Record* Find(const Celement& nucleus) const {
    for (const auto& record : records_)
      if (record->IsSameNucleus(nucleus)) return record.get();
    return nullptr;
  }

 protected:
  std::vector<std::unique_ptr<Record>> records_;
};

using P2calcArray = ProductionRecordList<P2calc>;
using D2calcArray = ProductionRecordList<D2calc>;

}  // namespace zefa
