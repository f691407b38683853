#pragma once
// A mass model without database in a temporary work folder, with the tables
// counted as loaded (start-up stage 2); every working-table mass not loaded
// is extrapolated from the mass formula.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/mass_model.h"
#include "settings/program_paths.h"
#include "settings/global_objects.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

class MassModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gInitStage = 2;
    gWorkDir = folder_.Path();
    gMassTableFile = "AME2016.zme";
    model_ = std::make_unique<s_mass>(0, 0, 2);
    gMassModel = model_.get();
  }
  void TearDown() override {
    gMassModel = nullptr;
    gWorkDir.clear();
    gMassTableFile.clear();
    gInitStage = 0;
  }
  TempFolder folder_;
  std::unique_ptr<s_mass> model_;
};

}  // namespace zefa::testing
