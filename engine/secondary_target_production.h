#pragma once
// Fragment production in the matter production blocks behind the stripper
// (secondary targets): a fragment that reaches such a block leaves its
// production record there (gP2calcLists), and every lighter nucleus it makes
// in the block gets a point with its rate, energy and angle description in
// that nucleus's distribution record (gD2calcLists). The secondary-target
// mechanisms start their transmission from these records.
//
// Units: energies MeV/u, rates pps, cross sections mb, angles mrad.

#include <memory>

#include "foundation/production_records.h"

namespace zefa {

class BLOCK;
class BLOCK_Compound;
class Ccalc;
class distribution;
class distrFour;
struct NucleusRange;

// min(Z1, Z2) <= Z <= max(Z1, Z2) and the same for N.
bool InProductionWindow(const NucleusRange& window, int Z, int N);

// Index 0..2 of the block among the production targets behind the stripper
// before the first Faraday cup; -1 for any other block.
int ProductionIndexOf(BLOCK& block);

// Adds a point for every nucleus that the producing fragment makes in the block
// (in the chart, not the producer, inside the daughter window, rate above the
// "threshold" option) to the list; returns the number of points added. The
// projectile and the velocity and momentum methods are those of before.
int ProduceInSecondaryTarget(D2calcArray& list, const P2calc& producer, BLOCK_Compound& block);

// What the whole-line transmission keeps of a fragment crossing a production
// block, and the record it stores from it.
class ProductionRecordKeeper {
 public:
  ProductionRecordKeeper();
  ~ProductionRecordKeeper();

  // The entrance energy and spread from the block's entrance momentum, and a
  // copy of the phase space with the entrance energy curve.
  void KeepEntrance(BLOCK& block, const Ccalc& fragment);
  // The exit energy and spread from the block's exit momentum.
  void KeepExit(BLOCK& block, const Ccalc& fragment);
  // When the fragment has no record in list `index` yet and leaves the block
  // with energy, its rate into the block (the block transmissions from the
  // target through the block over its charge ratio, x beam rate x production
  // factor) above both thresholds: stores the record and makes its products.
  // Returns the number of products given a point.
  int Store(int index, BLOCK& block, const Ccalc& fragment, int stage, double production);

 private:
  double entranceEnergy_ = 0;
  double entranceSigma_ = 0;
  double exitEnergy_ = 0;
  double exitSigma_ = 0;
  std::unique_ptr<distribution> entranceCurve_;
  std::unique_ptr<distrFour> phaseSpace_;
};

// The momentum distribution (MeV/c) of a nucleus leaving the block as its
// distribution record describes it: the points' energy curves summed by rate
// (Gaussians from their parameters without curves), converted to momentum.
void RecordMomentumDistribution(const D2calc& record, const Celement& nucleus, distribution& momenta);

// The record's angle spreads per plane: the rate-weighted rms of its points'.
double RecordAngleSpread(const D2calc& record, int plane);

}  // namespace zefa
