// The half-life window on the installed data: the curves of the compilation
// asked in the plot-type dialog, and the rate chart on fixture rate and
// ISOLIST files (its fixed span, a missing rate file told and drawn all the
// same, a missing ISOLIST told and nothing drawn).

#include "commands/half_life_window.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "data/tests/installed_data.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/data_base_plot_choice.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/dialogs/isotope_location_dialog.h"

namespace zefa {
namespace {

using testing::InstalledData;

// Drives the half-life plotting commands against a temporary program folder and checks the
// returned window and the messages the user would have seen. The fixture points the global program
// folder at the temporary one and zeroes the two-dimensional flag, and its scoped members put both
// back afterwards. Tests of the rate chart first write the rate and ISOLIST fixtures, then call
// the command and read the plot, its notes and the recorded messages. The curve tests preset the
// globals that hold the line and data-set choices instead of writing files.
class HalfLifeWindowTest : public InstalledData {
 protected:
  HalfLifeWindowTest() : programDir_(gProgramDir, folder_.Path() + "/"), twoDimensional_(gTwoDimensionalPlot, 0) {
    std::filesystem::create_directories(folder_ / "bin/rates");
  }
  void WriteRates() { folder_.Write("bin/rates/KAVO_rate108.cs", "! rates\n50 90 1\n"); }
  void WriteIsolist() {
    // Writes 19 quoted state names, each with the value 255; the chart test expects one colour
    // class for each of these lines.
    std::string classes;
    for (int state = 1; state <= 19; ++state) classes += "\"state " + std::to_string(state) + "\" 255\n";
    // The folder's Write takes a path relative to the folder, so the folder path and the one slash
    // after it are cut off. This works only while the global program folder points into the
    // temporary folder, as the constructor arranges.
    folder_.Write(RateIsolistPath().substr(folder_.Path().size() + 1), classes);
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  // Must stay declared before programDir_: members are initialised in declaration order, and the
  // constructor builds the new program path from this folder. Destruction runs in reverse, so the
  // global path is restored before the folder object goes.
  testing::TempFolder folder_;
  ScopedValue<std::string> programDir_;
  ScopedValue<int> twoDimensional_;
  testing_support::ScriptedUser user_;
  QWidget owner_;
};

TEST_F(HalfLifeWindowTest, RateChartSpansTheIsotonesUpToZ93) {
  WriteRates();
  WriteIsolist();
  // The 2.5 and the 3 come back in note 2 as the days to run and the minimum number of events.
  std::unique_ptr<TGraph> graph(PlotHalfLifeChart(&owner_, kHalfLifeRates, 2.5, 3));
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(Messages().empty());
  // The fixture set this flag to 0, so the 1 comes from the chart command.
  EXPECT_EQ(gTwoDimensionalPlot, 1);
  const TMyPlot& plot = graph->Plot(0);
  EXPECT_EQ(plot.Mode(), kPlotClassChart);
  // The limits lie 0.4 outside whole numbers: 0 - 0.4 = -0.4, 130 + 0.4 = 130.4 and 93 + 0.4 =
  // 93.4. The rate fixture has a single data row, so the span cannot have been fitted to the data.
  EXPECT_DOUBLE_EQ(plot.HomeX().low, -0.4);
  EXPECT_DOUBLE_EQ(plot.HomeX().high, 130.4);
  EXPECT_DOUBLE_EQ(plot.HomeY().high, 93.4);
  EXPECT_EQ(plot.ColourClasses().size(), 19u);
  EXPECT_EQ(graph->Title(), "T~1/2~ (sec)  (compilation)");
  EXPECT_STREQ(graph->GetNote(2),
               "for \"new\" isotopes    ==>    Number of days to run: 2.5;     Minimum number of events: 3");
  EXPECT_NE(std::string(graph->GetNote(0)).find("KAVO_rate108.cs"), std::string::npos);
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "half_life_rate_chart");
}

TEST_F(HalfLifeWindowTest, MissingRateFileIsToldAndMissingIsolistEndsTheCommand) {
  // The first two flags say which fixture files exist, the third whether a window is expected. The
  // table is built inside the test body, after the fixture has moved the program folder, so
  // RateIsolistPath() yields the temporary path that the message caption must show.
  const struct {
    bool rates, isolist, drawn;
    std::string text, caption;
  } cases[] = {
      {false, true, true, "Rate file is absent!", "No file!"},
      {true, false, false, "Can't open ISOLIST-file!", RateIsolistPath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts each case with an empty rates folder. The first case writes an ISOLIST, and the
    // second would find it and draw if it were still there.
    std::filesystem::remove_all(folder_ / "bin/rates");
    std::filesystem::create_directories(folder_ / "bin/rates");
    if (c.rates) WriteRates();
    if (c.isolist) WriteIsolist();
    // The channel collects messages across calls; clearing it lets the count of one below refer to
    // this case alone.
    user_.Channel().Clear();
    std::unique_ptr<TGraph> graph(PlotHalfLifeChart(&owner_, kHalfLifeRates, 1, 1));
    EXPECT_EQ(graph != nullptr, c.drawn);
    // Stops the test before Messages()[0] is read from an empty list.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, c.text);
    EXPECT_EQ(Messages()[0].caption, c.caption);
  }
}

TEST_F(HalfLifeWindowTest, IsotopeLocationChartTakesTheAskedDaysAndEvents) {
  WriteRates();
  WriteIsolist();
  // The starting values 1 and 1 differ from the typed 2.5 and 4, so the note checked below can
  // show the typed numbers only if the dialog's input reached the chart.
  const ScopedValue<double> days(ui::gIsotopeLocationDays, 1.0);
  const ScopedValue<int> events(ui::gIsotopeLocationMinEvents, 1);
  for (const bool ok : {false, true}) {
    // Has to be installed before the command runs, because the command does not return until its
    // modal dialog is closed. The same text is typed in both rounds, so the button alone decides
    // between a null result and a chart.
    testing_support::WhenModalShows<ui::TKAVOisoDlg>([ok](ui::TKAVOisoDlg& dialog) {
      testing_support::TypeInto(dialog, ui::kIsotopeLocationDaysEdit, "2.5");
      testing_support::TypeInto(dialog, ui::kIsotopeLocationEventsEdit, "4");
      testing_support::ClickControl(dialog, ok ? kIdOk : kIdCancel);
    });
    std::unique_ptr<TGraph> graph(CmIsotopeLocationChart(&owner_));
    ASSERT_EQ(graph != nullptr, ok);
    if (ok) {
      EXPECT_NE(std::string(graph->GetNote(2)).find("run: 2.5;     Minimum number of events: 4"), std::string::npos);
    }
  }
}

TEST_F(HalfLifeWindowTest, AskedCompilationOfAllModesOnALogarithmicAxis) {
  // No dialog handler is installed in this test; with the unattended flag set, the choices come
  // from the globals preset below.
  const ScopedValue<uint8_t> unattended(gUnattendedRun, 1);
  const ScopedValue<int> kind(gLocalLineKind, static_cast<int>(kPlotIsotopes));
  const ScopedValue<int> axis(gLocalLineAxis, static_cast<int>(kAxisN));
  // First and last are both 50, which asks for one line only, so the four curves expected below
  // cannot stem from four different line values.
  const ScopedValue<int> first(gLocalLineValue, 50), last(gLocalLineValue2, 50);
  const ScopedValue<DataBasePlotMemory> memory(gDataBasePlotMemory[kHalfLifeDataBasePlot], {1, 0, 4, 0, 0});
  std::unique_ptr<TGraph> graph(PlotHalfLifeChart(&owner_, kHalfLifeAsked, 1, 1));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "T~1/2~ (sec)  (compilation)");
  const TMyPlot& plot = graph->Plot(0);
  // Guards the reads of curves 0 and 2 below.
  ASSERT_EQ(plot.Curves().size(), 4u);
  EXPECT_NE(plot.Curves()[0].yErrors, nullptr);
  EXPECT_EQ(plot.Curves()[2].name, "Compilation");
  EXPECT_TRUE(plot.YLog());
  EXPECT_STREQ(graph->GetNote(0), "<All methods>");
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "half_life_curves");
}

TEST_F(HalfLifeWindowTest, ModelsOfTheDecayCalculators) {
  const ScopedValue<uint8_t> unattended(gUnattendedRun, 1);
  const ScopedValue<int> kind(gLocalLineKind, static_cast<int>(kPlotIsotopes));
  const ScopedValue<int> axis(gLocalLineAxis, static_cast<int>(kAxisN));
  const ScopedValue<int> first(gLocalLineValue, 92), last(gLocalLineValue2, 92);
  // The source is used twice: it picks the remembered-choice slot to preset and it is the argument
  // of the plot call. Cases whose title speaks of a difference expect a single curve, since two
  // models are merged into one.
  const struct {
    int source;
    DataBasePlotMemory choice;
    std::string title;
    std::size_t curves;
    const char* notePart;  // of note 2, or note 0 with a difference
    int drawMethod;
  } cases[] = {
      {kAlphaDecayModels, {0, 5, 1, 0, 0}, "Alpha decay half-life", 5, "", kDrawHorizontalHistogram},
      {kFissionModels, {0, 6, 1, 0, 0}, "Spontaneous fission half-life", 6, "Fission Barrier model : ", kDrawTwoPoint},
      {kFissionModels, {1, 0, 5, 0, 0}, "Spontaneous fission half-life  (difference between models)", 1,
       "Fission Barrier model : ", kDrawTwoPoint},
      {kAlphaDecayModels, {1, 1, 2, 0, 0}, "Alpha decay half-life  (difference between models)", 1, "sigma=",
       kDrawHorizontalHistogram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Scoped to the loop body, so a slot is restored before the next case; both sources occur
    // twice in the table.
    const ScopedValue<DataBasePlotMemory> memory(gDataBasePlotMemory[c.source], c.choice);
    std::unique_ptr<TGraph> graph(PlotAskedHalfLives(&owner_, c.source));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Title(), c.title);
    const TMyPlot& plot = graph->Plot(0);
    EXPECT_EQ(plot.Curves().size(), c.curves);
    EXPECT_EQ(plot.DrawMethod(), c.drawMethod);
    EXPECT_TRUE(plot.YLog());
    // The axis title uses the window title up to the first double space: "Alpha decay half-life
    // (difference between models)" gives "Alpha decay half-life, sec". Without a double space,
    // find returns npos and substr keeps the whole title.
    EXPECT_EQ(plot.YTitle(), std::string(c.title.substr(0, c.title.find("  "))) + ", sec");
    EXPECT_EQ(plot.Curves()[0].yErrors, nullptr);
    // The note pointer may be null, and a std::string must not be built from null, hence the empty
    // fallback. An empty notePart is found in any string, so the first case puts no demand on the
    // note.
    const char* note = graph->GetNote(2);
    EXPECT_NE(std::string(note ? note : "").find(c.notePart), std::string::npos) << c.notePart;
    // Compares addresses, which works because c is a reference into the array; only the six-curve
    // fission case is rendered.
    if (&c == &cases[1]) {
      graph->resize(1000, 800);
      testing_support::SaveRenderings(*graph, "fission_model_half_lives");
    }
  }
}

}  // namespace
}  // namespace zefa
