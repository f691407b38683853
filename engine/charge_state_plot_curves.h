#pragma once
// The curves of the charge-state plots of a fragment after a layer of matter:
// the fraction of every charge state and the mean charge of each of the six
// charge-state models against the energy after the layer, the six models'
// distributions at one energy, and the fragment's energy distribution after
// a block. Energies in MeV/u, fractions in %. The windows are made by the GUI.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class BLOCK;
class Celement;
class Compound;

inline constexpr int kChargeModelCount = 6;

// From 0.001 MeV/u in `intervals` steps of (1.5 E_beam - 0.001) / intervals,
// at least 0.01; intervals = max(gDefaultBinCount, least).
struct ChargePlotGrid {
  int intervals = 0;
  double step = 0;
  double last = 0;  // 0.001 + intervals x step
};
ChargePlotGrid MakeChargePlotGrid(double beamEnergy, int leastIntervals);

struct ChargePlotCurve {
  std::unique_ptr<distribution> curve;
  double weight = 1;
  std::string legend;
};

struct ChargeDistributionCurves {
  ChargePlotGrid grid;
  std::vector<ChargePlotCurve> charges;  // index q: charge Z - q, normalized, weight 100 x peak
  int shown = 0;                   // charge curves the plot shows, from q = 0
  std::vector<ChargePlotCurve> models;   // over the charge state, % at the model energy
  double qLow = 1e50, qHigh = -1e50, fractionLow = 1e50;
};

// Progress gets 100 x step / steps.
using ChargeProgress = std::function<void(int)>;

// Charge states against the energy after the material (equilibrium, current
// model) and the six models at modelEnergy; the model option is put back.
ChargeDistributionCurves ComputeChargeDistributionCurves(const Celement& fragment, const Compound& material,
                                                         double beamEnergy, double modelEnergy,
                                                         const ChargeProgress& progress = {});

// Charge curves shown from q = 0: up to the first curve with q > 2 below 0.1
// that follows a curve above 0.1; all when there is none.
int ShownChargeCurves(const std::vector<ChargePlotCurve>& charges);

struct MeanChargeCurves {
  ChargePlotGrid grid;
  std::vector<ChargePlotCurve> models;  // mean charge of model m
};

// Mean charge of each model against the energy after the material
// (equilibrium); the model option is put back.
MeanChargeCurves ComputeMeanChargeCurves(const Celement& fragment, const Compound& material, double beamEnergy,
                                         const ChargeProgress& progress = {});

// The fragment's energy distribution from the block's exit momentum, maximum
// 1, unit "E-Distrib"; false when that distribution has no positive maximum
// away from 0.
bool EnergyCurveAfterBlock(const Celement& fragment, const BLOCK& block, distribution& curve);

}  // namespace zefa
