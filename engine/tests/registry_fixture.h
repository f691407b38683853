#pragma once
// An empty registry around each test, with projectile fragmentation as the
// main mechanism and no active mechanism; fragments with given rate and slots;
// and the same over a line of target and stripper with a beam of 40Ar.

#include <gtest/gtest.h>

#include "beamline/tests/line_fixture.h"
#include "engine/result_registry.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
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

// Empties the registry on creation and again on destruction, and restores
// the options and the active mechanisms.
class EmptyRegistry {
 public:
  EmptyRegistry() : savedOptions_(*gOptions) {
    gOptions->MainMechanism = kProjectileFragmentation;
    gActiveMechanisms = 0;
    Clear();
  }
  ~EmptyRegistry() {
    gKeepProductionLists = 0;
    Clear();
    gActiveMechanisms = 0;
    *gOptions = savedOptions_;
  }

 private:
  static void Clear() {
    ClearResults();
    ClearAuxResults();
  }
  ProgramOptions savedOptions_;
};

class RegistryTest : public ::testing::Test {
 private:
  EmptyRegistry registry_;
};

// 40Ar at 140 MeV/u, 1e10 pps, on the line of LineTest; the working fragment,
// the selected and the setting nucleus (36S) exist.
class RegistryLineTest : public testing::LineTest {
 protected:
  static constexpr double kBeamPps = 1e10;

  void SetUp() override {
    LineTest::SetUp();
    gProjectile = &beam_;
    gCalc = &calc_;
    gSelectedNucleus = &selected_;
    gSettingNucleus = &setting_;
  }
  void TearDown() override {
    gProjectile = nullptr;
    gCalc = nullptr;
    gSelectedNucleus = nullptr;
    gSettingNucleus = nullptr;
    LineTest::TearDown();
  }
  // Lays the result columns out for the line as it is now.
  static void LayOut() { gCalcBlock->Rebuild(); }

  EmptyRegistry registry_;
  Cproj beam_{18, 22, 18, 140.0, kBeamPps, kPps};
  Ccalc calc_{14, 14};
  Creglage selected_{16, 20};
  Creglage setting_{16, 20};
};

}  // namespace zefa::testing_fixtures
