#pragma once
// The block dialog line with a 40Ar beam of 100 MeV/u and a target of 100 mg/cm2.

#include "editors/blocks/tests/block_dialog_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/projectile.h"

namespace zefa::testing {

class MatterBlockDialogTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    AllocateChartTables();
    previousProjectile_ = gProjectile;
    gProjectile = &projectile_;
    gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  }
  void TearDown() override {
    gProjectile = previousProjectile_;
    BlockDialogTest::TearDown();
  }

  Cproj projectile_{18, 22, 18, 100, 1, kEnA};
  Cproj* previousProjectile_ = nullptr;
};

}  // namespace zefa::testing
