#pragma once
// A line of target, stripper and optical blocks for the transport steps, with a
// phase-space record that holds intensity; emptied again afterwards, and the
// options and the beam card restored.

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/beam.h"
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
    savedBeam_.Assign(gBeam);
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
    gTransportActive = true;
    gPlaneReferenceMomentum = {0, 0};
    FillPhaseSpace(gTargetBlock->PhaseSpace(), kMomentum, 40);
    FillPhaseSpace(gTargetBlock->SavedPhaseSpace(), kMomentum, 40);
  }
  void TearDown() override {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    gCalcBlock->Rebuild();
    *gOptions = savedOptions_;
    gBeam.Assign(savedBeam_);
  }
  // Keyed on momentum over centre +- 3 sigma (MeV/c) with Gaussian intensity;
  // positions and angles 0.
  static void FillPhaseSpace(distrFour& set, double centre, double sigma) {
    set.SetKey(kMomentumCoordinate, false);
    set.Coordinate(kMomentumCoordinate).SetRange(centre - 3 * sigma, centre + 3 * sigma);
    set.CopyKeyX();
    for (int i = 0; i <= set.PointCount(); ++i) {
      const double u = (set.Coordinate(kMomentumCoordinate).GetXAt(i) - centre) / sigma;
      set.Coordinate(kIntensityCoordinate).PutValue(i, std::exp(-u * u / 2));
    }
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

  static constexpr double kMomentum = 8000;  // MeV/c
  ProgramOptions savedOptions_;
  BEAM savedBeam_;
};

}  // namespace zefa
