#include "platform/chargestate/charge_changing_rates.h"

#include <algorithm>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "platform/chargestate/capture_cross_sections.h"
#include "platform/chargestate/electron_shells.h"
#include "platform/chargestate/ionization_cross_sections.h"

namespace zefa {

namespace {

// The projectile groups of the model: 1s, 2s2p, 3s3p, 3d.
constexpr int kProjectileGroups = 4;

// A target group as the eikonal capture sees it: the charge of its binding (the 1s charge
// of the group's binding energy, times n) and Slater's charge for the Coulomb distortion.
struct TargetGroup {
  int electrons;
  int n;
  double bindingCharge;
  double zEff;
};

// The binding of a target group: Slater's removal energy, raised by the relativistic shift
// of the screened shell (Dirac over Bohr binding of Slater's charge).
double TargetBindingKeV(int zTarget, const ShellOccupancy& occupancy, int g) {
  const int n = kSlaterGroups[g].n;
  const double zEff = SlaterEffectiveCharge(zTarget, occupancy, g);
  return SlaterRemovalEnergyKeV(zTarget, occupancy, g) * DiracShellBindingKeV(zEff, n) / BohrBindingKeV(zEff, n);
}

std::vector<TargetGroup> TargetGroups(int zTarget) {
  const ShellOccupancy occupancy = AtomOccupancy(zTarget);
  std::vector<TargetGroup> groups;
  for (int g = 0; g < kSlaterGroupCount; ++g) {
    if (occupancy[g] == 0) continue;
    const int n = kSlaterGroups[g].n;
    groups.push_back({occupancy[g], n, n * ChargeOfKShellBinding(TargetBindingKeV(zTarget, occupancy, g)),
                      SlaterEffectiveCharge(zTarget, occupancy, g)});
  }
  return groups;
}

// Capture of one electron into shell m of an ion whose electrons are `occupancy`,
// per state of the shell, for an electron that feels the charge zEff.
double CapturePerState(double zEff, int m, const std::vector<TargetGroup>& target, int zTarget, double energy) {
  const double shellStates = 2.0 * m * m;
  const double electronKeV = (GammaFromEnergy(energy) - 1) * kElectronMassKeV;
  const double bindingKeV = DiracShellBindingKeV(zEff, m);
  const double bindingCharge = m * ChargeOfKShellBinding(bindingKeV);
  const double radiative = m == 1 ? StobbeKShellCapture(bindingKeV, electronKeV)
                                  : KramersShellCapture(bindingKeV, electronKeV, m);
  double nonRadiative = 0;
  // A target electron is captured into one of the m^2 orbital states of the shell (of its own spin).
  for (const TargetGroup& t : target)
    nonRadiative +=
        t.electrons * m * m * EikonalCaptureCrossSection(t.bindingCharge, bindingCharge, t.zEff, t.n, m, energy);
  return (zTarget * radiative + nonRadiative) / shellStates;
}

// Capture into a vacancy of group g.
double CaptureIntoGroup(int Z, const ShellOccupancy& occupancy, int g, const std::vector<TargetGroup>& target,
                        int zTarget, double energy) {
  ShellOccupancy after = occupancy;
  ++after[g];
  return CapturePerState(SlaterEffectiveCharge(Z, after, g), kSlaterGroups[g].n, target, zTarget, energy);
}

}  // namespace

ChargeChangingRates ComputeChargeChangingRates(int Z, int zTarget, double energy) {
  const int maxElectrons = std::clamp(Z - 1, 0, kMaxBoundElectrons);
  ChargeChangingRates rates{std::vector<double>(maxElectrons + 1), std::vector<double>(maxElectrons + 1)};
  const std::vector<TargetGroup> target = TargetGroups(zTarget);
  for (int k = 0; k <= maxElectrons; ++k) {
    const ShellOccupancy occupancy = IonOccupancy(k);
    for (int g = 0; g < kProjectileGroups; ++g) {
      const int n = kSlaterGroups[g].n;
      if (occupancy[g] > 0)
        rates.loss[k] += occupancy[g] *
                         ShellIonizationCrossSection(SlaterEffectiveCharge(Z, occupancy, g), n, zTarget, energy);
      const int vacancies = kSlaterGroups[g].capacity - occupancy[g];
      if (k < maxElectrons && vacancies > 0)
        rates.capture[k] += vacancies * CaptureIntoGroup(Z, occupancy, g, target, zTarget, energy);
    }
  }
  return rates;
}

}  // namespace zefa
