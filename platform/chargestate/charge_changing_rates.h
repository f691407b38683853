#pragma once
// Cross sections (cm^2 per target atom) with which a fast ion gains or loses one bound
// electron in matter, per number of bound electrons, for the ground-state configurations
// of K, L and M shells (1s, 2s2p, 3s3p, 3d: up to 28 electrons).
//  - Loss: every bound electron is ionized with ShellIonizationCrossSection for its shell
//    and Slater charge.
//  - Capture into each vacancy of the K, L and M groups, shared out by the group's share of
//    the shell's 2 n^2 states: radiative capture of the Z_t target electrons, taken as free
//    (Stobbe into K, Kramers into L and M, both with the non-relativistic binding of the
//    screened shell), and non-radiative capture from every occupied
//    target group (eikonal approximation, target charges from Slater's rules).
// Capture into the empty shells 4..6 adds an electron as well (it cascades down).

#include <vector>

namespace zefa {

inline constexpr int kMaxBoundElectrons = 28;
// Highest projectile shell into which capture is counted: a heavy ion's excited electron
// cascades down faster than it is stripped.
inline constexpr int kLastCaptureShell = 6;

struct ChargeChangingRates {
  std::vector<double> capture;  // [k]: k -> k + 1 electrons
  std::vector<double> loss;     // [k]: k -> k - 1 electrons
  int MaxElectrons() const { return static_cast<int>(capture.size()) - 1; }
};

// Rates of ion Z (electrons 0..min(28, Z - 1)) in the element zTarget at E MeV/u.
ChargeChangingRates ComputeChargeChangingRates(int Z, int zTarget, double energy);

}  // namespace zefa
