#pragma once
// Stopping power of an ion in one element for all energies: Bethe theory with its
// corrections for swift ions, the effective-charge-scaled proton fits at low energy.

namespace zefa {

// Stopping power (electronic plus nuclear) of ion (Z_ion, M_ion u) of energy E (MeV/u) in
// element (Z_t, M_t u), MeV per mg/cm2 of the whole ion.
//  - From 30 MeV/u: Bethe theory with shell, Barkas and density-effect corrections and the
//    Bloch and Mott terms, or with ls = 1 the Lindhard-Sorensen term in their place; the ion
//    carries the Pierce-Blann effective charge, its nucleus the close-collision terms.
//  - Up to 10 MeV/u: the ZBL proton fit scaled by the ZBL effective charge; between them the
//    two weighted linearly in energy.
// chargeOut, when not null, receives the ion charge used in the Bethe part.
// meanExcitation (eV) replaces the element's value when positive; densityRatio is the target
// density over that of the element's standard state (density effect). 0 for E <= 0 or Z < 1.
double dedx(int zIon, int zTarget, double mIon, double mTarget, double* chargeOut,
            double meanExcitation, double densityRatio, double energy, bool gas, int ls);

}  // namespace zefa
