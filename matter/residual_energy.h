#pragma once
// Energy of an ion after a layer of matter, from the range tables. Energies in MeV/u,
// thicknesses in mg/cm2 along the path.

namespace zefa {

class Celement;
class Compound;

// Energy after a layer of thickness t: 0 for E <= 0 and for an ion that stops (t above its
// range); E unchanged for t = 0, for Z < 1 and for an element without range data. A negative
// t gives the energy the ion had before passing |t|.
double ResidualEnergy(const Celement& ion, double energy, const Compound& material,
                      double thickness);

// ResidualEnergy through the material's own thickness (mg/cm2 along the path).
double ResidualEnergyInCompound(const Celement& ion, double energy, const Compound& material);

// Residual energy that continues below zero: a negative energy stands for an ion that has
// stopped, its magnitude the energy whose range is the thickness it lacked. A stopped ion
// passing a further layer grows more negative; a negative thickness brings it back.
// E = 0 is taken as -0.00001.
double SignedResidualEnergy(const Celement& ion, double energy, const Compound& material,
                            double thickness);

// Range of |E| with the sign of E.
double SignedRange(const Celement& ion, double energy, const Compound& material);

}  // namespace zefa
