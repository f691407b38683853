#pragma once
// Test fixture: a 40Ar beam at 100 MeV/u on a beryllium target block; the
// options and fragmentation settings are restored after each test.

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "reactions/fragmentation_settings.h"
#include "settings/program_options.h"

namespace zefa::testing {

class ArgonOnBeryllium : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    savedSettings_ = gFragmentationSettings;
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = Compound(4, 1000, kMicron);
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    gFragmentationSettings = savedSettings_;
    gProjectile = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
  }

  ProgramOptions savedOptions_;
  FragmentationSettings savedSettings_;
  Cproj beam_{18, 22, 18, 100.0, 1.0, kPnA};
  const Celement si30_{14, 16};
};

}  // namespace zefa::testing
