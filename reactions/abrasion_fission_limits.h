#pragma once
// The limits of the abrasion-fission settings: the excitation boundaries of
// the three regions and the coefficients that give the lowest Z and N of the
// abrasion-ablation estimate (Z_stop, N_stop).

namespace zefa {

struct ProgramOptions;

// 0.1 <= "Zb_coef", "Nb_coef" <= 1; otherwise the user is told
// "check coefficients to get Zstop and Nstop!".
bool AbrasionFissionCoefficientsValid(const ProgramOptions& options);

// The boundary checks, then the coefficient check; the first failure is told to the user.
bool AbrasionFissionLimitsValid(const ProgramOptions& options);

// Z_stop and N_stop of the beam for the coefficients (rounded half up).
int StopNumber(int beamNumber, double coefficient);

}  // namespace zefa
