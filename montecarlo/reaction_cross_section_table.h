#pragma once
// Reaction cross sections of ions in materials tabulated on the range tables' energy grid,
// with their integral over the path down to rest, so that the reaction test of every
// sub-step reads them instead of running the model.
#include <array>

#include "matter/range_table.h"
#include "foundation/compound.h"
#include "montecarlo/table_cache.h"

namespace zefa {

class Celement;

class ReactionCrossSectionTable {
 public:
  // ReactionCrossSection (mb) of the ion at E MeV/u in the material, interpolated in the
  // table of the ion (Z, N) and material, built when first asked for. A table is kept for what
  // it reads: the material's stopping (StoppingMatter) and the isotopes and atom fractions of
  // its components, with the range methods and masses.
  double At(const Celement& ion, const Compound& material, double energy);
  // The cross section integrated over the path of the ion from E MeV/u down to rest,
  // mb mg/cm2: over a layer from E_in to E_out the difference of the two values.
  double PathIntegral(const Celement& ion, const Compound& material, double energy);

 private:
  // The material as the reaction cross sections and the ranges read it.
  struct Matter {
    explicit Matter(const Compound& material);
    bool operator==(const Matter& other) const;

    StoppingMatter stopping;
    std::array<int, kMaxComponents> n{};
    std::array<double, kMaxComponents> atomFraction{};
  };
  struct Entry {
    int z;
    int n;
    RangeTableMethods methods;
    Matter material;
    RangeColumn sigma;
    RangeColumn integral;
  };
  const Entry& Select(const Celement& ion, const Compound& material);

  TableCache<Entry> entries_;
};

}  // namespace zefa
