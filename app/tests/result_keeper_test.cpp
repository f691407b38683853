// The judge of clearing the results: they go when the stamp of the settings
// in force differs from the stamp the registry's entries were calculated
// with; a request made while a modal dialog runs is judged when it has closed.

#include "app/result_keeper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "foundation/calculated_fragment.h"

namespace zefa {
namespace {

class ResultKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseResultStampSource([this] { return settings_; });
    ClearResults();
    Register(16, 26);
  }
  void TearDown() override {
    ClearResults();
    UseResultStampSource({});
  }
  static void Register(int z, int n) {
    Ccalc entry(Creglage(z, n));
    entry.ResizeResults();
    RegisterResult(entry);
  }

  std::string settings_ = "line A";
  const ResultKeeper keeper_{};
};

// The entries carry the settings they were calculated with, whatever
// happened between the calculation and the request.
TEST_F(ResultKeeperTest, SettingsAsTheEntriesWereCalculatedWithKeepThemOthersClearThem) {
  EXPECT_EQ(ResultsStamp(), "line A");
  EXPECT_FALSE(keeper_.ClearWanted(false));
  settings_ = "line B";
  EXPECT_TRUE(keeper_.ClearWanted(false));
  Register(15, 25);  // joins the entries of line A
  EXPECT_TRUE(keeper_.ClearWanted(false));
  settings_ = "line A";
  EXPECT_FALSE(keeper_.ClearWanted(false));
  ClearResults();
  EXPECT_EQ(ResultsStamp(), "");
  EXPECT_TRUE(keeper_.ClearWanted(false));
  settings_ = "line B";
  Register(15, 25);
  EXPECT_EQ(ResultsStamp(), "line B");
  EXPECT_FALSE(keeper_.ClearWanted(false));
}

// A change undone before the dialog closes clears nothing; one in force at
// the close does, asked for or not; nothing to clear, nothing cleared.
TEST_F(ResultKeeperTest, WhileAModalDialogRunsTheResultsAreJudgedWhenItCloses) {
  settings_ = "line B";
  EXPECT_FALSE(keeper_.ClearWanted(true));
  settings_ = "line A";
  EXPECT_FALSE(keeper_.ModalDialogsClosed());
  settings_ = "line B";
  EXPECT_TRUE(keeper_.ModalDialogsClosed());
  ClearResults();
  EXPECT_FALSE(keeper_.ModalDialogsClosed());
}

// A calculation that switches settings for itself is not judged while it runs.
TEST_F(ResultKeeperTest, NothingIsClearedWhileACalculationRuns) {
  {
    const ResultStampPin running;
    settings_ = "mechanism switched for the run";
    EXPECT_FALSE(keeper_.ClearWanted(false));
    EXPECT_FALSE(keeper_.ModalDialogsClosed());
  }
  EXPECT_TRUE(keeper_.ModalDialogsClosed());
}

// Put aside and restored, the entries keep their stamp: a what-if
// calculation under other settings leaves them judged as before.
TEST_F(ResultKeeperTest, EntriesPutAsideComeBackWithTheirStamp) {
  {
    const RegistryKeep keep;
    settings_ = "line B";
    Register(15, 25);
    EXPECT_EQ(ResultsStamp(), "line B");
    settings_ = "line A";
  }
  EXPECT_EQ(gLastResultIndex, 0);
  EXPECT_EQ(ResultsStamp(), "line A");
  EXPECT_FALSE(keeper_.ClearWanted(false));
}

}  // namespace
}  // namespace zefa
