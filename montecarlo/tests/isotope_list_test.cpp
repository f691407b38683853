/*
 * Checks the isotope list files of the Monte Carlo: ReadIsotopeList turns lines of Z, N, reaction
 * and charge states into entries of gAuxResults, and WriteIsotopeList saves the nuclei of gResults
 * in the same format. The fixture sets the number of charge-state stages before a file is read.
 * The outcome shows in the report's code and text lines, in the list up to gLastAuxResultIndex,
 * and in the messages to the user, which a recording channel catches. FollowTableFiles brings the
 * list up to date when the chosen file changes on disk.
 */
#include "montecarlo/isotope_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tests/registry_fixture.h"
#include "foundation/followed_table_files.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"
#include "testing/refused_files.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// A line of target and stripper with `stages` charge-state stages; user
// messages recorded.
class IsotopeListTest : public testing_fixtures::RegistryLineTest {
 protected:
  void SetUp() override {
    RegistryLineTest::SetUp();
    previous_ = InstallUserChannel(std::make_unique<RecordingUserChannel>());
    SetStages(1);
  }
  // Undoes SetUp in reverse: the former channel goes back before the base fixture is torn down,
  // and the recording one is destroyed with its messages.
  void TearDown() override {
    InstallUserChannel(std::move(previous_));
    RegistryLineTest::TearDown();
  }
  static void SetStages(int stages) {
    // The vector's size is the number of stages, so it is set before the line is laid out.
    gOptions->ChargeStateElectrons.assign(stages, 0);
    LayOut();
  }
  // The cast holds only between SetUp and TearDown, while the recording channel is installed.
  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }
  // Drops earlier messages first, so that those a test looks at come from this read alone.
  IsotopeListReport Read(const std::string& contents) {
    Channel().Clear();
    return ReadIsotopeList(folder_.Write("list.listiso", contents));
  }
  static const Ccalc& Listed(int i) { return static_cast<const Ccalc&>(*gAuxResults[i]); }
  // Compares whole lines, so a total of 2 is not found in a line that says 20.
  static bool Reports(const IsotopeListReport& report, const std::string& line) {
    return std::find(report.lines.begin(), report.lines.end(), line) != report.lines.end();
  }

  testing::TempFolder folder_;
  std::unique_ptr<UserChannel> previous_;
};

// Comes with a line counted as trouble, whether its charge is left out or is above Z, as 21 is for
// Z 20.
constexpr const char* kTroubleText =
    "Number of charge states in file less the number of dispersive blocks in the current configuration!";
// The bare number is still taken as the reaction: 92 146 1 92 is a good line with mechanism 1, and
// this message comes besides.
constexpr const char* kNoLetterText = "For one of isotopes the reaction parameter was absent!";

TEST_F(IsotopeListTest, LinesOfOneStage) {
  struct Case {
    const char* line;
    int good, bad, trouble;
    int reaction;  // of the listed nucleus
    int q;
    const char* message;
  };
  // A line in trouble is still listed, with its charge set to Z; a bad one is not, which the
  // reaction -1 marks here. R11 is taken and R12 is bad, as are Z of 0 or 201 and N of 501.
  const Case cases[] = {
      {"20 28 R0 20", 1, 0, 0, 0, 20, nullptr},
      {"20 28 R0 20\r", 1, 0, 0, 0, 20, nullptr},  // CRLF
      {"20,28,R11,18 ; comment", 1, 0, 0, 11, 18, nullptr},
      {"20 28 R0 21", 0, 0, 1, 0, 20, kTroubleText},
      {"20 28 R0", 0, 0, 1, 0, 20, kTroubleText},
      {"92 146 1 92", 1, 0, 0, 1, 92, kNoLetterText},
      {"50 400 R9 50", 1, 0, 0, 9, 50, nullptr},
      {"20 28 R12", 0, 1, 0, -1, 0, nullptr},
      {"20 28 R9", 0, 0, 1, 9, 20, kTroubleText},
      {"201 0 R0", 0, 1, 0, -1, 0, nullptr},
      {"0 5 R0 1", 0, 1, 0, -1, 0, nullptr},
      {"50 501 R0", 0, 1, 0, -1, 0, nullptr},
      {"20 28 R", 0, 1, 0, -1, 0, nullptr},
      {"20", 0, 1, 0, -1, 0, nullptr},
      {"garbage", 0, 1, 0, -1, 0, nullptr},
  };
  for (const Case& c : cases) {
    const IsotopeListReport report = Read(std::string("; Z N R q\n") + c.line + "\n");
    // The code tells that the file could be read; it is 1 even when the only nucleus line is bad.
    ASSERT_EQ(report.code, 1) << c.line;
    // The header comment counts in the total, so one data line makes 2, but it is neither good,
    // bad nor trouble.
    EXPECT_TRUE(Reports(report, "Total:\t2")) << c.line;
    EXPECT_TRUE(Reports(report, "Good:\t" + std::to_string(c.good))) << c.line;
    EXPECT_TRUE(Reports(report, "Bad:\t" + std::to_string(c.bad))) << c.line;
    EXPECT_TRUE(Reports(report, "Trouble:\t" + std::to_string(c.trouble))) << c.line;
    const std::vector<RecordingUserChannel::Message>& messages = Channel().Messages();
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.line;
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].caption, "Check Isolist file!");
      EXPECT_EQ(messages[0].style, mb::kIconInformation);
    } else {
      EXPECT_TRUE(messages.empty()) << c.line;
    }
    if (c.reaction < 0) {
      EXPECT_EQ(gLastAuxResultIndex, -1) << c.line;
      continue;
    }
    // Index 0 in case after case shows that a read replaces the list instead of adding to it.
    ASSERT_EQ(gLastAuxResultIndex, 0) << c.line;
    EXPECT_EQ(Listed(0).GetMechanism(), c.reaction) << c.line;
    EXPECT_EQ(Listed(0).GetChargeState(0), c.q) << c.line;
  }
}

