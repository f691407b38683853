/*
 * Computes partial half-lives in seconds for alpha decay, spontaneous fission and proton emission.
 * Alpha decay and fission use tables or fitted formulas for a decimal logarithm, while proton
 * emission turns a barrier width from the thread's gDecayWidths into a time. Results share one
 * convention: kAbsentValue means no answer and kStableHalfLife is the cap, so callers must test
 * for the absent value before taking a minimum. The one-argument-set proton path first refreshes
 * gDecayModeValues through DecayModes, then hands it to the overload that works from given data.
 */
#include "deexcitation/decay_half_lives.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/barrier_widths.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/half_life_methods.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/shell_levels.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr int kMyersSwiateckiCode = 10001;

double PowerOfTen(double exponent) { return std::exp(kLn10 * exponent); }

bool IsEvenEven(const Celement& nucleus) { return nucleus.IsZEven() && nucleus.IsNEven(); }

// log10 of the spontaneous-fission half-life in years by model 0, 1, 2, 3 or 5.
double FissionLogYears(const Celement& nucleus, int model) {
  const double Z = nucleus.GetZ(), N = nucleus.GetN(), A = nucleus.GetA();
  const bool evenEven = IsEvenEven(nucleus);
  const double x = Z * Z / A;
  const double y = N - Z - 52;
  switch (model) {
    case 0: {
      double table = 0, formula = 0;
      // Measured or tabulated mass excess minus the Myers-Swiatecki value. Only the returned
      // numbers are used; table and formula just receive what the calls write.
      const double dM = NucleusMassExcess(nucleus, &table) - NucleusMassExcess(nucleus, &formula, kMyersSwiateckiCode);
      const double x0 = x - 33.749512;
      return 24.350359 - 7.839937 * x0 + 0.325838 * x0 * x0 + 0.0148211 * x0 * x0 * x0 + (x0 - 8.875158) * dM +
             (evenEven ? 0 : 4.573082);
    }
    case 1: {
      const double x1 = x - 30.444904;
      return 31.196159 - 5.086737 * x1 - 0.0742314 * x1 * x1 - 0.161829 * x1 * x1 * x1 +
             (x1 + 0.0398652) * (0.10839 * (N - Z) + 0.0585024 * (Z - 82) * (Z - 82) - 0.0124953 * (N - 126) * (N - 126)) +
             (evenEven ? 0 : 4.302383);
    }
    case 2:
    // Models 2 and 3 agree for even-even nuclei. For the others model 2 adds a constant to the
    // logarithm, while model 3 shifts Z by 2. For 238U z = 2 and y = 2, so the result is 21.08 -
    // 1147.2 / 238, about 16.26.
    case 3: {
      // Each power of (Z - 90 - nu) is divided by A once.
      const double nu = model == 3 && !evenEven ? 2 : 0;
      const double z = Z - 90 - nu;
      const double odd = model == 2 && !evenEven ? 4.138747 : 0;
      return 21.08 + (-548.825021 * z - 5.359139 * z * z + 0.767379 * z * z * z - 4.28222 * z * y * y) / A + odd;
    }
    default: {
      const int barrierModel = gOptions ? gOptions->FissionBarrierMode : 1;
      const double factor = gOptions ? gOptions->FissionBarrierFactor : 1;
      const double barrier = FissionBarrierOf(nucleus, 0, factor, barrierModel, false);
      // The hindrance is smaller for odd-odd nuclei than for odd-A ones.
      const double odd = evenEven ? 0 : (nucleus.IsZOdd() && nucleus.IsNOdd() ? 0.80822 : 1.53897);
      return 1146.44 - 75.3153 * x + 1.63792 * x * x - 0.0119827 * x * x * x + barrier * (7.23613 - 0.09470222 * x) + odd;
    }
  }
}

}  // namespace

