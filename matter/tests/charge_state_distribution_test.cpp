// Charge-state distributions of a material: the charge-state code and its mixing with the
// low-energy formulas, the cache, widths, draws and the ISOL distribution.

#include "matter/charge_state_distribution.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "matter/charge_state_models.h"
#include "matter/tests/charge_state_fixture.h"
#include "foundation/random.h"
#include "platform/chargestate/global_extern.h"

namespace zefa {
namespace {

using testing::ChargeStateTest;
using DistributionTest = ChargeStateTest;

// The fractions of the ion (Z entries), the rest 0.
ChargeFractions Fractions(int Z = 92) {
  // The array starts at zero and only the first Z entries are copied, so two results can be
  // compared as whole arrays. Whatever the global array holds from index Z on does not enter.
  // Index i is the fraction with i electrons: 0 is the bare ion, Z - 1 the charge 1.
  ChargeFractions f{};
  std::copy(gChargeStateFractions.begin(), gChargeStateFractions.begin() + Z, f.begin());
  return f;
}

// The charge-state code's equilibrium for 238U in carbon.
ChargeFractions GlobalEquilibrium(double energy, double& mean) {
  ChargeFractions f{};
  double result[kGlobalResultCount];
  EXPECT_EQ(GlobalExtern(f.data(), result, 1, 238, 92, Compound(6).GetComponentMass(0), 6, 0, energy, 0,
                         kGlobalEquilibrium),
            kGlobalSuccess);
  // The mean is the code's own value, taken before the fractions are cut below. It is not
  // recomputed from the cut array, and the test at the upper boundary compares it for exact
  // equality.
  mean = result[kGlobalMeanCharge];
  std::fill(f.begin() + 28, f.end(), 0.0);  // beyond the 28 electrons the callers use
  return f;
}

// A code model has to agree to the last bit with its plain formula wherever the code has no share.
// For uranium that is at and below 30 MeV/u. Nickel at 200 MeV/u gets the formula in spite of its
// high energy, so there it is Z that decides.
TEST_F(DistributionTest, CodeModelIsWingerWhereTheCodeIsNotUsed) {
  const Compound carbon = Element(6);
  for (int model : {kGlobalWingerModel, kGlobalLeonModel}) {
    for (auto [Z, A, energy] : {std::tuple{92, 238, 30.0}, std::tuple{92, 238, 10.0}, std::tuple{28, 58, 200.0}}) {
      // The reference comes first, from the formula that belongs to the code model: Winger for
      // kGlobalWingerModel, Leon for the other.
      gOptions->ChargeStateMethod = model == kGlobalWingerModel ? kWingerModel : kLeonModel;
      const double low = ChargeStateDistribution(Ion(Z, A), energy, carbon, false);
      const ChargeFractions expected = Fractions(Z);
      // Cleared so that the second call has to fill the array itself. Since the model is part of
      // the cache key, that call is not answered with the entry of the first one either.
      gChargeStateFractions.fill(0);
      gOptions->ChargeStateMethod = model;
      EXPECT_EQ(ChargeStateDistribution(Ion(Z, A), energy, carbon, false), low) << Z << " " << energy;
      EXPECT_EQ(Fractions(Z), expected) << Z << " " << energy;
    }
  }
}

// At 70 MeV/u the formula's share (70 - E) / (70 - 30) is just 0, so the boundary itself already
// belongs to the code alone. The mean and the fractions must then be those of the code without any
// rounding from a mixing step.
TEST_F(DistributionTest, CodeModelAtTheUpperBoundaryIsTheCodeResult) {
  gOptions->ChargeStateMethod = kGlobalWingerModel;
  for (double energy : {70.0, 300.0}) {
    double mean = 0;
    const ChargeFractions expected = GlobalEquilibrium(energy, mean);
    gChargeStateFractions.fill(0);
    EXPECT_EQ(ChargeStateDistribution(Ion(92, 238), energy, Element(6), false), mean);
    EXPECT_EQ(Fractions(), expected);
  }
}

TEST_F(DistributionTest, CodeModelMixesLinearlyBetween30MeVAndTheBoundary) {
  const double energy = 50;
  double mean = 0;
  const ChargeFractions code = GlobalEquilibrium(energy, mean);
  ChargeFractions winger{};
  // Called for the fractions it writes; the mean it returns is not needed, because the mean of the
  // mixture is formed from the mixed fractions.
  WingerChargeStates(winger, Ion(92, 238), energy, 6);
  // The share of the formula, 1 at 30 MeV/u and 0 at 70. At 50 MeV/u it is 20 / 40 = 0.5, so both
  // sources count equally.
  const double g = (70.0 - energy) / (70.0 - 30.0);
  ChargeFractions expected{};
  double sum = 0, expectedMean = 0;
  // Each mixed fraction is stored and added to the sum in one expression. The sum has to be
  // complete before the next loop divides by it, so the two loops cannot be merged.
  for (int i = 0; i < 92; ++i) sum += expected[i] = (1 - g) * code[i] + g * winger[i];
  // Normalises each fraction in place and weights it with its charge, 92 minus the number of
  // electrons. The mean therefore belongs to the normalised mixture, not to a mixture of the two
  // means.
  for (int i = 0; i < 92; ++i) expectedMean += (92 - i) * (expected[i] /= sum);

  gOptions->ChargeStateMethod = kGlobalWingerModel;
  EXPECT_NEAR(ChargeStateDistribution(Ion(92, 238), energy, Element(6), false), expectedMean, 1e-12);
  for (int i = 0; i < 92; ++i) EXPECT_NEAR(gChargeStateFractions[i], expected[i], 1e-15) << i;
}

TEST_F(DistributionTest, NonEquilibriumModeFollowsTheIncomingChargeAndThickness) {
  gOptions->ChargeStateMethod = kGlobalWingerModel;
  gOptions->EquilibriumMode = 1;
  // In this mode the global array is input as well as output: it holds the incoming distribution
  // when the call starts. Each call is therefore seeded anew with one pure charge state; otherwise
  // it would go on from the result of the call before.
  auto after = [&](int electrons, double mgPerCm2) {
    gChargeStateFractions.fill(0);
    gChargeStateFractions[electrons] = 1;
    return ChargeStateDistribution(Ion(92, 238), 500, Element(6, mgPerCm2), false);
  };
  // After 1 mg/cm2 the ion still remembers how it came in, so the bare one keeps the higher mean
  // charge. After 5000 mg/cm2 both have reached the same equilibrium within 1e-3.
  EXPECT_GT(after(0, 1), after(10, 1));
  EXPECT_NEAR(after(0, 5000), after(10, 5000), 1e-3);
  // Never cached, and suspended it gives the equilibrium.
  EXPECT_EQ(cache_->EntryCount(), 0);
  const double thin = after(10, 0.01);
  // The call before has overwritten the array, so the 10 electrons are set again. Both calls then
  // start from the same ion and layer and differ only in the last argument, which suspends the
  // mode.
  gChargeStateFractions.fill(0);
  gChargeStateFractions[10] = 1;
  EXPECT_GT(ChargeStateDistribution(Ion(92, 238), 500, Element(6, 0.01), true), thin);
  // The suspension holds for the one call; the option must still be set after it.
  EXPECT_EQ(gOptions->EquilibriumMode, 1);
}

// A nearby energy is calculated afresh, so a result never depends on which energy came first.
TEST_F(DistributionTest, CacheReturnsTheStoredEntryOnlyForItsOwnEnergy) {
  gOptions->ChargeStateMethod = kGlobalWingerModel;
  const double first = ChargeStateDistribution(Ion(92, 238), 300, Element(6), false);
  const ChargeFractions stored = Fractions();
  EXPECT_EQ(cache_->EntryCount(), 1);
  // A hit gives back the stored mean and fractions exactly and adds no entry.
  EXPECT_EQ(ChargeStateDistribution(Ion(92, 238), 300, Element(6), false), first);
  EXPECT_EQ(Fractions(), stored);
  EXPECT_EQ(cache_->EntryCount(), 1);
  EXPECT_NE(ChargeStateDistribution(Ion(92, 238), 300.29, Element(6), false), first);
  EXPECT_EQ(cache_->EntryCount(), 2);
  // Another model, element or state of matter is another entry.
  gOptions->ChargeStateMethod = kWingerModel;
  ChargeStateDistribution(Ion(92, 238), 300, Element(6), false);
  Compound gas = Element(6);
  gas.SetGas();
  ChargeStateDistribution(Ion(92, 238), 300, gas, false);
  // The four entries are the code model at 300 and at 300.29 MeV/u, and the Winger model at 300
  // MeV/u for the material without and with SetGas.
  EXPECT_EQ(cache_->EntryCount(), 4);
  // Invalidating does not lower the entry count. The old entries are no longer found, so the same
  // question is calculated again and stored as the fifth.
  cache_->Invalidate();
  ChargeStateDistribution(Ion(92, 238), 300, Element(6), false);
  EXPECT_EQ(cache_->EntryCount(), 5);
}

TEST_F(DistributionTest, CacheOverwritesCyclicallyWhenFull) {
  ChargeFractions f{};
  ChargeStateModelKey leon = CurrentChargeStateModel();
  // The key is that of the current options with the model replaced. Store and Find get the same
  // key, so only the energy 10 + i tells the entries apart.
  leon.model = kLeonModel;
  for (int i = 0; i < TabChargeBase::kCapacity + 2; ++i) {
    // The first fraction and the mean both carry the number i, so an entry that is found shows
    // which store wrote it.
    f[0] = i;
    cache_->Store(f, 50, 120, 10 + i, 6, 12, leon, i, true);
  }
  // The two stores beyond the capacity do not raise the count; they replace the two oldest
  // entries, those at 10 and 11 MeV/u. The entry at 12, now the oldest, must still be there.
  EXPECT_EQ(cache_->EntryCount(), TabChargeBase::kCapacity);
  double mean = 0;
  EXPECT_EQ(cache_->Find(50, 120, 10, 6, 12, leon, mean, true), nullptr);
  EXPECT_EQ(cache_->Find(50, 120, 11, 6, 12, leon, mean, true), nullptr);
  // The entry with i = 101, which the loop reaches only if kCapacity is at least 100. A smaller
  // capacity needs another number here.
  const ChargeFractions* found = cache_->Find(50, 120, 10 + 101, 6, 12, leon, mean, true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(mean, 101);
  EXPECT_EQ((*found)[0], 101);
  EXPECT_NE(cache_->Find(50, 120, 12, 6, 12, leon, mean, true), nullptr);
}

// Every coefficient and limit of the options that enters a distribution, as a
// document or options file read or a dialog changes it: the distributions
// after the change are those an emptied cache gives, for the model the
// coefficient enters.
struct CoefficientChange {
  const char* name;
  int model;
  int Z, A;
  double energy;  // MeV/u
  // A plain function pointer, so the lambdas of the table cannot capture and can only change
  // globals. The test has to restore those globals itself.
  void (*change)();
};
// Each row needs an ion and energy at which its setting matters. Raising the upper boundary from
// 70 to 120 moves the formula's share at 50 MeV/u from 20 / 40 = 0.5 to 70 / 90 = 0.78. Raising
// the lowest Z to 60 takes the ion with Z 50 away from the code.
const CoefficientChange kCoefficientChanges[] = {
    {"Leon width", kLeonModel, 50, 132, 50, [] { gLeonCoefficients.width = 1.617; }},
    {"Leon correction", kLeonModel, 50, 132, 50, [] { gLeonCoefficients.correction = 3; }},
    {"Leon power", kLeonModel, 50, 132, 50, [] { gLeonCoefficients.power = 0.6; }},
    {"Leon width in the code model", kGlobalLeonModel, 50, 132, 50, [] { gLeonCoefficients.width = 1.617; }},
    {"upper boundary of the code", kGlobalWingerModel, 92, 238, 50, [] { gOptions->UBGlobal = 120; }},
    {"lowest Z of the code", kGlobalWingerModel, 50, 132, 100, [] { gOptions->MinZGlobal = 60; }},
    {"model", kWingerModel, 50, 132, 50, [] { gOptions->ChargeStateMethod = kShimaModel; }},
};

TEST_F(DistributionTest, ACoefficientChangedGivesTheDistributionsOfAnEmptiedCache) {
  // Beryllium and carbon monoxide, a compound of two components.
  Compound oxide = Element(6);
  oxide.SetComponentUsed(1, true, true);
  oxide.SetComponentZ(1, 8, true);
  for (const CoefficientChange& c : kCoefficientChanges) {
    SCOPED_TRACE(c.name);
    gOptions->ChargeStateMethod = c.model;
    for (const Compound& material : {Element(4), oxide}) {
      cache_->Invalidate();
      gChargeStateFractions.fill(0);
      // Fills the cache under the old settings. Without this call there would be no outdated entry
      // that the call after the change could wrongly find.
      ChargeStateDistribution(Ion(c.Z, c.A), c.energy, material, false);
      const ChargeFractions old = Fractions(c.Z);
      const LeonCoefficients leon = gLeonCoefficients;
      // Copied after the model was set, so the restore at the end of the loop also brings back
      // c.model. The row that changes the model needs this, or its second material would start
      // with the changed one.
      const ProgramOptions options = *gOptions;
      c.change();
      gChargeStateFractions.fill(0);
      const double cached = ChargeStateDistribution(Ion(c.Z, c.A), c.energy, material, false);
      const ChargeFractions after = Fractions(c.Z);
      // With the cache emptied the same call is calculated afresh and serves as the reference for
      // the result obtained with the old entries present.
      cache_->Invalidate();
      gChargeStateFractions.fill(0);
      EXPECT_EQ(cached, ChargeStateDistribution(Ion(c.Z, c.A), c.energy, material, false));
      EXPECT_EQ(after, Fractions(c.Z));
      // Guards the test itself: a change without effect would pass the two comparisons above and
      // prove nothing.
      EXPECT_NE(after, old) << "the change must enter the distribution";
      gLeonCoefficients = leon;
      *gOptions = options;
    }
  }
}

TEST_F(DistributionTest, ComponentsAreWeightedByMassFraction) {
  Compound water = Element(1);
  water.SetComponentAtoms(0, 2, true);
  water.SetComponentUsed(1, true, true);
  water.SetComponentZ(1, 8, true);
  // The weights are fractions of mass, not of atoms: for hydrogen about 2 / 18 = 0.11 and not 2 /
  // 3. Their sum is checked first, as the expected values below are not divided by it.
  ASSERT_NEAR(water.GetComponentMassFraction(0) + water.GetComponentMassFraction(1), 1, 1e-12);
  gOptions->ChargeStateMethod = kLeonModel;
  ChargeFractions h{}, o{};
  const double qh = LeonChargeStates(h, Ion(36, 86), 20, 1);
  const double qo = LeonChargeStates(o, Ion(36, 86), 20, 8);
  const double wh = water.GetComponentMassFraction(0), wo = water.GetComponentMassFraction(1);
  EXPECT_NEAR(ChargeStateDistribution(Ion(36, 86), 20, water, false), wh * qh + wo * qo, 1e-12);
  for (int i = 0; i < 36; ++i) EXPECT_NEAR(gChargeStateFractions[i], wh * h[i] + wo * o[i], 1e-15);
}

// A compound in the non-equilibrium mode hands the distribution on from component to
// component: the result is the same whatever the cache held, for a cache filled by the
// compound itself, by its first component alone from another incoming distribution, and
// without a cache; below, at and above the code's upper boundary (70 MeV/u).
TEST_F(DistributionTest, CompoundInTheNonEquilibriumModeDoesNotDependOnTheCache) {
  Compound polyethylene = Element(6);
  polyethylene.SetComponentUsed(1, true, true);
  polyethylene.SetComponentZ(1, 1, true);
  polyethylene.SetComponentAtoms(1, 2, true);
  gOptions->EquilibriumMode = 1;
  const Celement uranium = Ion(92, 238);
  // Captured by reference, so the loop sets the energy for the next calls of the lambda.
  double energy = 0;
  auto compound = [&](int electrons) {
    gChargeStateFractions.fill(0);
    gChargeStateFractions[electrons] = 1;
    const double mean = ChargeStateDistribution(uranium, energy, polyethylene, false);
    return std::pair{mean, Fractions()};
  };
  for (int model : {kGlobalWingerModel, kWingerModel}) {
    gOptions->ChargeStateMethod = model;
    for (const double e : {50.0, 70.0, 300.0}) {
      energy = e;
      // With no cache every component is calculated, which gives the reference. The pointer is set
      // again before the comparisons so that they run with the cache.
      gTabChargeBase = nullptr;
      const auto uncached = compound(3);
      gTabChargeBase = cache_.get();
      cache_->Invalidate();
      EXPECT_EQ(compound(3), uncached) << model << " " << energy << " cache empty";
      EXPECT_EQ(compound(3), uncached) << model << " " << energy << " filled by the compound";
      cache_->Invalidate();
      gChargeStateFractions.fill(0);
      // Carbon alone starts from 20 electrons, the compound from 3. If carbon's result were reused
      // for the compound's first component, hydrogen would receive the wrong distribution and the
      // mean would differ.
      gChargeStateFractions[20] = 1;
      ChargeStateDistribution(uranium, energy, Element(6), false);
      EXPECT_EQ(compound(3), uncached) << model << " " << energy << " filled by carbon alone";
    }
  }
}

TEST_F(DistributionTest, WidthIsDividedByAtLeastOneTenth) {
  gOptions->ChargeStateMethod = kLeonModel;
  ChargeFractions f{};
  // With a mass fraction of 0.05 the weighted fractions add up to 0.05 only, and the mean shrinks
  // by the same factor, since it is not divided by their sum.
  const double q = 0.05 * LeonChargeStates(f, Ion(36, 86), 20, 6);
  double variance = 0;
  // The deviations are taken from this reduced mean and weighted with the reduced fractions. The
  // sum is then divided by max(0.05, 0.1) = 0.1, which limits how far a small sum of fractions can
  // raise the width.
  for (int i = 0; i < 36; ++i) variance += (36 - i - q) * (36 - i - q) * 0.05 * f[i];
  Compound diluted = Element(6);
  diluted.SetMassFraction(0, 0.05);
  double width = -1;
  EXPECT_NEAR(ChargeStateMeanAndWidth(Ion(36, 86), 20, diluted, width, false), q, 1e-12);
  EXPECT_NEAR(width, std::sqrt(variance / 0.1), 1e-12);
  // At zero energy the width must be written as well, not left at the positive value of the call
  // before.
  EXPECT_EQ(ChargeStateMeanAndWidth(Ion(36, 86), 0, diluted, width, false), 0);
  EXPECT_EQ(width, 0);
}

TEST_F(DistributionTest, SampleDrawsFromTheCumulativeDistribution) {
  gOptions->ChargeStateMethod = kLeonModel;
  SeedRandom(12345);
  ChargeStateDistribution(Ion(36, 86), 20, Element(6), false);
  const ChargeFractions f = Fractions();
  // One counter for each charge from 0 to 36, as the draw returns a charge and not a number of
  // electrons.
  std::array<int, 37> counts{};
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) ++counts[SampleChargeState(Ion(36, 86), 20, Element(6), 30, false)];
  // The standard error of a frequency from 4000 draws is at most sqrt(0.25 / 4000) = 0.008, so
  // 0.03 leaves almost four of them. The fixed seed makes the outcome repeatable.
  for (int q = 30; q <= 36; ++q) EXPECT_NEAR(counts[q] / double(kDraws), f[36 - q], 0.03) << q;
}

TEST_F(DistributionTest, IsolDistributionFallsTenfoldPerCharge) {
  IsolChargeStateFractions(Ion(5, 11));
  // The charges 1 to 4 of boron have the weights 1, 0.1, 0.01 and 0.001, at the indices 4 down to
  // 1. The bare ion gets nothing, so the sum is 1.111 and charge 1 holds 1 / 1.111 = 0.90.
  const double norm = 1 + 0.1 + 0.01 + 0.001;
  EXPECT_EQ(gChargeStateFractions[0], 0);
  EXPECT_NEAR(gChargeStateFractions[4], 1 / norm, 1e-15);
  EXPECT_NEAR(gChargeStateFractions[3], 0.1 / norm, 1e-15);
  EXPECT_NEAR(gChargeStateFractions[1], 0.001 / norm, 1e-15);
  EXPECT_NEAR(Sum(5), 1, 1e-15);
}

}  // namespace
}  // namespace zefa
