#include "platform/system/atomic_file_writer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "testing/save_troubles.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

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
  EXPECT_EQ(folder.Listing(), "rays.txt;");
}

TEST(AtomicFileWriter, TroubleKeepsTheOldFileAndSaysWhy) {
  for (const std::string& trouble : testing::SaveTroubles()) {
    TempFolder folder;
    const std::string path = folder.Write("rays.txt", "old");
    FileReplaceResult result;
    std::string error;
    {
      testing::SaveTrouble during(trouble, folder.Path());
      AtomicFileWriter writer(path);
      writer.Write(std::string(100, 'x'));
      result = writer.Commit();
      error = writer.Error();
    }
    EXPECT_NE(result, FileReplaceResult::kWritten) << trouble;
    EXPECT_TRUE(error.starts_with(path + ": ")) << trouble << ": " << error;
    EXPECT_GT(error.size(), path.size() + 2) << trouble;
    EXPECT_EQ(folder.Read("rays.txt"), "old") << trouble;
    EXPECT_EQ(folder.Listing(), "rays.txt;") << trouble;
  }
}

// A child saves the target over and over, each time a whole file of one
// letter; killed at any moment it leaves the old file or a complete new one.
TEST(AtomicFileWriter, AKilledSaveLeavesTheOldFileOrTheCompleteNewOne) {
  constexpr std::size_t kSize = std::size_t{1} << 18;
  TempFolder folder;
  const std::string path = folder.Write("rays.txt", std::string(kSize, 'a'));
  std::mt19937 random(7);
  for (int kill = 0; kill < 30; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      for (char letter = 'b';; letter = letter == 'z' ? 'b' : static_cast<char>(letter + 1)) {
        AtomicFileWriter writer(path);
        for (std::size_t piece = 0; piece < kSize / 4096; ++piece) writer.Write(std::string(4096, letter));
        writer.Commit();
        if (letter == 'b' && ::write(ready[1], "!", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char signal;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string kept = folder.Read("rays.txt");
    ASSERT_EQ(kept.size(), kSize) << kill;
    EXPECT_EQ(kept.find_first_not_of(kept[0]), std::string::npos) << kill;
  }
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(folder.Listing(), "rays.txt;");
}

// A save in a folder removes what killed saves of any file there left behind,
// but neither a live writer's temporary file nor a user's hidden file.
TEST(AtomicFileWriter, ASaveRemovesAbandonedTemporariesOfTheFolderOnly) {
  TempFolder folder;
  folder.Write(".spectrum.spe.zefa-Ab12Cd", "killed");
  folder.Write(".bashrc.backup", "the user's");
  folder.Write("other.txt", "kept");
  AtomicFileWriter live(folder / "rays.txt");
  ASSERT_TRUE(live.Write("live"));
  ASSERT_TRUE(WriteFileAtomically(folder / "document.zpp", "saved"));
  EXPECT_EQ(folder.Listing().find("spectrum"), std::string::npos) << folder.Listing();
  EXPECT_NE(folder.Listing().find(".bashrc.backup"), std::string::npos) << folder.Listing();
  EXPECT_NE(folder.Listing().find(".rays.txt.zefa-"), std::string::npos) << folder.Listing();
  EXPECT_EQ(live.Commit(), FileReplaceResult::kWritten);
  EXPECT_EQ(folder.Read("rays.txt"), "live");
  EXPECT_EQ(folder.Listing(), ".bashrc.backup;document.zpp;other.txt;rays.txt;");
}

TEST(AtomicFileWriter, AFileInTheFoldersPlaceIsReportedAtOnce) {
  TempFolder folder;
  folder.Write("in", "old");
  AtomicFileWriter writer(folder / "in/rays.txt");
  EXPECT_TRUE(writer.Failed());
  EXPECT_EQ(writer.Stream(), nullptr);
  EXPECT_FALSE(writer.Write("new"));
  EXPECT_EQ(writer.Error(), folder / "in/rays.txt: Not a directory");
  EXPECT_EQ(writer.Commit(), FileReplaceResult::kWriteFailed);
  EXPECT_EQ(folder.Read("in"), "old");
}

}  // namespace
}  // namespace zefa