double AlphaDecayHalfLife(const Celement& nucleus, int model) {
  if (model == 0) {
    const double evaluated = HalfLifeTableValue(kAlphaHalfLifeTable, nucleus);
    // A table value is returned before Q is looked at, so it holds even where the formulas would
    // give no value.
    if (evaluated > 0) return std::min(evaluated, kStableHalfLife);
    model = kAlphaFormulaFallback;
  }
  const double Q = NuclearProperty(nucleus, kQAlpha, nullptr, kWorkingTableCode);
  const double Zd = nucleus.GetZ() - 2;
  // This also catches negative Q, -777 included, before the square roots below. Model 4 passes the
  // same tests, so its database value is read only for Q of at least 1 MeV.
  if (Q < 0.0001 || Zd < 1) return kAbsentValue;
  if (Q < 1) return kStableHalfLife;
  double T = kAbsentValue;
  switch (model) {
    case 1:
      T = PowerOfTen(9.54 * std::pow(Zd, 0.6) / std::sqrt(Q) - 51.37);
      break;
    case 2:
      // The logarithm is in seconds here, not in years as for fission. Z = 92 and Q = 4.27 give
      // 141.98 / 2.066 - 51.37, about 17.34, or 2.2e17 s.
      T = PowerOfTen((1.001 * Zd + 51.89) / std::sqrt(Q) - 51.37);
      break;
    case 3:
      T = PowerOfTen(1.598 * (Zd / std::sqrt(Q) - std::pow(Zd, 2.0 / 3.0)) - 19.94);
      break;
    case 4:
      T = HalfLifeByMethod(nucleus, 0, false);
      break;
    default:
      return kAbsentValue;
  }
  // Only the upper end is limited, so an absent value from model 4 passes through unchanged.
  return T > kStableHalfLife ? kStableHalfLife : T;
}

double SpontaneousFissionHalfLife(const Celement& nucleus, int model) {
  // Keeps the division by A in FissionLogYears away from zero.
  if (nucleus.GetA() < 1) return kAbsentValue;
  if (model == 4) {
    double longest = kAbsentValue;
    for (int m = 0; m <= 3; ++m) longest = std::max(longest, SpontaneousFissionHalfLife(nucleus, m));
    return longest;
  }
  if (model < 0 || model > 5) return kAbsentValue;
  // Limiting the exponent loses nothing, since 1e23 years is far above the cap of 1e20 s. The
  // 16.26 of 238U in model 2 is about 5.7e23 s and is returned as the cap.
  const double L = std::min(FissionLogYears(nucleus, model), 23.0);
  const double T = PowerOfTen(L) * kSecondsPerYear;
  return std::clamp(T, 1e-20, kStableHalfLife);
}

namespace {

// hbar ln 2 in MeV s, hbar = 6.582119569e-22 MeV s (CODATA 2018).
constexpr double kWidthToHalfLife = 6.582119569e-22 * 0.6931471805599453;

// The orbital momentum of an emission: l = setting - 1, or from the shell
// model for the Z-th proton with the setting 0; -1 (none) for a negative setting.
int EmissionOrbital(int setting, int Z) {
  static const Shell kProtonShell;
  if (setting < 0) return -1;
  return setting != 0 ? setting - 1 : kProtonShell.FindOrbital(Z);
}

// The half-life of emitting (A2, Z2) with orbital momentum l and decay
// energy Q, at most the cap; -777 when the width code refuses the channel
// (its status says why: an orbital above kMostWidthOrbital among them).
double EmissionHalfLife(const Celement& nucleus, int A2, int Z2, int l, int lowestLmax, double Q) {
  if (l < 0) return kAbsentValue;
  const double r0 = gOptions ? gOptions->ProtonDecayRadius : 1.17;
  // Must read the same option with the same default as ProtonDecayWidths, because status 1 means
  // success for the series code but failure for the other.
  const int code = gOptions ? gOptions->ProtonDecayCode : 1;
  const BarrierChannel channel{nucleus.GetA() - double(A2), nucleus.GetZ() - double(Z2), double(A2), double(Z2),
                               std::max(lowestLmax, l), r0, Q};
  // A refused call leaves the widths of an earlier channel in gDecayWidths, so they may be read
  // only after this test.
  if (!BarrierWidthsAccepted(code, ProtonDecayWidths(channel))) return kAbsentValue;
  return std::min(WidthHalfLife(gDecayWidths[l]), kStableHalfLife);
}

}  // namespace

