// The main window's start-up sequence, through recording actions: the order
// of the steps, what each start mode runs, and the exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/startup_actions.h"
#include "app/tests/program_fixture.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing::ScriptedApp;

// Actions that do nothing and succeed.
class QuietActions : public StartupActions {
 public:
  void OfferPackageFiles() override {}
  // True on the first question means that the package files needn't be copied.
  bool ChartTableReadable() override { return true; }
  void CopyPackageFiles() override {}
  void ShowAboutBox() override {}
  void UpdateTitle() override {}
  // A positive result lets the start-up go on; the failure test uses -1 to stop it.
  int LoadNuclideTables() override { return 1; }
  // Here 0 is success, unlike the nuclide tables above; another status ends the start-up and
  // appears in the caption of the message.
  int OpenNuclideDatabase() override { return 0; }
  void LoadProgramSettings() override {}
  void LoadDatabaseMasses() override {}
  void CreateIonizationTable() override {}
  void LoadOptionsAndStoppingTables() override {}
  void OpenIsomerDatabase() override {}
  void CreateExcitationModels() override {}
  void CreateSecondaryDistributions() override {}
  void CreateSwitchLabels() override {}
  void ReadIsomerList() override {}
  void SeedRandomFromClock() override {}
  void CreateViews() override {}
  void CmOptionsLoad() override {}
  void CmConfigurationLoad() override {}
  void CreateOptionalViews() override {}
  void PlayWelcomeSound() override {}
  void ShowMainWindow() override {}
  bool NewVersionCheckDue() override { return false; }
  void ScheduleNewVersionCheck() override {}
  void ResetCalculation() override {}
  void RebuildPlotMenu() override {}
  // False would make the start-up fall back to the default options and configuration.
  bool OpenDocument() override { return true; }
  void LoadConfiguration() override {}
  void SetSecondaryTargetRangeToBeam() override {}
  void SetMainMechanismActive() override {}
  void ShowRayTracingResults(int) override {}
  void CreatePrinter() override {}
};

// Records each action by name, with the start-up stage reached after it, and
// then does what the base does.
template <class Base>
class RecordingActions : public Base {
 public:
  using Base::Base;

  struct Call {
    std::string name;
    int stage;
  };
  // In order of completion and never cleared here, so a test that starts up more than once empties
  // it in between.
  std::vector<Call> calls;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
  }
  // Gives the stage of the first call with that name, or -1 if there was none.
  int StageAfter(const std::string& name) const {
    for (const Call& call : calls)
      if (call.name == name) return call.stage;
    return -1;
  }

