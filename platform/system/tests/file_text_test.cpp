/*
 * Checks that writing a whole file either replaces it completely or leaves the old entry alone,
 * and that reading accepts only regular files up to a size limit. Writes are judged from outside,
 * by bytes, permission bits and the folder's listing, where a forgotten temporary file would show.
 * ReplaceFileContents tells why a write failed and WriteFileAtomically only whether it worked, so
 * the failure cases run through both. For reading, a single table drives the text reader, the
 * stream opener and the readability check and compares their answers.
 */
#include "platform/system/file_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/regular_file.h"
#include "testing/killed_save.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// Follows links, so a link gives the mode of its target. The mask drops the file-type bits and
// keeps the permissions together with the set-ID and sticky bits.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(ReplaceFileContents, WritesNewFilesAndKeepsThePermissionsOfOldOnes) {
  TempFolder folder;
  const std::string path = folder / "table.dbf";
  ASSERT_EQ(ReplaceFileContents(path, "first"), FileReplaceResult::kWritten);
  EXPECT_EQ(ReadBytes(path), "first");
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 a new file must get 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);

  ::chmod(path.c_str(), 0640);
  // The length is given because the text holds a zero byte: 6 + 1 + 9 = 16. Without it the string
  // would end after "second".
  ASSERT_EQ(ReplaceFileContents(path, std::string("second\0with zero", 16)), FileReplaceResult::kWritten);
  EXPECT_EQ(ReadBytes(path), std::string("second\0with zero", 16));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(folder.Listing(), "table.dbf;");
}

TEST(ReplaceFileContents, ReplacesTheTargetOfALinkInTheTargetsFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "data");
  const std::string target = folder.Write("data/real.ini", "old");
  ::chmod(target.c_str(), 0600);
  // The link's text is relative to the folder of the link, so it leads to data/real.ini inside the
  // temporary folder.
  std::filesystem::create_symlink("data/real.ini", folder / "link.ini");
  ASSERT_TRUE(WriteFileAtomically(folder / "link.ini", "new"));
  // Renaming a new file onto the link's own name would have turned the link into a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(folder.Listing(), "data;link.ini;");
}

TEST(ReplaceFileContents, FailuresLeaveTheOldEntryAndNoTemporaryFileBehind) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    const char* name;
    FileReplaceResult result;
    // Names in the top folder after both failed writes, each followed by a semicolon; hidden names
    // count as well.
    const char* listing;
    const char* kept;         // a file that must still hold "old"; null for none
    bool permissionsOnly;     // the superuser may write regardless
  };
  const std::vector<Case> cases = {
      {"missing folder", [](const TempFolder&) {}, "absent/table.dbf",
       FileReplaceResult::kWriteFailed, "", nullptr, false},
      {"folder in the way",
       [](const TempFolder& folder) {
         std::filesystem::create_directory(folder / "table.dbf");
         folder.Write("table.dbf/inside", "old");
       },
       "table.dbf", FileReplaceResult::kNotWritable, "table.dbf;", "table.dbf/inside", false},
      {"link leading nowhere",
       [](const TempFolder& folder) { std::filesystem::create_symlink("absent", folder / "table.dbf"); },
       "table.dbf", FileReplaceResult::kNotWritable, "table.dbf;", nullptr, false},
      {"read-only file",
       [](const TempFolder& folder) { ::chmod(folder.Write("table.dbf", "old").c_str(), 0444); },
       "table.dbf", FileReplaceResult::kNotWritable, "table.dbf;", "table.dbf", true},
  };
  for (const Case& c : cases) {
    if (c.permissionsOnly && geteuid() == 0) continue;
    // A fresh folder for each case, so that the listing holds only what prepare made and what the
    // writes left.
    TempFolder folder;
    c.prepare(folder);
    EXPECT_EQ(ReplaceFileContents(folder / c.name, "x"), c.result) << c.what;
    // Runs on what the first attempt left behind, so the listing below answers for both functions.
    EXPECT_FALSE(WriteFileAtomically(folder / c.name, "x")) << c.what;
    EXPECT_EQ(folder.Listing(), c.listing) << c.what;
    if (c.kept != nullptr) {
      EXPECT_EQ(folder.Read(c.kept), "old") << c.what;
    }
  }
}

TEST(ReplaceFileContents, ASuccessRemovesWhatInterruptedWritesInItsFolderLeft) {
  TempFolder folder;
  testing::LeaveKilledSave(folder / "table.dbf");
  testing::LeaveKilledSave(folder / "other.dbf");
  // Makes sure the setup worked: there is a leftover to remove, and its name sorts first.
  ASSERT_EQ(folder.Listing().find(".other.dbf.zefa-"), 0u);
  // This name and the next begin like a leftover of table.dbf but lack the .zefa- part, so the
  // clean-up must pass over them.
  folder.Write(".table.dbf.keep", "not ours");
  folder.Write(".table.dbf.a1B2c3", "not ours either");
  // Saving table.dbf also removes the leftover of other.dbf: the clean-up goes by folder, not by
  // file.
  ASSERT_TRUE(WriteFileAtomically(folder / "table.dbf", "new"));
  EXPECT_EQ(folder.Listing(), ".table.dbf.a1B2c3;.table.dbf.keep;table.dbf;");
}

TEST(ReadFileText, OnlyRegularFilesWithinTheLimit) {
  TempFolder folder;
  const std::string file = folder.Write("small.txt", "twelve bytes");
  // Nobody writes to this pipe, so a plain blocking open for reading would wait without end. The
  // readers must reject it without getting stuck.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  struct Case {
    std::string path;
    std::size_t limit;
    const char* why;  // null when the file is read
  };
  // The limit is inclusive: the 12 bytes of small.txt pass a limit of 12 and fail one of 11. The
  // device /dev/zero has to be refused by its type, because reading it never reaches an end.
  const Case cases[] = {{file, 12, nullptr},
                        {file, 11, "larger than 11 bytes"},
                        {folder / "pipe", kMaxReadFileBytes, "not a regular file"},
                        {"/dev/zero", kMaxReadFileBytes, "not a regular file"},
                        {folder / "folder", kMaxReadFileBytes, "not a regular file"},
                        {folder / "absent", kMaxReadFileBytes, "No such file"}};
  for (const Case& c : cases) {
    std::string why, streamWhy;
    const std::optional<std::string> text = ReadFileText(c.path, c.limit, &why);
    const RegularFileStream stream = OpenRegularFileStream(c.path, c.limit, &streamWhy);
    EXPECT_EQ(text.has_value(), c.why == nullptr) << c.path;
    EXPECT_EQ(stream != nullptr, c.why == nullptr) << c.path;
    // This check takes no limit, so it still accepts the file that the limit of 11 bytes refused;
    // the second condition allows for that case.
    EXPECT_EQ(IsReadableRegularFile(c.path), c.why == nullptr || c.limit < kMaxReadFileBytes) << c.path;
    if (c.why) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      EXPECT_EQ(streamWhy, why);
    } else {
      // Larger than the 12 bytes expected, so a stream that held more than the text would show in
      // the count.
      char bytes[16] = {};
      EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream.get()), text->size());
      EXPECT_EQ(std::string(bytes, text->size()), *text);
    }
  }
}

}  // namespace
}  // namespace zefa
