#pragma once
// Cross sections (cm^2 per target atom) with which a fast ion gains or loses one bound
// electron in matter, per number of bound electrons, for the ground-state configurations
// of K, L and M shells (1s, 2s2p, 3s3p, 3d: up to 28 electrons).
//  - Loss: every bound electron is ionized with ShellIonizationCrossSection for its shell
//    and Slater charge.
//  - Capture into each vacancy of the K, L and M groups, shared out by the group's share of
//    the shell's 2 n^2 states: radiative capture of the Z_t target electrons, taken as free
//    (Stobbe into K, Kramers into L and M), and non-radiative capture from every occupied
//    target group (eikonal approximation). Both see the shell's binding energy: for the ion
//    the Dirac binding of the screened shell (DiracShellBindingKeV of Slater's charge), for
//    the target group Slater's removal energy with its relativistic shift; the eikonal's
//    Coulomb distortion takes the group's Slater charge.
//  - Only the model's own shells take electrons: capture into N and higher shells of the ion
//    is left out, since whether such an electron cascades down or is stripped again depends
//    on the density of the matter, which the model does not know.

#include <vector>

namespace zefa {

inline constexpr int kMaxBoundElectrons = 28;

struct ChargeChangingRates {
  std::vector<double> capture;  // [k]: k -> k + 1 electrons
  std::vector<double> loss;     // [k]: k -> k - 1 electrons
  int MaxElectrons() const { return static_cast<int>(capture.size()) - 1; }
};

// Rates of ion Z (electrons 0..min(28, Z - 1)) in the element zTarget at E MeV/u.
ChargeChangingRates ComputeChargeChangingRates(int Z, int zTarget, double energy);

}  // namespace zefa
