/*
 * Tests the file and colour choosers without opening real dialogs: ScriptedUser supplies queued
 * answers and records what was asked. A test fills a FileDialogData, queues the names to be
 * "typed" and perhaps the replies to message boxes, calls the chooser, and then compares the
 * record, the requests and the messages. An empty queue acts as a cancel. Files live in a
 * temporary folder that belongs to the fixture.
 */
#include "platform/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

TEST(QtFilterTest, PairsBecomeDescriptionsWithTheirPatterns) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  // "*.*" becomes "*", which also matches names without a dot. A description without its pattern
  // gets it appended, as with "*.cal"; "*.txt; *.dat" becomes a list separated by spaces; the
  // closing '|' is optional; and a description with no pattern after it is kept as it stands.
  const Case cases[] = {
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*|", "Text files (*.txt);;All files (*)"},
      {"ZEFA++ files (*.zpp)|*.zpp", "ZEFA++ files (*.zpp)"},
      {"2D: VOTH ASCII  (*.spa)|*.spa|2D: ASCII text  (*.txt)|*.txt",
       "2D: VOTH ASCII  (*.spa);;2D: ASCII text  (*.txt)"},
      {"Result files(*.bir)|*.bir|All files (*.*)|*.*", "Result files(*.bir);;All files (*)"},
      {"CS files (*.cs*)|*.cs*|Reduced CS with SecondReact (*.cs2)|*.cs2",
       "CS files (*.cs*);;Reduced CS with SecondReact (*.cs2)"},
      {"Transport Code files (*.*)|*.*", "Transport Code files (*)"},
      {"Calibration files|*.cal", "Calibration files (*.cal)"},
      {"Spectra (*.txt)|*.txt; *.dat|", "Spectra (*.txt *.dat)"},
      {"EvapCS files (*.csev)|*.csev|", "EvapCS files (*.csev)"},
      {"Text files (*.txt)", "Text files (*.txt)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFilter(c.filter), c.qt) << c.filter;
}

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogData TextFiles(unsigned flags) const {
    FileDialogData data;
    data.flags = flags;
    data.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
    data.initialFolder = folder_.Path();
    data.defaultExtension = "txt";
    return data;
  }
  std::string In(const std::string& name) const {
    return (std::filesystem::path(folder_.Path()) / name).string();
  }

  // GoogleTest builds a new fixture for each test, so neither files nor queued answers carry over.
  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
};

TEST_F(FileDialogTest, TheDialogIsAskedWithTheRecordsFilterFolderAndName) {
  FileDialogData data = TextFiles(0x1806);
  data.fileName = "report.txt";
  // An empty answer stands for cancelling: the call returns false and the record keeps its file
  // name.
  user_.Dialogs().QueueFileName(std::nullopt);
  EXPECT_FALSE(ChooseFileToSave(data));
  EXPECT_EQ(data.fileName, "report.txt");
  const std::vector<FileRequest> asked = {
      {true, "Save As", "Text files (*.txt);;All files (*)", folder_.Path(), "report.txt"}};
  EXPECT_EQ(user_.Dialogs().FileRequests(), asked);
}

