#pragma once
// Test fixture: the 40Ar beam at 100 MeV/u on a line of a beryllium target (1000 mg/cm2)
// and a carbon stripper (none thick); a constant velocity ratio of 1. The line is emptied
// afterwards.

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa {

class TargetLine : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    gFragmentationSettings.velocityRatio = 1.0;
    gFragmentationSettings.velocityExceed = 0;
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    SetTarget(1000);
    SetStripper(0);
    gCalcBlock->Rebuild();
  }
  void TearDown() override {
    delete gStripperBlock;
    gStripperBlock = nullptr;
    ArgonOnBeryllium::TearDown();
    gCalcBlock->Rebuild();
  }

  // Thicknesses in mg/cm2.
  static void SetTarget(double thickness) { gTargetBlock->Material() = Compound(4, thickness, kMgPerCm2); }
  static void SetStripper(double thickness) { gStripperBlock->Material() = Compound(6, thickness, kMgPerCm2); }

  // The unreacted beam and a fragment, both under projectile fragmentation.
  Ccalc Beam() const {
    Ccalc c(beam_.GetZ(), beam_.GetN());
    c.SetSettingFlag(true);
    return c;
  }
  static Ccalc Fragment(int Z, int N) { return Ccalc(Z, N); }
};

}  // namespace zefa
