/*
 * Defines sixteen least-squares test problems as value and Jacobian functions, gathers them in a
 * table whose position is the problem number, and runs the solver on them. A run copies the start
 * values out of the table, allocates the work memory, calls one of the four dlevmar variants and
 * then prints the result, options, info vector and covariance to an open log. The series function
 * repeats this for the four combinations of Jacobian and box, one log each. The problem functions
 * index their arrays by the m and n of their table row, so the two must be changed together.
 */
#include "tools/fitting/levmar_examples.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "foundation/paths.h"
#include "tools/fitting/levmar_report.h"

namespace zefa {

namespace {

// Problems whose every measurement is one value f(p): fills hx, or the Jacobian rows with grad f.
void FillEqual(double* hx, int n, double value) {
  // With n equal residuals the error norm is sqrt(n) |f|, so the solver drives f itself toward
  // zero.
  for (int i = 0; i < n; ++i) hx[i] = value;
}
// All rows hold the same gradient g, so J^T J = n g g^T has rank one at most; with two or more
// parameters only the damping makes the system solvable. The list must have exactly m entries,
// since k runs on and a longer list would spill into the next row.
void FillEqualRows(double* j, int m, int n, std::initializer_list<double> gradient) {
  for (int i = 0; i < n; ++i) {
    int k = 0;
    for (double g : gradient) j[i * m + k++] = g;
  }
}

// 0: Rosenbrock's function with 105, the same in both measurements.
void Rosenbrock(double* p, double* hx, int, int n, void*) {
  // At the start (-1.2, 1): a = 2.2, b = 1 - 1.44 = -0.44, so f = 4.84 + 105 * 0.1936 = 25.168 in
  // both entries.
  const double a = 1 - p[0], b = p[1] - p[0] * p[0];
  FillEqual(hx, n, a * a + 105 * b * b);
}
void RosenbrockJacobian(double* p, double* j, int m, int n, void*) {
  const double b = p[1] - p[0] * p[0];
  // The factor 420 is 105 * 2 * 2, from the square and from the inner derivative -2 p0 of b. At
  // (-1.2, 1) the row is (-226.16, -92.4).
  FillEqualRows(j, m, n, {-2 * (1 - p[0]) - 420 * p[0] * b, 210 * b});
}

// 1 and 11: 10 (p1 - p0^2), 1 - p0; problem 1 adds a constant 100.
void RosenbrockResiduals(double* p, double* hx, int, int n, void*) {
  hx[0] = 10 * (p[1] - p[0] * p[0]);
  hx[1] = 1 - p[0];
  // Problem 1 has n = 3 and problem 11 has n = 2. The constant cannot be reduced, so the error of
  // problem 1 stays at 100 or more, with 100 reached at (1, 1); a small-error stop cannot be
  // expected there.
  if (n > 2) hx[2] = 100;
}
void RosenbrockResidualsJacobian(double* p, double* j, int, int n, void*) {
  j[0] = -20 * p[0];
  j[1] = 10;
  j[2] = -1;
  j[3] = 0;
  // The constant residual does not depend on p, so its row is zero; with n = 2 the matrix ends at
  // j[3] and these entries must not be written.
  if (n > 2) j[4] = j[5] = 0;
}

// 2: Powell's function.
void Powell(double* p, double* hx, int, int, void*) {
  hx[0] = p[0];
  // The quotient has a pole at p[0] = -0.1. At the start (3, 1) the value is 30 / 3.1 + 2, about
  // 11.68.
  hx[1] = 10 * p[0] / (p[0] + 0.1) + 2 * p[1] * p[1];
}
void PowellJacobian(double* p, double* j, int, int, void*) {
  j[0] = 1;
  j[1] = 0;
  // Quotient rule: 10 * 0.1 / (p0 + 0.1)^2, whose numerator is 1.
  j[2] = 1 / ((p[0] + 0.1) * (p[0] + 0.1));
  // Vanishes at p[1] = 0, where the solution lies, so J becomes singular as the fit converges.
  j[3] = 4 * p[1];
}

// 3: Wood's function (no analytic Jacobian).
void Wood(double* p, double* hx, int, int, void*) {
  // The square roots put the weights of the sum of squares into the residuals: squared, the six
  // terms weigh 100, 1, 90, 1, 10 and 0.1. All are zero at (1, 1, 1, 1), which the upper bounds of
  // 0.9 exclude, so the boxed run ends with a remaining error.
  hx[0] = 10 * (p[1] - p[0] * p[0]);
  hx[1] = 1 - p[0];
  hx[2] = std::sqrt(90.0) * (p[3] - p[2] * p[2]);
  hx[3] = 1 - p[2];
  hx[4] = std::sqrt(10.0) * (p[1] + p[3] - 2);
  hx[5] = (p[1] - p[3]) / std::sqrt(10.0);
}

// 4: Meyer's problem, reformulated: u = t / 100 at the problem's times t = 45 + 5 i, i = 1..16.
double MeyerU(int i) { return 0.45 + 0.05 * (i + 1); }
void Meyer(double* p, double* hx, int, int n, void*) {
  for (int i = 0; i < n; ++i) hx[i] = p[0] * std::exp(10 * p[1] / (MeyerU(i) + p[2]) - 13);
}
void MeyerJacobian(double* p, double* j, int m, int n, void*) {
  for (int i = 0; i < n; ++i) {
    // The exponential is shared by all three derivatives; the one for p[2] gets its minus sign and
    // the second 1 / u from differentiating 1 / u.
    const double u = MeyerU(i) + p[2], e = std::exp(10 * p[1] / u - 13);
    j[i * m] = e;
    j[i * m + 1] = 10 * p[0] * e / u;
    j[i * m + 2] = -10 * p[0] * p[1] * e / (u * u);
  }
}
// One value per time, so the table length has to equal the n = 16 of its row in kExamples.
constexpr double kMeyerData[16] = {34.78, 28.61, 23.65, 19.63, 16.37, 13.72, 11.54, 9.744,
                                   8.261, 7.03,  6.005, 5.147, 4.427, 3.82,  3.307, 2.872};

// 5: Osborne's problem.
void Osborne(double* p, double* hx, int, int n, void*) {
  for (int i = 0; i < n; ++i) {
    // Times run from 0 to 320. At t = 0 both exponentials are 1, so the model is p0 + p1 + p2,
    // which is 1.0 at the start against a measured 0.844. Swapping (p1, p3) with (p2, p4) gives
    // the same curve.
    const double t = 10.0 * i;
    hx[i] = p[0] + p[1] * std::exp(-p[3] * t) + p[2] * std::exp(-p[4] * t);
  }
}
void OsborneJacobian(double* p, double* j, int m, int n, void*) {
  for (int i = 0; i < n; ++i) {
    const double t = 10.0 * i, e1 = std::exp(-p[3] * t), e2 = std::exp(-p[4] * t);
    double* row = j + i * m;
    row[0] = 1;
    row[1] = e1;
    row[2] = e2;
    // Both rate derivatives carry the factor t, so the first row says nothing about p[3] and p[4].
    row[3] = -p[1] * t * e1;
    row[4] = -p[2] * t * e2;
  }
}
constexpr double kOsborneData[33] = {0.844, 0.908, 0.932, 0.936, 0.925, 0.908, 0.881, 0.85,  0.818, 0.784, 0.751,
                                     0.718, 0.685, 0.658, 0.628, 0.603, 0.58,  0.558, 0.538, 0.522, 0.506, 0.49,
                                     0.478, 0.467, 0.457, 0.448, 0.438, 0.431, 0.424, 0.42,  0.414, 0.411, 0.406};

// 6: the helical valley.
double HelixAngle(const double* p) {
  // The angle in turns. atan covers only a half plane, so half a turn is added for p[0] < 0; the
  // result runs from -0.25 to 0.75 and jumps by one turn across the negative p[1] axis. The axis
  // p[0] = 0 is handled apart to avoid the division.
  const double twoPi = 2 * std::numbers::pi;
  if (p[0] > 0) return std::atan(p[1] / p[0]) / twoPi;
  if (p[0] < 0) return std::atan(p[1] / p[0]) / twoPi + 0.5;
  return p[1] >= 0 ? 0.25 : -0.25;
}
void Helix(double* p, double* hx, int, int, void*) {
  // At the start (-1, 0, 0) the angle is 0.5, so this residual is 10 * (0 - 5) = -50; at the
  // solution (1, 0, 0) all three are zero.
  hx[0] = 10 * (p[2] - 10 * HelixAngle(p));
  hx[1] = 10 * (std::sqrt(p[0] * p[0] + p[1] * p[1]) - 1);
  hx[2] = p[2];
}
void HelixJacobian(double* p, double* j, int, int, void*) {
  const double r2 = p[0] * p[0] + p[1] * p[1], r = std::sqrt(r2), twoPi = 2 * std::numbers::pi;
  // The added half turn is constant, so one formula serves both half planes. It needs p[0] and
  // p[1] not both zero, as r2 and r are divisors.
  j[0] = 100 * p[1] / (twoPi * r2);
  j[1] = -100 * p[0] / (twoPi * r2);
  j[2] = 10;
  j[3] = 10 * p[0] / r;
  j[4] = 10 * p[1] / r;
  j[5] = 0;
  j[6] = j[7] = 0;
  j[8] = 1;
}

// 7 and 10: Boggs and Tolle's problem 3, Hock and Schittkowski's problem 51.
void BoggsTolle(double* p, double* hx, int, int n, void*) {
  // Start of problem 7: a = 0, b = 2, c = d = 1, f = 6. Start of problem 10: a = 2, b = 0.5, c =
  // -2, d = -0.5, f = 8.5. The minimum is zero with all parameters at 1.
  const double a = p[0] - p[1], b = p[1] + p[2] - 2, c = p[3] - 1, d = p[4] - 1;
  FillEqual(hx, n, a * a + b * b + c * c + d * d);
}
void BoggsTolleJacobian(double* p, double* j, int m, int n, void*) {
  const double a = p[0] - p[1], b = p[1] + p[2] - 2;
  // p[1] enters a with a minus sign and b with a plus sign, hence the two terms in its entry.
  FillEqualRows(j, m, n, {2 * a, -2 * a + 2 * b, 2 * b, 2 * (p[3] - 1), 2 * (p[4] - 1)});
}

// 8: Hock and Schittkowski's problem 28.
void Hs28(double* p, double* hx, int, int n, void*) {
  // At the start (-4, 1, 1): a = -3, b = 2, f = 13. Every point with p0 = -p1 = p2 gives zero, so
  // the minimum is a line and the fitted point depends on the start.
  const double a = p[0] + p[1], b = p[1] + p[2];
  FillEqual(hx, n, a * a + b * b);
}
void Hs28Jacobian(double* p, double* j, int m, int n, void*) {
  const double a = p[0] + p[1], b = p[1] + p[2];
  FillEqualRows(j, m, n, {2 * a, 2 * a + 2 * b, 2 * b});
}

// 9: Hock and Schittkowski's problem 48.
void Hs48(double* p, double* hx, int, int n, void*) {
  // At the start (3, 5, -3, 2, -2): 4 + 64 + 16 = 84. Only p[0] is fixed by the minimum; the other
  // two pairs need only be equal.
  const double a = p[0] - 1, b = p[1] - p[2], c = p[3] - p[4];
  FillEqual(hx, n, a * a + b * b + c * c);
}
void Hs48Jacobian(double* p, double* j, int m, int n, void*) {
  const double b = p[1] - p[2], c = p[3] - p[4];
  FillEqualRows(j, m, n, {2 * (p[0] - 1), 2 * b, -2 * b, 2 * c, -2 * c});
}

// 12: Hock and Schittkowski's problem 21, modified.
void Hs21(double* p, double* hx, int, int, void*) {
  // Linear, with its free minimum at the origin. The box demands p[0] >= 2, so the boxed solution
  // is (2, 0) on the bound, with an error of 0.2.
  hx[0] = 0.1 * p[0];
  hx[1] = p[1];
}
void Hs21Jacobian(double*, double* j, int, int, void*) {
  j[0] = 0.1;
  j[1] = j[2] = 0;
  j[3] = 1;
}

// 13: hatfldb; 14: hatfldc.
void Hatfldb(double* p, double* hx, int, int, void*) {
  hx[0] = p[0] - 1;
  // A chain: p[0] = 1 forces p[1] = 1 and so on, so all ones is the exact solution. The box limits
  // p[1] to 0.8 and keeps the boxed run away from it.
  for (int i = 1; i < 4; ++i) hx[i] = p[i - 1] - std::sqrt(p[i]);
}
void HatfldbJacobian(double* p, double* j, int m, int n, void*) {
  // Only two entries of a row are set below, so the rest of the solver's buffer has to be cleared
  // first.
  for (int i = 0; i < n * m; ++i) j[i] = 0;
  j[0] = 1;
  for (int i = 1; i < 4; ++i) {
    j[i * m + i - 1] = 1;
    j[i * m + i] = -0.5 / std::sqrt(p[i]);
  }
}
void Hatfldc(double* p, double* hx, int, int, void*) {
  hx[0] = p[0] - 1;
  hx[1] = p[0] - std::sqrt(p[1]);
  hx[2] = p[1] - std::sqrt(p[2]);
  // Breaks the chain of problem 13: p[3] stands alone, and its Jacobian row has a single entry.
  hx[3] = p[3] - 1;
}
void HatfldcJacobian(double* p, double* j, int m, int n, void*) {
  for (int i = 0; i < n * m; ++i) j[i] = 0;
  j[0] = 1;
  j[m] = 1;
  j[m + 1] = -0.5 / std::sqrt(p[1]);
  j[2 * m + 1] = 1;
  // The derivative of the root is defined only for a positive parameter.
  j[2 * m + 2] = -0.5 / std::sqrt(p[2]);
  j[3 * m + 3] = 1;
}

// 15: equilibrium combustion.
constexpr double kR = 10, kR5 = 0.193, kR6 = 4.10622e-4, kR7 = 5.45177e-4, kR8 = 4.4975e-7, kR9 = 3.40735e-5,
                 kR10 = 9.615e-7;
void Combustion(double* p, double* hx, int, int, void*) {
  const double p22 = p[2] * p[2];
  // p[4] enters the first four equations linearly and the fifth not at all, which gives the
  // constant last column of the Jacobian.
  hx[0] = p[0] * p[1] + p[0] - 3 * p[4];
  hx[1] = 2 * p[0] * p[1] + p[0] + 3 * kR10 * p[1] * p[1] + p[1] * p22 + kR7 * p[1] * p[2] + kR9 * p[1] * p[3] +
          kR8 * p[1] - kR * p[4];
  hx[2] = 2 * p[1] * p22 + kR7 * p[1] * p[2] + 2 * kR5 * p22 + kR6 * p[2] - 8 * p[4];
  hx[3] = kR9 * p[1] * p[3] + 2 * p[3] * p[3] - 4 * kR * p[4];
  hx[4] = p[0] * p[1] + p[0] + kR10 * p[1] * p[1] + p[1] * p22 + kR7 * p[1] * p[2] + kR9 * p[1] * p[3] +
          kR8 * p[1] + kR5 * p22 + kR6 * p[2] + p[3] * p[3] - 1;
}
void CombustionJacobian(double* p, double* j, int, int, void*) {
  const double p22 = p[2] * p[2];
  const double rows[5][5] = {
      {p[1] + 1, p[0], 0, 0, -3},
      {2 * p[1] + 1, 2 * p[0] + 6 * kR10 * p[1] + p22 + kR7 * p[2] + kR9 * p[3] + kR8, 2 * p[1] * p[2] + kR7 * p[1],
       kR9 * p[1], -kR},
      {0, 2 * p22 + kR7 * p[2], 4 * p[1] * p[2] + kR7 * p[1] + 4 * kR5 * p[2] + kR6, 0, -8},
      {0, kR9 * p[3], 0, kR9 * p[1] + 4 * p[3], -4 * kR},
      {p[1] + 1, p[0] + 2 * kR10 * p[1] + p22 + kR7 * p[2] + kR9 * p[3] + kR8,
       2 * p[1] * p[2] + kR7 * p[1] + 2 * kR5 * p[2] + kR6, kR9 * p[1] + 2 * p[3], 0}};
  // The table is fixed at 5 x 5, so the row stride is written as 5 instead of m.
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 5; ++k) j[i * 5 + k] = rows[i][k];
}

// Stands for no limit on that side of the box.
constexpr double kMax = DBL_MAX;

// The order is the problem number, and the gradient check in RunLevmarExample picks out entry 4 by
// position. Shorter lists leave the remaining array elements zero, and only the first m are used.
// Some starts lie outside their box: problem 2 begins at p[0] = 3 with an upper bound of 2.
const std::array<LevmarExample, kLevmarExampleCount> kExamples = {{
    {"Rosenbrock function", 2, 2, {-1.2, 1}, {-100, -100}, {100, 100}, nullptr, Rosenbrock, RosenbrockJacobian},
    {"modified Rosenbrock problem", 2, 3, {-1.2, 1}, {-2, -2}, {2, 2}, nullptr, RosenbrockResiduals,
     RosenbrockResidualsJacobian},
    {"Powell's function", 2, 2, {3, 1}, {-10, -10}, {2, 2}, nullptr, Powell, PowellJacobian},
    {"Wood's function", 4, 6, {-3, -1, -3, -1}, {-2, -2, -2, -2}, {0.9, 0.9, 0.9, 0.9}, nullptr, Wood, nullptr},
    {"Meyer's (reformulated) problem", 3, 16, {8.85, 4, 2.5}, {1, 1, 1}, {9, 9, 9}, kMeyerData, Meyer,
     MeyerJacobian},
    {"Osborne's problem", 5, 33, {0.5, 1.5, -1, 0.01, 0.02}, {-20, -20, -20, -20, -20}, {20, 20, 20, 20, 20},
     kOsborneData, Osborne, OsborneJacobian},
    {"helical valley function", 3, 3, {-1, 0, 0}, {-1, -1, -1}, {2, 2, 2}, nullptr, Helix, HelixJacobian},
    {"Boggs & Tolle's problem #3", 5, 5, {2, 2, 2, 2, 2}, {-1, -1, -1, -1, -1}, {3, 3, 3, 3, 3}, nullptr,
     BoggsTolle, BoggsTolleJacobian},
    {"Hock - Schittkowski problem #28", 3, 3, {-4, 1, 1}, {-10, -10, -10}, {30, 30, 30}, nullptr, Hs28,
     Hs28Jacobian},
    {"Hock - Schittkowski problem #48", 5, 5, {3, 5, -3, 2, -2}, {-1, -1, -1, -1, -1}, {3, 3, 3, 3, 3}, nullptr,
     Hs48, Hs48Jacobian},
    {"Hock - Schittkowski problem #51", 5, 5, {2.5, 0.5, 2, -1, 0.5}, {-1, -1, -1, -1, -1}, {3, 3, 3, 3, 3},
     nullptr, BoggsTolle, BoggsTolleJacobian},
    {"Hock - Schittkowski problem #01", 2, 2, {-2, 1}, {-kMax, -1.5}, {kMax, kMax}, nullptr, RosenbrockResiduals,
     RosenbrockResidualsJacobian},
    {"Hock - Schittkowski modified problem #21", 2, 2, {-1, -1}, {2, -50}, {50, 50}, nullptr, Hs21, Hs21Jacobian},
    {"hatfldb problem", 4, 4, {0.1, 0.1, 0.1, 0.1}, {0, 0, 0, 0}, {kMax, 0.8, kMax, kMax}, nullptr, Hatfldb,
     HatfldbJacobian},
    {"hatfldc problem", 4, 4, {0.9, 0.9, 0.9, 0.9}, {0, 0, 0, 0}, {10, 10, 10, 10}, nullptr, Hatfldc,
     HatfldcJacobian},
    {"equilibrium combustion problem", 5, 5, {1e-4, 1e-4, 1e-4, 1e-4, 1e-4}, {1e-4, 1e-4, 1e-4, 1e-4, 1e-4},
     {100, 100, 100, 100, 100}, nullptr, Combustion, CombustionJacobian},
}};

void WriteGradientCheck(std::FILE* log, const LevmarExample& example, const double* p) {
  // Needs a problem with an analytic Jacobian. The null adata is enough because the problem
  // functions ignore it.
  std::vector<double> err(example.n);
  dlevmar_chkjac(example.func, example.jacf, p, example.m, example.n, nullptr, err.data());
  std::fprintf(log, "---- gradient start \n");
  for (int i = 0; i < example.n; ++i) std::fprintf(log, "gradient %d, err %g\n", i, err[i]);
  std::fprintf(log, "---- gradient stop \n\n");
}

void WriteBounds(std::FILE* log, const char* heading, const double* bounds, int m) {
  // Ends without a newline; the caller supplies it, in part through the next heading.
  std::fprintf(log, "%s", heading);
  for (int j = 0; j < m; ++j) std::fprintf(log, "%+g  ", bounds[j]);
}

}  // namespace

