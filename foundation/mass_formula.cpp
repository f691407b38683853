/*
 * Computes nuclear binding energies from a liquid-drop formula with three selectable coefficient
 * sets, and the shell correction of the third. FormulaBindingEnergy picks the set and adds up the
 * smooth terms and pairing; for formula 2 it can add ShellCorrections, which takes a tabulated
 * value for certain light nuclei or else sums ShellTerm over the listed centres. Binding counts as
 * positive here.
 */
#include "foundation/mass_formula.h"

#include <cmath>
#include <cstdlib>

#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"

namespace zefa {

namespace {

struct FormulaCoefficients {
  double p[9];
};

// The row is the formula number. Row 0 has its asymmetry term in p[3] and zeros in p[6] to p[8];
// rows 1 and 2 do the opposite.
constexpr FormulaCoefficients kFormulas[3] = {
    {{15.3173384, 16.23251773, 0.689234335, 22.47682123, 11.55749385, -0.5, 0, 0, 0}},
    {{15.6075573, 18.43413034, 0.712777237, 0, 4.935586287, -0.322569688, 1.72706844, 1.472078384,
      1.292565471}},
    {{15.70545727, 19.20416576, 0.718894463, 0, 4.399640665, -0.287609009, 1.760863329, 1.67678441,
      1.646066623}},
};

struct Shell {
  double Z0, N0, S, W, R, k;
};

constexpr Shell kShells[] = {
    {108, 154, 3.29, 10.85, 13.11, 0.879}, {82, 126, 12.21, 7.48, 24.038, 0.879},
    {50, 82, 13.12, 8.25, 21.274, 0.879},  {28, 50, 6.24, 9.3, 16.284, 0.879},
    {20, 28, 2.13, 6.89, 12.162, 0.879},   {82, 82, 17.97, 9.37, 20.915, 0.939},
    {50, 50, 12.27, 8.91, 21.866, 0.939},  {28, 28, 7.33, 6.65, 16.79, 0.939},
    {20, 20, 5.4, 2.02, 3.332, 0.939},     {16, 16, 5.14, 2.71, 6.909, 0.939},
    {14, 14, 4.74, 7.21, 18.955, 0.326},   {8, 8, 10.56, 2.86, 3.408, 1.001},
    {6, 6, 10.75, 2.9, 3.547, 0.958},      {2, 2, 11.38, 1.31, 7.071, 1.066},
};

struct LightCorrection {
  int Z, N;
  double value;
};

constexpr LightCorrection kLightCorrections[] = {
    {1, 0, -1.975}, {1, 1, 4.65},  {1, 2, 3.037}, {2, 1, 2.123}, {1, 3, 1.534},
    {1, 4, 0.28},   {4, 1, -5.782}, {1, 5, 4.178}, {1, 6, 5.705}, {2, 5, 3.646},
    {2, 6, 3.886},  {4, 4, 7.712}, {2, 7, 6.352}, {2, 8, 6.582},
};

double ShellCorrections(double Z, double N) {
  const int z = static_cast<int>(Z), n = static_cast<int>(N);
  // A listed light nucleus takes its value in place of the shell sum, not on top of it.
  for (const LightCorrection& c : kLightCorrections)
    if (c.Z == z && c.N == n) return c.value;
  double sum = 0;
  for (const Shell& s : kShells) sum += ShellTerm(Z, N, s.Z0, s.N0, s.S, s.W, s.R, s.k);
  return sum;
}

}  // namespace

double ShellTerm(double Z, double N, double Z0, double N0, double S, double W, double R, double k) {
  // Distance from the centre in units of W, with neutron steps scaled by 1 / k.
  const double d = (std::abs(Z - Z0) + std::abs(N - N0) / k) / W;
  const double r = R / W;
  // Subtracting the value at r brings the term to 0 at its edge without a jump. At the centre of
  // the 50, 82 entry r is about 2.58, giving 13.12 x (1 - 0.131), about 11.4.
  return d < r ? S * (1 / (d * d + 1) - 1 / (r * r + 1)) : 0;
}

double FormulaBindingEnergy(double A, double Z, int formula, bool shells) {
  // Resolved before the range test, so a number supplied by the mass model is checked too.
  if (formula == -1) formula = gMassModel ? gMassModel->GetMassFormula() : 2;
  if (A <= 0 || formula < 0 || formula > 2) return kAbsentValue;
  const double* p = kFormulas[formula].p;
  const double N = A - Z;
  const double A3 = std::exp(std::log(A) / 3);
  const double asymmetry = (N - Z) / A;
  const double I = asymmetry * asymmetry;

  const bool zEven = static_cast<long>(Z) % 2 == 0, nEven = static_cast<long>(N) % 2 == 0;
  double pairing = 0;
  // Pairing adds binding for even Z and N, removes it when both are odd, and is 0 for odd A.
  // Formula 0 at A = 100 gives plus or minus 1.156.
  if (zEven && nEven) pairing = p[4] * std::pow(A, p[5]);
  if (!zEven && !nEven) pairing = -p[4] * std::pow(A, p[5]);

  double B = p[0] * A * (1 - p[6] * I) - p[1] * A3 * A3 * (1 - p[7] * I) - p[2] * Z * Z / A3 +
             p[8] * Z * Z / A - p[3] * A * I + pairing;
  if (formula == 2 && shells) B += ShellCorrections(Z, N);
  return B;
}

double FormulaBindingEnergyOf(const Celement& nucleus, int formula, bool shells) {
  return FormulaBindingEnergy(nucleus.GetA(), nucleus.GetZ(), formula, shells);
}

double ShellCorrectionEnergy(const Celement& nucleus) {
  // The smooth terms cancel, leaving the shell sum with its sign reversed: extra binding comes out
  // negative.
  return FormulaBindingEnergyOf(nucleus, 2, false) - FormulaBindingEnergyOf(nucleus, 2, true);
}

}  // namespace zefa
