#pragma once
// The target line with a phase-space record that holds intensity and the
// transport active, for the transport steps; optical blocks are added by the
// tests. The beam card is restored.

#include <cmath>

#include "beamline/beam.h"
#include "beamline/block_kinds.h"
#include "engine/tests/target_line_fixture.h"
#include "engine/transport_state.h"
#include "numerics/distribution.h"

namespace zefa::testing {

class TransportLineTest : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    savedBeam_.Assign(gBeam);
    gTransportActive = true;
    gPlaneReferenceMomentum = {0, 0};
    FillPhaseSpace(gTargetBlock->PhaseSpace(), kMomentum, 40);
    FillPhaseSpace(gTargetBlock->SavedPhaseSpace(), kMomentum, 40);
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

  void TearDown() override {
    gBeam.Assign(savedBeam_);
    TargetLine::TearDown();
  }
  static constexpr double kMomentum = 8000;  // MeV/c
  BEAM savedBeam_;
};

}  // namespace zefa::testing
