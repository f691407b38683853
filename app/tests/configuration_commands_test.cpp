// The configuration, options and results file commands: default files at
// start-up without a dialog, the default options file made when it is
// missing, refused configurations, Cancel that writes nothing, and the names
// of the results file and the RF optimisation log.

#include "app/configuration_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/tests/file_commands_fixture.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "documents/options_file.h"
#include "settings/program_paths.h"
#include "testing/save_troubles.h"

namespace zefa {
namespace {

using testing::FileCommandsTest;
using ConfigurationCommandsTest = FileCommandsTest;

// Only a dot inside the last path component starts an extension. Cutting "data.v2/run" at its last
// dot would give "data.res" in the wrong folder, and the leading dot of ".hidden" belongs to the
// name, so there ".res" is appended.
TEST(ResultsFileName, ReplacesTheExtensionOfTheFileNameOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"run.zpp", "run.res"},
      {"run", "run.res"},
      {"data.v2/run", "data.v2/run.res"},
      {"/a/data.v2/run.zpp", "/a/data.v2/run.res"},
      {"/a/.hidden", "/a/.hidden.res"},
  };
  for (auto [document, results] : cases) EXPECT_EQ(ResultsFileName(document), results) << document;
}

TEST_F(ConfigurationCommandsTest, StartUpLoadsTheDefaultFilesWithoutADialog) {
  const std::string config = files_.Path() + "/default.zcn";
  // Code 1 is the writer's success. Both default files must exist before the loads, or the test
  // would take the path for missing files.
  ASSERT_EQ(WriteExperimentFile(config, true).code, 1);
  gDefaultConfigFile = config;
  gDefaultOptionsFile = JoinPath(gOptionsFolder, "start.zopt");
  ASSERT_TRUE(WriteOptionsFile(gDefaultOptionsFile, true));
  // The two flags make the next load take the default file instead of asking for a name. Each
  // works once: the load clears it, as the last two checks show, so a later load from the menu
  // asks again.
  configuration_.SetLoadDefaultOptions(true);
  configuration_.SetLoadDefaultConfig(true);
  configuration_.CmOptionsLoad();
  configuration_.CmConfigurationLoad();
  EXPECT_TRUE(user_.Dialogs().FileRequests().empty());
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_EQ(gOptionsFileName, "start.zopt");
  EXPECT_EQ(gConfigurationFileName, config);
  EXPECT_EQ(host_.clears, 0);
  // Of the two loads together the host sees a single reset and no clear.
  EXPECT_EQ(host_.resets, 1);
  EXPECT_FALSE(configuration_.LoadDefaultOptions());
  EXPECT_FALSE(configuration_.LoadDefaultConfig());
}

TEST_F(ConfigurationCommandsTest, AMissingDefaultOptionsFileIsCreatedSilentlyAtStartUp) {
  // No file of this name exists. The load does not create it under that name but writes
  // default.zopt in the options folder and makes that the new default.
  gDefaultOptionsFile = "missing.zopt";
  gOptionsFileName = gDefaultOptionsFile;  // as the main window names it before start-up reads anything
  configuration_.SetLoadDefaultOptions(true);
  configuration_.CmOptionsLoad();
  const std::string created = JoinPath(gOptionsFolder, "default.zopt");
  EXPECT_EQ(gDefaultOptionsFile, created);
  EXPECT_TRUE(std::filesystem::exists(created));
  EXPECT_EQ(gOptionsFileName, "default.zopt");  // the file in force, as the report's header names it
  EXPECT_TRUE(Channel().Messages().empty());
  // The new default must also reach the ini file, so that the next start finds it. If the ini file
  // were missing, the text would stay empty and the search would fail the test.
  std::ifstream ini(JoinPath(gWorkDir, "zefapp.ini"));
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_NE(text.str().find("default.zopt"), std::string::npos);
}

TEST_F(ConfigurationCommandsTest, ANonConfigurationIsRefusedWithASound) {
  gOptions->Sound = 1;
  std::ofstream(JoinPath(gProgramDir, "bin/blin.wav")) << "x";
  // The projectile's charge serves as the witness that the refused file changed nothing; the reset
  // count of 0 is the second one.
  const int projectileZ = gProjectile->GetZ();
  configurations_.fileName.clear();
  user_.Dialogs().QueueFileName(files_.Write("notes.zcn", "some notes\n"));
  configuration_.CmConfigurationLoad();
  // Switched off before the first ASSERT, because a failing ASSERT leaves the test at once and
  // would skip the line.
  gOptions->Sound = 0;
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(LastMessage().caption, "This is not ZEFA's file!");
  ASSERT_EQ(Channel().Sounds().size(), 1u);
  EXPECT_TRUE(Channel().Sounds()[0].ends_with("blin.wav"));
  EXPECT_EQ(gProjectile->GetZ(), projectileZ);
  EXPECT_EQ(host_.resets, 0);
}

