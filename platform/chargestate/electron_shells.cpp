/*
 * Distributes electrons over shell groups, derives the screened charge of each group and converts
 * charges into binding energies. An occupancy from IonOccupancy or AtomOccupancy feeds
 * SlaterEffectiveCharge, whose result enters the binding formulas. A group is known everywhere by
 * its index in kSlaterGroups, so that table, the filling orders and the screening loop depend on
 * the same order.
 */
#include "platform/chargestate/electron_shells.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

const std::array<SlaterGroup, kSlaterGroupCount> kSlaterGroups = {{
    {1, true, 2}, {2, true, 8}, {3, true, 8}, {3, false, 10}, {4, true, 8}, {4, false, 10},
    {4, false, 14}, {5, true, 8}, {5, false, 10}, {5, false, 14}, {6, true, 8}, {6, false, 10},
    {7, true, 8},
}};

namespace {

// An s and a p subshell of equal n name the same group; their capacities 2 and 6 add up to its 8.
struct Subshell {
  int group;
  int capacity;
};

// Madelung's order: 1s 2s 2p 3s 3p 4s 3d 4p 5s 4d 5p 6s 4f 5d 6p 7s 5f 6d 7p.
constexpr std::array<Subshell, 19> kMadelungOrder = {{
    {0, 2}, {1, 2}, {1, 6}, {2, 2}, {2, 6}, {4, 2}, {3, 10}, {4, 6}, {7, 2}, {5, 10},
    {7, 6}, {10, 2}, {6, 14}, {8, 10}, {10, 6}, {12, 2}, {9, 14}, {11, 10}, {12, 6},
}};

// Group order of a hydrogen-like ion: by principal quantum number.
constexpr std::array<int, kSlaterGroupCount> kIonFillingOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace

// Twelve electrons fill the groups as 2, 8, 2. Electrons beyond the total capacity of 118 are
// dropped.
ShellOccupancy IonOccupancy(int electrons) {
  ShellOccupancy occupancy{};
  for (int g : kIonFillingOrder) {
    const int n = std::clamp(electrons, 0, kSlaterGroups[g].capacity);
    occupancy[g] = n;
    electrons -= n;
  }
  return occupancy;
}

ShellOccupancy AtomOccupancy(int Z) {
  ShellOccupancy occupancy{};
  for (const Subshell& s : kMadelungOrder) {
    const int n = std::clamp(Z, 0, s.capacity);
    // Adds instead of assigning, because an sp group is visited twice.
    occupancy[s.group] += n;
    Z -= n;
  }
  return occupancy;
}

// Only groups before g and the other electrons of g screen. For Z = 29 with full inner groups, 1s
// feels 29 - 0.30 = 28.70 and 2s2p feels 29 - 7 * 0.35 - 2 * 0.85 = 24.85.
double SlaterEffectiveCharge(int Z, const ShellOccupancy& occupancy, int g) {
  const SlaterGroup& group = kSlaterGroups[g];
  double s = (g == 0 ? 0.30 : 0.35) * std::max(occupancy[g] - 1, 0);
  for (int h = 0; h < g; ++h) {
    const int n = kSlaterGroups[h].n;
    const double perElectron = !group.sp || n <= group.n - 2 ? 1.00 : n == group.n - 1 ? 0.85 : 0.35;
    s += perElectron * occupancy[h];
  }
  return Z - s;
}

namespace {

double SlaterEffectiveN(int n) {
  constexpr std::array<double, 7> kEffectiveN = {0, 1, 2, 3, 3.7, 4.0, 4.2};
  // Shell 7 takes the value of n = 6.
  return kEffectiveN[std::clamp(n, 1, 6)];
}

// Slater's total energy of the electrons, in Rydberg units with the sign reversed.
double SlaterTotalEnergyRy(int Z, const ShellOccupancy& occupancy) {
  double total = 0;
  for (int g = 0; g < kSlaterGroupCount; ++g) {
    if (occupancy[g] == 0) continue;
    const double z = SlaterEffectiveCharge(Z, occupancy, g) / SlaterEffectiveN(kSlaterGroups[g].n);
    total += occupancy[g] * z * z;
  }
  return total;
}

}  // namespace

// Group g must hold at least one electron. Helium gives 2 * 1.7^2 - 2^2 = 1.78 Ry.
double SlaterRemovalEnergyKeV(int Z, const ShellOccupancy& occupancy, int g) {
  ShellOccupancy ion = occupancy;
  --ion[g];
  const double removal = SlaterTotalEnergyRy(Z, occupancy) - SlaterTotalEnergyRy(Z, ion);
  const double orbital = SlaterEffectiveCharge(Z, occupancy, g) / SlaterEffectiveN(kSlaterGroups[g].n);
  return (removal > 0 ? removal : orbital * orbital) * kRydbergKeV;
}

double DiracShellBindingKeV(double zEff, int n) {
  // The cap keeps the root real for k = 1. The state weights below sum to 2 n^2, for n = 2 as 4 +
  // 4 = 8.
  const double x = std::min(kFineStructure * zEff, 1.0);
  double sum = 0;
  for (int k = 1; k <= n; ++k) {
    const double ratio = x / (n - k + std::sqrt(k * k - x * x));
    sum += (k < n ? 4 * k : 2 * n) * (1 - 1 / std::sqrt(1 + ratio * ratio));
  }
  return kElectronMassKeV * sum / (2.0 * n * n);
}

// Solves E = sqrt(1 - (alpha Z)^2) for Z. The clamp maps negative bindings to charge 0 and those
// above m c^2 to 1 / alpha.
double ChargeOfKShellBinding(double bindingKeV) {
  const double energy = 1 - std::clamp(bindingKeV / kElectronMassKeV, 0.0, 1.0);
  return std::sqrt(1 - energy * energy) / kFineStructure;
}

double HydrogenLikeBindingKeV(double zEff, int n) {
  const double x = std::min(kFineStructure * zEff / n, 1.0);
  return kElectronMassKeV * (1 - std::sqrt(1 - x * x));
}

double BohrBindingKeV(double zEff, int n) { return kRydbergKeV * (zEff / n) * (zEff / n); }

}  // namespace zefa