TEST_F(IsotopeListTest, LongAndBinaryLinesAreCountedBad) {
  std::string contents(5000, '9');
  contents += " 28 R0 20\n";
  // Leaving out the newline keeps the other byte values on one line. With the 5000 digits before
  // it that makes two bad lines, and the good one after them brings the total to 3.
  for (int c = 1; c < 256; ++c)
    if (c != '\n') contents += static_cast<char>(c);
  contents += "\n20 28 R0 20\n";
  const IsotopeListReport report = Read(contents);
  EXPECT_TRUE(Reports(report, "Total:\t3"));
  EXPECT_TRUE(Reports(report, "Good:\t1"));
  EXPECT_TRUE(Reports(report, "Bad:\t2"));
  EXPECT_EQ(gLastAuxResultIndex, 0);
}

TEST_F(IsotopeListTest, ReportNamesTheFileAndTheReactions) {
  const IsotopeListReport report = Read("20 28 R0 20\n92 146 R2 90\n18 20 R0 18\n");
  EXPECT_EQ(report.lines[1], "File: " + folder_ / "list.listiso");
  EXPECT_TRUE(Reports(report, Format("00__%s:\t2", gMechanismShortNames[0])));
  EXPECT_TRUE(Reports(report, Format("02__%s:\t1", gMechanismShortNames[2])));
  // A reaction that no nucleus has gets no line, not one with a count of 0.
  EXPECT_FALSE(Reports(report, Format("01__%s:\t0", gMechanismShortNames[1])));
}

TEST_F(IsotopeListTest, ARefusedFileIsReportedAndLeavesTheList) {
  Read("20 28 R0 20\n");
  // Holds when the path is refused with -1, the list is still the one nucleus read before, and a
  // single message names the path. The messages are cleared on entry because the check runs for
  // several paths in turn.
  const auto refusedAndKept = [this](const std::string& path) {
    Channel().Clear();
    const IsotopeListReport report = ReadIsotopeList(path);
    return report.code == -1 && gLastAuxResultIndex == 0 && Listed(0).GetZ() == 20 && Listed(0).GetN() == 28 &&
           Channel().Messages().size() == 1 && Channel().Messages()[0].text == path &&
           Channel().Messages()[0].caption == "File open error!";
  };
  EXPECT_TRUE(refusedAndKept(folder_ / "none.listiso"));
  const std::vector<std::string> taken =
      testing::FilesNotRefusedPromptly({{"isotope list", kIsotopeListFileLimit, refusedAndKept}});
  EXPECT_EQ(taken, std::vector<std::string>{});
}

