#pragma once
// Electron shells of ions and atoms in Slater's groups (1s)(2s,2p)(3s,3p)(3d)(4s,4p)...
// with Slater's screening constants (J. C. Slater, Phys. Rev. 36 (1930) 57), and the
// binding energy of a screened hydrogen-like electron.

#include <array>

namespace zefa {

inline constexpr int kSlaterGroupCount = 13;

struct SlaterGroup {
  int n;         // principal quantum number
  bool sp;       // an (s, p) group; false for d and f
  int capacity;  // electrons the group holds
};

// The groups in Slater's order.
extern const std::array<SlaterGroup, kSlaterGroupCount> kSlaterGroups;

using ShellOccupancy = std::array<int, kSlaterGroupCount>;

// Ground state of a highly charged ion with `electrons` bound electrons: the groups
// filled in order of the principal quantum number (1s, 2s2p, 3s3p, 3d, ...).
ShellOccupancy IonOccupancy(int electrons);
// Ground state of the neutral atom of proton number Z (Madelung's filling order).
ShellOccupancy AtomOccupancy(int Z);

// Effective nuclear charge Z - s felt by an electron of group g, s from the other
// electrons of the occupancy (which includes the electron itself).
double SlaterEffectiveCharge(int Z, const ShellOccupancy& occupancy, int g);

// Binding energy (keV, non-relativistic) of one electron of group g: Slater's total energy,
// each electron -(Z*/n*)^2 Ry with n* = 1, 2, 3, 3.7, 4.0, 4.2 for n = 1..6, of the occupancy
// minus that of the ion without the electron. The outer electrons' lost screening makes it
// close to the measured edges of inner shells (Cu K 9.1 keV, measured 8.98 keV). Where the
// rules make it not positive (a few d and f electrons outside closed shells), the electron's
// own orbital energy (Z*/n*)^2 Ry.
double SlaterRemovalEnergyKeV(int Z, const ShellOccupancy& occupancy, int g);

// Binding energy (keV) of shell n in a Coulomb field of charge zEff, averaged over its 2 n^2
// states: Sommerfeld's fine-structure formula (the Dirac energies)
// m c^2 (1 - (1 + (alpha zEff / (n - k + sqrt(k^2 - (alpha zEff)^2)))^2)^(-1/2)), k = j + 1/2,
// with 4 k states for k < n and 2 n for k = n.
double DiracShellBindingKeV(double zEff, int n);

// The charge of a Coulomb field whose 1s Dirac binding is bindingKeV (the inverse of
// HydrogenLikeBindingKeV for n = 1).
double ChargeOfKShellBinding(double bindingKeV);

// Binding energy (keV) of an electron in a Coulomb field of charge zEff in shell n:
// m c^2 (1 - sqrt(1 - (alpha zEff / n)^2)), the Dirac 1s energy scaled to the shell.
double HydrogenLikeBindingKeV(double zEff, int n);
// The same without relativity: Ry (zEff / n)^2.
double BohrBindingKeV(double zEff, int n);

}  // namespace zefa
