/*
 * Gives each test known charge-state globals. GoogleTest builds a new object for every test, so
 * cache_ starts empty, and SetUp makes the global pointer refer to it.
 */
#pragma once
// Options restored after each test, the charge-state cache created for it, the
// fraction array cleared, and single-element materials.

#include <gtest/gtest.h>

#include <memory>

#include "matter/charge_state_cache.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_settings.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"

namespace zefa::testing {

class ChargeStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    savedLeon_ = gLeonCoefficients;
    gTabChargeBase = cache_.get();
    gChargeStateFractions.fill(0);
  }
  void TearDown() override {
    *gOptions = saved_;
    gLeonCoefficients = savedLeon_;
    // The cache is destroyed with this object, so the global pointer must not outlive it.
    gTabChargeBase = nullptr;
  }
  static Compound Element(int Z, double mgPerCm2 = 1) { return Compound(Z, mgPerCm2, kMgPerCm2); }
  // The third argument is the charge; with Z the ion is fully stripped.
  static Celement Ion(int Z, int A) { return Celement(Z, A - Z, Z); }
  // Adds the entries with 0 to Z - 1 electrons, the charges Z down to 1.
  static double Sum(int Z) {
    double sum = 0;
    for (int i = 0; i < Z; ++i) sum += gChargeStateFractions[i];
    return sum;
  }

  std::unique_ptr<TabChargeBase> cache_ = std::make_unique<TabChargeBase>();

 private:
  ProgramOptions saved_;
  LeonCoefficients savedLeon_;
};

}  // namespace zefa::testing
