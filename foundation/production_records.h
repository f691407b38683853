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

#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "numerics/block_transmission_record.h"

namespace zefa {

class P2calc : public Creglage {
 public:
  P2calc(const Creglage& setting, int mechanism) : Creglage(setting), mechanism(mechanism) {}

  int mechanism = kAbsent;
  int stage = 0;                   // charge-state stage at the block
  double rate = 0;                 // rate into the block, pps
  double strippedEnergy = 0;       // mean energy after the stripper (its slot 7)
  double strippedEnergySigma = 0;  // its sigma (slot 8)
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

class D2calc : public Celement {
 public:
  explicit D2calc(const Celement& nucleus) : Celement(nucleus) {}

  double crossSection = 0;  // mb, rate-weighted mean over the points
  double total = 0;         // sum of the point rates, pps

  // Adds the point and updates the rate-weighted cross section and the total.
  void AddPoint(const P2D& point);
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

// A list of owned records: adding copies the record, clearing destroys the
// copies; a record keeps its address while listed.
template <typename Record>
class ProductionRecordList {
 public:
  Record& Add(const Record& record) {
    records_.push_back(std::make_unique<Record>(record));
    return *records_.back();
  }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  const Record& At(int i) const { return *records_[i]; }
  // The record of the nucleus (same Z and A); null when it has none.
  Record* Find(const Celement& nucleus) const {
    for (const auto& record : records_)
      if (record->IsSameNucleus(nucleus)) return record.get();
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<Record>> records_;
};

using P2calcArray = ProductionRecordList<P2calc>;
using D2calcArray = ProductionRecordList<D2calc>;

}  // namespace zefa
