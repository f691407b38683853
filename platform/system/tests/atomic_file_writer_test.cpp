/*
 * Tests that a save through AtomicFileWriter gives either the old file or the whole new one, and
 * that temporary files go when they should. Each test works in a TempFolder of its own and
 * compares both the target's contents and the folder's listing, since a temporary file left behind
 * shows only in the listing. Failures come from SetFailed, from the listed save troubles, from a
 * path through a file, and from child processes killed while saving.
 */
#include "platform/system/atomic_file_writer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "testing/killed_save.h"
#include "testing/save_troubles.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Write and the stdio stream feed the same new contents in order, and the target still reads "old"
// until Commit. Afterwards the listing holds the target alone and the writer gives out no stream.
TEST(AtomicFileWriter, TheTargetChangesOnlyWhenTheWholeFileIsCommitted) {
  TempFolder folder;
  const std::string path = folder.Write("rays.txt", "old");
  AtomicFileWriter writer(path);
  ASSERT_NE(writer.Stream(), nullptr);
  EXPECT_TRUE(writer.Write("first "));
  std::fputs("second", writer.Stream());
  EXPECT_EQ(folder.Read("rays.txt"), "old");
  EXPECT_EQ(writer.Commit(), FileReplaceResult::kWritten);
  EXPECT_EQ(folder.Read("rays.txt"), "first second");
  EXPECT_EQ(folder.Listing(), "rays.txt;");
  EXPECT_EQ(writer.Stream(), nullptr);
}

TEST(AtomicFileWriter, AnUncommittedOrFailedWriterKeepsTheOldFileAndLeavesNoTemporary) {
  TempFolder folder;
  const std::string path = folder.Write("rays.txt", "old");
  {
    // The inner block ends the writer's life without a Commit, so its destructor has to remove the
    // temporary file.
    AtomicFileWriter abandoned(path);
    abandoned.Write("new");
  }
  EXPECT_EQ(folder.Listing(), "rays.txt;");

  AtomicFileWriter failed(path);
  failed.Write("new");
  failed.SetFailed("short write");
  EXPECT_EQ(failed.Commit(), FileReplaceResult::kWriteFailed);
  EXPECT_EQ(failed.Error(), path + ": short write");
  EXPECT_EQ(folder.Read("rays.txt"), "old");
  // The failed writer is still alive here, so the temporary file must be gone by the end of Commit
  // and not only with the destructor.
  EXPECT_EQ(folder.Listing(), "rays.txt;");
}

TEST(AtomicFileWriter, TroubleKeepsTheOldFileAndSaysWhy) {
  for (const std::string& trouble : testing::SaveTroubles()) {
    TempFolder folder;
    const std::string path = folder.Write("rays.txt", "old");
    FileReplaceResult result;
    std::string error;
    {
      // Declared before the writer and so destroyed after it: the writer's own clean-up still runs
      // under the trouble, while the checks below run without it.
      testing::SaveTrouble during(trouble, folder.Path());
      AtomicFileWriter writer(path);
      writer.Write(std::string(100, 'x'));
      result = writer.Commit();
      error = writer.Error();
    }
    EXPECT_NE(result, FileReplaceResult::kWritten) << trouble;
    EXPECT_TRUE(error.starts_with(path + ": ")) << trouble << ": " << error;
    // Path and ": " alone would be path.size() + 2 characters; more than that means a reason
    // follows.
    EXPECT_GT(error.size(), path.size() + 2) << trouble;
    EXPECT_EQ(folder.Read("rays.txt"), "old") << trouble;
    EXPECT_EQ(folder.Listing(), "rays.txt;") << trouble;
  }
}

