#pragma once
// Stopping of the Ziegler-Biersack-Littmark theory: proton stopping fits scaled by the
// effective charge of helium and heavier ions, and the universal nuclear stopping.
// Energies are per atomic mass unit (MeV/u); Z_t up to 103 (fits end at 92, scaled above).

namespace zefa {

// Electronic stopping of ion Z_ion in element Z_t, eV per 1e15 atoms/cm2: ProtonStopping
// times the squared effective charge, for slow heavy ions a power of the velocity. The fits
// of the gaseous elements are gas-phase fits and serve both phases (Bragg additivity with
// them describes compounds such as water within a few per cent), so gas changes nothing.
// meanExcitation (eV) replaces the element's value in the Bethe part when positive.
// 0 for E <= 0 or Z below 1.
double ZieglerStopping(int zIon, double energy, int zTarget, bool gas,
                       double meanExcitation = 0.0);

// ZBL universal nuclear stopping of ion (Z_ion, M_ion u) in element (Z_t, M_t u),
// MeV per mg/cm2. 0 for E <= 0 or Z below 1.
double NuclearStopping(int zIon, double mIon, int zTarget, double mTarget, double energy);

// Electronic stopping of a proton of energy E (MeV/u) in element Z_t, eV per 1e15 atoms/cm2:
// the ZBL fit, joined onto Bethe theory as BetheJoinWeight says (with meanExcitation as there).
double ProtonStopping(int zTarget, double energy, double meanExcitation = 0.0);

// The ZBL proton fit alone (meant for energies up to about 10 MeV).
double ProtonFitStopping(int zTarget, double energy);

// Ratio of the effective charge to the nuclear charge of ion Z_ion (>= 2) at energy E in
// element Z_t: ZBL's helium fraction for Z_ion = 2, their heavy-ion fraction above (it may
// exceed 1 by its small Z1^3 term).
double ZieglerEffectiveChargeFraction(int zIon, double energy, int zTarget);

// ZieglerStopping with the ZBL proton fit alone in place of ProtonStopping (the low-energy
// part of dedx).
double ZieglerFitStopping(int zIon, double energy, int zTarget);

// Atomic mass of helium (u), the projectile of the helium stopping fits.
inline constexpr double kHeliumMass = 4.002602;

// Helium electronic stopping of the Ziegler (1977) fits, eV per 1e15 atoms/cm2 (E in MeV/u).
double HeliumStoppingFit(int zTarget, double energy);

}  // namespace zefa
