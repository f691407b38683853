#pragma once
// Program-wide coefficients of energy straggling and of the charge-state
// distributions, and the probabilities below which charge states are not followed.

namespace zefa {

// Guillemaud-Mueller energy straggling: slope and free member ("CoefStraggK1", "CoefStraggK2").
inline double gStragglingCoefficientK1 = 0.217;
inline double gStragglingCoefficientK2 = 1.12;

// Leon's charge-state distribution.
struct LeonCoefficients {
  double width = 1.0;       // "G_LeonD" (dn)
  double correction = 1.0;  // "G_LeonA" (gzt)
  double power = 0.477;     // "G_LeonP": power of Zp
  bool operator==(const LeonCoefficients&) const = default;
};
inline LeonCoefficients gLeonCoefficients;

// Smallest single charge-state probability and smallest product of
// probabilities followed, for fragments and for the beam ("ChargeSuppression").
struct ChargeStateSuppression {
  double fragmentIndividual = 0.001;  // "FragmentIndivid"
  double fragmentTotal = 1e-5;        // "FragmentTotal"
  double beamIndividual = 1e-9;       // "BeamIndivid"
  double beamTotal = 1e-11;           // "BeamTotal"
};
inline ChargeStateSuppression gChargeStateSuppression;

}  // namespace zefa
