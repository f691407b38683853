#pragma once
// Energy-loss and angular straggling of an ion per unit thickness of one element.

namespace zefa {

// Energy-loss variance of ion (Z_ion, M_ion u) of energy E (MeV/u) in element (Z_t, M_t u),
// MeV^2 per mg/cm2 of the whole ion: Bohr's variance for the ion's effective charge with the
// relativistic factor gamma^2 (1 - beta^2/2) of Fano and the Lindhard-Sorensen factor of
// the exact Dirac cross section of its nucleus (of finite size), reduced at low velocity
// after Lindhard and Scharff.
// 0 only for E <= 0 or Z < 1.
double enlost(int zIon, double mIon, int zTarget, double mTarget, double energy);

// Variance of the space angle of multiple scattering, rad^2 per mg/cm2 (twice the projected
// variance): the projected width of B. Rossi, K. Greisen, Rev. Mod. Phys. 13 (1941) 240,
// 14.1 MeV z / (beta p c) sqrt(x/X0), with the element's radiation length X0 of the Particle
// Data Group; without a logarithmic term the variances of successive layers add.
// 0 for E <= 0 or Z < 1.
double omth(int zIon, double mIon, int zTarget, double mTarget, double energy);

}  // namespace zefa
