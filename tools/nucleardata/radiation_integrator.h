#pragma once
// The integrators of a radiation residue run, steered by one flag: model 0
// the variable-order Adams method, 1 Runge-Kutta-Fehlberg 4(5), 2 the
// adaptive Runge-Kutta driver, 3 Rosenbrock steps and 4 semi-implicit
// extrapolation steps (both stiff), all on RadiationDerivativesWithDeparture:
// the amounts of the current model and the atoms that have left it.

#include <memory>
#include <vector>

#include "numerics/ode_rates.h"
#include "numerics/sparse_jacobian.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {

inline constexpr int kRadiationModelCount = 5;
inline constexpr int kRadiationFirstStiffModel = 3;
// The stiff method that takes over from one that cannot reach its point.
inline constexpr int kRadiationStiffFallback = 3;
// Neutral names of the five methods.
extern const char* const kRadiationMethodNames[kRadiationModelCount];

class RadiationIntegrator {
 public:
  // With negligible >= 0 (the points of a run) every point reached is
  // checked: the atoms present and departed against those there at the start
  // and implanted since (within relErr of them and absErr per member), and
  // model 0 against a second integration at 3 % of the tolerances (amounts
  // differing by less than negligible atoms pass).
  RadiationIntegrator(int model, Radiation& radiation, double relErr, double absErr, double negligible = -1);

  // Integrates the amounts from t to tout and returns the flag: 2 done; 4 the
  // step limit was reached (5 and the problem looks stiff for model 0, 7 output
  // points too close for model 1); 9 the checked model 0 missed its tolerance,
  // 10 the atoms do not add up: t and the amounts are put back; any other
  // value is a failure. t is the time reached. What the caller removed from
  // the amounts since the last call (the threshold) counts as departed where
  // the method goes on from them.
  int Advance(double& t, double tout);
  // Steps (or derivative evaluations) of the last call.
  int Steps() const { return steps_; }
  int Model() const { return model_; }
  // Whether the call reached tout within the error bound.
  static bool Reached(int flag);
  // Whether a search for the populated nuclides may go on from the point
  // reached: also after the step limit (and model 0's stiffness alarm, model
  // 1's output points too close).
  bool AcceptedInSearch(int flag) const;
  // The stiff method on the same model, tolerances and checks, from the
  // amounts reached with those below 0 set to 0 (a method stopped at its step
  // limit may leave short-lived members a little below 0, within its tolerance).
  std::unique_ptr<RadiationIntegrator> StiffSuccessor();
  // Starts afresh at the next call (the rates changed: the irradiation ended).
  void Restart();

 private:
  int AdvanceModel(double& t, double tout);
  int AdvanceStiff(double& t, double tout);
  bool Vanishing(int i) const;
  // Takes the amounts the caller left where the method goes on from them.
  void TakeAmounts();
  // The atoms present (in the members that do not vanish) and departed.
  double Atoms() const;
  // Whether they add up to those supplied.
  bool Balanced(double supplied) const;
  // The stiff steps' error scale of each amount for a step h at their relative tolerance eps.
  void ErrorScale(double h, double eps, const std::vector<double>& dydx, std::vector<double>& scale) const;
  // Moves the members left out of the error test to their feeders' equilibrium at t, dydx the derivatives there.
  void HoldInEquilibrium(double t, double h, double eps, std::vector<double>& dydx);
  // Adds amount to variable j, and to dydx what that changes.
  void Move(int j, double amount, std::vector<double>& dydx);
  // Fills destinations_ and decayOrder_.
  void TraceDecays();
  // Whether the amounts lie within the tolerances of the check's integration to tout.
  bool MeetsCheck(double tout);

  int model_;
  Radiation& radiation_;
  // The methods' variables: the amounts of the model and, last, the atoms
  // that have left it (by its links to no nuclide of it, fission, outside the
  // chart, without Conservation the implantation of vanishing nuclides, and
  // removed by the caller).
  std::vector<double> state_;
  // The atoms there at the start and implanted up to the time reached.
  double supplied_ = 0;
  double relErr_;
  double absErr_;
  // Model 1's relative tolerance of each step (it may raise it).
  double stepRelErr_;
  // RadiationDerivativesWithDeparture, or without the tally where nothing is checked.
  OdeRates rates_;
  int flag_ = 1;
  int steps_ = 0;
  double step_ = 0;
  std::vector<double> work_;
  std::vector<int> intWork_;
  // The stiff methods' Jacobian, where each member's decays end and the
  // members in decay order, built at their first step.
  std::unique_ptr<SparseJacobian> jacobian_;
  std::vector<std::vector<DecayShare>> destinations_;
  std::vector<int> decayOrder_;
  // The check of model 0: its amounts, time, flag and work arrays.
  double negligible_;
  std::vector<double> checkAmounts_;
  double checkTime_ = 0;
  int checkFlag_ = 1;
  std::vector<double> checkWork_;
  std::vector<int> checkIntWork_;
};

}  // namespace zefa
