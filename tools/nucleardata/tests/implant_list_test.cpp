/*
 * Checks how implant lists are parsed from text lines, summed from a file and written back from a
 * radiation model. Reading and writing both leave the total rate in a global, and a failed read
 * returns -1 and reports through the user channel, which the tests swap for a recording one.
 */
#include "tools/nucleardata/implant_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"

namespace zefa {
namespace {

TEST(ImplantList, RowsFollowTheColumnRules) {
  struct Case {
    // Blanks, commas and tabs separate the columns, and text after "!" is dropped. Z and N may not
    // exceed 200, Z = 0 is refused, and so is a rate that is negative or not finite, such as
    // 1e400, which overflows a double.
    const char* line;
    bool counted;
    ImplantRow row;
  };
  const std::vector<Case> cases = {
      {"20 20 5e3", true, {20, 20, 5e3}},
      {"20,21,\t1.5e2 ! a comment", true, {20, 21, 150}},
      {"150 30 1e3", true, {150, 30, 1e3}},
      {"! 20 20 5e3", false, {}},
      {"; Z\tN\tRate", false, {}},
      {"20 20 -5", false, {}},
      {"20 20 Infinity", false, {}},
      {"20 20 nan", false, {}},
      {"20 20 1e400", false, {}},
      {"0 20 5", false, {}},
      {"201 20 5", false, {}},
      {"20 201 5", false, {}},
      {"20 20", false, {}},
      {"x 20 5", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const auto row = ParseImplantRow(c.line);
    ASSERT_EQ(row.has_value(), c.counted) << c.line;
    if (!row) continue;
    EXPECT_EQ(row->Z, c.row.Z);
    EXPECT_EQ(row->N, c.row.N);
    EXPECT_EQ(row->rate, c.row.rate);
  }
}

// Rates each finite whose sum is not: the list is refused and the total kept.
TEST(ImplantList, ATotalRateBeyondTheDoublesIsRefused) {
  testing::TempFolder folder;
  // A marker value, so that an overwritten total would show.
  gImplantListTotalRate = 42;
  auto kept = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  // The sum 2e308 exceeds the largest double, about 1.8e308.
  const std::string path = folder.Write("huge.radlist", "20 20 1e308\n20 21 1e308\n");
  EXPECT_EQ(ReadImplantList(path), -1);
  EXPECT_EQ(gImplantListTotalRate, 42);
  EXPECT_EQ(static_cast<RecordingUserChannel&>(User()).Messages().at(0).text,
            path + ": the total rate is out of range.");
  InstallUserChannel(std::move(kept));
}

TEST(ImplantList, ReadingCountsRowsAndSumsRatesOrNamesTheMissingFile) {
  testing::TempFolder folder;
  // The row with Z = 0 is skipped without failing the file, leaving two rows and 5e3 + 1e3 = 6e3.
  // Both kinds of line end occur in the text.
  const std::string path = folder.Write("beam.radlist", "; Z\tN\tRate\r\n20\t20\t5e3\r\n0 20 4\n150 30 1e3\n");
  EXPECT_EQ(ReadImplantList(path), 2);
  EXPECT_EQ(gImplantListTotalRate, 6e3);

  auto recording = std::make_unique<RecordingUserChannel>();
  // Ownership moves to the channel in the next line, so this pointer is good just while the
  // recorder stays installed.
  auto* user = recording.get();
  auto kept = InstallUserChannel(std::move(recording));
  EXPECT_EQ(ReadImplantList(folder / "gone.radlist"), -1);
  ASSERT_EQ(user->Messages().size(), 1u);
  EXPECT_EQ(user->Messages()[0].text, folder / "gone.radlist");
  EXPECT_EQ(user->Messages()[0].caption, "File open error!");
  InstallUserChannel(std::move(kept));
}

using ImplantListWriting = testing_fixtures::RadiationChartTest;

TEST_F(ImplantListWriting, ListsTheNuclidesWithARateInModelOrder) {
  AddNuclide(20, 20, 1);
  AddNuclide(20, 21, 3, 10);
  AddNuclide(50, 82, 3, 40);
  const Radiation model;
  // Rates run parallel to the nuclides in the order added; the middle one is 0 and gets no line.
  const std::vector<double> rates = {1234.5, 0, 2e10};
  EXPECT_EQ(ImplantListText(model, rates), "; Z\tN\tRate\n20\t20\t1.2345e+03\n50\t82\t2.0000e+10\n");
  EXPECT_EQ(gImplantListRows, 2);
  EXPECT_EQ(gImplantListTotalRate, 2e10 + 1234.5);
}

}  // namespace
}  // namespace zefa
