#pragma once
// Energy straggling of a layer by the integrated method, read from a table: per ion and
// material, the energy-loss variance per thickness carried by 1/S^2 is summed over the range
// tables' energy grid, so that a layer from E_in to E_out costs two interpolations instead
// of a sum over its slices: sigma = S(E_out) sqrt(G(E_in) - G(E_out)) / M, with the stopping
// power S read from the same grid.
#include "matter/range_table.h"
#include "foundation/compound.h"
#include "montecarlo/table_cache.h"

namespace zefa {

class Celement;

class EnergyStragglingTable {
 public:
  // MeV/u after a layer entered at E and left at E_out (0 once stopped), under the energy-loss
  // and energy-straggling options and straggling coefficients.
  double Sigma(const Celement& ion, const Compound& material, double energy, double exitEnergy);

 private:
  struct Entry {
    int z;
    int n;
    RangeTableMethods methods;
    StoppingMatter material;
    RangeColumn cumulative;  // G(E_k), (mg/cm2)^2
    RangeColumn stopping;    // S(E_k)
  };
  const Entry& Select(const Celement& ion, const Compound& material);
  TableCache<Entry> entries_;
};

}  // namespace zefa
