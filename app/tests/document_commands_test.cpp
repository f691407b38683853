// The document commands on the default experiment with a scripted user:
// refused files that change nothing, the version rules of opening, the
// save question and its loop, and the three refusals of appending.

#include "app/document_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/calculation_commands.h"
#include "app/tests/file_commands_fixture.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

using testing::FileCommandsTest;
using DocumentCommandsTest = FileCommandsTest;

// Three files are opened in turn: one without a version line, one of version 3.5.0 and one whose
// section header is cut off before its bracket. The projectile, the comment and the single
// registry entry are set up beforehand, so a refusal that came after a part of the file had been
// loaded would show as a changed value.
TEST_F(DocumentCommandsTest, RefusedFilesChangeNothing) {
  RegisterEntry(16, 26, 0);
  const int projectileZ = gProjectile->GetZ();
  gDocumentComment = "kept";
  // An empty caption means that the caption of this case is not compared; its refusal must still
  // give exactly one message.
  const std::pair<std::string, std::string> cases[] = {
      {files_.Write("foreign.zpp", "[general]\nTitle=x\n"), "This is not Zefa's file!"},
      {DocumentWithVersion("three.zpp", "Version 3.5.0"), ""},
      {DocumentWithVersion("damaged.zpp", "Version 11.2.122\n[general"), "This is not Zefa's file!"},
  };
  for (const auto& [path, caption] : cases) {
    // Messages pile up in the channel, so it is emptied before each file; otherwise the count of
    // one would fail from the second case on.
    Channel().Clear();
    Open(path);
    ASSERT_EQ(Channel().Messages().size(), 1u) << path;
    if (!caption.empty()) {
      EXPECT_EQ(LastMessage().caption, caption) << path;
    }
    // gLastResultIndex is the index of the last entry, not a count: 0 means that the one entry
    // registered above is still there.
    EXPECT_EQ(gLastResultIndex, 0) << path;
    EXPECT_EQ(gProjectile->GetZ(), projectileZ) << path;
    EXPECT_EQ(gDocumentComment, "kept") << path;
    EXPECT_TRUE(commands_.DocumentUnnamed()) << path;
  }
  // The last message belongs to the damaged file. Its text starts with the path and one separating
  // character, then the place of the error, so "line" is found at the path's length plus one:
  // index 21 for a path of 20 characters.
  EXPECT_EQ(LastMessage().text.find("line"), std::string(cases[2].first).size() + 1);
  EXPECT_TRUE(host_.recent.empty());
}

TEST_F(DocumentCommandsTest, AVersionFiveDocumentIsConvertedThenOfferedForSaving) {
  const std::string path = files_.Write("old.zez",
                                        "Version 5.1.0\n\n[general]\n               Title = old run\n\n[beam]\n"
                                        "               A,Z,Q = 40Ar18+\n              Energy = 95.5\n");
  // The answer is queued before the file is opened because the conversion question comes up while
  // Open runs. No declines only the conversion: the checks below find the document loaded and
  // named all the same.
  Channel().QueueAnswer(kIdNo);
  Open(path);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(LastMessage().text, "Do you want to convert the\n\rfile into ZEFA++ format ???");
  // The charge number comes from the old beam line: 40Ar18+ must give Z = 18.
  EXPECT_EQ(gProjectile->GetZ(), 18);
  EXPECT_EQ(gDocumentComment, "old run");
  EXPECT_FALSE(commands_.DocumentUnnamed());
}

// The area to recalculate is the rectangle around all stored entries, not a list of them. ZN codes
// are Z * 1000 + N, so entries (16, 26) and (14, 29) give the upper corner 16029 and the lower
// corner 14026, neither of which is an entry itself.
TEST_F(DocumentCommandsTest, OldResultsAreOfferedForRecalculationOverTheirCorners) {
  gOptions->ConvolutionMethod = 1;  // a method these versions wrote as they meant it, so that no repair is told
  RegisterEntry(16, 26, 0);
  RegisterEntry(14, 29, 0);
  const std::string path = DocumentWithVersion("old.zpp", "Version 9.3.999");
  // The file was written while both entries were registered. Emptying the registry now means that
  // the corners checked below can only come from the document.
  ClearResults();
  Channel().QueueAnswer(kIdYes);
  Open(path);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages()[0].caption, "Repeat calculations???");
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), 16029);
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 14026);
  EXPECT_EQ(host_.clears, 1);
  // Yes does not calculate inside Open: the command is posted to the host, to run after the
  // opening has ended.
  EXPECT_EQ(host_.posted, std::vector<int>{kCmTransmissionPreviousArea});
}

