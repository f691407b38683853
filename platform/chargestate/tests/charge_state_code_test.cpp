// The charge-state code: arguments, the two modes, and the physics of its results.

#include "platform/chargestate/global_extern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/constants.h"

namespace zefa {
namespace {

struct Target {
  int Z;
  double mass;
};
constexpr Target kCarbon = {6, 12.011}, kAluminium = {13, 26.982}, kCopper = {29, 63.546}, kGold = {79, 196.97};

// The arrays start at zero, but status has no value until the call's return is stored.
struct CodeRun {
  int status;
  // Longer than the 29 entries the code writes, so a test can see that the rest stays untouched.
  std::array<double, 200> f{};
  std::array<double, kGlobalResultCount> result{};
};

// Thickness 0 and flag 0 have no influence here, since the equilibrium mode reads neither the
// incoming fractions nor the thickness; the thickness must still pass the argument check.
CodeRun Equilibrium(Target t, double energy, double Z = 92, double A = 238) {
  CodeRun run;
  run.status = GlobalExtern(run.f.data(), run.result.data(), 1, A, Z, t.mass, t.Z, 0, energy, 0, kGlobalEquilibrium);
  return run;
}

CodeRun AfterLayer(Target t, double energy, double thickness, const std::array<double, 200>& incoming) {
  CodeRun run;
  // The code overwrites its fraction array in place, so it works on a copy and the caller can
  // reuse incoming.
  run.f = incoming;
  run.status = GlobalExtern(run.f.data(), run.result.data(), 1, 238, 92, t.mass, t.Z, thickness, energy,
                            kGlobalIncomingGiven, kGlobalAfterLayer);
  return run;
}

double Sum(const std::array<double, 200>& f) {
  double sum = 0;
  for (double v : f) sum += v;
  return sum;
}

// Each call spoils a single argument of an otherwise valid set, so a failure points to the check
// concerned. The arrays are shared by the calls, and the two checks at the end cover them
// together.
TEST(ChargeStateCode, RefusesInvalidArgumentsAndTouchesNothing) {
  std::array<double, 200> f{};
  f[3] = 0.5;
  std::array<double, 4> r = {7, 7, 7, 7};
  auto call = [&](int layers, double Z, double mass, double zt, double t, double e, int mode) {
    return GlobalExtern(f.data(), r.data(), layers, 238, Z, mass, zt, t, e, 0, mode);
  };
  EXPECT_EQ(call(2, 92, 12, 6, 0, 100, 3), -1);
  EXPECT_EQ(call(1, 0, 12, 6, 0, 100, 3), -1);
  EXPECT_EQ(call(1, 92, 0, 6, 0, 100, 3), -1);
  EXPECT_EQ(call(1, 92, 12, 0, 0, 100, 3), -1);
  EXPECT_EQ(call(1, 92, 12, 120, 0, 100, 3), -1);
  EXPECT_EQ(call(1, 92, 12, 6, -1, 100, 1), -1);
  EXPECT_EQ(call(1, 92, 12, 6, 0, 0, 3), -1);
  EXPECT_EQ(call(1, 92, 12, 6, 0, 100, 2), -1);
  EXPECT_EQ(GlobalExtern(nullptr, r.data(), 1, 238, 92, 12, 6, 0, 100, 0, 3), -1);
  // An empty incoming distribution.
  std::array<double, 200> empty{};
  // This one passes the argument check and is refused later, when the incoming fractions sum to 0.
  EXPECT_EQ(GlobalExtern(empty.data(), r.data(), 1, 238, 92, 12, 6, 1, 100, kGlobalIncomingGiven, 1), -1);
  EXPECT_EQ(f[3], 0.5);
  EXPECT_EQ(r[0], 7);
}

TEST(ChargeStateCode, EquilibriumOfUranium) {
  for (Target t : {kCarbon, kAluminium, kCopper, kGold}) {
    // Reset for each target, because the rise is expected with energy and not from one target to
    // the next.
    double previousMean = 0, previousThickness = 0;
    for (double energy : {100.0, 300.0, 1000.0}) {
      const CodeRun run = Equilibrium(t, energy);
      ASSERT_EQ(run.status, kGlobalSuccess);
      EXPECT_NEAR(Sum(run.f), 1, 1e-9);
      double mean = 0;
      for (int k = 0; k <= 28; ++k) {
        EXPECT_GE(run.f[k], 0);
        // Recomputes the mean from the returned fractions, which ties the result array to the
        // fraction array.
        mean += (92 - k) * run.f[k];
      }
      // These entries lie past the last one written and keep their initial zero.
      for (int k = 29; k < 200; ++k) EXPECT_EQ(run.f[k], 0);
      EXPECT_NEAR(run.result[kGlobalMeanCharge], mean, 1e-9);
      EXPECT_GT(mean, previousMean) << t.Z << " " << energy;
      EXPECT_GT(run.result[kGlobalEquilibriumThickness], previousThickness) << t.Z << " " << energy;
      EXPECT_GE(run.result[kGlobalWidth], 0);
      previousMean = mean;
      previousThickness = run.result[kGlobalEquilibriumThickness];
    }
  }
  // At 1 GeV/u most ions are bare, most of all behind middle-Z strippers: radiative capture
  // (~Z_t) outweighs ionization (~Z_t^2) in light targets, non-radiative capture in heavy ones.
  const double bareInCarbon = Equilibrium(kCarbon, 1000).f[0];
  const double bareInCopper = Equilibrium(kCopper, 1000).f[0];
  EXPECT_GT(bareInCarbon, 0.5);
  EXPECT_GT(bareInCopper, bareInCarbon);
  EXPECT_GT(bareInCopper, Equilibrium(kGold, 1000).f[0]);
  EXPECT_GT(Equilibrium(kGold, 1000).f[0], bareInCarbon);
}

// Mean charges of an independent rate-equation code with published cross sections.
TEST(ChargeStateCode, UraniumAgreesWithAnIndependentCode) {
  struct Case {
    Target target;
    double energy, mean, tolerance;
  };
  // Each tolerance is in charge units: the first case accepts a mean from 91.61 to 91.81.
  const Case cases[] = {{kAluminium, 1000, 91.71, 0.10}, {kAluminium, 100, 89.42, 0.30}, {kCopper, 100, 88.37, 0.30}};
  for (const Case& c : cases)
    EXPECT_NEAR(Equilibrium(c.target, c.energy).result[kGlobalMeanCharge], c.mean, c.tolerance)
        << c.target.Z << " " << c.energy;
}

// Over the domain the program uses the code in: the mean charge rises with energy, the
// fractions sum to 1, the equilibrium thickness is positive, and a layer far thicker than
// it ends in the equilibrium.
TEST(ChargeStateCode, ShapeOverTheProgramsDomain) {
  for (int Z : {29, 36, 54, 73, 92, 96}) {
    for (int targetZ : {1, 4, 6, 13, 29, 50, 79, 92}) {
      // A rough mass is enough. It enters only the conversion between mg/cm2 and atoms/cm^2, and
      // cancels when the layer is given as a multiple of the equilibrium thickness.
      const Target target = {targetZ, 2.0 * targetZ + 1};
      double previousMean = 0;
      // Steps by a constant ratio through 19 energies, from 30 to about 1665 MeV/u; the layer
      // check below adds 2000.
      for (double energy = 30; energy <= 2000; energy *= 1.25) {
        CodeRun run;
        run.status = GlobalExtern(run.f.data(), run.result.data(), 1, 2.5 * Z, Z, target.mass, targetZ, 0, energy, 0,
                                  kGlobalEquilibrium);
        // Stops the test at once, since a refused run would leave zeros that the checks below
        // would misreport.
        ASSERT_EQ(run.status, kGlobalSuccess) << Z << " " << targetZ << " " << energy;
        EXPECT_NEAR(Sum(run.f), 1, 1e-9);
        EXPECT_GT(run.result[kGlobalEquilibriumThickness], 0);
        EXPECT_GE(run.result[kGlobalMeanCharge], previousMean) << Z << " " << targetZ << " " << energy;
        previousMean = run.result[kGlobalMeanCharge];
      }
      for (double energy : {30.0, 2000.0}) {
        CodeRun equilibrium;
        GlobalExtern(equilibrium.f.data(), equilibrium.result.data(), 1, 2.5 * Z, Z, target.mass, targetZ, 0, energy,
                     0, kGlobalEquilibrium);
        CodeRun after;
        // Starts with as many electrons as the model holds, 28 for each Z in this list; the
        // minimum keeps the index within the states of an ion that has fewer.
        after.f[std::min(Z - 1, 28)] = 1;
        GlobalExtern(after.f.data(), after.result.data(), 1, 2.5 * Z, Z, target.mass, targetZ,
                     20 * equilibrium.result[kGlobalEquilibriumThickness], energy, kGlobalIncomingGiven,
                     kGlobalAfterLayer);
        for (int k = 0; k <= 28; ++k)
          EXPECT_NEAR(after.f[k], equilibrium.f[k], 1e-3) << Z << " " << targetZ << " " << k;
      }
    }
  }
}

TEST(ChargeStateCode, AfterLayerStartsFromTheIncomingAndEndsInEquilibrium) {
  for (Target t : {kCarbon, kGold}) {
    for (double energy : {100.0, 1000.0}) {
      const CodeRun equilibrium = Equilibrium(t, energy);
      const double thick = 20 * equilibrium.result[kGlobalEquilibriumThickness];
      // Covers a bare ion, a partly filled one and one close to the 28-electron limit, so the
      // equilibrium is approached from both sides.
      for (int electrons : {0, 10, 27}) {
        std::array<double, 200> incoming{};
        incoming[electrons] = 1;
        const CodeRun none = AfterLayer(t, energy, 0, incoming);
        // Exact equality holds because a zero thickness returns the incoming fractions without any
        // matrix product, and dividing by their sum of 1 changes nothing.
        EXPECT_EQ(none.f, incoming);
        const CodeRun after = AfterLayer(t, energy, thick, incoming);
        for (int k = 0; k <= 28; ++k) EXPECT_NEAR(after.f[k], equilibrium.f[k], 1e-3) << k;
        EXPECT_NEAR(Sum(after.f), 1, 1e-9);
        // A thin layer: the mean charge between the incoming and the equilibrium one.
        const CodeRun thin = AfterLayer(t, energy, 0.01 * equilibrium.result[kGlobalEquilibriumThickness], incoming);
        for (int k = 0; k <= 28; ++k) EXPECT_GE(thin.f[k], 0);
        EXPECT_NEAR(Sum(thin.f), 1, 1e-9);
        const double mean = thin.result[kGlobalMeanCharge], target = equilibrium.result[kGlobalMeanCharge];
        // The two differences have opposite signs when the mean lies between its start and the
        // equilibrium: start 92, equilibrium 90 and mean 91 give (-1)(1) = -1. The small bound
        // allows for rounding.
        EXPECT_LE((mean - (92 - electrons)) * (mean - target), 1e-9) << electrons;
      }
    }
  }
}

TEST(ChargeStateCode, WithoutTheIncomingFlagTheIonEntersBare) {
  std::array<double, 200> f{};
  // With flag 0 this entry must be ignored and then overwritten; if it were read, the ion would
  // start with 5 electrons and a mean charge of 87.
  f[5] = 1;
  std::array<double, 4> r{};
  ASSERT_EQ(GlobalExtern(f.data(), r.data(), 1, 238, 92, 12.011, 6, 0, 500, 0, kGlobalAfterLayer), kGlobalSuccess);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(r[kGlobalMeanCharge], 92);
  // The thickness depends on the rates and the target mass but not on the mode, so both modes do
  // the same arithmetic and must agree exactly.
  EXPECT_EQ(r[kGlobalEquilibriumThickness], Equilibrium(kCarbon, 500).result[kGlobalEquilibriumThickness]);
}

// An ion of Z = 10 has at most 9 bound electrons in the model, fewer than the array has room for.
TEST(ChargeStateCode, LightIonsUseTheirFewElectrons) {
  const CodeRun run = Equilibrium(kCarbon, 50, 10, 20);
  ASSERT_EQ(run.status, kGlobalSuccess);
  // The states from 10 electrons up do not exist for this ion and must be filled with 0.
  for (int k = 10; k <= 28; ++k) EXPECT_EQ(run.f[k], 0);
  EXPECT_NEAR(Sum(run.f), 1, 1e-9);
  // A mean above 9 says that fewer than one electron stays bound on average.
  EXPECT_GT(run.result[kGlobalMeanCharge], 9);
}

}  // namespace
}  // namespace zefa
