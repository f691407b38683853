#pragma once
// Decay widths of charged-particle emission (protons, proton pairs, alphas,
// clusters) through the Coulomb and centrifugal barrier of point charges
// outside the channel radius R = r0 (A1^(1/3) + A2^(1/3)).

#include <vector>

namespace zefa {

// Gamma_l in MeV for l = 0 .. lmax of the thread's last accepted width call.
inline thread_local std::vector<double> gDecayWidths;

// Daughter (A1, Z1) and emitted particle (A2, Z2), widths up to lmax, radius
// parameter r0 (fm) and decay energy Q (MeV). A width below the smallest
// normal double (2.2e-308 MeV) is written as 0.
struct BarrierChannel {
  double A1, Z1, A2, Z2;
  int lmax;
  double r0, Q;
};

// The highest orbital the width arrays are sized for, and the statuses of
// both codes for a channel beyond their reach: an orbital above it, or
// Coulomb functions whose stepping would run beyond its bound (a radius or
// energy far outside a nucleus's).
inline constexpr int kMostWidthOrbital = 8;
inline constexpr int kWidthsOrbitalTooHigh = -4;
inline constexpr int kWidthsBeyondBound = 4;

// Widths from Steed's Coulomb functions, scale 58213.5 / (mu 938 R^2) MeV.
// Status 0 accepted; -1 r0 not positive; -2 Q not positive, lmax < 0 or masses
// that give no finite eta and positive rho; 1..3
// the Coulomb functions failed; kWidthsOrbitalTooHigh, kWidthsBeyondBound.
// Only an accepted call writes gDecayWidths.
int BarrierWidthsCF(const BarrierChannel& channel);
// Widths from the series Coulomb functions, scale 38809 / (mu 938 R^2) MeV.
// Status 1 accepted; -1 Z1 or Z2 not positive; -2 r0 or Q not positive or
// lmax < 0; -3 A1 or A2 not positive; kWidthsOrbitalTooHigh,
// kWidthsBeyondBound.
int BarrierWidthsSeries(const BarrierChannel& channel);

// The width code chosen by the option (0 the first code, else the second).
int ProtonDecayWidths(const BarrierChannel& channel);
int ClusterDecayWidths(const BarrierChannel& channel);
// Whether a status of the width code `code` means widths were written.
bool BarrierWidthsAccepted(int code, int status);

}  // namespace zefa
