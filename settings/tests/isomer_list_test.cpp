/*
 * Checks reading bin/isomers.txt into the global list gIsomerList with its count gIsomerCount. The
 * fixture points gProgramDir at a temporary folder, a test writes the file there, and
 * ReadIsomerList or FollowTableFiles fills the list. The cases go from sound lines through
 * oversized numbers, a full table and a missing file to mutated texts. The list and count are
 * shared by the whole process, so they are emptied after each test.
 */
#include "settings/isomer_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundation/followed_table_files.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class IsomerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gProgramDir;
    // The slash is needed because paths are formed by appending "bin/..." to the program folder.
    gProgramDir = folder_.Path() + "/";
    std::filesystem::create_directory(folder_ / "bin");
  }
  void TearDown() override {
    gProgramDir = saved_;
    gIsomerList.fill({});
    gIsomerCount = 0;
  }
  void WriteList(const std::string& text) { folder_.Write("bin/isomers.txt", text); }

  testing::TempFolder folder_;
  std::string saved_;
};

TEST_F(IsomerListTest, ReadsCodesAndValuesUpToALastLineWithoutEnd) {
  WriteList("132Sn,1,2\r\n178Hf,7\n94Ag");
  ReadIsomerList();
  ASSERT_EQ(gIsomerCount, 3);
  // A code is 1000 Z + N: tin has Z 50 and 132 - 50 = 82 neutrons, hence 50082. Likewise 178Hf
  // gives 72106 and 94Ag gives 47047. Values missing from a line are 0.
  EXPECT_EQ(gIsomerList[0].code, 50082);
  EXPECT_EQ(gIsomerList[0].value1, 1);
  EXPECT_EQ(gIsomerList[0].value2, 2);
  EXPECT_EQ(gIsomerList[1].code, 72106);
  EXPECT_EQ(gIsomerList[1].value1, 7);
  EXPECT_EQ(gIsomerList[1].value2, 0);
  EXPECT_EQ(gIsomerList[2].code, 47047);
}

TEST_F(IsomerListTest, HugeNumbersAreClampedAndNoFileButARegularOneIsRead) {
  WriteList("99999999999Sn,99999999999,-99999999999\n");
  ReadIsomerList();
  ASSERT_EQ(gIsomerCount, 1);
  // The mass number is limited to 99999 before the code is formed, so N is 99999 - 50 and the code
  // 149949. The two values are limited to the same size with their sign kept.
  EXPECT_EQ(gIsomerList[0].code, 50000 + 99999 - 50);
  EXPECT_EQ(gIsomerList[0].value1, 99999);
  EXPECT_EQ(gIsomerList[0].value2, -99999);
  std::filesystem::remove(folder_ / "bin/isomers.txt");
  // A folder of the same name can exist but is no regular file; it must empty the list left by the
  // first reading.
  std::filesystem::create_directory(folder_ / "bin/isomers.txt");
  ReadIsomerList();
  EXPECT_EQ(gIsomerCount, 0);
}

TEST_F(IsomerListTest, KeepsAllFiveHundredEntriesOfALongerListAndSaysSo) {
  std::string text = "xyz,1\n\n";  // no nucleus and a blank line: no entry
  for (int i = 0; i < 600; ++i) text += "100Sn," + std::to_string(i) + "\n";
  WriteList(text);
  // The cast is unchecked, so the test program must have installed a RecordingUserChannel as the
  // user channel.
  auto& user = static_cast<RecordingUserChannel&>(User());
  user.Clear();
  ReadIsomerList();
  EXPECT_EQ(gIsomerCount, kIsomerListSize);
  EXPECT_EQ(gIsomerList[0].value1, 0);
  EXPECT_EQ(gIsomerList[kIsomerListSize - 1].value1, kIsomerListSize - 1);
  ASSERT_EQ(user.Messages().size(), 1u);
  EXPECT_EQ(user.Messages()[0].text, (folder_ / "bin/isomers.txt") +
                                         "\nLine 1 cannot be read: it was skipped.\nLine 503 and those after it were "
                                         "not read: the table has no room for more entries.\nThe entries of the "
                                         "other lines are used.");
  user.Clear();
}

TEST_F(IsomerListTest, AMissingFileLeavesTheListEmpty) {
  // Leftovers of an earlier reading are put in by hand, to show that a missing file clears both
  // the count and the entries.
  gIsomerCount = 4;
  gIsomerList[0].code = 1;
  ReadIsomerList();
  EXPECT_EQ(gIsomerCount, 0);
  EXPECT_EQ(gIsomerList[0].code, 0);
}

// Rewritten by another program, its modification time put back, then deleted:
// each change is read where the next command begins, as a new process reads it.
TEST_F(IsomerListTest, TheFileReadIsFollowed) {
  WriteList("132Sn,1,2\n");
  ReadIsomerList();
  // This call takes up changes in the other tables, so the result of the next one concerns the
  // isomer list alone.
  FollowTableFiles();  // the other tables of this folder read
  const auto time = std::filesystem::last_write_time(folder_ / "bin/isomers.txt");
  WriteList("178Hf,7,3\n");
  // The new text is as long as the old one and the time is put back, so neither size nor
  // modification time gives the change away.
  std::filesystem::last_write_time(folder_ / "bin/isomers.txt", time);
  // False although the list was read again, as the checks below show: the result tells of tables
  // that enter a figure, not of each reading.
  EXPECT_FALSE(FollowTableFiles()) << "the list enters no figure";
  ASSERT_EQ(gIsomerCount, 1);
  EXPECT_EQ(gIsomerList[0].code, 72106);
  EXPECT_EQ(gIsomerList[0].value2, 3);
  std::filesystem::remove(folder_ / "bin/isomers.txt");
  FollowTableFiles();
  EXPECT_EQ(gIsomerCount, 0);
}

// Every line of a mutated list gives at most one entry (up to the list's
// size), with numbers of a nucleus text's range.
TEST_F(IsomerListTest, MutatedListsGiveAtMostOneBoundedEntryPerLine) {
  const std::string sound = "132Sn,1,2\n178Hf,7\n94Ag\n12C6,3,4\n2H,1\n";
  for (const std::string& text : testing::MutatedInputs(sound, 1000)) {
    WriteList(text);
    ReadIsomerList();
    std::istringstream lines(text);
    int expected = 0;
    // getline also counts a last line without an end, which may hold an entry, so the limit is not
    // too low for such texts.
    for (std::string line; std::getline(lines, line);) ++expected;
    ASSERT_LE(gIsomerCount, std::min(expected, kIsomerListSize)) << text;
    for (int i = 0; i < gIsomerCount; ++i) {
      ASSERT_LT(std::abs(gIsomerList[i].code), 300000) << text;
      ASSERT_LE(std::abs(gIsomerList[i].value1), 99999) << text;
      ASSERT_LE(std::abs(gIsomerList[i].value2), 99999) << text;
    }
  }
}

}  // namespace
}  // namespace zefa
