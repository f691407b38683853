#pragma once
// The energy distribution of an ion carried through one layer of matter: its
// representative energy, the energy width the layer adds (thickness defect,
// energy straggling and an extra width in quadrature), the range straggling
// collected in the layer, and the distribution of the energy lost there. The
// layer is a material with its thickness and thickness defect (the effective
// mass thickness along the tilted path, mg/cm2); energies in MeV/u.

namespace zefa {

class Celement;
class Compound;
class distribution;
class distribution2;

// The middle of the positive part of the distribution's range, or the energy
// whose range is the layer's thickness when that lies between the middle and the
// upper end; 0 when the upper end is not above 0.
double RepresentativeEnergy(const Celement& ion, const Compound& layer, const distribution& energies);

// Sigma (MeV/u) of the energy after the layer for an ion entering at E; path
// receives the path length (the thickness, at most the range). reduce divides
// the straggling by the plot option "StragglingDecrease". 0 when the ion stops
// within the path and the defect.
double EnergyWidthAfterLayer(const Celement& ion, const Compound& layer, double energy, double extraWidth,
                             double& path, bool reduce);

// EnergyWidthAfterLayer at the RepresentativeEnergy; 0 when that is 0.
double EnergyWidthOfDistribution(const Celement& ion, const Compound& layer, const distribution& energies,
                                 double extraWidth, bool reduce);

// Range straggling (mg/cm2) collected in the layer at the RepresentativeEnergy.
double RangeStragglingInLayer(const Celement& ion, const Compound& layer, const distribution& energies);

// Replaces every x value by the (signed) energy after the layer; returns the
// width of the distribution (unreduced) from before the shift.
double ShiftEnergyDistributionThroughLayer(const Celement& ion, const Compound& layer, distribution2& energies,
                                           double extraWidth);

// Turns the energy distribution into the distribution of the energy lost in the
// layer (MeV, x = M (E - E_after) with M the ion's nuclear mass in u), folded
// with the layer's width and keeping its integral; returns that width in MeV.
// signedEnergies continues the energy after the layer below 0 for stopped ions.
double EnergyLossDistribution(const Celement& ion, const Compound& layer, distribution& energies, double extraWidth,
                              bool signedEnergies);

// Folds the distribution with a Gaussian of the given sigma, keeping its
// integral; a grid coarser than four sigma is left as it is. A distribution whose
// upper end is not above 0 becomes the empty marker (a rectangle of width 0.098
// around -0.95) and the result is 0; otherwise 1.
int FoldWithGaussian(distribution& d, double sigma);

}  // namespace zefa
