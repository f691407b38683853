#pragma once
// The excitation regions of abrasion-fission (low, middle, high excitation) and
// the fissile nucleus of each.

namespace zefa {

// Energy per nucleon (MeV/u) of the region's fissile nucleus from the beam
// energy E; E itself when the region has no nucleus. The regions' fissile
// nuclei are not built yet, so every region answers E.
double AbrasionFissionEnergy(int region, double energy);

}  // namespace zefa
