/*
 * Applies the selected model to each component of a material and adds the results by mass
 * fraction. The thread's gChargeStateFractions is input and output: ChargeStateDistribution moves
 * the incoming distribution to a work array, passes that from component to component, and collects
 * the sum in the shared array. SampleChargeState therefore sets the array before the call, and
 * ChargeStateMeanAndWidth reads it right after. Component results come from the thread's cache
 * where the model allows it.
 */
#include "matter/charge_state_distribution.h"

#include <algorithm>
#include <cmath>

#include "matter/charge_state_cache.h"
#include "matter/charge_state_models.h"
#include "foundation/compound.h"
#include "foundation/random.h"
#include "settings/program_options.h"

namespace zefa {

thread_local constinit ChargeFractions gChargeStateFractions{};

namespace {

constexpr double kIsolChargeRatio = 0.1;
constexpr double kSmallestWidthNorm = 0.1;

// Keeps "EquilibriumMode" for the caller and suspends it for one call when asked.
class EquilibriumModeGuard {
 public:
  explicit EquilibriumModeGuard(bool suspend) : saved_(gOptions->EquilibriumMode) {
    // With 0 the charge-state code runs for equilibrium at every energy, since RunGlobal asks for
    // 1.
    if (suspend) gOptions->EquilibriumMode = 0;
  }
  ~EquilibriumModeGuard() { gOptions->EquilibriumMode = saved_; }
  EquilibriumModeGuard(const EquilibriumModeGuard&) = delete;
  EquilibriumModeGuard& operator=(const EquilibriumModeGuard&) = delete;

