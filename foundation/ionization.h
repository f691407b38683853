#pragma once
// Ionization potentials of the elements Z = 1..110, one entry per charge state.

#include <array>
#include <vector>

namespace zefa {

inline constexpr int kIonizationMaxZ = 110;

class s_ionization {
 public:
  s_ionization();

  // Sum in eV of the potentials of entries i..Z-1 of element min(Z, 110); 0 when i >= Z.
  double Cumulative(int Z, int i) const;

 private:
  std::array<std::vector<double>, kIonizationMaxZ + 1> cumulative_;
};

extern s_ionization* gIonization;

// The cumulative binding energy (eV) of entry i of element Z; 0 without a table.
double IonizationCumulative(const s_ionization* table, int Z, int i);

}  // namespace zefa
