#include "platform/system/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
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