// Two documents of the same old version differ only in one entry's mechanism. The plain one must
// open without a word, and the one with a kSecondaryTarget1 entry must ask.
TEST_F(DocumentCommandsTest, SecondaryTargetFragmentsAloneAskToClear) {
  gOptions->ConvolutionMethod = 1;  // a method these versions wrote as they meant it, so that no repair is told
  RegisterEntry(16, 26, 0);
  const std::string plain = DocumentWithVersion("plain.zpp", "Version 9.4.0");
  // The registry is extended between the two writes, so the second file holds the ordinary entry
  // as well as the secondary target one.
  RegisterEntry(15, 26, kSecondaryTarget1);
  const std::string wedge = DocumentWithVersion("wedge.zpp", "Version 9.4.0");
  Open(plain);
  EXPECT_TRUE(Channel().Messages().empty());
  gDocumentModified = 0;  // the clear of the first opening asks for no save here
  Open(wedge);
  // The first opening left no message and the channel was not cleared, so this single message
  // belongs to the second file.
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(LastMessage().caption, "Clear all calculations???");
}

// Each wrong outcome would show its own text: "x" if the one-character comment were kept as it is,
// "previous comment" if the opening left the old value in place.
TEST_F(DocumentCommandsTest, AShortCommentBecomesStarsAndNoCommentIsNeverThePreviousOne) {
  gDocumentComment = "x";
  const std::string path = DocumentWithVersion("short.zpp", "Version 11.2.122");
  gDocumentComment = "previous comment";
  Open(path);
  EXPECT_EQ(gDocumentComment, "***");
}

// The host notes every time it is told of a file. Opening through the dialog tells it each time,
// even for the same path, while OpenRecentFile does not, so the count goes 1, 1, 2.
TEST_F(DocumentCommandsTest, RecentFilesAreAddedOnceAndNotByTheRecentList) {
  const std::string path = DocumentWithVersion("doc.zpp", "Version 11.2.122");
  Open(path);
  EXPECT_EQ(host_.recent, std::vector<std::string>{path});
  commands_.OpenRecentFile(path);
  EXPECT_EQ(host_.recent.size(), 1u);
  Open(path);
  EXPECT_EQ(host_.recent.size(), 2u);
}

TEST_F(DocumentCommandsTest, ADocumentOpenedByAPathWithDotsIsKnownByItsNormalPath) {
  const std::string path = DocumentWithVersion("doc.zpp", "Version 11.2.122");
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // The folder must exist, since a system that walks the path step by step cannot go through
  // "sub/.." without it.
  std::filesystem::create_directory(folder / "sub");
  Open((folder / "sub" / ".." / "." / "doc.zpp").string());
  Open(path);
  // Both openings must report the same text; a path kept as typed would make one file appear under
  // two names.
  EXPECT_EQ(host_.recent, (std::vector<std::string>{path, path}));
  EXPECT_EQ(commands_.DocumentFile(), path);
}

// With nothing to save the result is kIdNo, the same value as a user's No, so a caller can go on
// without telling the two cases apart.
TEST_F(DocumentCommandsTest, AnUnmodifiedDocumentIsNotQuestioned) {
  EXPECT_EQ(commands_.AskSaveChanges(), kIdNo);
  EXPECT_TRUE(Channel().Messages().empty());
}

