// The judge of clearing the results: they go when the settings differ from
// those taken for them, or when none were taken for the registry's entries;
// a request made while a modal dialog runs is judged when it has closed.

#include "app/result_keeper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"

namespace zefa {
namespace {

class ResultKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResults();
    Ccalc entry(Creglage(16, 26));
    entry.ResizeResults();
    RegisterResult(entry);
  }
  void TearDown() override { ClearResults(); }

  std::string settings_ = "line A";
  ResultKeeper keeper_{[this] { return settings_; }};
};

TEST_F(ResultKeeperTest, SettingsAsTheyWereKeepTheResultsChangedOnesClearThem) {
  keeper_.DialogOpening();
  EXPECT_FALSE(keeper_.ClearWanted(false));
  settings_ = "line B";
  EXPECT_TRUE(keeper_.ClearWanted(false));
  settings_ = "line A";
  EXPECT_FALSE(keeper_.ClearWanted(false));
}

TEST_F(ResultKeeperTest, WithoutSettingsTakenForTheEntriesARequestClears) {
  EXPECT_TRUE(keeper_.ClearWanted(false));
  keeper_.DialogOpening();
  Ccalc entry(Creglage(15, 25));
  entry.ResizeResults();
  RegisterResult(entry);  // made after the settings were taken
  EXPECT_TRUE(keeper_.ClearWanted(false));
  keeper_.DialogOpening();  // taken anew for them
  EXPECT_FALSE(keeper_.ClearWanted(false));
}

// A change undone before the dialog closes clears nothing; one in force at
// the close does; no request, no clearing.
TEST_F(ResultKeeperTest, ARequestWhileAModalDialogRunsIsJudgedWhenItCloses) {
  keeper_.DialogOpening();
  settings_ = "line B";
  EXPECT_FALSE(keeper_.ClearWanted(true));
  settings_ = "line A";
  EXPECT_FALSE(keeper_.ModalDialogsClosed());
  settings_ = "line B";
  EXPECT_FALSE(keeper_.ModalDialogsClosed());
  EXPECT_FALSE(keeper_.ClearWanted(true));
  EXPECT_TRUE(keeper_.ModalDialogsClosed());
  EXPECT_FALSE(keeper_.ModalDialogsClosed());
}

}  // namespace
}  // namespace zefa
