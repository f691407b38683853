// Entry point of every test executable: the program-wide objects that the core
// expects from start-up exist, with their defaults, for every test.
#include <gtest/gtest.h>

#include "beamline/calc_block.h"
#include "settings/program_options.h"

namespace {

class ProgramObjects : public testing::Environment {
 public:
  void SetUp() override {
    zefa::gOptions = &options_;
    zefa::gCalcBlock = &calcBlock_;
  }
  void TearDown() override {
    zefa::gOptions = nullptr;
    zefa::gCalcBlock = nullptr;
  }

 private:
  zefa::ProgramOptions options_;
  zefa::CalcBlock calcBlock_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new ProgramObjects);
  return RUN_ALL_TESTS();
}
