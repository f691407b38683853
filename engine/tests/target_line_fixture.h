#pragma once
// Test fixture: a 40Ar beam at 100 MeV/u on a line of a beryllium target and a carbon
// stripper; a constant velocity ratio of 1; options, settings and the line are restored.

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "reactions/fragmentation_settings.h"
#include "settings/program_options.h"

namespace zefa {

class TargetLine : public testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    savedSettings_ = gFragmentationSettings;
    gFragmentationSettings.velocityRatio = 1.0;
    gFragmentationSettings.velocityExceed = 0;
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    SetTarget(1000);
    SetStripper(0);
    gCalcBlock->Rebuild();
  }
  void TearDown() override {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    gCalcBlock->Rebuild();
    gProjectile = nullptr;
    *gOptions = savedOptions_;
    gFragmentationSettings = savedSettings_;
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

  ProgramOptions savedOptions_;
  FragmentationSettings savedSettings_;
  Cproj beam_{18, 22, 18, 100.0, 1.0, kPnA};
};

}  // namespace zefa
