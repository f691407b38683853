#pragma once
// The program-wide objects that the core expects from start-up, with their
// defaults, for every test of a test executable.

#include <gtest/gtest.h>

#include "beamline/calc_block.h"
#include "foundation/followed_table_files.h"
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

// Before each test, the tables read from files follow the folders in force: a test
// that worked in a folder of its own (the default experiment) leaves the tables of
// that folder behind, which the first calculation of the next test would otherwise
// find changed, clearing the results that test registered.
class TablesOfTheFoldersInForce : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { FollowTableFiles(); }
};

// The program-wide objects and the table files' follower for every test of the executable.
inline void UseProgramObjects() {
  ::testing::AddGlobalTestEnvironment(new ProgramObjects);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TablesOfTheFoldersInForce);
}

}  // namespace zefa::testing_support
