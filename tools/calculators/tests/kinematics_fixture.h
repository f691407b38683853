#pragma once
// Evaluated mass excesses of the nuclei the calculator tests use, on top of
// the formula masses, and a calculator on a thin target.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/tests/mass_model_fixture.h"
#include "tools/calculators/kinematics_calculator.h"

namespace zefa::testing {

class KinematicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.reactionPlace = kAtEntrance;
    const struct {
      int Z, A;
      double excess;
    } masses[] = {{1, 1, 7.288971}, {1, 2, 13.135722}, {6, 12, 0.0},        {6, 13, 3.125009},
                  {18, 40, -35.039894}, {8, 16, -4.737}, {82, 208, -21.749}};
    for (const auto& m : masses) masses_.model->SetUserEntry(m.A, m.Z, m.excess, 0, 1, true);
  }

  // Beam (Z, A) at E MeV/u, 1 pnA, on a target of element Zt (its main isotope).
  std::unique_ptr<KinematicsCalculator> Make(int Z, int A, double E, int Zt, int fragmentZ, int fragmentA,
                                             int reactionType) {
    settings_.reactionType = reactionType;
    const Compound material(Zt, 1, kMicron);
    return std::make_unique<KinematicsCalculator>(settings_, Cproj(Z, A - Z, Z, E, 1, kPnA), material,
                                                  Celement(fragmentZ, fragmentA - fragmentZ, fragmentZ));
  }

  testing::FormulaMasses masses_;
  KinematicsSettingsRecord settings_;
};

}  // namespace zefa::testing
