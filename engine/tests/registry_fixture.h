#pragma once
// An empty registry around each test, with projectile fragmentation as the
// main mechanism and no active mechanism; fragments with given rate and slots.

#include <gtest/gtest.h>

#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa::testing_fixtures {

// A fully stripped fragment with charge state q on its stage(s), the
// mechanism in slot 2, the rate in slot 0 and the total transmission in slot 6.
inline Ccalc Fragment(int Z, int N, int mechanism = kProjectileFragmentation, double rate = 1.0,
                       double transmission = 0.5, int q = -1) {
  Ccalc fragment(Z, N);
  fragment.SetAllChargeStates(q < 0 ? Z : q);
  fragment.SetMechanism(mechanism);
  fragment.SetResult(kSlotIonProductionRate, rate);
  fragment.SetResult(kSlotTotalTransmission, transmission);
  return fragment;
}

// Appends a copy directly, as the registry holds it (no identity test).
inline void Store(const Ccalc& fragment) {
  gResults[++gLastResultIndex] = std::make_unique<Ccalc>(fragment);
  gResultRateSum += fragment.GetResult(kSlotIonProductionRate);
}

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    gOptions->MainMechanism = kProjectileFragmentation;
    gActiveMechanisms = 0;
    ClearResults();
    ClearAuxResults();
  }
  void TearDown() override {
    gKeepProductionLists = 0;
    ClearResults();
    ClearAuxResults();
    gActiveMechanisms = 0;
    *gOptions = savedOptions_;
  }

 private:
  ProgramOptions savedOptions_;
};

}  // namespace zefa::testing_fixtures