// Yes always shows the save dialog; after a cancelled one the question comes
// again, so the user can still answer No or Cancel.
TEST_F(DocumentCommandsTest, YesThenACancelledSaveDialogAsksAgain) {
  const std::string path = DocumentWithVersion("named.zpp", "Version 11.2.122");
  Open(path);
  gDocumentModified = 1;
  // Message answers and file names wait in separate queues, each used in order. Here the run is
  // Yes, a cancelled dialog (nullopt), the question again, Cancel.
  Channel().QueueAnswer(kIdYes);
  user_.Dialogs().QueueFileName(std::nullopt);
  Channel().QueueAnswer(kIdCancel);
  EXPECT_EQ(commands_.AskSaveChanges(), kIdCancel);
  ASSERT_EQ(Channel().Messages().size(), 2u);
  EXPECT_EQ(Channel().Messages()[1].text, "Save changes in file?");
  // A cancelled question must leave the document marked as modified, or the changes could be
  // dropped later without a question.
  EXPECT_EQ(gDocumentModified, 1);

  Channel().QueueAnswer(kIdYes);
  user_.Dialogs().QueueFileName(std::nullopt);
  Channel().QueueAnswer(kIdYes);
  user_.Dialogs().QueueFileName(files_.Path() + "/saved.zpp");
  // After a successful save the result is kIdNo as well, meaning that nothing is left to save;
  // kIdYes never reaches the caller here.
  EXPECT_EQ(commands_.AskSaveChanges(), kIdNo);
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 4u);  // the open and three save dialogs
  EXPECT_EQ(gDocumentModified, 0);
  // Saving under a new name also renames the open document, which was named.zpp until now.
  EXPECT_EQ(commands_.DocumentFile(), files_.Path() + "/saved.zpp");
  EXPECT_EQ(files_.Read("saved.zpp").substr(0, 8), "Version ");
}

// File > Open on a modified document: Yes, the save dialog cancelled, then No
// to the question asked again opens the other document unsaved.
TEST_F(DocumentCommandsTest, OpenAfterYesAndACancelledSaveStillTakesNo) {
  const std::string other = DocumentWithVersion("other.zpp", "Version 11.2.122");
  // The flag is set after the other document has been written, so that it stands for changes in
  // the document now open.
  gDocumentModified = 1;
  Channel().QueueAnswer(kIdYes);
  // The first queued name answers the save dialog and the second the open dialog; swapping them
  // would save over the other document instead of opening it.
  user_.Dialogs().QueueFileName(std::nullopt);
  Channel().QueueAnswer(kIdNo);
  user_.Dialogs().QueueFileName(other);
  commands_.CmFileOpen();
  ASSERT_EQ(Channel().Messages().size(), 2u);
  for (const auto& message : Channel().Messages()) EXPECT_EQ(message.text, "Save changes in file?");
  EXPECT_EQ(commands_.DocumentFile(), other);
  // No discards the changes, and the freshly opened document starts unmodified.
  EXPECT_EQ(gDocumentModified, 0);
}

TEST_F(DocumentCommandsTest, AFailedWriteKeepsTheDocumentModified) {
  // A folder carrying the document's name makes the write fail on any system, because a folder
  // cannot be opened as a file. As the path already exists, the question about replacing it comes
  // before the error.
  std::filesystem::create_directory(files_.Path() + "/folder.zpp");
  gDocumentModified = 1;
  Channel().QueueAnswer(kIdYes);
  user_.Dialogs().QueueFileName(files_.Path() + "/folder.zpp");
  Channel().QueueAnswer(kIdYes);  // replace it
  Channel().QueueAnswer(kIdOk);   // the write error
  // The failed write leads back to the save question, just as a cancelled dialog does, and Cancel
  // ends the loop.
  Channel().QueueAnswer(kIdCancel);
  EXPECT_EQ(commands_.AskSaveChanges(), kIdCancel);
  EXPECT_EQ(gDocumentModified, 1);
  // The error stands among the save and replace questions, so it is searched for in all messages
  // rather than at a fixed place.
  const auto& messages = Channel().Messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const auto& m) { return m.text == "Writing Error!"; }));
}

TEST_F(DocumentCommandsTest, AppendRefusesFilesWithoutVersionOldVersionsAndNoBlocks) {
  // An empty caption here, or an empty text below, is not compared: the first file is known by its
  // caption, the other two by their texts. The last one has an accepted version and a readable
  // section, and is refused only because it holds no blocks.
  const std::pair<std::string, std::string> cases[] = {
      {files_.Write("foreign.zpp", "[general]\n"), "This is not Zefa's file!"},
      {files_.Write("five.zpp", "Version 5.1.0\n[general]\n"), ""},
      {files_.Write("empty.zpp", "Version 11.2.122\n[general]\nTitle=x\n"), ""},
  };
  const std::string texts[] = {"", "ZEFA++ cannot append blocks\nfrom old versions of the code!\nSorry.. ",
                               "ZEFA++ didn't append blocks\nbecause ... No blocks!"};
  for (int i = 0; i < 3; ++i) {
    Channel().Clear();
    user_.Dialogs().QueueFileName(cases[i].first);
    commands_.CmAppendBlocks();
    ASSERT_EQ(Channel().Messages().size(), 1u) << i;
    if (!cases[i].second.empty()) {
      EXPECT_EQ(LastMessage().caption, cases[i].second);
    }
    if (!texts[i].empty()) {
      EXPECT_EQ(LastMessage().text, texts[i]);
    }
    // A refused append must not mark the document as modified, or the user would be asked to save
    // a change that never happened.
    EXPECT_EQ(gDocumentModified, 0);
  }
}

