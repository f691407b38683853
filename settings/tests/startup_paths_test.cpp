/*
 * Runs the start-up path logic on temporary installation and home folders and checks which folder
 * becomes the work directory, what is created, cleaned or copied there, and what the user is told.
 * Start leaves its results in global path variables and flags, which the tests read afterwards.
 * The [Version] section of the settings files steers most cases: WorkInROOT chooses the place,
 * ZEFA tells the version of the user's files. Environment variables and the path table are
 * process-wide, so the fixture puts them back after each test.
 */
#include "settings/startup_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system/atomic_file_writer.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "settings/recent_files.h"
#include "testing/killed_save.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// An installation folder and a home folder (which is the documents folder),
// both temporary; HOME points to the home folder while the test runs.
class StartupPathsTest : public ::testing::Test {
 protected:
  // Both variables are saved before either is changed, so that TearDown can bring back the
  // tester's own environment.
  void SetUp() override {
    SaveEnv("HOME", home_);
    SaveEnv("XDG_CONFIG_HOME", configHome_);
    setenv("HOME", homeFolder_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    RestoreEnv("HOME", home_);
    RestoreEnv("XDG_CONFIG_HOME", configHome_);
    // The path table is global and would otherwise carry this test's folders into the next one.
    FreePathTable();
  }

  // Ends with a slash, as gWorkDir does, so that the two compare equal and names can be appended
  // directly.
  std::string Install() const { return install_.Path() + "/"; }
  std::string Documents() const { return homeFolder_.Path() + "/ZEFA/"; }
  // The tests below expect 0 for an ordinary start, 1 when the user's files were of an older
  // version, and -1 when there is no work directory.
  int Start() { return StartupPaths(install_.Path(), recent_); }

  TempFolder install_;
  TempFolder homeFolder_;
  TMyRecentFiles recent_{kMaxRecentFiles};

 private:
  // Leaves saved empty when the variable is not set, which differs from a variable set to an empty
  // text. The value is copied because a later setenv may invalidate the pointer from getenv.
  static void SaveEnv(const char* name, std::optional<std::string>& saved) {
    if (const char* value = getenv(name)) saved = value;
  }
  static void RestoreEnv(const char* name, const std::optional<std::string>& saved) {
    // A variable that was not set before is removed again rather than set to an empty text.
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> home_, configHome_;
};

TEST_F(StartupPathsTest, WritableInstallationWithoutSettingsFileIsTheWorkDirectory) {
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(fs::is_regular_file(install_ / "zefapp.ini"));
  EXPECT_EQ(gWorkDir, Install());
  EXPECT_EQ(gWorkInRoot, 1);
  EXPECT_TRUE(gProgramDirWritable);
  EXPECT_FALSE(gUserSettingsAbsent);
  EXPECT_FALSE(gPackageFilesOutdated);
  EXPECT_EQ(gConfigFolder, Install() + "config");
  EXPECT_EQ(gBinFolder, Install() + "bin");
  EXPECT_EQ(gHelpFile, Install() + "Zefa.hlp");
  EXPECT_EQ(gPictureFiles[11], Install() + "bin/PT.bmp");
  EXPECT_EQ(gPaths[kWorkDirectoryPath], Install());
  EXPECT_EQ(gPaths[37], Install() + "calibrations");
  EXPECT_EQ(gPaths[68], "RF_optimization.fit");
  EXPECT_EQ(gDefaultConfigFile, "VOTH/R2700_2019.zcn");
  // the recent-files list lives in the work directory's settings file
  EXPECT_EQ(GetPrivateProfileInt("MRU", "Count", 0, install_ / "zefapp.ini"), 10);
}

// Killed saves in the work folder and its sub-folders go; a user's hidden
// files named like temporary files stay.
// In the work folders and in the program's own (bin/ too) when the work folder is elsewhere;
// neither a user's file named like one nor the temporary file of a save another copy runs.
TEST_F(StartupPathsTest, StartRemovesWhatKilledSavesLeftInTheWorkAndProgramFolders) {
  for (const bool workInRoot : {true, false}) {
    SCOPED_TRACE(workInRoot);
    install_.Write("zefapp.ini", workInRoot ? "[Version]\nWorkInROOT=1\n" : "[Version]\nWorkInROOT=0\n");
    // This first start only settles gWorkDir, below which the leftovers are then laid; the second
    // start is the one under test.
    ASSERT_EQ(Start(), 0);
    const fs::path work = gWorkDir;
    const fs::path install = install_.Path();
    // The bin folder belongs to the installation in both rounds, so with WorkInROOT=0 the clean-up
    // has to reach beyond the work directory.
    for (const fs::path& folder : {work / "options", work / "spectra/run1", install / "bin"})
      fs::create_directories(folder);
    std::vector<std::string> killed;
    for (const fs::path& target : {work / "experiment.zpp", work / "options/R2700_2019.zopt",
                                  work / "spectra/run1/s.spe", install / "bin/zefa2016.dbf"})
      killed.push_back(testing::LeaveKilledSave(target.string()));
    // Hidden files with an ending of the program's own kind, but not made by a save: they must
    // survive with their content.
    for (const char* user : {".notes.zefa-backup", "spectra/run1/.notes.zefa-backup"})
      testing::WriteBytes((work / user).string(), "the user's");
    // Holds an unfinished save open across the second start. Its Commit further down succeeds only
    // if the start left its temporary file alone.
    AtomicFileWriter running(install / "bin/isomer.dbf");  // another copy's save in progress
    ASSERT_TRUE(running.Write("records"));
    FreePathTable();
    ASSERT_EQ(Start(), 0);
    for (const std::string& path : killed) {
      // An empty path means that the leftover was never made; the check for its absence would then
      // pass without testing anything.
      ASSERT_FALSE(path.empty());
      EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const char* user : {".notes.zefa-backup", "spectra/run1/.notes.zefa-backup"})
      EXPECT_EQ(testing::ReadBytes((work / user).string()), "the user's");
    // Commits only now, after the start, and the content read next shows that the records arrived
    // whole.
    EXPECT_EQ(running.Commit(), FileReplaceResult::kWritten);
    EXPECT_EQ(install_.Read("bin/isomer.dbf"), "records");
    FreePathTable();
  }
}

// The installation is writable here, so it is the setting alone that moves the work to the
// documents folder.
TEST_F(StartupPathsTest, WorkInRootZeroWorksInTheDocumentsFolder) {
  install_.Write("zefapp.ini", "[Version]\nWorkInROOT=0\n");
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(gWorkDir, Documents());
  EXPECT_TRUE(fs::is_directory(Documents()));
  EXPECT_EQ(gWorkInRoot, 0);
  EXPECT_TRUE(gProgramDirWritable);
  EXPECT_TRUE(gUserSettingsAbsent);  // first start there; nothing copied yet
  EXPECT_EQ(gFilesFolder, Documents() + "files");
  // Only the work moves; the program's bin folder stays with the installation.
  EXPECT_EQ(gBinFolder, Install() + "bin");
}

// A fresh installation and a fresh home: the first start creates the work
// folders where the program works, without a message.
TEST_F(StartupPathsTest, TheFirstStartCreatesTheWorkFolders) {
  // Without a settings file the program works in its installation; with WorkInROOT=0 it works in
  // the documents folder.
  struct Case {
    const char* settings;
    bool inDocuments;
  } cases[] = {{nullptr, false}, {"[Version]\nWorkInROOT=0\n", true}};
  for (const Case& c : cases) {
    // New folders for each case, instead of the fixture's, so that nothing made in the first case
    // can satisfy the second.
    const TempFolder install, home;
    setenv("HOME", home.Path().c_str(), 1);
    if (c.settings) install.Write("zefapp.ini", c.settings);
    TMyRecentFiles recent{kMaxRecentFiles};
    auto channel = std::make_unique<RecordingUserChannel>();
    // Taken before the channel is moved away: the reference stays valid as long as the channel is
    // installed, so messages are read before the previous channel is put back.
    RecordingUserChannel& messages = *channel;
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    EXPECT_EQ(StartupPaths(install.Path(), recent), 0);
    const std::string work = c.inDocuments ? home.Path() + "/ZEFA/" : install.Path() + "/";
    EXPECT_EQ(gWorkDir, work);
    for (const char* folder : {"options", "CrossSections", "results", "config", "degrader", "calibrations", "spectra",
                               "files", "files/MOTER", "printouts"})
      EXPECT_TRUE(fs::is_directory(work + folder)) << folder << " " << c.inDocuments;
    EXPECT_TRUE(fs::is_directory(gPrintoutFolder)) << "the printout loader's default folder";
    EXPECT_TRUE(messages.Messages().empty());
    InstallUserChannel(std::move(previous));
    FreePathTable();
  }
}

// A work folder that cannot be created is named once, in one message.
TEST_F(StartupPathsTest, WorkFoldersThatCannotBeCreatedAreNamedOnce) {
  // A plain file under the folder's name makes creating the folder fail, for the superuser too,
  // unlike taking away permissions.
  install_.Write("results", "a file where the folder should be");
  install_.Write("options", "another one");
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  EXPECT_EQ(Start(), 0);
  // Two folders fail but one message is expected, listing both.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Work folders");
  EXPECT_EQ(messages.Messages()[0].text, "These work folders could not be created:\n\n" + Install() + "options\n" +
                                             Install() + "results\n\nOptions, results and logs written into them "
                                                         "cannot be saved.");
  // A folder that fails does not stop the others from being created.
  EXPECT_TRUE(fs::is_directory(install_ / "config"));
  InstallUserChannel(std::move(previous));
}

TEST_F(StartupPathsTest, InstallationSettingsThatCannotBeAppendedToSendTheWorkToDocuments) {
  fs::create_directory(install_ / "zefapp.ini");  // not a file: cannot be opened for appending
  EXPECT_EQ(Start(), 0);
  // The installation counts as writable only if its settings file can be opened for appending,
  // whatever the folder itself allows.
  EXPECT_FALSE(gProgramDirWritable);
  EXPECT_EQ(gWorkDir, Documents());
}

TEST_F(StartupPathsTest, ReadOnlyInstallationSendsTheWorkToDocuments) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // The settings ask for work in the installation, but the file is made read-only, and that
  // outweighs the request.
  install_.Write("zefapp.ini", "[Version]\nWorkInROOT=1\n");
  chmod((install_ / "zefapp.ini").c_str(), 0444);
  EXPECT_EQ(Start(), 0);
  EXPECT_FALSE(gProgramDirWritable);
  EXPECT_EQ(gWorkDir, Documents());
}

TEST_F(StartupPathsTest, NoDocumentsFolderEndsTheProgramWithMinus101) {
  install_.Write("zefapp.ini", "[Version]\nWorkInROOT=0\n");
  // HOME names a folder that does not exist, so no documents folder can be made below it.
  setenv("HOME", (homeFolder_ / "missing").c_str(), 1);
  EXPECT_EQ(Start(), -1);
  // Even after the failed start gWorkDir holds the installation folder.
  EXPECT_EQ(gWorkDir, Install());

  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  // Start only returns -1; telling the user and giving the exit code -101 is this separate call.
  EXPECT_EQ(ReportNoWorkDirectory(), -101);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Error!");
  EXPECT_EQ(messages.Messages()[0].text.substr(0, 26), "It is impossible to create");
  InstallUserChannel(std::move(previous));
}

// The package has a table that the user lacks and an options file that the user has changed. The
// start must add the first and keep the second.
TEST_F(StartupPathsTest, OlderSettingsVersionAddsMissingPackageFilesOnly) {
  install_.Write("zefapp.ini", "[Version]\nWorkInROOT=0\n");
  fs::create_directories(install_ / "bin");
  fs::create_directories(install_ / "options");
  install_.Write("bin/table2016.iso", "package table");
  install_.Write("options/R2700_2019.zopt", "package options");
  fs::create_directories(homeFolder_ / "ZEFA/options");
  homeFolder_.Write("ZEFA/options/R2700_2019.zopt", "user options");
  // 11.1 is older than the program's 11.2, which makes the files outdated.
  homeFolder_.Write("ZEFA/zefapp.ini", "[Version]\nZEFA=11.1.900\n");

  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(gPackageFilesOutdated);
  EXPECT_EQ(homeFolder_.Read("ZEFA/bin/table2016.iso"), "package table");
  EXPECT_EQ(homeFolder_.Read("ZEFA/options/R2700_2019.zopt"), "user options");
  // The start leaves the old version number in the user's settings file.
  EXPECT_EQ(GetPrivateProfileString("Version", "ZEFA", "", homeFolder_ / "ZEFA/zefapp.ini"), "11.1.900");
  EXPECT_TRUE(fs::is_directory(homeFolder_ / "ZEFA/results"));

  EXPECT_EQ(CopyPackageFiles(true), 3);  // asked for: replaces the user's copies
  EXPECT_EQ(homeFolder_.Read("ZEFA/options/R2700_2019.zopt"), "package options");
}

// Only major and minor count: 11.2.5 has a lower build than the program's 11.2.122, yet both
// compare as 11.2. A newer version and an empty one do not count as outdated either.
TEST_F(StartupPathsTest, BuildNumbersDoNotMakeTheFilesOutdated) {
  install_.Write("zefapp.ini", "[Version]\nWorkInROOT=0\n");
  fs::create_directories(install_ / "bin");
  install_.Write("bin/table2016.iso", "package table");
  fs::create_directories(homeFolder_ / "ZEFA");
  for (const char* version : {"11.2.5", "12.0.0", ""}) {
    homeFolder_.Write("ZEFA/zefapp.ini", std::string("[Version]\nZEFA=") + version + "\n");
    EXPECT_EQ(Start(), 0) << version;
    EXPECT_FALSE(gPackageFilesOutdated) << version;
  }
  // No start in the loop copied the package table, although the user's folder lacks it.
  EXPECT_FALSE(fs::exists(homeFolder_ / "ZEFA/bin/table2016.iso"));
}

}  // namespace
}  // namespace zefa
