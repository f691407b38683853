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

// Binding energy (keV) of an electron in a Coulomb field of charge zEff in shell n:
// m c^2 (1 - sqrt(1 - (alpha zEff / n)^2)), the Dirac 1s energy scaled to the shell.
double HydrogenLikeBindingKeV(double zEff, int n);
// The same without relativity: Ry (zEff / n)^2.
double BohrBindingKeV(double zEff, int n);

}  // namespace zefa