 private:
  int saved_;
};

// f is both input and output: the two global models start from the fractions handed in. A code not
// listed is calculated with Leon's model.
double ComputeComponent(ChargeFractions& f, int model, const Celement& ion, double energy, const Compound& material,
                        int c) {
  const int targetZ = material.GetComponentZ(c);
  switch (model) {
    case kWingerModel:
      return WingerChargeStates(f, ion, energy, targetZ);
    case kShimaModel:
      return ShimaChargeStates(f, ion, energy, targetZ);
    case kGlobalWingerModel:
    case kGlobalLeonModel:
      return GlobalChargeStates(f, ion, energy, targetZ, material.GetComponentMass(c),
                                model == kGlobalWingerModel ? 0 : 1, material.GetEffectiveMassThickness());
    case kSchiwietzModel:
      return SchiwietzChargeStates(f, ion, energy, targetZ, material.IsSolid());
    default:
      return LeonChargeStates(f, ion, energy, targetZ);
  }
}

}  // namespace

double ChargeStateDistribution(const Celement& ion, double energy, const Compound& material, bool suspend) {
  const int Z = ion.GetZ();
  const int n = ChargeStateCount(Z);
  if (n == 0) return 0;
  if (energy < kChargeStateLowestEnergy) {
    SetChargeOne(gChargeStateFractions, Z);
    return 0;
  }
  // Must come before bypass is worked out, which reads the mode the guard may have set to 0.
  const EquilibriumModeGuard guard(suspend);
  const int model = gOptions->ChargeStateMethod;
  // The distribution after the layer depends on the incoming one and the thickness: never cached.
  const bool bypass = !gTabChargeBase || (IsGlobalChargeModel(model) && gOptions->EquilibriumMode == 1 &&
                                          energy >= gOptions->UBGlobal && Z >= gOptions->MinZGlobal);
  // The incoming distribution is saved before the shared array is zeroed to collect the weighted
  // sum.
  ChargeFractions work{};
  std::copy(gChargeStateFractions.begin(), gChargeStateFractions.begin() + n, work.begin());
  std::fill(gChargeStateFractions.begin(), gChargeStateFractions.begin() + n, 0.0);

  // EquilibriumMode is not part of the key; the case where it changes how the code is run is
  // bypassed, so that test has to agree with RunGlobal and UsesGlobal.
  const ChargeStateModelKey key = bypass ? ChargeStateModelKey{} : CurrentChargeStateModel();
  const double A = ion.GetAAsDouble();
  const bool solid = material.IsSolid();
  double mean = 0;
  for (int c = 0; c < kMaxComponents; ++c) {
    if (!material.IsComponentUsed(c)) continue;
    const int targetZ = material.GetComponentZ(c);
    const double targetMass = material.GetComponentMass(c);
    double componentMean = 0;
    // The work array is handed on to the next component, found in the cache or computed.
    const ChargeFractions* found =
        bypass ? nullptr : gTabChargeBase->Find(Z, A, energy, targetZ, targetMass, key, componentMean, solid);
    if (found) {
      std::copy(found->begin(), found->begin() + n, work.begin());
    } else {
      componentMean = ComputeComponent(work, model, ion, energy, material, c);
      if (!bypass) gTabChargeBase->Store(work, Z, A, energy, targetZ, targetMass, key, componentMean, solid);
    }
    const double weight = material.GetComponentMassFraction(c);
    for (int i = 0; i < n; ++i) gChargeStateFractions[i] += weight * work[i];
    mean += weight * componentMean;
  }
  return std::min(mean, static_cast<double>(Z));
}

double ChargeStateMeanAndWidth(const Celement& ion, double energy, const Compound& material, double& width,
                               bool suspend) {
  const double q = ChargeStateDistribution(ion, energy, material, suspend);
  width = 0;
  if (!(q > 0)) return 0;
  const int Z = ion.GetZ();
  double variance = 0, sum = 0;
  for (int i = 0; i < ChargeStateCount(Z); ++i) {
    const double d = Z - i - q;
    variance += d * d * gChargeStateFractions[i];
    sum += gChargeStateFractions[i];
  }
  // Fractions 0.25, 0.5, 0.25 around the mean give a variance of 0.5 and a width of 0.71.
  if (variance > 0) width = std::sqrt(variance / std::max(sum, kSmallestWidthNorm));
  return q;
}

int SampleChargeState(const Celement& ion, double energy, const Compound& material, int qIn, bool suspend) {
  const int Z = ion.GetZ();
  const int n = ChargeStateCount(Z);
  if (n == 0) return 0;
  std::fill(gChargeStateFractions.begin(), gChargeStateFractions.begin() + n, 0.0);
  // Index 0 is the bare ion; a qIn of 0 or above Z is moved to the nearest stored state.
  gChargeStateFractions[std::clamp(Z - qIn, 0, n - 1)] = 1;
  ChargeStateDistribution(ion, energy, material, suspend);
  const double r = Random();
  double cumulative = 0;
  for (int i = 0; i < n; ++i) {
    cumulative += gChargeStateFractions[i];
    // Fractions 0.6, 0.3, 0.1 with r = 0.7 pass at the second sum, 0.9, and give charge Z - 1. The
    // strict comparison keeps a state of fraction 0 from being drawn at r = 0.
    if (cumulative > r) return Z - i;
  }
  return 0;
}

void IsolChargeStateFractions(const Celement& ion) {
  const int Z = ion.GetZ();
  const int n = ChargeStateCount(Z);
  if (n == 0) return;
  gChargeStateFractions[0] = 0;
  // Set after entry 0: for Z = 1 both are the same entry, which must end at 1. For Z = 4 charges
  // 1, 2, 3 get 1, 0.1, 0.01, and division by 1.11 gives 0.901, 0.090, 0.009.
  gChargeStateFractions[n - 1] = 1;
  double sum = 1;
  for (int i = n - 2; i >= 1; --i) {
    gChargeStateFractions[i] = kIsolChargeRatio * gChargeStateFractions[i + 1];
    sum += gChargeStateFractions[i];
  }
  for (int i = 0; i < n; ++i) gChargeStateFractions[i] /= sum;
}

}  // namespace zefa
