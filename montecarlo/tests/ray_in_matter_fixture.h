#pragma once
// A ray on the optical axis with every Monte Carlo straggling and the reaction losses off
// (options restored after each test), a fixed random seed, and the statistics of many rays
// sent through one layer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "foundation/random.h"
#include "montecarlo/ray_in_matter.h"
#include "settings/program_options.h"

namespace zefa::testing {

class RayInMatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    gOptions->McStragAng = 0;
    gOptions->McStragEne = 0;
    gOptions->McStragLat = 0;
    gOptions->McLossReaction = 0;
    gOptions->PrimaryBeamScatter = 0;
    gOptions->EnerStragShape = kGaussianPerStep;
    SeedRandom(12345);
  }
  void TearDown() override { *gOptions = saved_; }

  static Celement Ion(int z, int a) { return Celement(z, a - z, z); }
  static Compound Element(int z) { return Compound(z, 1.0, kMgPerCm2); }

  // The ray at the origin moving along (dx, dy, 1) with E MeV/u.
  void Start(double energy, double dx = 0, double dy = 0) {
    ray_.energy = energy;
    ray_.time = 0;
    ray_.pathLength = 0;
    ray_.position.Set(0, 0, 0);
    ray_.velocity.Set(dx, dy, 1);
    ray_.SetEnergyAndSpeed(energy);
  }

  struct Moments {
    double mean = 0;
    double sigma = 0;
    void From(double sum, double sumSquares, int n) {
      mean = sum / n;
      sigma = std::sqrt(std::max(sumSquares / n - mean * mean, 0.0));
    }
  };
  struct LayerStatistics {
    int passed = 0;
    Moments energy, xAngle, yAngle;
  };
  // `rays` rays started on the axis with E through one layer.
  LayerStatistics Send(int rays, const Celement& ion, double energy, const Compound& material,
                       double thickness, bool beam) {
    double s[3] = {}, q[3] = {};
    LayerStatistics out;
    for (int i = 0; i < rays; ++i) {
      Start(energy);
      if (ray_.TraverseLayer(ion, material, thickness, beam, false) < 0) continue;
      ++out.passed;
      const double v[3] = {ray_.energy, ray_.velocity.AngleX(), ray_.velocity.AngleY()};
      for (int k = 0; k < 3; ++k) {
        s[k] += v[k];
        q[k] += v[k] * v[k];
      }
    }
    if (out.passed == 0) return out;
    out.energy.From(s[0], q[0], out.passed);
    out.xAngle.From(s[1], q[1], out.passed);
    out.yAngle.From(s[2], q[2], out.passed);
    return out;
  }

  MC_Trans_Base ray_;
  ProgramOptions saved_;
};

}  // namespace zefa::testing