TEST_F(IsotopeListTest, TheListKeepsItsFirst30000) {
  std::string contents;
  // Z runs over 1 to 200, N over 0 to 399 and the charge equals Z, so each line is good and only
  // the limit can shorten the list.
  for (int i = 0; i < 40000; ++i) contents += Format("%d %d R0 %d\n", 1 + i % 200, i % 400, 1 + i % 200);
  const IsotopeListReport report = Read(contents);
  EXPECT_TRUE(Reports(report, "Total:\t40000"));
  // Lines beyond the limit are still counted as good, so this number can exceed the entries
  // listed: 40000 against 30000.
  EXPECT_TRUE(Reports(report, "Good:\t40000"));
  EXPECT_EQ(gLastAuxResultIndex + 1, kIsotopeListLimit);
  EXPECT_EQ(Listed(29999).GetZ(), 1 + 29999 % 200);
}

TEST_F(IsotopeListTest, SavedRegistryReadsBack) {
  SetStages(2);
  // Covers mechanisms 0 to 11 with a second charge one to three below Z: i = 5 gives Z 25, N 38
  // and charges 25 and 22.
  for (int i = 0; i < 12; ++i) {
    Ccalc entry(20 + i, 28 + 2 * i);
    entry.SetMechanism(i);
    entry.SetChargeState(0, 20 + i);
    entry.SetChargeState(1, 19 + i - i % 3);
    testing_fixtures::Store(entry);
  }
  {
    Ccalc tin(50, 82);
    tin.SetMechanism(0);
    tin.SetChargeState(0, 50);
    tin.SetChargeState(1, 49);
    testing_fixtures::Store(tin);
  }
  const std::string path = folder_ / "saved.listiso";
  ASSERT_EQ(WriteIsotopeList(path), 13);
  const std::string text = folder_.Read("saved.listiso");
  // Thirteen nuclei and the header. The header opens with a semicolon, so the reader passes over
  // it as a comment.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
  EXPECT_TRUE(text.starts_with("; Z\tN\tReaction\tQ1\tQ2.. \n"));
  EXPECT_NE(text.find("\n50\t82\tR0\t50+\t49+\n"), std::string::npos);

  const IsotopeListReport report = ReadIsotopeList(path);
  EXPECT_TRUE(Reports(report, "Good:\t13"));
  ASSERT_EQ(gLastAuxResultIndex, 12);
  // Compared index by index: the list has to keep the registry's order as well as its nuclei, and
  // the plus sign written after a charge must not disturb the reading.
  for (int i = 0; i <= 12; ++i) {
    const Ccalc& saved = *gResults[i];
    const Ccalc& read = Listed(i);
    EXPECT_TRUE(read.IsSameNucleus(saved)) << i;
    EXPECT_EQ(read.GetMechanism(), saved.GetMechanism()) << i;
    EXPECT_EQ(read.GetChargeState(0), saved.GetChargeState(0)) << i;
    EXPECT_EQ(read.GetChargeState(1), saved.GetChargeState(1)) << i;
  }
}

TEST_F(IsotopeListTest, WritingSaysWhatItCannotDo) {
  // With an entry stored there is something to write, so -1 comes from the folder that does not
  // exist.
  testing_fixtures::Store(Ccalc(20, 28));
  Channel().Clear();
  EXPECT_EQ(WriteIsotopeList(folder_ / "no-folder/list.listiso"), -1);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "error: open file");
  EXPECT_EQ(Channel().Messages()[0].caption, "list.listiso");
}

// The chosen file rewritten on disk (to the same size), then deleted: where the
// next command begins the list is the file's, as choosing it again reads it,
// and no list once it cannot be read.
TEST_F(IsotopeListTest, TheChosenFileIsFollowed) {
  Read("20 28 R0 20\n");
  const ScopedValue<std::string> chosen(gMcIsotopeListFile, folder_ / "list.listiso");
  FollowTableFiles();  // the command after the choice
  // Both lines are 12 bytes long, so the file's size alone cannot show the change.
  folder_.Write("list.listiso", "16 26 R0 16\n");
  FollowTableFiles();
  ASSERT_EQ(gLastAuxResultIndex, 0);
  EXPECT_TRUE(Listed(0).IsSameNucleus(Celement(16, 26)));
  std::filesystem::remove(folder_ / "list.listiso");
  FollowTableFiles();
  // Unlike ReadIsotopeList on a refused path, which keeps the former list, following a chosen file
  // that is gone empties it.
  EXPECT_EQ(gLastAuxResultIndex, -1);
}

}  // namespace
}  // namespace zefa
