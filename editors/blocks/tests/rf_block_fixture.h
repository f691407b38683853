#pragma once
// What the RF block tests share: the block dialog line with a beam of 58Ni at
// 100 MeV/u, an RF separator at a manual 20 MHz, and a buncher behind a 2 m
// drift at its manual frequency.

#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "foundation/projectile.h"

namespace zefa::testing {

class RfBlockTest : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    savedBeam_ = gProjectile;
    gProjectile = &beam_;
  }
  void TearDown() override {
    gProjectile = savedBeam_;
    BlockDialogTest::TearDown();
  }
  BLOCK_Kicker* Separator() {
    auto* kicker = static_cast<BLOCK_Kicker*>(Add(kRFseparBlock, "RF"));
    kicker->rfMode = 1;
    kicker->SetRFFrequency(20);
    return kicker;
  }
  BLOCK_Buncher* Buncher() {
    Add(kDriftBlock, "D0")->SetLength(2);
    auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock, "B"));
    buncher->frequencyMode = 1;
    return buncher;
  }

  Cproj beam_{28, 30, 28, 100, 1, 0};

 private:
  Cproj* savedBeam_ = nullptr;
};

}  // namespace zefa::testing
