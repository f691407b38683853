/*
 * Exercises ReplaceFileContents on real files in a fresh TempFolder per test. One test follows a
 * file from creation to replacement, checking bytes and permission bits; the other provokes a
 * write failure and a rename failure. Both end by listing the folder, where a leftover temporary
 * file would show up.
 */
#include "platform/dbase/file_replace.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbase/dbf_status.h"
#include "platform/dbase/tests/temp_folder.h"

namespace zefa {
namespace {

// A failed stat leaves the zeroed struct, so the result is 0.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(ReplaceFileContents, WritesNewFilesAndKeepsThePermissionsOfOldOnes) {
  TempFolder folder;
  const std::string path = folder.File("table.dbf");
  ASSERT_EQ(ReplaceFileContents(path, "first"), kDbfOk);
  EXPECT_EQ(ReadBytes(path), "first");
  // umask can only be read by setting it, hence the immediate restore.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 this expects 0644.
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);

  ::chmod(path.c_str(), 0640);
  // The explicit length, 6 + 1 + 9 = 16, keeps the text after the embedded zero.
  ASSERT_EQ(ReplaceFileContents(path, std::string("second\0with zero", 16)), kDbfOk);
  EXPECT_EQ(ReadBytes(path), std::string("second\0with zero", 16));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(folder.Listing(), "table.dbf;");
}

TEST(ReplaceFileContents, FailuresLeaveNoTemporaryFileBehind) {
  TempFolder folder;
  EXPECT_EQ(ReplaceFileContents(folder.File("absent/table.dbf"), "x"), kDbfWriteFailed);
  // A folder in the way of the rename: the old entry stays as it was.
  std::filesystem::create_directory(folder.File("table.dbf"));
  // Gives the folder content whose survival the last check can prove.
  WriteBytes(folder.File("table.dbf/inside"), "old");
  EXPECT_EQ(ReplaceFileContents(folder.File("table.dbf"), "x"), kDbfRenameFailed);
  EXPECT_EQ(folder.Listing(), "table.dbf;");
  EXPECT_EQ(ReadBytes(folder.File("table.dbf/inside")), "old");
}

}  // namespace
}  // namespace zefa
