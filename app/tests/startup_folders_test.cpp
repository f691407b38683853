// Start-up on temporary folders: the package files of the per-user work
// directory, and the failures that end the program before it runs.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

#include "platform/ui/command_ids.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "platform/ui/dialog.h"
#include "testing/gui_harness.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing::ScriptedApp;

namespace fs = std::filesystem;

constexpr const char* kProgramSettings = "[Version]\nWorkInROOT=0\n";
constexpr const char* kTwinsolFile = "files/twinsol_origin.twnsl";
constexpr const char* kOptionsFile = "options/R2700_2019.zopt";

// The program works in the folder "ZEFA" of the home folder, which holds its
// own settings, naming a version, and its own copy of a package file.
class WorkFolderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::WriteBytes(ProgramFile("zefapp.ini"), kProgramSettings);
    fs::create_directories(ProgramFile("files"));
    fs::create_directories(ProgramFile("options"));
    testing::WriteBytes(ProgramFile(kTwinsolFile), "program's");
    testing::WriteBytes(ProgramFile(kOptionsFile), "[Internet]\nperiodicity=0\n");
    fs::create_directories(WorkFile("bin"));
    fs::create_directories(WorkFile("files"));
    testing::WriteBytes(WorkFile(kTwinsolFile), "user's");
  }
  std::string WorkFile(const std::string& name) const { return Home().Path() + "/ZEFA/" + name; }
  // As the recent-files list leaves them at start-up.
  void WriteWorkSettings(const std::string& version) {
    testing::WriteBytes(WorkFile("zefapp.ini"), "[Version]\nZEFA=" + version + "\n\n[MRU]\nCount=10\n");
  }
  std::string Captions() {
    std::string captions;
    for (const RecordingUserChannel::Message& message : Channel().Messages())
      captions += message.caption + ";";
    return captions;
  }
};

TEST_F(WorkFolderTest, MissingChartTableIsCopiedAndTheUsersFilesStay) {
  WriteWorkSettings("11.2.122");
  ASSERT_EQ(Start(), 0) << Captions();
  EXPECT_EQ(testing::ReadBytes(WorkFile("bin/table2016.iso")), testing::ReadBytes(ProgramFile("bin/table2016.iso")));
  EXPECT_EQ(testing::ReadBytes(WorkFile(kTwinsolFile)), "user's");
  EXPECT_EQ(Captions(), "");
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(kCmUpdateUserFolder));  // the user's folder can be updated
}

TEST_F(WorkFolderTest, NewVersionAsksAndNoCopiesOnlyMissingFiles) {
  WriteWorkSettings("11.1.900");
  Channel().QueueAnswer(kIdNo);
  ASSERT_EQ(Start(), 0) << Captions();
  ASSERT_GE(Channel().Messages().size(), 1u);
  const RecordingUserChannel::Message& question = Channel().Messages()[0];
  EXPECT_EQ(question.caption, "New version. Overwrite ZEFA++ package files?");
  EXPECT_EQ(question.text.rfind("New ZEFA++ version has been installed in this computer.\n", 0), 0u);
  EXPECT_EQ(question.style, mb::kYesNoCancel | mb::kIconQuestion);
  EXPECT_EQ(Channel().Messages().size(), 1u) << Captions();  // no completion message after a new version
  EXPECT_EQ(testing::ReadBytes(WorkFile(kTwinsolFile)), "user's");
  EXPECT_TRUE(fs::exists(WorkFile(kOptionsFile)));
}

TEST_F(WorkFolderTest, NewVersionAnsweredYesReplacesThePackageFiles) {
  WriteWorkSettings("11.1.900");
  Channel().QueueAnswer(kIdYes);
  ASSERT_EQ(Start(), 0) << Captions();
  EXPECT_EQ(testing::ReadBytes(WorkFile(kTwinsolFile)), "program's");
}

// Help > Update without a new installation: No copies what is missing, then the count is told.
TEST_F(WorkFolderTest, UpdateCommandTellsHowManyFilesWereCopied) {
  WriteWorkSettings("11.2.122");
  ASSERT_EQ(Start(), 0) << Captions();
  fs::remove(WorkFile(kTwinsolFile));
  testing::WriteBytes(WorkFile("bin/table2016.iso"), "user's table");
  Channel().Clear();
  Channel().QueueAnswer(kIdNo);
  Window().Command(kCmUpdateUserFolder);
  ASSERT_EQ(Channel().Messages().size(), 2u) << Captions();
  EXPECT_EQ(Channel().Messages()[0].caption, "Overwrite ZEFA++ package files?");
  EXPECT_EQ(Channel().Messages()[1].text, "1 files have been copied to the directory\n" + gWorkDir);
  EXPECT_EQ(Channel().Messages()[1].caption, "Request has been completed");
  EXPECT_EQ(testing::ReadBytes(WorkFile(kTwinsolFile)), "program's");
  EXPECT_EQ(testing::ReadBytes(WorkFile("bin/table2016.iso")), "user's table");
}

