#pragma once
// Stopping power of an ion in a material by the program's four methods, each a sum over
// the material's used components weighted by their mass fractions (Bragg additivity). In a
// material of more than one element the Bethe parts take the mean excitation energies of atoms
// bound in a gaseous or condensed compound (after the material's gas flag).
// Energies in MeV/u; stopping powers in MeV per mg/cm2 of the whole ion. The ion's Z and the
// mass of the fully stripped ion enter; its charge state plays no part.

namespace zefa {

class Celement;
class Compound;

// Stopping-power method codes (option "EnergyLoss").
inline constexpr int kStoppingHubert = 0;    // helium-based tables
inline constexpr int kStoppingZiegler = 1;   // hydrogen-based, electronic plus nuclear
inline constexpr int kStoppingAtimaLS = 2;   // Bethe theory with the Lindhard-Sorensen term
inline constexpr int kStoppingAtima = 3;     // the same without it

// By method (-1: the option); 0 for E < 1e-50 and for a code outside 0..3.
double StoppingPower(const Celement& ion, const Compound& material, double energy, int method);

double HubertStoppingInCompound(const Celement& ion, double energy, const Compound& material);
// Electronic plus nuclear.
double ZieglerStoppingInCompound(const Celement& ion, double energy, const Compound& material);
double ZieglerElectronicStoppingInCompound(const Celement& ion, double energy,
                                           const Compound& material);
double NuclearStoppingInCompound(const Celement& ion, double energy, const Compound& material);
// Nuclear stopping in one element (Z, atomic mass in u).
double NuclearStoppingInElement(const Celement& ion, int zTarget, double mTarget, double energy);
double AtimaStoppingInCompound(const Celement& ion, double energy, const Compound& material,
                               bool lindhardSorensen);

}  // namespace zefa
