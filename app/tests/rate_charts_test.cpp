// Rate plots from the installation's rate files.

#include "app/rate_charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "foundation/chart_tables.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/ui/command_target.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Every test gets its own temporary program folder, with an empty bin/rates inside it, so a rate
// file exists only if the test writes it.
class RateChartsTest : public ::testing::Test {
 protected:
  RateChartsTest() : programDir_(gProgramDir, folder_.Path() + "/") {
    std::filesystem::create_directories(folder_ / "bin/rates");
    AllocateChartTables();
  }
  void WriteRates(const char* name, const std::string& lines) { folder_.Write(std::string("bin/rates/") + name, lines); }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  // Must stay declared before programDir_, whose initializer reads folder_.Path(): members are
  // built in the order of declaration.
  testing::TempFolder folder_;
  ScopedValue<std::string> programDir_;
  testing_support::ScriptedUser user_;
  QWidget owner_;
};

TEST_F(RateChartsTest, OneNucleusGivesCellSizedRanges) {
  WriteRates("VOTH_rate.cs", "! rates\n50 82 1.5e3\n");
  // The graph is deleted at the end of the test body, while owner_, a fixture member, still
  // exists.
  std::unique_ptr<TGraph> graph(PlotRateChart(&owner_, 0, false));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Mode(), kPlotChart);
  EXPECT_EQ(graph->Title(), "VOTH PAC rates");
  const TMyPlot& plot = graph->Plot(0);
  // The file line gives Z, N and the rate, and N runs along x. With a single nucleus the lowest
  // and highest N coincide, so the range is widened by 0.6 on both sides: 82 gives 81.4 to 82.6,
  // and Z = 50 gives 49.4 to 50.6 on y.
  EXPECT_NEAR(plot.HomeX().low, 81.4, 1e-12);
  EXPECT_NEAR(plot.HomeX().high, 82.6, 1e-12);
  EXPECT_NEAR(plot.HomeY().low, 49.4, 1e-12);
  EXPECT_NEAR(plot.HomeY().high, 50.6, 1e-12);
  EXPECT_EQ(plot.Unit(), "pps");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RateChartsTest, ManyNucleiRender) {
  std::string lines;
  // Rates peak at 1e6 for N = Z + 19 and fall tenfold for every two neutrons away from it, down to
  // about 3.2 at both ends of a row. Dividing by 2.0 keeps the half steps.
  for (int Z = 40; Z <= 52; ++Z)
    for (int N = Z + 8; N <= Z + 30; ++N) lines += Format("%d %d %g\n", Z, N, std::pow(10.0, 6 - std::abs(N - Z - 19) / 2.0));
  WriteRates("KAVO_rate108.cs", lines);
  std::unique_ptr<TGraph> graph(PlotRateChart(&owner_, 1, false));
  ASSERT_NE(graph, nullptr);
  graph->showNormal();
  graph->resize(900, 700);
  testing_support::SaveRenderings(*graph, "rate_chart");
  EXPECT_EQ(graph->Plot(0).Cells().size(), 13u * 23u);
}

TEST_F(RateChartsTest, MissingEmptyAndUnreadableFilesAreReported) {
  const std::string rates = folder_ / "bin/rates/";
  struct Case {
    int index;
    bool beams;
    const char* rateLines;  // null: no rate file
    // Title, line break and full path of the file at fault. The parentheses in the rows below make
    // the right-hand operand a std::string before the title is joined to it.
    std::string text;
    std::string caption;
  } cases[] = {
      {0, false, nullptr, kRateDataSets[0].title + ("\n" + rates) + "VOTH_rate.cs", "File is absent!"},
      {2, false, "! nothing but comments\n", "KAVO rates (v.1.07)\n" + rates + "KAVO_rate107.cs",
       "No data in the file!!"},
      {4, true, "50 82 10\n", kRateDataSets[4].title + ("\n" + rates) + "KAVO_rate108a.iso", "Can't open ISO-file!"},
  };
  for (const Case& c : cases) {
    user_.Channel().Clear();
    // The last case needs a valid rate file, so that the failure comes from the state file, which
    // is never written.
    if (c.rateLines != nullptr) WriteRates(kRateDataSets[c.index].rateFile, c.rateLines);
    EXPECT_EQ(PlotRateChart(&owner_, c.index, c.beams), nullptr) << c.caption;
    ASSERT_EQ(Messages().size(), 1u) << c.caption;
    EXPECT_EQ(Messages()[0].text, c.text);
    EXPECT_EQ(Messages()[0].caption, c.caption);
    // Masked, because the style may carry other bits besides the icon.
    EXPECT_EQ(Messages()[0].style & mb::kIconError, mb::kIconError);
  }
}

TEST_F(RateChartsTest, BeamsUseTheStateFileAndTheIsolSetIsAlwaysRates) {
  WriteRates("ISOL_rate.cs", "50 82 10\n");
  // Beams are asked for, but no state file exists for this set; a plain rate chart without any
  // message shows that the request is ignored here.
  std::unique_ptr<TGraph> isol(PlotRateChart(&owner_, 3, true));
  ASSERT_NE(isol, nullptr);
  EXPECT_EQ(isol->Mode(), kPlotChart);
  EXPECT_EQ(isol->Variant(), 1);

  WriteRates("VOTH_rate.cs", "50 82 10\n");
  std::string table;
  for (int line = 0; line < 201; ++line) table += std::string(501, '0') + "\n";
  WriteRates("VOTH_rate.iso", table);
  std::unique_ptr<TGraph> beams(PlotRateChart(&owner_, 0, true));
  ASSERT_NE(beams, nullptr);
  EXPECT_EQ(beams->Mode(), kPlotClassChart);
  EXPECT_EQ(beams->Variant(), 2);
  // Covers both plots, as the channel is not cleared between them.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RateChartsTest, CommandsPlotTheirDataSets) {
  ui::CommandTarget commands;
  BindRateChartCommands(commands, &owner_);
  // No rate file is written, so reaching the plotting code shows as exactly one "File is absent!"
  // message, and the command still counts as handled.
  for (int id : {26220, 26221, 26223, 26235, 26236, 26225, 26237, 26238, 26224, 26226, 26230}) {
    user_.Channel().Clear();
    EXPECT_TRUE(commands.Command(id)) << id;
    ASSERT_EQ(Messages().size(), 1u) << id;
    EXPECT_EQ(Messages()[0].caption, "File is absent!") << id;
  }
}

}  // namespace
}  // namespace zefa