// The base runs first, so the recorded stage includes what the action itself changed, and an
// action called from inside another is listed before it. The qualified call Base::name() is
// needed: a plain name() would call this override again without end. #name records the method name
// as spelled, so the strings in the tests must match it exactly.
#define ZEFA_RECORD(name)              \
  void name() override {               \
    Base::name();                      \
    calls.push_back({#name, gInitStage}); \
  }
// The result is held in a local so that the call can be recorded after the base has run and before
// the value is returned.
#define ZEFA_RECORD_RESULT(type, name) \
  type name() override {               \
    const type result = Base::name();  \
    calls.push_back({#name, gInitStage}); \
    return result;                     \
  }
  // An action without a line here still runs but leaves no record, so a new action in
  // StartupActions needs its line for the order tests to see it.
  ZEFA_RECORD(OfferPackageFiles)
  ZEFA_RECORD_RESULT(bool, ChartTableReadable)
  ZEFA_RECORD(CopyPackageFiles)
  ZEFA_RECORD(ShowAboutBox)
  ZEFA_RECORD(UpdateTitle)
  ZEFA_RECORD_RESULT(int, LoadNuclideTables)
  ZEFA_RECORD_RESULT(int, OpenNuclideDatabase)
  ZEFA_RECORD(LoadProgramSettings)
  ZEFA_RECORD(LoadDatabaseMasses)
  ZEFA_RECORD(CreateIonizationTable)
  ZEFA_RECORD(LoadOptionsAndStoppingTables)
  ZEFA_RECORD(OpenIsomerDatabase)
  ZEFA_RECORD(CreateExcitationModels)
  ZEFA_RECORD(CreateSecondaryDistributions)
  ZEFA_RECORD(CreateSwitchLabels)
  ZEFA_RECORD(ReadIsomerList)
  ZEFA_RECORD(SeedRandomFromClock)
  ZEFA_RECORD(CreateViews)
  ZEFA_RECORD(CmOptionsLoad)
  ZEFA_RECORD(CmConfigurationLoad)
  ZEFA_RECORD(CreateOptionalViews)
  ZEFA_RECORD(PlayWelcomeSound)
  ZEFA_RECORD(ShowMainWindow)
  ZEFA_RECORD_RESULT(bool, NewVersionCheckDue)
  ZEFA_RECORD(ScheduleNewVersionCheck)
  ZEFA_RECORD(ResetCalculation)
  ZEFA_RECORD(RebuildPlotMenu)
  ZEFA_RECORD_RESULT(bool, OpenDocument)
  ZEFA_RECORD(LoadConfiguration)
  ZEFA_RECORD(SetSecondaryTargetRangeToBeam)
  ZEFA_RECORD(SetMainMechanismActive)
  ZEFA_RECORD(CreatePrinter)
#undef ZEFA_RECORD
#undef ZEFA_RECORD_RESULT
  void ShowRayTracingResults(int mode) override {
    Base::ShowRayTracingResults(mode);
    // The mode becomes part of the name, so a search needs both, with one space between them. This
    // is why the method is written out and not made by a macro.
    calls.push_back({"ShowRayTracingResults " + std::to_string(mode), gInitStage});
  }
};

// Quiet actions whose answers a test sets.
class ScriptedActions : public QuietActions {
 public:
  // One answer is used per question. {false, true} is a table missing at first and readable after
  // the copy; {false, false} is one that the copy doesn't bring.
  std::deque<bool> chartTableReadable;  // answers in turn; then true
  int nuclideTables = 1;
  int databaseStatus = 0;
  bool newVersionCheckDue = false;
  bool documentRead = true;

  bool ChartTableReadable() override {
    if (chartTableReadable.empty()) return true;
    const bool readable = chartTableReadable.front();
    chartTableReadable.pop_front();
    return readable;
  }
  int LoadNuclideTables() override { return nuclideTables; }
  int OpenNuclideDatabase() override { return databaseStatus; }
  bool NewVersionCheckDue() override { return newVersionCheckDue; }
  bool OpenDocument() override { return documentRead; }
};

using Recording = RecordingActions<ScriptedActions>;

// The main window is built as the program builds it; the start-up runs on
// recording actions.
class StartupSequenceTest : public ProgramTest {
 protected:
  // Builds the window but doesn't start the program, so that each test sets its answers and
  // globals before StartUp(). A failed assertion here keeps the test body from running.
  void SetUp() override {
    ProgramTest::SetUp();
    app_ = std::make_unique<ScriptedApp>(ProgramDir());
    ASSERT_EQ(app_->BuildMainWindow(), 0);
  }
  // Sets the two globals directly, as reading a command line would. The mode isn't derived from
  // the file name, so the two needn't agree: one test starts both ray modes with the same
  // ".motsec" file.
  int StartUp(int mode, const std::string& startFile = "") {
    gStartMode = mode;
    gStartFile = startFile;
    return app_->StartUp(actions_);
  }
  bool Called(const std::string& name) const {
    // Names() returns a new vector at each call, so it is kept in a local: both iterators must
    // come from the same one.
    const std::vector<std::string> names = actions_.Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // An action that was not called gives the number of calls, one past the last index.
  std::ptrdiff_t Position(const std::string& name) const {
    const std::vector<std::string> names = actions_.Names();
    return std::find(names.begin(), names.end(), name) - names.begin();
  }

  Recording actions_;
};

TEST_F(StartupSequenceTest, PlainStartRunsEveryStepInOrder) {
  ASSERT_EQ(StartUp(kStartPlain), 0);
  // With quiet answers the optional steps are absent: no offer or copy of package files, no
  // scheduled version check, and no document, configuration or ray tracing results. The version
  // check is still asked for, and the reset follows it directly.
  const std::vector<std::string> expected = {
      "ChartTableReadable", "ShowAboutBox", "UpdateTitle", "LoadNuclideTables", "OpenNuclideDatabase",
      "LoadProgramSettings", "LoadDatabaseMasses", "CreateIonizationTable", "LoadOptionsAndStoppingTables",
      "OpenIsomerDatabase", "CreateExcitationModels", "CreateSecondaryDistributions", "CreateSwitchLabels",
      "ReadIsomerList", "SeedRandomFromClock", "CreateViews", "CmOptionsLoad", "CmConfigurationLoad",
      "CreateOptionalViews", "PlayWelcomeSound", "ShowMainWindow", "NewVersionCheckDue", "ResetCalculation",
      "RebuildPlotMenu", "SetSecondaryTargetRangeToBeam", "SetMainMechanismActive", "CreatePrinter"};
  EXPECT_EQ(actions_.Names(), expected);
  EXPECT_TRUE(Window().IsStarted());
  EXPECT_TRUE(Window().LoadDefaultOptions());
  EXPECT_TRUE(Window().LoadDefaultConfig());
  EXPECT_TRUE(Window().DocumentUnnamed());
}

TEST_F(StartupSequenceTest, DocumentStartLoadsNoDefaultsOpensTheDocumentLastAndKeepsTheMechanism) {
  ASSERT_EQ(StartUp(kStartDocument, "/runs/run.zpp"), 0);
  EXPECT_FALSE(Called("CmOptionsLoad"));
  EXPECT_FALSE(Called("CmConfigurationLoad"));
  EXPECT_FALSE(Called("SetMainMechanismActive"));
  EXPECT_FALSE(Called("SetSecondaryTargetRangeToBeam"));
  const std::vector<std::string> names = actions_.Names();
  // Guards the index below: size() is unsigned, and subtracting 2 from a shorter list would wrap
  // around.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "OpenDocument");
  EXPECT_EQ(names.back(), "CreatePrinter");
  EXPECT_FALSE(Window().LoadDefaultOptions());
  EXPECT_FALSE(Window().LoadDefaultConfig());
}

// The refusal is no failure of the start, which still returns 0. The two default loads, which a
// plain start runs between CreateViews and CreateOptionalViews, come here only after OpenDocument
// has failed.
TEST_F(StartupSequenceTest, ARefusedStartDocumentIsFollowedByTheDefaultsOfAPlainStart) {
  actions_.documentRead = false;
  ASSERT_EQ(StartUp(kStartDocument, "/runs/bad.zpp"), 0);
  const std::vector<std::string> names = actions_.Names();
  const std::vector<std::string> last(names.end() - 6, names.end());
  EXPECT_EQ(last, std::vector<std::string>({"OpenDocument", "CmOptionsLoad", "CmConfigurationLoad",
                                            "SetSecondaryTargetRangeToBeam", "SetMainMechanismActive",
                                            "CreatePrinter"}));
  EXPECT_TRUE(Window().LoadDefaultOptions());
  EXPECT_TRUE(Window().LoadDefaultConfig());
  EXPECT_TRUE(Window().DocumentUnnamed());
}

TEST_F(StartupSequenceTest, ConfigurationStartLoadsDefaultOptionsAndTheStartFileAfterThePlotMenus) {
  ASSERT_EQ(StartUp(kStartConfiguration, "/runs/line.zcn"), 0);
  EXPECT_TRUE(Called("CmOptionsLoad"));
  EXPECT_FALSE(Called("CmConfigurationLoad"));
  EXPECT_FALSE(Called("OpenDocument"));
  // The two comparisons together also prove that the file was loaded: without the call its
  // position would be the end of the list, and the second one would fail.
  EXPECT_GT(Position("LoadConfiguration"), Position("RebuildPlotMenu"));
  EXPECT_LT(Position("LoadConfiguration"), Position("SetMainMechanismActive"));
  EXPECT_TRUE(Window().LoadDefaultOptions());
  EXPECT_FALSE(Window().LoadDefaultConfig());
}

TEST_F(StartupSequenceTest, RayTracingStartsShowNoAboutBoxPlayNoWelcomeAndShowTheResults) {
  for (int mode : {kStartRayIntersections, kStartRayTraces}) {
    // Both modes run on the same window and recorder; without this the second pass would find the
    // calls of the first.
    actions_.calls.clear();
    ASSERT_EQ(StartUp(mode, "/runs/rays.motsec"), 0);
    EXPECT_FALSE(Called("ShowAboutBox")) << mode;
    EXPECT_FALSE(Called("PlayWelcomeSound")) << mode;
    EXPECT_TRUE(Called("CmConfigurationLoad")) << mode;
    // The results are shown directly before the printer is created, which is the last step.
    EXPECT_EQ(Position("ShowRayTracingResults " + std::to_string(mode)), Position("CreatePrinter") - 1) << mode;
  }
}

TEST_F(StartupSequenceTest, OutdatedPackageFilesAreOfferedFirstOnce) {
  // A global that the start-up reads before any other step and clears itself, so a further start
  // doesn't offer the files again.
  gPackageFilesOutdated = true;
  ASSERT_EQ(StartUp(kStartPlain), 0);
  EXPECT_EQ(actions_.Names().front(), "OfferPackageFiles");
  EXPECT_FALSE(gPackageFilesOutdated);
}

// Checks neighbouring positions, not just the order: the question, the scheduling and the reset
// follow each other with nothing in between.
TEST_F(StartupSequenceTest, DueVersionCheckIsScheduledBeforeTheReset) {
  actions_.newVersionCheckDue = true;
  ASSERT_EQ(StartUp(kStartPlain), 0);
  EXPECT_EQ(Position("ScheduleNewVersionCheck"), Position("NewVersionCheckDue") + 1);
  EXPECT_EQ(Position("ResetCalculation"), Position("ScheduleNewVersionCheck") + 1);
}

TEST_F(StartupSequenceTest, ChartTableIsCopiedOnceAndWithoutItTheProgramDirectoryBecomesTheWorkDirectory) {
  gWorkDir = Home().Path() + "/ZEFA/";
  // Kept as a copy because the second start below replaces gWorkDir.
  const std::string workDir = gWorkDir;
  actions_.chartTableReadable = {false, true};
  ASSERT_EQ(StartUp(kStartPlain), 0);
  // The calls begin with the failed question at 0, the copy at 1 and the repeated question at 2.
  EXPECT_EQ(Position("CopyPackageFiles"), 1);
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_EQ(gWorkDir, workDir);

  actions_.calls.clear();
  actions_.chartTableReadable = {false, false};
  ASSERT_EQ(StartUp(kStartPlain), 0);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "Error! No access to iso-files!\nCorrect MyDocuments path, or\nSet \"WorkInROOT=1\" in Version "
            "section of \"zefapp.ini\" file");
  // The caption names the work directory that was tried, so it has to be built before gWorkDir is
  // replaced by the program directory.
  EXPECT_EQ(Channel().Messages()[0].caption, workDir);
  EXPECT_EQ(gWorkDir, gProgramDir);
  // Question, copy and question again fill 0 to 2, so the about box at 3 is the next step in spite
  // of the message.
  EXPECT_EQ(Position("ShowAboutBox"), 3);  // start-up goes on
}

TEST_F(StartupSequenceTest, FailuresTellTheUserStopAndGiveTheExitCode) {
  actions_.nuclideTables = -1;
  EXPECT_EQ(StartUp(kStartPlain), kNoChartTablesExitCode);
  // The failing step is the last one recorded, so nothing ran after it.
  EXPECT_EQ(actions_.Names().back(), "LoadNuclideTables");
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Isotope's file is absent!");
  EXPECT_EQ(Channel().Messages()[0].caption, "Error!");
  EXPECT_FALSE(Window().IsStarted());

  actions_.calls.clear();
  Channel().Clear();
  // Back to success, because the tables are loaded before the database is opened and would stop
  // the second start first.
  actions_.nuclideTables = 1;
  actions_.databaseStatus = 5;
  EXPECT_EQ(StartUp(kStartPlain), kNoNuclideDatabaseExitCode);
  EXPECT_EQ(actions_.Names().back(), "OpenNuclideDatabase");
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "\"ZEFA2016.DBF\" file is wrong or absent!");
  EXPECT_EQ(Channel().Messages()[0].caption, "Error! [code=5]");
  EXPECT_FALSE(Window().IsStarted());
}

// The program's own actions, recorded: the start-up stages reached.
TEST_F(ProgramTest, StartupStagesAreReachedByTheirSteps) {
  app_ = std::make_unique<ScriptedApp>(ProgramDir());
  ASSERT_EQ(app_->BuildMainWindow(), 0);
  // Runs the program's real steps, since the quiet ones don't change the stage.
  RecordingActions<ProgramStartupActions> actions(Window());
  ASSERT_EQ(app_->StartUp(actions), 0);
  // Each number is the stage read when the named action has returned. Moving a step past another
  // that raises the stage would change the number found here.
  EXPECT_EQ(actions.StageAfter("LoadNuclideTables"), 2);
  EXPECT_EQ(actions.StageAfter("LoadProgramSettings"), 5);
  EXPECT_EQ(actions.StageAfter("LoadOptionsAndStoppingTables"), 6);
  EXPECT_EQ(actions.StageAfter("CreateExcitationModels"), 7);
  EXPECT_EQ(actions.StageAfter("CreateSecondaryDistributions"), 8);
  EXPECT_EQ(actions.StageAfter("CreateSwitchLabels"), 9);
  // The text after << is evaluated only if the check fails, when there is at least one message to
  // index.
  EXPECT_TRUE(Channel().Messages().empty()) << Channel().Messages()[0].text;
}

}  // namespace
}  // namespace zefa
