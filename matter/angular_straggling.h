#pragma once
// Angular and lateral straggling of an ion in one layer of matter (standard deviations of
// the projected angle, mrad, and of the projected position, mm). Energies in MeV/u,
// thicknesses in mg/cm2 along the path.

namespace zefa {

class Celement;
class Compound;

// Angular-straggling method codes (option "AngularStraggling"); codes other than 0, 1 and 3
// take the Particle Data Group formula.
inline constexpr int kAngularEmpirical = 0;
inline constexpr int kAngularMoliere = 1;   // omth of the stopping library
inline constexpr int kAngularPdg = 2;
inline constexpr int kAngularNone = 3;

// Every angular straggling, of one layer or accumulated over slices, is capped at this.
inline constexpr double kMaxAngularStraggling = 174.0;  // mrad

// By method (-1: the option), over at most the ion's range; 0 for t <= 0, E <= 0, Z < 1.
// A layer that takes away more than 10 % of the energy is integrated along the path in 20
// slices, each at its own energy.
double AngularStraggling(const Celement& ion, double energy, const Compound& material,
                         double thickness, int method);

// The same with the whole layer at E, for callers whose slices follow the falling energy
// themselves.
double AngularStragglingAtEnergy(const Celement& ion, double energy, const Compound& material,
                                 double thickness, int method);

// Reduced-thickness formula for one element: with a = Z1^(2/3) + Z2^(2/3) and
// tau = 41500 t / (M2 a), sqrt(a) tau^0.55 Z1 Z2 / (16.26 p v / 2) / sqrt(2) mrad, p v in MeV
// of the ion of mass M1 (u) at E (MeV/u); at low energy p v / 2 is its kinetic energy.
double EmpiricalAngularStraggling(double z1, double m1, double z2, double m2, double thickness,
                                  double energy);

// Highland's formula with the material's radiation length and the ion's nuclear charge.
double PdgAngularStraggling(const Celement& ion, double energy, const Compound& material,
                            double thickness);

// Lowest energy the angular formulas are used at: 0.05 z1 z2 / m1 m2^-0.55 MeV/u.
double AngularStragglingMinEnergy(double z1, double m1, double z2, double m2);

// Lateral straggling at the exit (mm): the angle accumulated over 49 slices of falling
// energy, each slice adding its offset tan(theta) x thickness / density. A layer thicker than
// the range gives the spread at the stopping point.
double LateralStraggling(const Celement& ion, double energy, const Compound& material,
                         double thickness, int method);

// Energy per nucleon at beta = z1 z2 alpha / divisor (divisor 0 means 500): the lowest slice
// energy of LateralStraggling.
double LateralMinimumEnergy(double z1, double z2, int divisor);

}  // namespace zefa
