// The charge-state code: arguments, the two modes, and the physics of its results.

#include "platform/chargestate/global_extern.h"

#include <gtest/gtest.h>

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

struct CodeRun {
  int status;
  std::array<double, 200> f{};
  std::array<double, kGlobalResultCount> result{};
};

CodeRun Equilibrium(Target t, double energy, double Z = 92, double A = 238) {
  CodeRun run;
  run.status = GlobalExtern(run.f.data(), run.result.data(), 1, A, Z, t.mass, t.Z, 0, energy, 0, kGlobalEquilibrium);
  return run;
}

CodeRun AfterLayer(Target t, double energy, double thickness, const std::array<double, 200>& incoming) {
  CodeRun run;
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
  EXPECT_EQ(GlobalExtern(empty.data(), r.data(), 1, 238, 92, 12, 6, 1, 100, kGlobalIncomingGiven, 1), -1);
  EXPECT_EQ(f[3], 0.5);
  EXPECT_EQ(r[0], 7);
}

TEST(ChargeStateCode, EquilibriumOfUranium) {
  for (Target t : {kCarbon, kAluminium, kCopper, kGold}) {
    double previousMean = 0, previousThickness = 0;
    for (double energy : {100.0, 300.0, 1000.0}) {
      const CodeRun run = Equilibrium(t, energy);
      ASSERT_EQ(run.status, kGlobalSuccess);
      EXPECT_NEAR(Sum(run.f), 1, 1e-9);
      double mean = 0;
      for (int k = 0; k <= 28; ++k) {
        EXPECT_GE(run.f[k], 0);
        mean += (92 - k) * run.f[k];
      }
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
}

TEST(ChargeStateCode, AfterLayerStartsFromTheIncomingAndEndsInEquilibrium) {
  for (Target t : {kCarbon, kGold}) {
    for (double energy : {100.0, 1000.0}) {
      const CodeRun equilibrium = Equilibrium(t, energy);
      const double thick = 20 * equilibrium.result[kGlobalEquilibriumThickness];
      for (int electrons : {0, 10, 27}) {
        std::array<double, 200> incoming{};
        incoming[electrons] = 1;
        const CodeRun none = AfterLayer(t, energy, 0, incoming);
        EXPECT_EQ(none.f, incoming);
        const CodeRun after = AfterLayer(t, energy, thick, incoming);
        for (int k = 0; k <= 28; ++k) EXPECT_NEAR(after.f[k], equilibrium.f[k], 1e-3) << k;
        EXPECT_NEAR(Sum(after.f), 1, 1e-9);
        // A thin layer: the mean charge between the incoming and the equilibrium one.
        const CodeRun thin = AfterLayer(t, energy, 0.01 * equilibrium.result[kGlobalEquilibriumThickness], incoming);
        for (int k = 0; k <= 28; ++k) EXPECT_GE(thin.f[k], 0);
        EXPECT_NEAR(Sum(thin.f), 1, 1e-9);
        const double mean = thin.result[kGlobalMeanCharge], target = equilibrium.result[kGlobalMeanCharge];
        EXPECT_LE((mean - (92 - electrons)) * (mean - target), 1e-9) << electrons;
      }
    }
  }
}

TEST(ChargeStateCode, WithoutTheIncomingFlagTheIonEntersBare) {
  std::array<double, 200> f{};
  f[5] = 1;
  std::array<double, 4> r{};
  ASSERT_EQ(GlobalExtern(f.data(), r.data(), 1, 238, 92, 12.011, 6, 0, 500, 0, kGlobalAfterLayer), kGlobalSuccess);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(r[kGlobalMeanCharge], 92);
  EXPECT_EQ(r[kGlobalEquilibriumThickness], Equilibrium(kCarbon, 500).result[kGlobalEquilibriumThickness]);
}

TEST(ChargeStateCode, LightIonsUseTheirFewElectrons) {
  const CodeRun run = Equilibrium(kCarbon, 50, 10, 20);
  ASSERT_EQ(run.status, kGlobalSuccess);
  for (int k = 10; k <= 28; ++k) EXPECT_EQ(run.f[k], 0);
  EXPECT_NEAR(Sum(run.f), 1, 1e-9);
  EXPECT_GT(run.result[kGlobalMeanCharge], 9);
}

}  // namespace
}  // namespace zefa
