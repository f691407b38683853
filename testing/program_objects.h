#pragma once
// The program-wide objects that the core expects from start-up, with their
// defaults, for every test of a test executable.

#include <gtest/gtest.h>

#include "beamline/calc_block.h"
#include "settings/program_options.h"

namespace zefa::testing_support {

class ProgramObjects : public ::testing::Environment {
 public:
  void SetUp() override {
    gOptions = &options_;
    gCalcBlock = &calcBlock_;
  }
  void TearDown() override {
    gOptions = nullptr;
    gCalcBlock = nullptr;
  }

 private:
  ProgramOptions options_;
  CalcBlock calcBlock_;
};

}  // namespace zefa::testing_support