// A child saves the target over and over, each time a whole file of one
// letter; killed at any moment it leaves the old file or a complete new one.
TEST(AtomicFileWriter, AKilledSaveLeavesTheOldFileOrTheCompleteNewOne) {
  // 262144 bytes, written by the child in 64 pieces of 4096, so that a kill can fall between the
  // pieces of one save.
  constexpr std::size_t kSize = std::size_t{1} << 18;
  TempFolder folder;
  const std::string path = folder.Write("rays.txt", std::string(kSize, 'a'));
  // The fixed seed gives the same row of delays in each run.
  std::mt19937 random(7);
  for (int kill = 0; kill < 30; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The letters go from 'b' to 'z' and round again; 'a' stands only for the file's first
      // contents.
      for (char letter = 'b';; letter = letter == 'z' ? 'b' : static_cast<char>(letter + 1)) {
        AtomicFileWriter writer(path);
        for (std::size_t piece = 0; piece < kSize / 4096; ++piece) writer.Write(std::string(4096, letter));
        writer.Commit();
        // The parent waits for this byte, so the kill comes after the child's first Commit has
        // returned and not while it is still starting up.
        if (letter == 'b' && ::write(ready[1], "!", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char signal;
    // The parent has closed its own writing end, so a child that dies early makes this read return
    // 0 and fail the test instead of hanging it.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string kept = folder.Read("rays.txt");
    // A full size rules out a cut-off file, and a single letter throughout rules out a mix of two
    // saves.
    ASSERT_EQ(kept.size(), kSize) << kill;
    EXPECT_EQ(kept.find_first_not_of(kept[0]), std::string::npos) << kill;
  }
  // One more save, this time undisturbed, has to clear away whatever the killed children left.
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(folder.Listing(), "rays.txt;");
}

// A save in a folder removes what killed saves of any file there left behind,
// but neither a live writer's temporary file nor a user's hidden files, even
// those named like a temporary file.
TEST(AtomicFileWriter, ASaveRemovesAbandonedTemporariesOfTheFolderOnly) {
  TempFolder folder;
  const std::string killed = testing::LeaveKilledSave(folder / "spectrum.spe");
  std::filesystem::create_directory(folder / "run1");
  const std::string below = testing::LeaveKilledSave(folder / "run1/spectrum.spe");
  // An empty path would make the later checks for a missing file pass without testing anything.
  ASSERT_FALSE(killed.empty());
  ASSERT_FALSE(below.empty());
  for (const char* user : {".bashrc.backup", ".notes.zefa-backup", ".notes.zefa-Ab12Cd", ".notes.zefa-0123456789abcdef"})
    folder.Write(user, "the user's");
  folder.Write("other.txt", "kept");
  // This writer stays open across the save of another file in the folder; its temporary file must
  // survive that save, or its own Commit below would fail.
  AtomicFileWriter live(folder / "rays.txt");
  ASSERT_TRUE(live.Write("live"));
  ASSERT_TRUE(WriteFileAtomically(folder / "document.zpp", "saved"));
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_NE(folder.Listing().find(".rays.txt.zefa-"), std::string::npos) << folder.Listing();
  EXPECT_EQ(live.Commit(), FileReplaceResult::kWritten);
  EXPECT_EQ(folder.Read("rays.txt"), "live");
  EXPECT_EQ(folder.Listing(),
            ".bashrc.backup;.notes.zefa-0123456789abcdef;.notes.zefa-Ab12Cd;.notes.zefa-backup;document.zpp;other.txt;"
            "rays.txt;run1;");
  // The listing names run1 but not what is in it, so the killed save below needs a check of its
  // own: an ordinary save leaves sub-folders alone.
  EXPECT_TRUE(std::filesystem::exists(below));
}

// The clean-up reaches killed saves in sub-folders down to the depth it is given.
TEST(AtomicFileWriter, TheCleanUpReachesSubFoldersDownToItsDepth) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "spectra/run1/deep");
  const std::string top = testing::LeaveKilledSave(folder / "a.txt");
  const std::string run = testing::LeaveKilledSave(folder / "spectra/run1/b.spe");
  const std::string deep = testing::LeaveKilledSave(folder / "spectra/run1/deep/c.spe");
  ASSERT_FALSE(top.empty() || run.empty() || deep.empty());
  const std::string user = folder.Write("spectra/run1/.notes.zefa-backup", "the user's");
  // Depth counts folders below the given one: spectra is 1, run1 is 2 and deep is 3. A depth of 2
  // therefore clears run1 but leaves deep, which the second call with 3 reaches.
  RemoveAbandonedTemporaries(folder.Path(), 2);
  EXPECT_FALSE(std::filesystem::exists(top));
  EXPECT_FALSE(std::filesystem::exists(run));
  EXPECT_TRUE(std::filesystem::exists(deep));
  RemoveAbandonedTemporaries(folder.Path(), 3);
  EXPECT_FALSE(std::filesystem::exists(deep));
  EXPECT_TRUE(std::filesystem::exists(user));
}

TEST(AtomicFileWriter, AFileInTheFoldersPlaceIsReportedAtOnce) {
  TempFolder folder;
  folder.Write("in", "old");
  AtomicFileWriter writer(folder / "in/rays.txt");
  // The writer knows of the failure from its construction, before anything is written, so a caller
  // can stop before doing the work of a long save.
  EXPECT_TRUE(writer.Failed());
  EXPECT_EQ(writer.Stream(), nullptr);
  EXPECT_FALSE(writer.Write("new"));
  // The reason is part of the literal joined to the folder, so the expected text is the full
  // target path, ": " and the system's message.
  EXPECT_EQ(writer.Error(), folder / "in/rays.txt: Not a directory");
  EXPECT_EQ(writer.Commit(), FileReplaceResult::kWriteFailed);
  EXPECT_EQ(folder.Read("in"), "old");
}

}  // namespace
}  // namespace zefa