const LevmarExample& GetLevmarExample(int problem) {
  return kExamples[problem < 0 || problem >= kLevmarExampleCount ? 0 : problem];
}

int RunLevmarExample(std::FILE* log, int problem, int useJacobian, int useBox, int itmax, const double* opts) {
  const LevmarExample& example = GetLevmarExample(problem);
  const int m = example.m, n = example.n;
  // Problem 3 has no Jacobian and falls back to differences. The report then says "Jacob: No",
  // even in a log whose name carries the flag 1.
  const bool jacobian = useJacobian != 0 && example.jacf != nullptr;
  // The solver overwrites p with its result, so it gets a copy and the table keeps its start
  // values.
  std::array<double, kLevmarExampleMaxParameters> p = example.start;
  std::vector<double> work;
  if (!AllocateLevmarWork(m, n, work)) return -1;
  // The last m * m doubles of the work memory are the part the solver leaves free. By the size
  // formula, m = 3 and n = 16 need 142 doubles, and the covariance begins at 133.
  double* covar = work.data() + work.size() - static_cast<std::size_t>(m) * m;
  // Zeros stand when the solver refuses its arguments; reason 0 then prints no termination text.
  double info[kLevmarInfoSize] = {};
  int result;
  if (useBox)
    result = jacobian ? dlevmar_bc_der(example.func, example.jacf, p.data(), example.x, m, n, example.lb.data(),
                                       example.ub.data(), nullptr, itmax, opts, info, work.data(), covar, nullptr)
                      : dlevmar_bc_dif(example.func, p.data(), example.x, m, n, example.lb.data(), example.ub.data(),
                                       nullptr, itmax, opts, info, work.data(), covar, nullptr);
  else
    result = jacobian ? dlevmar_der(example.func, example.jacf, p.data(), example.x, m, n, itmax, opts, info,
                                    work.data(), covar, nullptr)
                      : dlevmar_dif(example.func, p.data(), example.x, m, n, itmax, opts, info, work.data(), covar,
                                    nullptr);
  // Runs after the solver, so the Jacobian is checked at the fitted p and not at the start.
  if (jacobian && &example == &kExamples[4]) WriteGradientCheck(log, example, p.data());

  std::fprintf(log, "Jacob: %s,  Box: %s\n", jacobian ? "Yes" : "No", useBox ? "Yes" : "No");
  if (useBox) {
    WriteBounds(log, "Low Bounds:", example.lb.data(), m);
    WriteBounds(log, "\nUpp Bounds:", example.ub.data(), m);
    std::fprintf(log, "\n");
  }
  std::fprintf(log, "\n-----------------------------------\n");
  // The number comes from the table position, so an out-of-range request is reported as problem 0.
  std::fprintf(log, "==>  Results for %s(%d):\n", example.name, static_cast<int>(&example - kExamples.data()));
  std::fprintf(log, "Levenberg-Marquardt returned %d in %g iter, reason %g\nSolution: ", result,
               info[kInfoIterations], info[kInfoReason]);
  for (int j = 0; j < m; ++j) std::fprintf(log, "%.7g  ", p[j]);
  std::fprintf(log, "\n\nOptions info:\n");
  // Null options make the solver use the defaults, so those are the values printed.
  WriteLevmarOptions(log, opts ? opts : kLevmarDefaultOptions.data());
  std::fprintf(log, "\nMinimization info:\n");
  WriteLevmarInfo(log, info);
  WriteLevmarTermination(log, info, "\nTermination reason: %s\n");
  std::fprintf(log, "\n");
  std::fprintf(log, "Covariance of the fit :\n");
  WriteLevmarCovariance(log, covar, m);
  std::fprintf(log, "\n");
  return result;
}

std::vector<std::string> RunLevmarExampleSeries(int problem, int itmax, const double* opts,
                                                const std::string& folder) {
  std::vector<std::string> logs;
  for (int useJacobian : {0, 1}) {
    for (int useBox : {0, 1}) {
      char name[64];
      std::snprintf(name, sizeof name, "LevMar %d %d%d.log", problem, useJacobian, useBox);
      std::string path = name;
      MakeAbsolutePath(path, folder);
      // Mode "w" replaces the log of an earlier series with the same problem number.
      std::FILE* log = std::fopen(path.c_str(), "w");
      if (!log) return logs;
      RunLevmarExample(log, problem, useJacobian, useBox, itmax, opts);
      std::fclose(log);
      // The run's result is not looked at, so the log of a failed fit is listed too.
      logs.push_back(path);
    }
  }
  return logs;
}

}  // namespace zefa
