#pragma once
// Records of fragments made in the matter production blocks behind the
// stripper: P2calc, the record of a producing fragment (parent) that reached a
// production block; P2D, one point (link) of production of a nucleus by such a
// parent; D2calc, a daughter nucleus's points in one block with their
// rate-weighted cross section, the combined distributions of all points and,
// for the Monte Carlo, its energy-position table; the lists of these records,
// one per block.
//
// Units: energies MeV/u, rates pps, cross sections mb, angles mrad, widths mm.

#include <memory>
#include <span>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/owning_pointers.h"
#include "numerics/block_transmission_record.h"
#include "numerics/energy_position_table.h"

namespace zefa {

class Ccalc;
class distribution2;

class P2calc : public Creglage {
 public:
  // Default record: element-mode nucleus of Z 14, no mechanism.
  P2calc();
  // stages: the number of leading charge states that identify the record.
  P2calc(const Creglage& setting, int mechanism, int stages = 0)
      : Creglage(setting), mechanism(mechanism), stages(stages) {}

  // Every field of the other; the curves as a deep copy. Returns this record.
  P2calc& Assign(const P2calc& other) { return *this = other; }
  // The same nucleus and mechanism and the same first `stages` charge states
  // (this record's stages).
  bool Matches(const P2calc& other) const;

  int mechanism = kAbsent;
  int stages = 0;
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
  double widthX = 0;               // transverse beam widths at the block
  double widthY = 0;
  int links = 0;                   // daughter points made from this parent
  double extra1 = 0;               // two values of the transport's fragment record
  double extra2 = 0;
  // Exit positions and angles, the energy curve at the entrance and, for the
  // "Dispersion" method, the kept phase space; null until the transport keeps them.
  DeepCopy<Trans2block> curves;
};

// One point of production: the producing fragment (not owned), the rate it
// contributes, the energy of the product after the block with its spread, and
// the rest of its description.
struct P2D {
  P2D() = default;
  P2D(const P2calc* producer, double rate, double energy, double energySigma, double crossSection = 0)
      : producer(producer), rate(rate), energy(energy), energySigma(energySigma), crossSection(crossSection) {}

  // Points are the same when they have the same producer.
  bool operator==(const P2D& other) const { return producer == other.producer; }
  P2D& Assign(const P2D& other) { return *this = other; }

  const P2calc* producer = nullptr;
  double rate = -1;  // -1 for a default point
  double energy = 0;
  double energySigma = 0;
  double crossSection = 0;  // mb
  double energyLow = 0;     // occupied energy range
  double energyHigh = 0;
  double angleSigmaX = 0;   // mrad
  double angleSigmaY = 0;
  DeepCopy<Trans2block> curves;  // null for the "Gaussian" method
};

class D2calc : public Celement {
 public:
  D2calc() : D2calc(Celement()) {}
  explicit D2calc(const Celement& nucleus);
  // N -1: the element's default.
  D2calc(int Z, int N) : D2calc(Celement(Z, N, -1, true)) {}
  // Copies take nucleus, points, totals, widths, energies and the record (all
  // deep); never the matrix: a copy or an assigned record has none.
  D2calc& Assign(const D2calc& other) { return *this = other; }

  // Adds the point and updates the rate-weighted cross section and the total.
  void AddPoint(P2D point);
  const std::vector<P2D>& Points() const { return points_; }
  // The first point of the largest positive rate; null when no rate is positive.
  const P2D* Strongest() const;
  // Rate-weighted mean energy of the points and the spread of the mixture of
  // their energies and widths; 0 without rate.
  double MeanEnergy() const;
  double EnergySpread() const;

  // total := the sum of the point rates; crossSection := their rate-weighted
  // mean when total > 0. Returns total.
  double SumWeights();
  // Combines the points into the record: the rate-weighted mixture of the
  // points' params (mean, width, range; in the "Distribution" method those of
  // the summed curves, a point without curves entering as the Gaussian of its
  // energy and angle spreads), the cross section, the energy and the strongest
  // point's producer widths; a slot no point describes gets 0 +- 0. In the
  // "Dispersion" method also the phase-space set of all points and, with
  // `rebuild`, a new energy-position table. `rebuild` first drops the table.
  // Returns the total rate.
  double FillDistributions(bool rebuild);

  const D2matrix* Matrix() const { return matrix_.get(); }
  Trans2block& Transmission() { return *trans_; }
  const Trans2block& Transmission() const { return *trans_; }

  double crossSection = 0;  // mb, rate-weighted mean over the points
  double total = 0;         // sum of the point rates, pps
  double widthX = 0;        // the strongest point's producer widths
  double widthY = 0;
  double energyMean = 0;    // combined energy (params of the energy slot), MeV/u
  double energySigma = 0;

 private:
  // "Dispersion" method: the phase-space set from the points' sets, the angle
  // slots summed, the table built with `rebuild`. Leaves total and
  // crossSection 0.
  void CombinePhaseSpaces(bool rebuild);
  // Slot s := the points' curves of slot s (a point without curves: the
  // Gaussian of its params), each normalized to its point's rate, summed; false
  // when this record or every point lacks the slot.
  bool SumSlotCurves(int s);
  // "Distribution" method: every slot summed, its params from the sum.
  void SumPointCurves();

  std::vector<P2D> points_;
  NotCopied<D2matrix> matrix_;
  DeepCopy<Trans2block> trans_;
};

// A list of owned records: adding copies the record, clearing destroys the
// copies; a record keeps its address while listed.
template <typename Record>
class ProductionRecordList {
 public:
  Record& Add(Record record) {
    records_.push_back(std::make_unique<Record>(std::move(record)));
    return *records_.back();
  }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  const Record& At(int i) const { return *records_[i]; }
  Record& At(int i) { return *records_[i]; }
  // The record of the nucleus (same Z and A); null when it has none.
  Record* Find(const Celement& nucleus) const {
    for (const auto& record : records_)
      if (record->IsSameNucleus(nucleus)) return record.get();
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<Record>> records_;
};

class P2calcArray : public ProductionRecordList<P2calc> {
 public:
  // Sum of the rates of the producers with daughter points, or of all with `all`.
  double SumRates(bool all) const;
  // Whether a listed record Matches the producer.
  bool Contains(const P2calc& producer) const;
};

class D2calcArray : public ProductionRecordList<D2calc> {
 public:
  // Sum of SumWeights over the records.
  double TotalIntensity();
  // Number of points over the records.
  int TotalLinks() const;
  // Number of points whose producer is the fragment: with `fromCalc` the
  // fragment's nucleus, mechanism and charge states over the producer's stages
  // (Ccalc::Matches), otherwise the same nucleus.
  int CountLinks(const Ccalc& fragment, bool fromCalc) const;
  // The producer of the first point, in list order, of this nucleus and,
  // unless mechanism < 0, this mechanism; null when there is none.
  const P2calc* FindParent(const Celement& nucleus, int mechanism) const;
};

// Least-squares polynomial of order 1 or 2 through points 1..N-1 of the curve
// (c2 = 0 before the fit); the fit replaces them and is evaluated at both ends.
// Order 1 keeps |c1/c0| at 1e-6 at least (a zero slope stays 0) and then puts
// every point on the line. residuals, when N+1 long, receive old - new.
// Returns PolynomialFit's answer (1 when fitted; the curve is untouched else).
int FitCoordinateLine(distribution2& curve, int order, std::span<double, 3> coefficients, double& relativeError,
                      double& absoluteError, std::span<double> residuals = {});

}  // namespace zefa
