/*
 * Computes capture and ionization cross sections of an ion in one target element. Non-radiative
 * capture reads shell records from the target's data file, opened and parsed again on each call,
 * and sums them through ShellCaptureSum. Radiative capture multiplies the target electrons slow
 * enough to count as free by a cross section per electron. ProjectileBeta supplies the ion
 * velocity for both the electron count and the K-shell ionization.
 */
#include "matter/charge_exchange_cross_sections.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "foundation/constants.h"
#include "foundation/paths.h"
#include "platform/chargestate/ionization_cross_sections.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr int kRecordLines = 7;
constexpr double kRadiativeShellFactor = 1.2002;  // all shells over the K shell
constexpr double kQuasiFreeVelocityRatio = 0.2;

enum CaptureStatus : int {
  kCaptureOk = 1,
  kNoDataFile = -1,
  kNoCountLine = -2,
  kNoRecords = -3,
  kRecordLineMissing = -4,
};

// Momentum over total energy, both per mass unit; an energy equal to the rest energy gives
// sqrt(3)/2 = 0.866.
double ProjectileBeta(double energy) {
  return std::sqrt(energy * energy + 2 * kAtomicMassUnitMeV * energy) / (energy + kAtomicMassUnitMeV);
}

}  // namespace

std::string ChargeExchangeDataPath(int targetZ) {
  return JoinPath(gProgramDir, "charge_data/x" + std::to_string(targetZ) + ".data");
}

int NonRadiativeCaptureCrossSection(double projectileZ, double targetZ, double energy, double& sigma) {
  std::ifstream file(ChargeExchangeDataPath(static_cast<int>(targetZ)));
  if (!file) return kNoDataFile;
  sigma = 0;
  std::string line;
  if (!std::getline(file, line)) return kNoCountLine;
  const long count = std::strtol(line.c_str(), nullptr, 10);
  if (count <= 0) return kNoRecords;
  // Kept apart from sigma, so that a file ending inside a later record leaves sigma at 0 and not
  // at a partial sum.
  double sum = 0;
  for (long r = 0; r < count; ++r) {
    std::array<std::string, kRecordLines> lines;
    for (std::string& l : lines)
      if (!std::getline(file, l)) return kRecordLineMissing;
    auto real = [&](int i) { return std::strtod(lines[i].c_str(), nullptr); };
    auto integer = [&](int i) { return static_cast<int>(std::strtol(lines[i].c_str(), nullptr, 10)); };
    sum += ShellCaptureSum(real(1), projectileZ, real(2), integer(3), integer(4), integer(5), integer(6), energy);
  }
  sigma = sum;
  return kCaptureOk;
}

double ShellCaptureSum(double Z1, double projectileZ, double Z2, int nFirst, int nLast, int mFirst, int mLast,
                       double energy) {
  double sum = 0;
  // For n = 1..2 and m = 1 the weights are 2 and 8; a range whose first shell is above its last
  // adds nothing.
  for (int n = nFirst; n <= nLast; ++n)
    for (int m = mFirst; m <= mLast; ++m)
      sum += 2.0 * n * n * m * m * EikonalCaptureCrossSection(Z1, projectileZ, Z2, n, m, energy);
  return sum;
}

double RadiativeCaptureCrossSection(double projectileZ, double targetZ, double energy) {
  return kRadiativeShellFactor * QuasiFreeElectrons(targetZ, energy) * PhotoionizationCrossSection(projectileZ, energy);
}

double PhotoionizationCrossSection(double projectileZ, double energy) {
  const double z = kFineStructure * projectileZ;
  // Limited at 0 so that the root below stays real when alpha Z exceeds 1.
  const double u = std::max(1 - z * z, 0.0);
  const double bindingKeV = kElectronMassKeVShort * (1 - std::sqrt(u));
  const double electronKeV = 1000 * energy * kElectronMassPerU;
  return StobbeKShellCapture(bindingKeV, electronKeV);
}

double QuasiFreeElectrons(double targetZ, double energy) {
  constexpr std::array<double, 4> kScreening = {0.3, 4.15, 11.25, 27.85};
  double electrons = targetZ;
  const double projectileBeta = ProjectileBeta(energy);
  for (int n = 1; n <= static_cast<int>(kScreening.size()); ++n) {
    const double x = (targetZ - kScreening[n - 1]) * kFineStructure / n;
    const double binding = kElectronMassKeV * (1 - std::sqrt(1 - x * x));
    const double beta = std::sqrt(binding * binding + 2 * kElectronMassKeV * binding) / (binding + kElectronMassKeV);
    // For carbon the K shell has beta 0.0416, so all 6 electrons count from a projectile beta of
    // about 0.208; below it 2 are dropped and the n = 2 shell is tested. The four shells take away
    // 60 at most, so an element above Z = 60 keeps the rest at any energy.
    if (beta / projectileBeta <= kQuasiFreeVelocityRatio) return electrons;
    electrons -= 2.0 * n * n;
    if (electrons <= 0) return 0;
  }
  return electrons;
}

double KShellIonizationCrossSection(double projectileZ, double targetZ, double energy) {
  const double scale = kBohrRadiusCm * targetZ / (projectileZ * projectileZ);
  const double s0 = kFourPi * scale * scale;
  const double beta = ProjectileBeta(energy);
  const double gamma = 1 / std::sqrt(1 - beta * beta);
  const double z = std::min(kFineStructure * projectileZ, 1.0);
  const double w = 1 - std::sqrt(1 - z * z);
  // Ion velocity over that of its own K electron: beta 0.5 with Zp = 50 gives 1.37, and its square
  // 1.88 goes into IonizationFunction.
  const double velocity = kInverseFineStructure * beta / projectileZ;
  const double f = IonizationFunction(velocity * velocity);
  if (f == kAbsentValue) return 0;
  return s0 * f * RelativisticIonizationFactor(beta, gamma, w);
}

}  // namespace zefa
