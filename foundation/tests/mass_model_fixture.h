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

// The model, installed as gMassModel for the lifetime of the object.
class FormulaMasses {
 public:
  FormulaMasses() {
    gInitStage = 2;
    gWorkDir = folder.Path();
    gMassTableFile = "AME2016.zme";
    model = std::make_unique<s_mass>(0, 0, 2);
    gMassModel = model.get();
  }
  ~FormulaMasses() {
    gMassModel = nullptr;
    gWorkDir.clear();
    gMassTableFile.clear();
    gInitStage = 0;
  }
  FormulaMasses(const FormulaMasses&) = delete;
  FormulaMasses& operator=(const FormulaMasses&) = delete;

  TempFolder folder;
  std::unique_ptr<s_mass> model;
};

class MassModelTest : public ::testing::Test {
 protected:
  FormulaMasses masses_;
  TempFolder& folder_ = masses_.folder;
  std::unique_ptr<s_mass>& model_ = masses_.model;
};

}  // namespace zefa::testing
