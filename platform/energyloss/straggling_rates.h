#pragma once
// Energy-loss and angular straggling of an ion per unit thickness of one element.

namespace zefa {

// Energy-loss variance of ion (Z_ion, M_ion u) of energy E (MeV/u) in element (Z_t, M_t u),
// MeV^2 per mg/cm2 of the whole ion: Bohr's variance for the ion's mean charge with the
// relativistic factor gamma^2 (1 - beta^2/2) of Fano and the Lindhard-Sorensen factor of
// the exact Dirac cross section of its nucleus (of finite size), reduced at low velocity
// after Lindhard and Scharff.
// 0 only for E <= 0 or Z < 1.
double enlost(int zIon, double mIon, int zTarget, double mTarget, double energy);

// Variance of the space angle of multiple scattering, rad^2 per mg/cm2 (twice the projected
// variance): the Highland width, 13.6 MeV z / (beta p c) sqrt(x/X0) (1 + 0.038 ln(x/X0)), with
// its logarithm taken for a layer of 0.003 radiation lengths (targets, strippers and detectors
// of a separator lie between 0.001 and 0.01 X0), so that variances add over layers.
// 0 for E <= 0 or Z < 1.
double omth(int zIon, double mIon, int zTarget, double mTarget, double energy);

}  // namespace zefa
