#include "foundation/ionization.h"

#include <algorithm>

namespace zefa {

s_ionization* gIonization = nullptr;

s_ionization::s_ionization() {
  for (int Z = 0; Z <= kIonizationMaxZ; ++Z) cumulative_[Z].assign(std::max(Z, 1), 0.0);
}

double s_ionization::Cumulative(int Z, int i) const {
  const int element = std::min(Z, kIonizationMaxZ);
  if (element < 0 || i < 0 || i >= element) return 0;
  return cumulative_[element][i];
}

double IonizationCumulative(const s_ionization* table, int Z, int i) {
  if (!table || i >= Z) return 0;
  return table->Cumulative(Z, i);
}

}  // namespace zefa
