#pragma once
// A beam line of target and stripper for tests, emptied again afterwards, and a
// field element that selects a fixed momentum.

#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"

namespace zefa::testing {

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gStripperBlock = new BLOCK_Stripper("Stripper", 6, nullptr);
  }
  void TearDown() override {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gStripperBlock = nullptr;
    gCalcBlock->Rebuild();
  }
  static BLOCK* Add(int kind, const char* label = nullptr) { return CreateBlock(kind, label, nullptr); }
  static BLOCK_Drift* AddDrift(double length) {
    auto* drift = static_cast<BLOCK_Drift*>(Add(kDriftBlock));
    drift->SetLength(length);
    return drift;
  }
};

// A dipole that selects the given momentum (MeV/c) at its entrance.
class FixedMomentumDipole : public BLOCK_D {
 public:
  explicit FixedMomentumDipole(double momentum) : BLOCK_D(nullptr, nullptr), momentum_(momentum) {}
  double Momentum(const Creglage&, double, int) override { return momentum_; }

 private:
  double momentum_;
};

}  // namespace zefa::testing
