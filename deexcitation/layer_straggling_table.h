#pragma once
// LayerStragglingTable: the energy and angular straggling of one ion in one
// material, tabulated over the entrance energy and the path length so that an
// event loop reads them instead of integrating them anew. Energies in MeV/u,
// paths in mg/cm2, energy widths in MeV/u, angular widths in mrad.

#include <vector>

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa {

class LayerStragglingTable {
 public:
  // Entrance energies lowEnergy..highEnergy, paths 0..longestPath.
  LayerStragglingTable(const Celement& ion, const Compound& material, double lowEnergy, double highEnergy,
                       double longestPath);

  // The widths after `path` from `energy`: interpolated inside the table,
  // computed directly outside it.
  void Widths(double energy, double path, double& energyWidth, double& angularWidth) const;

 private:
  void Compute(double energy, double path, double& energyWidth, double& angularWidth) const;
  int Index(int e, int t) const { return e * kPaths + t; }

  static constexpr int kEnergies = 17;
  static constexpr int kPaths = 33;  // uniform in the square root of the path

  Celement ion_;
  Compound material_;
  double lowEnergy_;
  double highEnergy_;
  double longestPath_;
  std::vector<double> energyWidths_;
  std::vector<double> angularWidths_;
};

}  // namespace zefa
