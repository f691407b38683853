#pragma once
// A test suite whose tests share one default experiment (window 0), made
// before the first test and freed after the last.

#include <gtest/gtest.h>

#include "engine/tests/default_experiment.h"

namespace zefa::testing {

class DefaultExperimentSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { experiment_ = new DefaultExperiment(0); }
  static void TearDownTestSuite() {
    delete experiment_;
    experiment_ = nullptr;
  }

 private:
  static inline DefaultExperiment* experiment_ = nullptr;
};

}  // namespace zefa::testing
