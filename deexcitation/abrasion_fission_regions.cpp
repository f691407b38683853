/*
 * Hands back the given energy whatever the region index.
 */
#include "deexcitation/abrasion_fission_regions.h"

namespace zefa {

double AbrasionFissionEnergy(int, double energy) { return energy; }

}  // namespace zefa
