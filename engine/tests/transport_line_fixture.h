#pragma once
// A line of target, stripper and optical blocks for the transport steps, with a
// phase-space record that holds intensity; emptied again afterwards.

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "engine/transport_state.h"
#include "numerics/distribution.h"
#include "settings/program_options.h"

namespace zefa {

class TransportLineTest : public testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    gTransportActive = true;
    distrFour& phaseSpace = gTargetBlock->PhaseSpace();
    for (int i = 0; i <= phaseSpace.PointCount(); ++i)
      phaseSpace.Coordinate(kIntensityCoordinate).SetValue(i, 1.0);
  }
  void TearDown() override {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    gCalcBlock->Rebuild();
    *gOptions = savedOptions_;
  }
  static BLOCK_Drift* AddDrift(double length) {
    auto* drift = static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, nullptr));
    drift->SetLength(length);
    return drift;
  }
  // A Gaussian of the given sigma on +-5 sigma (gDefaultBinCount intervals).
  static void SetGaussian(distribution& d, double sigma, double centre = 0) {
    d = distribution(0.0, 1.0, -1);
    d.SetGaussian(-5 * sigma, 5 * sigma, centre, sigma);
  }

  ProgramOptions savedOptions_;
};

}  // namespace zefa
