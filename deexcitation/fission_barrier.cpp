/*
 * Gives one barrier height from a choice of models and brings them to a common form. ModelBarrier
 * fetches the bare value; FissionBarrier then applies the spin ratio, the fallback for empty table
 * entries, the scaling and the shell and odd-even corrections. Negative selectors are replaced
 * from the options first, so the later tests see the model really used.
 */
#include "deexcitation/fission_barrier.h"

#include <cmath>

#include "deexcitation/barrier_fit.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "foundation/mass_formula.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Myers-Swiatecki (1966) liquid-drop constants (MeV).
constexpr double kSurfaceCoefficient = 17.9439;
constexpr double kCoulombCoefficient = 0.7053;
constexpr double kSurfaceAsymmetry = 1.7826;
constexpr double kLightNucleusBarrier = 50.0;  // BarFit's flat barrier for Z < 19

double ModelBarrier(int A, int Z, int L, int model) {
  switch (model) {
    case 0: {
      const double b = BarFit(A, Z, L).barrier;
      return b > 0 ? b : FisRot(A, Z, L);
    }
    case 1:
      return FisRot(A, Z, L);
    case 2:
      return LiquidDropFissionBarrier(A, Z);
    default: {
      s_FB_table* table = FissionBarrierTableOfModel(model);
      return table ? FissionBarrierLookup(*table, A, Z, gOptions->FissionBarrierInOutMax) : 0.0;
    }
  }
}

}  // namespace

double FissionBarrier(int A, int Z, int L, double factor, int model, bool noFallback) {
  const ProgramOptions& options = *gOptions;
  if (model < 0) model = options.FissionBarrierMode;
  if (!(factor >= 0)) factor = options.FissionBarrierFactor;
  // Models 0 and 1 already took L into account, so a ratio here would count the spin twice.
  const double ratio = model >= 2 ? BarrierAngularMomentumRatio(A, Z, L, options.VanishMode) : 1.0;
  double b = ModelBarrier(A, Z, L, model);
  const bool table = model >= 3 && model <= 6;
  // The nested call applies its own spin ratio and corrections, so its result is returned
  // untouched. Passing true for noFallback keeps this to a single step even if the second model is
  // an empty table.
  if (table && !(b > 0) && !noFallback) return FissionBarrier(A, Z, L, factor, options.FissionBarrierModeForUser, true);
  b *= ratio;
  if (model >= 0 && model <= 2 && b > 0 && b != kLightNucleusBarrier) {
    const Celement nucleus(Z, A - Z);
    const double shell = options.FissionBarrierShell == 1 ? -ShellCorrectionEnergy(nucleus) : 0.0;
    const double oddEven = options.FissionBarrierOddEven == 1 ? FissionBarrierOddEvenCorrection(nucleus) : 0.0;
    // The factor scales the model value alone: barrier 5, factor 1.1, shell correction energy -2
    // and odd-even term 0.6 give 5.5 + 2 + 0.6 = 8.1 MeV.
    b = factor * b + shell + oddEven;
  }
  return b > 0 ? b : 0.0;
}

double FissionBarrierOf(const Celement& nucleus, int angularMomentum, double factor, int model, bool noFallback) {
  return FissionBarrier(nucleus.GetA(), nucleus.GetZ(), angularMomentum, factor, model, noFallback);
}

double BarrierAngularMomentumRatio(int A, int Z, int L, int selector) {
  if (selector < 0) selector = gOptions->VanishMode;
  if (L < 0 || (selector != 0 && selector != 1)) return 1.0;
  if (selector == 0) {
    if (Z > 102) {  // the heaviest element of the fit with the same N/Z
      const int N = A - Z;
      // The 0.5 rounds the neutron number: Z = 114 with N = 184 gives 164.6, so N = 165 and A =
      // 267.
      A = 102 + static_cast<int>(N * 102.0 / Z + 0.5);
      Z = 102;
    }
    const double b0 = BarFit(A, Z, 0).barrier;
    return b0 > 0 ? BarFit(A, Z, L).barrier / b0 : 1.0;
  }
  const double b0 = FisRot(A, Z, 0);
  return b0 > 0 ? FisRot(A, Z, L) / b0 : 1.0;
}

double FissionBarrierOddEvenCorrection(const Celement& nucleus) {
  if (nucleus.GetZ() <= 2) return 0.0;
  const double n = nucleus.IsNOdd() ? gNdeltaOddEven : 0.0;
  const double z = nucleus.IsZOdd() ? gZdeltaOddEven : 0.0;
  return (n + z) / std::sqrt(nucleus.GetAAsDouble());
}

double Fissility(double A, double Z) {
  const double I = (A - 2 * Z) / A;
  const double s = 1 - kSurfaceAsymmetry * I * I;
  // Reached for extreme asymmetry, |I| above about 0.749, where the division below would give a
  // negative or infinite fissility.
  if (!(s > 0)) return 0.001;
  return (kCoulombCoefficient / (2 * kSurfaceCoefficient)) * (Z * Z / A) / s;
}

double LiquidDropFissionBarrier(double A, double Z) {
  const double x = Fissility(A, Z);
  // For Z = 92 and A = 238, x is about 0.770 and the result about 6.2 MeV.
  return 0.7322 * Z * Z / std::pow(A, 0.333333) * std::pow(10.0, 0.368 - 5.057 * x + 8.93 * x * x - 8.71 * x * x * x);
}

void UseFissionBarrierThresholds() {
  // Spin 0 and factor 1 are fixed here, so the option's barrier factor does not enter the
  // thresholds unless the model is negative or falls back to settings of its own.
  gThresholdFissionBarrier = [](const Celement& nucleus, int model) {
    return FissionBarrierOf(nucleus, 0, 1.0, model, false);
  };
}

}  // namespace zefa
