#pragma once
// The cases of a file edited on disk between two commands: the default
// experiment started and tuned, its previous area 42S and its neighbours in N,
// and the check that every rate the registry keeps after the edit is the one
// a new program process, started on the edited files, calculates.

#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/range_dialogs.h"
#include "engine/result_registry.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"

namespace zefa::testing_support {

class FollowedFilesTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartTuned();
    if (HasFatalFailure()) return;
    gPreviousAreaUpper.Set(16, 27, 0);
    gPreviousAreaLower.Set(16, 25, 0);
  }

  // The registered rates are those of a new process (on the saved document
  // when one is given) and the registry holds the stamp in force;
  // `entersRates`: they differ from those before the edit.
  void ExpectNewProcessRates(const ResultsByEntry& before, bool entersRates, const std::string& savedDocument = "") {
    EXPECT_TRUE(ResultsStamp() == CurrentResultStamp()) << "results of the old contents kept";
    const ResultsByEntry kept = RegisteredResults();
    const ResultsByEntry fresh = NewProcessResults(ProgramDir(), Home().Path(), savedDocument);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh != before, entersRates) << "whether the edit enters the rates";
    EXPECT_EQ(StaleEntries(kept, fresh), "");
    EXPECT_EQ(kept.size(), fresh.size());
  }

 public:
  using ProgramTest::Channel;
  using ProgramTest::ProgramFile;
  // A command as the menu gives it: it begins where every command begins.
  void Command(int id) {
    App().Frame()->EvCommand(id);
    gSelectedNucleus->SetZNQ(16, 26, -1);
  }

 private:
  ScopedValue<int> rangeDelay_{ui::gRangeAnswerDelayMs, 1};
};

}  // namespace zefa::testing_support
