#pragma once
// Charge-exchange cross sections (cm^2) of a hydrogen-like projectile Z_p in an element
// Z_t at E MeV/u, for the equilibrium thickness of the cross-section model.

#include <string>

#include "platform/chargestate/capture_cross_sections.h"
#include "platform/chargestate/ionization_function.h"

namespace zefa {

// The charge-exchange data file of an element: "charge_data/x<Z>.data" in the program
// folder (gProgramDir), wherever the program was started from. Its first line is the
// number of shell records; each record has 7 lines: a label, Z1 (effective charge for
// the binding), Z2 (for the Coulomb factor), the first and last target shell n and the
// first and last projectile shell m.
std::string ChargeExchangeDataPath(int targetZ);

// Non-radiative capture summed over the records of the element's data file into `sigma`
// (0 on any error). Returns 1, or -1 no file, -2 no count line, -3 count not positive,
// -4 a record line missing.
int NonRadiativeCaptureCrossSection(double projectileZ, double targetZ, double energy, double& sigma);
// One record: the sum over n = nFirst..nLast and m = mFirst..mLast of
// 2 n^2 m^2 EikonalCaptureCrossSection(Z1, Zp, Z2, n, m, E).
double ShellCaptureSum(double Z1, double projectileZ, double Z2, int nFirst, int nLast, int mFirst, int mLast,
                       double energy);
// Radiative capture: 1.2002 x QuasiFreeElectrons x PhotoionizationCrossSection.
double RadiativeCaptureCrossSection(double projectileZ, double targetZ, double energy);
// Radiative capture into the K shell of the bare projectile per free electron (the Stobbe
// cross section with the Dirac K binding energy).
double PhotoionizationCrossSection(double projectileZ, double energy);
// Target electrons counted for radiative capture: those of the shells n = 1..4 (screening
// 0.3, 4.15, 11.25, 27.85) are dropped from the inside out while their orbital velocity
// (of an electron whose kinetic energy equals the Dirac binding) exceeds 0.2 of the
// projectile's; never below 0.
double QuasiFreeElectrons(double targetZ, double energy);
// K-shell ionization of the hydrogen-like projectile by the target nucleus in the plane-wave
// Born approximation with the relativistic factor (taken as 1 at low velocity, see
// RelativisticIonizationFactor); 0 where IonizationFunction has no value (y <= 0.1).
double KShellIonizationCrossSection(double projectileZ, double targetZ, double energy);

}  // namespace zefa