// No file name is queued, so the dialog is answered as cancelled. Comparing the number of folder
// entries before and after catches a file written under any name.
TEST_F(ConfigurationCommandsTest, CancelInOptionsSaveWritesNothing) {
  const auto before = std::distance(std::filesystem::directory_iterator(gOptionsFolder), {});
  configuration_.CmOptionsSave();
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gOptionsFolder), {}), before);
}

// Without a named document the log keeps its name. With "/runs/run.zpp" the folder and extension
// are dropped and "_RFopt.fit" is added, which gives "run_RFopt.fit".
TEST_F(ConfigurationCommandsTest, TheRfOptimisationLogFollowsANamedDocument) {
  gRfOptimisationFile = "ZEFA_RF.fit";
  configuration_.CmSetRfOptimizationLog();
  EXPECT_EQ(gRfOptimisationFile, "ZEFA_RF.fit");
  commands_.SetDocument("/runs/run.zpp", false);
  configuration_.CmSetRfOptimizationLog();
  EXPECT_EQ(gRfOptimisationFile, "run_RFopt.fit");
}

// The comment editor and the file dialog each come up once; cancelling the latter leaves the
// folder as it was, although the comment step has already run.
TEST_F(ConfigurationCommandsTest, ConfigurationSaveAsksForTheCommentFirst) {
  const auto before = std::distance(std::filesystem::directory_iterator(files_.Path()), {});
  configuration_.CmConfigurationSave();
  EXPECT_EQ(host_.commentEdits, 1);
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files_.Path()), {}), before);
}

TEST_F(ConfigurationCommandsTest, ResultsGoBesideTheDocumentThroughTheInstalledWriter) {
  // The writer is a program-wide hook. Installing one returns the former writer, which has to be
  // put back before the test ends, or later tests would report through this lambda. The stub
  // writes the document and kind, so the file's text shows which call made it.
  const ResultsReportWriter previous = InstallResultsReportWriter(
      [](std::ostream& out, const std::string& document, int kind) { out << document << ' ' << kind; });
  const std::string document = files_.Path() + "/run.zpp";
  commands_.SetDocument(document, false);
  configuration_.MakeResultsFile(2);
  EXPECT_EQ(configuration_.ResultsFile(), files_.Path() + "/run.res");
  EXPECT_EQ(files_.Read("run.res"), document + " 2");
  // Printing writes the report afresh: the text goes from kind 2 to kind 3, and the host then gets
  // the path of that file to print, not to show.
  configuration_.CmResultsPrint(3);
  InstallResultsReportWriter(previous);
  EXPECT_EQ(files_.Read("run.res"), document + " 3");
  EXPECT_EQ(host_.printed, std::vector<std::string>{files_.Path() + "/run.res"});
  EXPECT_TRUE(host_.shown.empty());
}

TEST_F(ConfigurationCommandsTest, TroubleWithTheResultsKeepsTheOldFileAndIsReported) {
  const ResultsReportWriter previous = InstallResultsReportWriter(
      [](std::ostream& out, const std::string&, int) { out << std::string(1000, 'r'); });
  commands_.SetDocument(files_.Path() + "/run.zpp", false);
  for (const std::string& trouble : testing::SaveTroubles()) {
    const std::string path = files_.Write("run.res", "old");
    // Counted with the old file in place and before the trouble begins, so a temporary file left
    // behind by the failed save would raise the second count.
    const auto entries = std::distance(std::filesystem::directory_iterator(files_.Path()), {});
    const std::size_t before = Channel().Messages().size();
    {
      // The inner scope ends the trouble before the checks, which must be able to read the folder,
      // and before the next round writes "old" again.
      testing::SaveTrouble during(trouble, files_.Path());
      configuration_.CmResultsPrint(1);
    }
    EXPECT_TRUE(host_.printed.empty()) << trouble;
    EXPECT_EQ(files_.Read("run.res"), "old") << trouble;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files_.Path()), {}), entries) << trouble;
    ASSERT_EQ(Channel().Messages().size(), before + 1) << trouble;
    EXPECT_TRUE(Channel().Messages().back().caption.starts_with(path + ": ")) << Channel().Messages().back().caption;
  }
  InstallResultsReportWriter(previous);
}

// Results are named after the document, so one without a name must be saved first. Each of the two
// commands asks once, and a cancelled Save As stops it before anything reaches the host.
TEST_F(ConfigurationCommandsTest, AnUnsavedDocumentGetsNoResultsToShowOrPrint) {
  configuration_.CmResultsView(0);
  configuration_.CmResultsPrint(0);
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 2u);  // Save As, cancelled
  EXPECT_TRUE(host_.shown.empty());
  EXPECT_TRUE(host_.printed.empty());
}

}  // namespace
}  // namespace zefa
