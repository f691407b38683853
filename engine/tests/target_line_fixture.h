#pragma once
// Test fixture: the 40Ar beam at 100 MeV/u on a line of a beryllium target (1000 mg/cm2)
// and a carbon stripper (none thick); a constant velocity ratio of 1. The line, with the
// blocks a test adds behind the stripper, is emptied afterwards and the beam card (which
// the target slits may widen) restored.

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa::testing {

class TargetLine : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    savedBeam_.Assign(gBeam);
    gFragmentationSettings.velocityRatio = 1.0;
    gFragmentationSettings.velocityExceed = 0;
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    SetTarget(1000);
    SetStripper(0);
    gCalcBlock->Rebuild();
  }
  void TearDown() override {
    while (gLastBlock && gLastBlock != gStripperBlock) delete gLastBlock;
    delete gStripperBlock;
    gStripperBlock = nullptr;
    ArgonOnBeryllium::TearDown();
    gCalcBlock->Rebuild();
    gBeam.Assign(savedBeam_);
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

  BEAM savedBeam_;
};

}  // namespace zefa::testing
