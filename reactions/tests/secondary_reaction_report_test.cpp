/*
 * Writes the contribution report into a temporary work directory and compares the text read back
 * with the expected lines. No calculation runs: the table comes from the rows each test passes in,
 * while the summary at the end comes from the curves of the selected nucleus, filled here with
 * fixed exit values. The date line is taken out before the comparison and its form is checked
 * separately. The last test puts an obstacle in the file's place and looks at what the user is
 * told.
 */
#include "reactions/secondary_reaction_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "platform/system/user_channel.h"
#include "reactions/tests/secondary_reaction_fixture.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::SecondaryReactionFixture;

const std::string kSeparator(76, '=');

// Runs each test with a fresh work directory, where the report goes.
class SecondaryReactionReport : public SecondaryReactionFixture {
 protected:
  void SetUp() override {
    SecondaryReactionFixture::SetUp();
    savedWorkDirectory_ = gPaths[kWorkDirectoryPath];
    gPaths[kWorkDirectoryPath] = folder_.Path();
    // The selected nucleus at the exit: total, primary, secondary, lost, without corrections.
    const double exit[] = {2.5e-3, 2e-3, 5e-4, 1e-4, 2.2e-3};
    // The base SetUp must have run, since it creates these curves. It makes them with 16 / 2 = 8
    // steps, so point 8 is the last one, the exit.
    for (int c = 0; c < kSecondaryTransmissionCount; ++c) gSecondaryTransmissions[0][c]->SetValue(8, exit[c]);
  }
  void TearDown() override {
    gPaths[kWorkDirectoryPath] = savedWorkDirectory_;
    SecondaryReactionFixture::TearDown();
  }

