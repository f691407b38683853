#include "platform/system/atomic_file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "testing/full_disk.h"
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

TEST(AtomicFileWriter, AFullDiskKeepsTheOldFileAndSaysWhy) {
  TempFolder folder;
  const std::string path = folder.Write("rays.txt", "old");
  AtomicFileWriter writer(path);
  {
    testing::FullDisk full;
    writer.Write(std::string(2 * testing::FullDisk::kRoomBytes, 'x'));
    EXPECT_EQ(writer.Commit(), FileReplaceResult::kWriteFailed);
  }
  EXPECT_EQ(writer.Error(), path + ": File too large");
  EXPECT_EQ(folder.Read("rays.txt"), "old");
  EXPECT_EQ(folder.Listing(), "rays.txt;");
}

TEST(AtomicFileWriter, AFolderThatTakesNoFileIsReportedAtOnce) {
  struct Case {
    const char* what;
    const char* folderMode;  // chmod of the folder "in"; null for a file named "in"
    bool permissionsOnly;    // the superuser may write regardless
  };
  for (const Case& c : {Case{"read-only folder", "r", true}, Case{"a file in the folder's place", nullptr, false}}) {
    if (c.permissionsOnly && geteuid() == 0) continue;
    TempFolder folder;
    std::string kept;
    if (c.folderMode != nullptr) {
      std::filesystem::create_directory(folder / "in");
      kept = folder.Write("in/rays.txt", "old");
      ::chmod((folder / "in").c_str(), 0555);
    } else {
      folder.Write("in", "old");
    }
    AtomicFileWriter writer(folder / "in/rays.txt");
    EXPECT_TRUE(writer.Failed()) << c.what;
    EXPECT_EQ(writer.Stream(), nullptr) << c.what;
    EXPECT_FALSE(writer.Write("new")) << c.what;
    EXPECT_NE(writer.Error().find(folder / "in/rays.txt"), std::string::npos) << c.what;
    EXPECT_EQ(writer.Commit(), FileReplaceResult::kWriteFailed) << c.what;
    if (!kept.empty()) {
      EXPECT_EQ(testing::ReadBytes(kept), "old") << c.what;
      ::chmod((folder / "in").c_str(), 0755);
      const auto entries = std::distance(std::filesystem::directory_iterator(folder / "in"), {});
      EXPECT_EQ(entries, 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace zefa
