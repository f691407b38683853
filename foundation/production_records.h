#pragma once
// Records of fragments made in the matter production blocks behind the
// stripper: P2calc, the record of a producing fragment that reached a
// production block; P2D, one point (link) of production of a nucleus by such a
// fragment; D2calc, a nucleus's points in one block with their rate-weighted
// cross section, energy and combined transmission record; the lists of these
// records, one per block.
//
// Units: energies MeV/u, rates pps, cross sections mb, angles mrad.

#include <memory>
#include <span>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "numerics/block_transmission_record.h"
#include "numerics/energy_position_table.h"

namespace zefa {

class distribution2;

// A producing fragment (nucleus, charge states, mechanism in slot 2; slots 7
// and 8 its mean energy after the stripper and its sigma).
class P2calc : public Ccalc {
 public:
  using Ccalc::Ccalc;
  explicit P2calc(const Ccalc& fragment) : Ccalc(fragment) {}

  // The charge states up to the block's stage identify the record.
  int StageCount() const { return stage + 1; }
  // The same nucleus, mechanism and charge states over StageCount.
  bool Matches(const P2calc& other) const { return Ccalc::Matches(other, other.GetMechanism(), StageCount()); }

  int stage = 0;                   // charge-state stage at the block
  double rate = 0;                 // rate into the block, pps
  double entranceEnergy = 0;       // mean energy at the entrance of the production block
  double entranceEnergySigma = 0;  // its spread
  double exitEnergy = 0;           // mean energy at the exit
  double exitEnergySigma = 0;
  double angleSpreadX = 0;         // the block's plane angle spreads, mrad
  double angleSpreadY = 0;
  double widthX = 0;               // transverse beam widths at the block, mm
  double widthY = 0;
  int links = 0;                   // daughter points made from this fragment
  double extra1 = 0;               // two values of the transport's fragment record
  double extra2 = 0;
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

  // Points are the same when they have the same producer.
  bool operator==(const P2D& other) const { return producer == other.producer; }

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
  // Copies nucleus, points, totals, widths, energies and the record; never the matrix.
  D2calc(const D2calc& other);
  D2calc& operator=(const D2calc& other);
  ~D2calc();

  // Adds the point and updates the rate-weighted cross section and the total.
  void AddPoint(const P2D& point);
  const std::vector<P2D>& Points() const { return points_; }
  // The point of largest rate; null without points.
  const P2D* LargestRatePoint() const;
  // Rate-weighted mean energy of the points and the spread of the mixture of
  // their energies and widths; 0 without rate.
  double MeanEnergy() const;
  double EnergySpread() const;

  bool IsNucleus(const Celement& nucleus) const { return IsSameNucleus(nucleus); }
  // total := the sum of the point rates; crossSection := their rate-weighted
  // mean when total > 0. Returns total.
  double SumWeights();
  // Combines the points into the record's params (rate-weighted means; in the
  // Gaussian and Dispersion methods also widths and ranges; in the Distribution
  // method the summed curves), the cross section, the energy and the strongest
  // point's producer widths. The rebuild flag drops the matrix. Returns the
  // total rate.
  double FillDistributions(bool rebuild);

  // The first point of the largest positive rate, as FillDistributions found it.
  const P2D* Strongest() const { return strongest_ >= 0 ? &points_[strongest_] : nullptr; }
  const D2matrix* Matrix() const { return matrix_.get(); }
  Trans2block& Transmission() { return *trans_; }

  double crossSection = 0;  // mb, rate-weighted mean over the points
  double total = 0;         // sum of the point rates, pps
  double widthX = 0;        // the strongest point's producer widths, mm
  double widthY = 0;
  double energyMean = 0;    // combined energy (params of the energy slot), MeV/u
  double energySigma = 0;

 private:
  // Everything but the nucleus, the record and the matrix.
  void CopyValues(const D2calc& other);
  // Distribution method: each slot := the points' curves, each normalized to
  // its point's rate, summed; its params from the sum.
  void SumPointCurves();

  std::vector<P2D> points_;
  int strongest_ = -1;
  std::unique_ptr<D2matrix> matrix_;
  std::unique_ptr<Trans2block> trans_ = std::make_unique<Trans2block>(true);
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

class P2calcArray : public ProductionRecordList<P2calc> {
 public:
  // Sum of the rates of the producers with daughter points, or of all with `all`.
  double SumRates(bool all) const;
};

class D2calcArray : public ProductionRecordList<D2calc> {
 public:
  // Sum of SumWeights over the records.
  double TotalIntensity();
  // Number of points over the records.
  int TotalLinks() const;
  // Number of points whose producer is the fragment: with fromCalc the
  // fragment's nucleus, mechanism and charge states over the producer's
  // StageCount (Ccalc::Matches), otherwise the same nucleus.
  int CountLinks(const Ccalc& fragment, bool fromCalc) const;
  // The producer of the first point, in list order, of this nucleus and,
  // unless mechanism < 0, this mechanism; null when there is none.
  const P2calc* FindParent(const Celement& nucleus, int mechanism) const;
};

// Least-squares polynomial of order 1 or 2 through points 1..N-1 of the curve
// (c2 = 0 before the fit); the fit replaces them and is evaluated at both ends.
// Order 1 keeps |c1/c0| at 1e-6 at least (a zero slope stays 0). residuals,
// when N+1 long, receive old - new. Returns PolynomialFit's answer (1 when fitted).
int FitCoordinateLine(distribution2& curve, int order, std::span<double, 3> coefficients, double& relativeError,
                      double& absoluteError, std::span<double> residuals = {});

}  // namespace zefa