// hbar ln 2 is 4.56e-22 MeV s, so a width of 1e-20 MeV gives 0.046 s. EmissionHalfLife brings the
// infinite result down to the cap.
double WidthHalfLife(double width) { return width > 0 ? kWidthToHalfLife / width : HUGE_VAL; }

int ProtonChannelState(double separation, double withBarrier) {
  if (separation == kAbsentValue) return -1;
  // Counts the non-negative values: (2, 7) gives 1, (-1.2, 5) gives 0 and (-1.2, -0.3) gives -1.
  return -1 + (separation >= 0 ? 1 : 0) + (withBarrier >= 0 ? 1 : 0);
}

double ProtonEmissionHalfLife(const Celement& nucleus, std::string* decayText) {
  // Clears the previous nucleus's data, so an entry that DecayModes does not write reads as
  // absent.
  gDecayModeValues.fill(kAbsentValue);
  DecayModes(nucleus, decayText, &gDecayModeValues);
  return ProtonEmissionHalfLife(nucleus, gDecayModeValues);
}

double ProtonEmissionHalfLife(const Celement& nucleus, const DecayData& data) {
  const int one = ProtonChannelState(data[kDataSp], data[kDataSpBarrier]);
  const int two = ProtonChannelState(data[kDataS2p], data[kDataS2pBarrier]);
  // Either channel at -1 ends the calculation, even when the option selects only the other one.
  if (one == -1 || two == -1) return kAbsentValue;
  const int Z = nucleus.GetZ();
  const int use = gOptions ? gOptions->ProtonDecayUse : 0;
  double T1 = kStableHalfLife, T2 = kStableHalfLife;
  // The daughter must keep at least one proton, hence Z >= 2 here and Z >= 3 for a pair. The
  // option value 0 admits both channels, 1 only the single proton and 2 only the pair.
  if (one == 0 && Z >= 2 && (use == 0 || use == 1)) {
    const int l = EmissionOrbital(gOptions ? gOptions->ProtonDecayL1p : 0, Z);
    // The decay energy is minus the separation energy. Asking for l up to 8 leaves the whole set
    // of widths in gDecayWidths, until a two-proton call replaces it with its own.
    T1 = EmissionHalfLife(nucleus, 1, 1, l, 8, -data[kDataSp]);
    if (T1 == kAbsentValue) return kAbsentValue;
  }
  if (two == 0 && Z >= 3 && (use == 0 || use == 2)) {
    const int l = EmissionOrbital(gOptions ? gOptions->ProtonDecayL2p : 1, Z);
    T2 = EmissionHalfLife(nucleus, 2, 2, l, 3, -data[kDataS2p]);
    if (T2 == kAbsentValue) return kAbsentValue;
  }
  return std::min(T1, T2);
}

bool StateHasDecayMode(int state, int mode) {
  // One row per mode, and a state may stand in several: 7 counts as both beta- and alpha. Rows are
  // filled up with -1, so the state passed in must not be negative.
  static constexpr int kStates[5][6] = {
      {3, 4, 7, 13, 17, -1}, {2, 4, 6, 9, 12, 18}, {8, 9, 10, -1, -1, -1}, {5, 6, 7, 10, 14, -1}, {11, 12, 13, 14, -1, -1},
  };
  if (mode < 0 || mode > 4) return false;
  return std::find(std::begin(kStates[mode]), std::end(kStates[mode]), state) != std::end(kStates[mode]);
}

}  // namespace zefa