  // The report's lines without the date line.
  std::vector<std::string> ReportLines() const {
    // The date line changes from run to run, so it is dropped to keep the rest comparable as fixed
    // text. rfind with position 0 matches only at the start of a line.
    std::istringstream text(folder_.Read("contribution.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
      if (line.rfind("Date : ", 0) != 0) lines.push_back(line);
    return lines;
  }

  testing::TempFolder folder_;
  std::string savedWorkDirectory_;
};

TEST_F(SecondaryReactionReport, ListsTheContributingNuclei) {
  // Fields in order: Z, N, contribution A, output B, output C, relation. The beam and the selected
  // nucleus both have a contribution of 0 and get no row.
  const std::vector<SecondaryReactionRow> rows = {
      {18, 22, 0, 0.9, 1, 1.1},             // the beam: no row
      {18, 21, 1e-4, 3e-3, 2e-3, 1.0},      // relation exactly 1
      {17, 22, 2e-5, 1e-3, 0, 3.0},         // nothing without corrections
      {17, 21, 0, 2.5e-3, 2.2e-3, 1.25},    // the selected nucleus itself: no contribution
      {16, 21, 3e-6, 4e-4, 5e-101, 10000},  // tiny thin-target yield, relation 10000
  };
  ASSERT_TRUE(WriteSecondaryReactionReport(rows));
  // Worked numbers: 39Ar has B/C = 3e-3 / 2e-3 = 1.5, and 37S has 4e-4 / 5e-101 = 8e+96. With C =
  // 0, 39Cl shows dots for B/C and also for the relation, although 3.0 was passed in. In the
  // summary B/C is 2.5e-3 / 2.2e-3 = 1.14 and total over primary is 2.5e-3 / 2e-3 = 1.25. The
  // NP=64 of the heading is not the fixture's 16 secondary-reaction points.
  const std::vector<std::string> expected = {
      "   ZEFA CALCULATIONS  Version 11.2.122",
      "",
      "",
      "    Projectile : 40Ar18+ at 100 MeV/u",
      "    Target     : Be Thickness : 100    mg/cm2 (540.541 microns)",
      "    Settings calculated on 38Cl",
      "    Methods: EPAX Cross Section=3     NP=64",
      "",
      "",
      kSeparator,
      "          CONTRIBUTION OF SECONDARY REACTIONS  in output of 38Cl",
      "",
      kSeparator,
      "     |   |   |      A      |      B     |      C     |    B/C   | relation |",
      " A El| Z | N |contribution | fragment   |   output   |          |  TOTAL / |",
      "     |   |   |from fragment|output with |  without   |          |  PRIMARY |",
      "     |   |   | into  38Cl  |second.react|corrections |          |   after  |",
      "     |   |   | w/out loss  |   & loss   |   & loss   |          |  target  |",
      kSeparator,
      " 39Ar| 18| 21|   1.00e-04  |   3.00e-03 |  2.00e-03  |      1.5 |    1.000 |",
      " 39Cl| 17| 22|   2.00e-05  |   1.00e-03 |         0  |    ..    |    ..    |",
      " 37 S| 16| 21|   3.00e-06  |   4.00e-04 |  5.0e-101  |    8e+96 | 1.00e+04 |",
      kSeparator,
      "",
      " Characteristics of fragment output ( 38Cl) after target",
      "",
      "Total output                2.50e-03",
      "Primary fragments output    2.00e-03",
      "Secondary fragments output  5.00e-04",
      "Lost fragments              1.00e-04",
      "Output without corrections  2.20e-03",
      "B/C                         1.14e+00",
      "Totat Output/ Primary       1.25e+00",
  };
  EXPECT_EQ(ReportLines(), expected);
  // ReportLines hides the date line, so its form is matched on the raw text, with the blank line
  // on either side. An hour below ten is padded with a space.
  const std::regex dateLine(R"(\n\nDate : \d{1,2}/\d{1,2}/\d{4}    Time : [ \d]\d:\d\d:\d\d\n\n)");
  EXPECT_TRUE(std::regex_search(folder_.Read("contribution.txt"), dateLine));
}

TEST_F(SecondaryReactionReport, RatiosOfNothingAreAbsentAndNoRowIsEmpty) {
  // Zero exit values make both denominators of the summary zero; the quotients then print as
  // -7.77e+02.
  for (int c = 0; c < kSecondaryTransmissionCount; ++c) gSecondaryTransmissions[0][c]->SetValue(8, 0);
  const std::vector<SecondaryReactionRow> rows = {{18, 22, 0, 1, 1, 1}, {17, 21, 0, 0, 0, 0}};
  ASSERT_TRUE(WriteSecondaryReactionReport(rows));
  const std::vector<std::string> lines = ReportLines();
  ASSERT_GE(lines.size(), 22u);
  EXPECT_EQ(lines[18], kSeparator);
  EXPECT_EQ(lines[19], kSeparator);
  EXPECT_EQ(lines[lines.size() - 2], "B/C                         -7.77e+02");
  EXPECT_EQ(lines.back(), "Totat Output/ Primary       -7.77e+02");
}

TEST_F(SecondaryReactionReport, GoesToTheWorkDirectory) {
  // Compared as paths, element by element, so a different number of separators does not matter.
  EXPECT_EQ(std::filesystem::path(SecondaryReactionReportPath()), std::filesystem::path(folder_.Path()) / "contribution.txt");
  ASSERT_TRUE(WriteSecondaryReactionReport({}));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "contribution.txt"));
}

TEST_F(SecondaryReactionReport, AFileThatCannotBeWrittenIsReported) {
  // A directory under the report's name makes opening the file for writing fail without relying on
  // access rights.
  std::filesystem::create_directory(folder_ / "contribution.txt");
  for (uint8_t unattended : {0, 1}) {
    SCOPED_TRACE(unattended);
    gUnattendedRun = unattended;
    auto channel = std::make_unique<RecordingUserChannel>();
    // The installed channel owns the recorder, so this reference is valid only until the previous
    // channel is put back; the checks have to come before that.
    RecordingUserChannel& recorded = *channel;
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    EXPECT_FALSE(WriteSecondaryReactionReport({}));
    ASSERT_EQ(recorded.StatusTexts().size(), 1u);
    EXPECT_NE(recorded.StatusTexts()[0].find("contribution.txt"), std::string::npos);
    // The status text appears in both modes, but the message only in an attended run.
    EXPECT_EQ(recorded.Messages().size(), unattended ? 0u : 1u);
    InstallUserChannel(std::move(previous));
  }
  gUnattendedRun = 0;
  // The failed write leaves what stood under that name in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "contribution.txt"));
}

}  // namespace
}  // namespace zefa
