#pragma once
// The excitation regions of abrasion-fission (low, middle, high; mechanisms 4 to 6).

namespace zefa {

// Energy per nucleon (MeV/u) of the region's fissile nucleus made by the beam at E MeV/u;
// E itself when the region has no fissile nucleus.
double AbrasionFissionEnergy(int region, double energy);

}  // namespace zefa
