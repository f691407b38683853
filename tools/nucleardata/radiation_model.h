#pragma once
// The decay-chain model of the radiation residue calculator: nuclides with
// their decay constants, up to two decay modes with branching, links to
// daughters and parents, implantation rates and amounts, and the right-hand
// side of the rate equations
//   dy_i/dt = R_i (during the irradiation) - lambda_i y_i + sum_p b_(p->i) lambda_p y_p.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "numerics/sparse_jacobian.h"

namespace zefa {

// code = Z x 200 + N for Z 1..100 and N 0..199.
inline constexpr int NuclideCode(int Z, int N) { return Z * 200 + N; }
inline constexpr int NuclideCodeZ(int code) { return code / 200; }
inline constexpr int NuclideCodeN(int code) { return code % 200; }

inline constexpr int kRadiationMaxZ = 100;
inline constexpr int kRadiationMaxN = 199;
inline constexpr int kRadiationCodeCount = (kRadiationMaxZ + 1) * 200;
inline constexpr int kRadiationAbsent = -777;
// The most nuclides a run follows.
inline constexpr int kRadiationMaxResidues = 10000;

// Decay indexes of gDecayNames.
enum RadiationDecay : int {
  kRadDecayUnbound = 0,
  kRadDecayStable = 1,
  kRadDecayBetaPlusEC = 2,
  kRadDecayBetaPlusP = 3,
  kRadDecayBetaMinus = 4,
  kRadDecayBetaMinusN = 5,
  kRadDecayAlpha = 6,
  kRadDecayProton = 7,
  kRadDecayFission = 8,
  kRadDecayUnknown = 9,
};
extern const std::array<const char*, 10> gDecayNames;
// First and second decay of each nuclide-chart state (-1: no second).
extern const std::array<std::array<int, 2>, 19> gDecayPairs;

// A link to another nuclide: its model index, or one of the markers.
inline constexpr int16_t kRadLinkNone = kRadiationAbsent;
inline constexpr int16_t kRadLinkFission = -778;
inline constexpr int16_t kRadLinkOutside = -779;

struct RadLink {
  int16_t target = kRadLinkNone;
  double ratio = 0;
};

struct CRadNuclide {
  // Clamps Z to 1..100 and N to 0..199 and takes state, decay constant,
  // decay modes and branching from the chart.
  CRadNuclide(int Z, int N);

  int16_t code;
  int state;
  int mode1;
  int mode2 = -1;
  double rate = 0;
  double lambda;
  std::vector<RadLink> parents;
  std::array<RadLink, 2> daughters;
};

// The half-life source of the model (seconds; it may resolve the state and
// write it back): the decay-state half-life of the nuclide database and models.
using RadiationHalfLifeSource = double (*)(int Z, int N, int& state);
extern RadiationHalfLifeSource gRadiationHalfLife;

// Decay constant for a chart state and its half-life T (state 0 or T <= 1e-15 s: 1e20).
double RadiationDecayConstant(int state, double halfLife);

class Radiation {
 public:
  // Every nuclide of the chart with a state other than 0.
  Radiation();
  // The listed codes in list order up to the first code <= 0; codes of
  // nuclides whose state is not positive are skipped.
  explicit Radiation(std::span<const int> codes);

  int Count() const { return count; }
  CRadNuclide& Nuclide(int index) { return nuclides[index]; }
  const CRadNuclide& Nuclide(int index) const { return nuclides[index]; }
  int CodeAt(int index) const { return codes[index]; }
  int IndexOfCode(int code) const;
  // Only for Z 1..100 and N 0..199.
  int IndexOf(int Z, int N) const { return IndexOfCode(NuclideCode(Z, N)); }
  double LambdaMin() const { return lambdaMin; }
  double LambdaMax() const { return lambdaMax; }
  void SetLambdaMax(double value) { lambdaMax = value; }
  int MaxParents() const { return maxParents; }
  // The share of the nuclide's decays linked to no nuclide of the model
  // (fission, outside the chart, a daughter not in the model).
  double ShareLinkedOut(int index) const { return linkedOut[index]; }
  int FissionCount() const { return fissionCount; }
  int EscapedCount() const { return escapedCount; }

  // Clamps the options' half-life bounds (written back) and derives lambdaMin, lambdaMax.
  void UpdateHalfLifeBounds();
  void ClearRatesAndAmounts();
  // Every amount below max(threshold, 0) becomes 0.
  void ApplyThreshold(double threshold);
  double TotalAmount();
  // Decays per second: lambda y of the nuclides with y > 0 and lambdaMin <
  // lambda <= lambdaMax, and what enters the shorter-lived ones (their
  // implantation rate too while implanting).
  double Activity(bool implanting = false) const;
  // Ranges, extremes, total and count of the nuclides with y > 0; their codes
  // are appended to *list in index order when given.
  void CollectResidues(std::vector<int>* list = nullptr);
  // Completes the codes of nuclides of the model with every nuclide their
  // decays lead to, on every branch and repeated; a nuclide treated as stable
  // leads nowhere. The result is in index order and holds at most limit codes,
  // the listed ones first, then by generation: false when some were left out.
  bool AddDecayProducts(std::vector<int>& list, std::size_t limit) const;
  // Whether atoms of the nuclide stay in the model: it does not vanish at
  // once, or passes its atoms on to one that does not (an unbound nucleus
  // whose masses open no emission leaves nothing).
  bool LeavesResidue(int index) const;

  std::vector<double> amounts;
  double irradiationEnd = 0;
  double finalTime = 0;
  int minN = 500, maxN = 0, minZ = 200, maxZ = 0;
  int residueCount = 0;
  double maxY = 0, minY = 1e50;
  double total = 0;

 private:
  void Build(std::span<const int> list, bool everyNuclide);
  void LinkDaughters();

  std::vector<int> codes;
  std::vector<int> indexMap;
  std::vector<CRadNuclide> nuclides;
  std::vector<double> linkedOut;
  int count = 0;
  int maxParents = 0;
  int fissionCount = 0;
  int escapedCount = 0;
  double lambdaMin = 0;
  double lambdaMax = 0;
};

// The two program-wide models: every nuclide of the chart, and the nuclides of the current run.
extern std::unique_ptr<Radiation> gRadiationAll;
extern std::unique_ptr<Radiation> gRadiationRun;

// The model RadiationDerivatives works on.
void SetCurrentRadiation(Radiation* model);
Radiation* CurrentRadiation();
// The right-hand side of the rate equations of the current model.
void RadiationDerivatives(double t, const double* y, double* dydt);
// The same on Count() + 1 variables, the last the atoms that have left the
// model: it grows by what the decays give to no nuclide of the model (links
// to none of it, fission, outside the chart, also through vanishing nuclides)
// and, while implanting without Conservation, by the implantation rates of
// the vanishing nuclides.
void RadiationDerivativesWithDeparture(double t, const double* y, double* dydt);

// Where the decays of a nuclide end: the first nuclides on the way that do
// not vanish, each with its share of the decays, or kRadiationDeparted for
// the share that leaves the model (a ring of vanishing nuclides leading back
// onto one of them included).
inline constexpr int kRadiationDeparted = -1;
struct DecayShare {
  int target;
  double share;
};
std::vector<DecayShare> DecayDestinations(const Radiation& model, int index);
// The entries of the Jacobian of RadiationDerivativesWithDeparture (constant:
// the rates are linear in the amounts): -lambda on the diagonal and lambda
// times each share of DecayDestinations, those that leave in row Count().
std::vector<SparseEntry> RadiationJacobianEntries(const Radiation& model);

}  // namespace zefa