TEST_F(WorkFolderTest, UnreadableChartTablesEndTheStartWithoutWritingSettings) {
  WriteWorkSettings("11.2.122");
  fs::remove(ProgramFile("bin/table2016.iso"));
  fs::remove(ProgramFile(kOptionsFile));
  const std::string workSettings = testing::ReadBytes(WorkFile("zefapp.ini"));
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(Channel().Messages().size(), 2u) << Captions();
  EXPECT_EQ(Channel().Messages()[0].text.rfind("Error! No access to iso-files!", 0), 0u);
  EXPECT_EQ(Channel().Messages()[0].caption, WorkFile(""));
  EXPECT_EQ(Channel().Messages()[1].text, "Isotope's file is absent!");
  EXPECT_EQ(Channel().Messages()[1].caption, "Error!");
  app_.reset();
  EXPECT_EQ(testing::ReadBytes(ProgramFile("zefapp.ini")), kProgramSettings);
  EXPECT_EQ(testing::ReadBytes(WorkFile("zefapp.ini")), workSettings);
  EXPECT_FALSE(fs::exists(WorkFile(kOptionsFile)));
}

TEST_F(WorkFolderTest, UnreadableNuclideDatabaseEndsTheStartWithoutWritingSettings) {
  WriteWorkSettings("11.2.122");
  fs::remove(ProgramFile("bin/zefa2016.dbf"));
  fs::remove(ProgramFile(kOptionsFile));
  const std::string workSettings = testing::ReadBytes(WorkFile("zefapp.ini"));
  EXPECT_EQ(Start(), -3);
  ASSERT_EQ(Channel().Messages().size(), 1u) << Captions();
  EXPECT_EQ(Channel().Messages()[0].text, "\"ZEFA2016.DBF\" file is wrong or absent!");
  EXPECT_EQ(Channel().Messages()[0].caption, "Error! [code=-8]");
  app_.reset();
  EXPECT_EQ(testing::ReadBytes(WorkFile("zefapp.ini")), workSettings);
  EXPECT_FALSE(fs::exists(WorkFile(kOptionsFile)));
}

TEST_F(ProgramTest, WithoutADocumentsFolderTheProgramEndsAtOnce) {
  testing::WriteBytes(ProgramFile("zefapp.ini"), kProgramSettings);
  setenv("HOME", (Home().Path() + "/missing").c_str(), 1);
  app_ = std::make_unique<ScriptedApp>(ProgramDir());
  EXPECT_EQ(app_->BuildMainWindow(), -101);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].caption, "Error!");
  EXPECT_EQ(app_->Frame(), nullptr);
  app_.reset();
  EXPECT_EQ(testing::ReadBytes(ProgramFile("zefapp.ini")), kProgramSettings);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

// A fresh copy of the installation and a fresh home: the first start creates
// the work folders where the program works (its own folder, or the user's as
// "WorkInROOT" says), and the options of a calculator closed before the
// program ends are written into them.
class FreshInstallationTest : public ProgramTest {};

TEST_F(FreshInstallationTest, TheFirstStartCreatesTheWorkFoldersAndAClosedCalculatorKeepsItsOptions) {
  for (const bool inHome : {false, true}) {
    if (inHome) testing::WriteBytes(ProgramFile("zefapp.ini"), kProgramSettings);
    const std::string work = inHome ? Home().Path() + "/ZEFA/" : ProgramDir() + "/";
    ASSERT_EQ(Start(), 0);
    for (const char* folder : {"options", "results", "CrossSections", "config", "spectra", "files/MOTER"})
      EXPECT_TRUE(fs::is_directory(work + folder)) << folder << " " << inHome;
    ASSERT_TRUE(Window().Command(10703));  // Utilities > radiation residue calculator
    ui::Dialog* calculator = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<ui::Dialog*>(w); d && d->isVisible()) calculator = d;
    ASSERT_NE(calculator, nullptr);
    testing_support::ClickControl(*calculator, kIdCancel);
    QCoreApplication::sendPostedEvents();
    // The options file in force is the one the first start made; the end writes into it again.
    const std::string inForce = work + "options/default.zopt";
    EXPECT_EQ(gOptionsFileName, "default.zopt") << inHome;
    ASSERT_TRUE(fs::remove(inForce)) << inHome;
    app_.reset();  // the program ends
    EXPECT_TRUE(fs::is_regular_file(inForce)) << inHome;
    EXPECT_FALSE(fs::exists(work + kOptionsFile)) << inHome;
    for (const RecordingUserChannel::Message& message : Channel().Messages())
      EXPECT_EQ(message.text.find("Could not write"), std::string::npos) << message.text;
    Channel().Clear();
  }
}

}  // namespace
}  // namespace zefa
