#pragma once
// The statistical-model basics shared by every de-excitation calculation:
// pairing shift, level-density parameter, nuclear temperature, Fermi-gas level
// density and the thermal share of an excitation energy. Energies and
// temperatures in MeV, the level-density parameter and the level density in
// 1/MeV. The functions keep no state and read gEvaporationSettings at every
// call. The fission flag selects the saddle-point variants (pairing constant
// "DeltaOddEvenFission", saddle-to-ground ratio of the parameter).

namespace zefa {

class Celement;

// k x Delta / sqrt(A), k = 2 even-even, 1 odd-A, 0 odd-odd; 0 without the
// pairing rule or for Z <= 2.
double PairingEnergy(const Celement& nucleus, bool fission);

// 0.111 A + 0.107 A^(2/3), shell-damped at E* (with the shell flag and rule,
// Z > 2) and times the saddle ratio with the fission flag; 0 for A <= 0.
double LevelDensityParameter(const Celement& nucleus, double excitation, bool fission, bool shell);

// sqrt((E* - delta) / a), continued below delta + 2 MeV by a parabola through
// the origin; 0 for E* <= 1e-10.
double NuclearTemperature(const Celement& nucleus, double excitation, bool fission);

// The E* at which NuclearTemperature gives T (three-point inversion); 0 for
// T <= 1e-6 or A <= 0.
double ExcitationFromTemperature(const Celement& nucleus, double temperature, bool fission);

// Fermi-gas level density, ln rho interpolated linearly below the matching
// energy; 0 for E* <= 1e-10 or a <= 0.
long double LevelDensity(const Celement& nucleus, double excitation, bool fission);

// U with E* = U + "Energy_in_T" sqrt(U / a), a taken at E*; E* itself when it
// is not above 0.
double ResidualThermalEnergy(const Celement& nucleus, double excitation);

}  // namespace zefa