// Five dialogs are asked for, the third by Open itself. Until a document is named they start in
// gFilesFolder; afterwards they start in the document's own folder, and only the save dialog
// proposes a name, which is "run" without its extension.
TEST_F(DocumentCommandsTest, DialogsStartInTheFilesFolderThenInTheDocumentsFolderWithItsName) {
  const std::string savedFilesFolder = gFilesFolder;
  gFilesFolder = files_.Path();
  std::filesystem::create_directory(files_ / "runs");
  const std::string document = DocumentWithVersion("runs/run.zpp", "Version 11.2.122");
  commands_.CmFileSaveAs();
  commands_.CmFileOpen();
  Open(document);
  commands_.CmFileOpen();
  commands_.CmFileSaveAs();
  // The global folder is put back before the checks, because a failing ASSERT leaves the test at
  // once and would skip the restoring.
  gFilesFolder = savedFilesFolder;

  const std::vector<ui::FileRequest>& asked = user_.Dialogs().FileRequests();
  ASSERT_EQ(asked.size(), 5u);
  const std::pair<std::string, std::string> expected[] = {
      {files_.Path(), ""}, {files_.Path(), ""}, {files_.Path(), ""}, {files_ / "runs", ""}, {files_ / "runs", "run"}};
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(asked[i].folder, expected[i].first) << i;
    EXPECT_EQ(asked[i].fileName, expected[i].second) << i;
  }
}

// An unnamed document has no file for results to stand beside, so the command ends in a message
// and the host is given nothing to show.
TEST_F(DocumentCommandsTest, ViewingAnUnnamedDocumentAsksToSaveFirst) {
  commands_.CmFileView();
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(LastMessage().text, "Can't open a result file!");
  EXPECT_TRUE(host_.shown.empty());
}

// The configuration and options files a document names are looked for in the
// configuration and options folders, names with a sub-folder too.
TEST_F(DocumentCommandsTest, CompanionFilesAreLookedForInTheirFolders) {
  const std::string savedWorkDir = gWorkDir, savedOptionsFolder = gOptionsFolder;
  const std::string savedConfiguration = gConfigurationFileName, savedOptions = gOptionsFileName;
  gWorkDir = files_.Path() + "/";
  gOptionsFolder = files_ / "options";
  std::filesystem::create_directories(files_ / "config/VOTH");
  std::filesystem::create_directories(files_ / "options/sub");
  files_.Write("config/VOTH/a.zcn", "[general]\n");
  const std::string options = files_.Write("options/sub/mine.zopt", "[general]\n");
  // With both checks on, opening looks for the two named files. The names must stand in the
  // globals before FormatExperimentText runs, since the document text is made from the current
  // state.
  gOptions->CheckCfgFiles = gOptions->CheckOptFiles = 1;
  gConfigurationFileName = "VOTH/a.zcn";
  gOptionsFileName = "sub/mine.zopt";
  const std::string document = files_.Write("companions.zpp", FormatExperimentText("companions.zpp", false));

  Open(document);
  EXPECT_TRUE(Channel().Messages().empty()) << LastMessage().text;
  // The names keep their sub-folder and do not turn into full paths, so a document written again
  // still refers to the same files.
  EXPECT_EQ(gConfigurationFileName, "VOTH/a.zcn");
  EXPECT_EQ(gOptionsFileName, "sub/mine.zopt");

  // Only the options file is removed. The configuration file is still found, so the first message
  // must be about the options.
  std::filesystem::remove(options);
  Channel().Clear();
  Open(document);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages()[0].text, "Option file indicated in the ZEZ-file is absent!");
  EXPECT_EQ(Channel().Messages()[0].caption, options);
  EXPECT_EQ(gOptionsFileName, "???");

  gOptions->CheckCfgFiles = gOptions->CheckOptFiles = 0;
  gWorkDir = savedWorkDir;
  gOptionsFolder = savedOptionsFolder;
  gConfigurationFileName = savedConfiguration;
  gOptionsFileName = savedOptions;
}

}  // namespace
}  // namespace zefa