TEST_F(FileDialogTest, AMissingInitialFolderStartsInTheNearestFolderAboveAndNamesTypedGoThere) {
  FileDialogData data = TextFiles(ofn::kPathMustExist);
  // Neither "files" nor "files/runs" exists, so the search climbs two levels to the temporary
  // folder. The bare "run1" is then resolved there and not under the folder first asked for.
  data.initialFolder = In("files/runs");
  user_.Dialogs().QueueFileName("run1");
  ASSERT_TRUE(ChooseFileToSave(data));
  EXPECT_EQ(user_.Dialogs().FileRequests().back().folder, folder_.Path());
  EXPECT_EQ(user_.Dialogs().FileRequests().back().fileName, "");
  EXPECT_EQ(data.fileName, In("run1.txt"));
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheDefaultOne) {
  struct Case {
    const char* typed;
    const char* defaultExtension;
    const char* chosen;
  };
  // The dot in "run.v2/run1" belongs to the folder, so the name still counts as having no
  // extension. A default of "*" or "" adds nothing.
  const Case cases[] = {
      {"run1", "txt", "run1.txt"},
      {"run1.dat", "txt", "run1.dat"},
      {"run.v2/run1", "txt", "run.v2/run1.txt"},
      {"run1", "*", "run1"},
      {"run1", "", "run1"},
  };
  // Needed because the cases run with kPathMustExist, which refuses a name in a folder that is not
  // there.
  std::filesystem::create_directory(In("run.v2"));
  for (const Case& c : cases) {
    FileDialogData data = TextFiles(ofn::kPathMustExist);
    data.defaultExtension = c.defaultExtension;
    user_.Dialogs().QueueFileName(c.typed);
    ASSERT_TRUE(ChooseFileToSave(data)) << c.typed;
    EXPECT_EQ(data.fileName, In(c.chosen));
  }
  // With no flags set, opening accepts a file that does not exist, yet a full path still gets the
  // default extension.
  FileDialogData data = TextFiles(0);
  user_.Dialogs().QueueFileName(In("elsewhere"));
  ASSERT_TRUE(ChooseFileToOpen(data));
  EXPECT_EQ(data.fileName, In("elsewhere.txt"));
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirstAndNoAsksForAnotherName) {
  folder_.Write("beam.txt", "kept");
  FileDialogData data = TextFiles(ofn::kOverwritePrompt | ofn::kPathMustExist);
  // The same name is queued twice: No to the first question brings the file dialog back, and Yes
  // to the second accepts. The extension is added before the check for an existing file, since
  // "beam" alone would match nothing.
  user_.Dialogs().QueueFileName("beam");
  user_.Dialogs().QueueFileName("beam");
  user_.Channel().QueueAnswer(kIdNo);
  user_.Channel().QueueAnswer(kIdYes);
  ASSERT_TRUE(ChooseFileToSave(data));
  EXPECT_EQ(data.fileName, In("beam.txt"));
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 2u);
  ASSERT_EQ(user_.Channel().Messages().size(), 2u);
  const RecordingUserChannel::Message& asked = user_.Channel().Messages()[0];
  EXPECT_NE(asked.text.find(In("beam.txt")), std::string::npos);
  EXPECT_EQ(asked.caption, "Save As");
  EXPECT_EQ(asked.style & mb::kButtonsMask, mb::kYesNo);

  user_.Dialogs().QueueFileName("new");
  ASSERT_TRUE(ChooseFileToSave(data));
  EXPECT_EQ(user_.Channel().Messages().size(), 2u);  // a new file: no question
  // Choosing a name, even with Yes to overwriting, leaves the file's contents alone; writing is up
  // to the caller.
  EXPECT_EQ(folder_.Read("beam.txt"), "kept");
}

TEST_F(FileDialogTest, SaveNeedsNoFileAndAsksNothingWithoutTheOverwriteFlag) {
  folder_.Write("beam.txt", "");
  // kFileMustExist has no effect on saving: "new.txt" is accepted although it is missing.
  FileDialogData data = TextFiles(ofn::kFileMustExist | ofn::kPathMustExist);
  user_.Dialogs().QueueFileName("new.txt");
  EXPECT_TRUE(ChooseFileToSave(data));
  user_.Dialogs().QueueFileName("beam.txt");
  EXPECT_TRUE(ChooseFileToSave(data));
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileOrFolderWithAMessageAndAsksAgain) {
  folder_.Write("present.txt", "");
  FileDialogData data =
      TextFiles(ofn::kFileMustExist | ofn::kPathMustExist | ofn::kOverwritePrompt);
  // The first two names are refused, one for its file and one for its folder, and the third ends
  // the loop. kOverwritePrompt is ignored when opening, so the existing "present.txt" raises no
  // third message.
  user_.Dialogs().QueueFileName("missing");
  user_.Dialogs().QueueFileName("nofolder/present.txt");
  user_.Dialogs().QueueFileName("present");
  ASSERT_TRUE(ChooseFileToOpen(data));
  EXPECT_EQ(data.fileName, In("present.txt"));
  ASSERT_EQ(user_.Channel().Messages().size(), 2u);
  EXPECT_NE(user_.Channel().Messages()[0].text.find(In("missing.txt")), std::string::npos);
  EXPECT_NE(user_.Channel().Messages()[1].text.find(In("nofolder")), std::string::npos);
  EXPECT_EQ(user_.Dialogs().FileRequests().back().title, "Open");
}

TEST_F(FileDialogTest, AFailedCheckThenCancelLeavesTheRecord) {
  FileDialogData data = TextFiles(ofn::kFileMustExist);
  data.fileName = "last.txt";
  // One name is queued but two requests are made: the refusal asks again, and the empty queue then
  // cancels. The refused name must not reach the record.
  user_.Dialogs().QueueFileName("missing.txt");
  EXPECT_FALSE(ChooseFileToOpen(data));
  EXPECT_EQ(data.fileName, "last.txt");
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 2u);
}

TEST(ColourChooserTest, AnswersFromTheQueueAndRecordsTheStartingColour) {
  testing_support::ScriptedUser user;
  user.Dialogs().QueueColour(Rgb(255, 0, 0));
  EXPECT_EQ(ChooseColour(0), Rgb(255, 0, 0));
  // The queue is empty by now, so the result is nullopt, but the starting colour is still
  // recorded.
  EXPECT_EQ(ChooseColour(Rgb(1, 2, 3)), std::nullopt);
  EXPECT_EQ(user.Dialogs().ColourRequests(), (std::vector<Colour>{0, Rgb(1, 2, 3)}));
}

}  // namespace
}  // namespace zefa::ui
