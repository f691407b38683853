#pragma once
// Liquid-drop binding energies: 0 the regular liquid-drop model, 1 the formula
// of Myers and Swiatecki, 2 formula 1 with shell corrections.

namespace zefa {

class Celement;

// Binding energy (MeV) by the formula (-1: the mass model's); -777 for A <= 0
// or a formula outside 0..2. Formula 2 with shells adds the light-nucleus
// correction of (Z, N) when there is one, else the shell terms.
double FormulaBindingEnergy(double A, double Z, int formula, bool shells);
double FormulaBindingEnergyOf(const Celement& nucleus, int formula, bool shells);
// Formula 2 without shell terms minus formula 2 with them.
double ShellCorrectionEnergy(const Celement& nucleus);
// One shell term of formula 2 around the magic pair (Z0, N0).
double ShellTerm(double Z, double N, double Z0, double N0, double S, double W, double R, double k);

}  // namespace zefa
