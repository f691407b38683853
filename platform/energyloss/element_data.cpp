/*
 * Looks up element coefficients by index and selector k, answering kInvalidInput for whatever lies
 * outside the tables.
 */
#include "platform/energyloss/element_data.h"

#include "foundation/constants.h"
#include "platform/energyloss/element_tables.h"

namespace zefa {

namespace {

struct GasDensity {
  int z;
  double density;  // g/cm3
};

// NIST elemental materials (ICRU 37/49), gases at 20 C and 1 atm.
constexpr GasDensity kGases[8] = {
    {1, 8.37480e-5}, {2, 1.66322e-4},  {7, 1.16520e-3},  {8, 1.33151e-3},
    {10, 8.38505e-4}, {18, 1.66201e-3}, {36, 3.47832e-3}, {54, 5.48536e-3}};

}  // namespace

double Get_SCOEF(int z, int k) {
  // The tables have kStoppingElementCount + 1 entries, so z indexes them unshifted.
  if (z < 1 || z > kStoppingElementCount) return kInvalidInput;
  if (k == 4) return kStandardAtomicWeights[z];
  if (k == 5) return kElementDensities[z];
  return kInvalidInput;
}

double Get_SCOEFGAS(int j, int k) {
  if (j < 1 || j > 8) return kInvalidInput;
  // j counts from 1, the array from 0: j = 3 reads entry 2, Z = 7.
  if (k == 1) return kGases[j - 1].z;
  if (k == 2) return kGases[j - 1].density;
  return kInvalidInput;
}

}  // namespace zefa
