// The plot commands of the started program over chart lines: each enabled,
// its plot-type dialog answered, its window opened; Cancel (Quit of the
// isotope-location dialog) opens none.

#include "commands/property_plot_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "commands/half_life_window.h"
#include "commands/nuclear_property_window.h"
#include "commands/systematics_plot.h"
#include "commands/transmission_characteristics.h"
#include "commands/transmission_characteristics_window.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/isotope_location_dialog.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// Runs menu commands on the started program and looks for the outcome among Qt's top-level
// widgets, because Command() reports only success and not the window it opened. A graph left from
// one command would be taken for the next one's, so the windows are deleted between commands.
// TearDown deletes what remains before the program fixture goes down.
class PropertyPlotCommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
  }
  void TearDown() override {
    DeleteGraphs();
    ProgramTest::TearDown();
  }
  // Returns the first graph found, in no promised order, so the result is clear only while at most
  // one is open.
  static TGraph* ShownGraph() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(w)) return graph;
    return nullptr;
  }
  // Asks for the list again after each deletion instead of walking one that holds deleted widgets.
  static void DeleteGraphs() {
    while (TGraph* graph = ShownGraph()) delete graph;
  }
};

TEST_F(PropertyPlotCommandsTest, EachCommandOpensItsWindowOnOk) {
  // This test arranges no answers to dialogs; the unattended flag stands in for them.
  const ScopedValue<uint8_t> unattended(gUnattendedRun, 1);
  const ScopedValue<int> kind(gLocalLineKind, static_cast<int>(kPlotIsotopes));
  const ScopedValue<int> axis(gLocalLineAxis, static_cast<int>(kAxisN));
  // First and last value are both 50, so the isotope lines come down to one: a single curve with
  // the note "Z=50".
  const ScopedValue<int> first(gLocalLineValue, 50), last(gLocalLineValue2, 50);
  const ScopedValue<int> twoDimensional(gTwoDimensionalPlot, 0);
  const struct {
    int id;
    std::string title;
  } cases[] = {
      {18911, "S~1n~"},
      {18942, PropertyPlotRowOf(31).title},
      {kCmHalfLifeChart, "T~1/2~ (sec)"},
      {18905, SystematicsRowOf(kSystematicsQgg).title},
      {18903, SystematicsRowOf(kSystematicsDBEsn).title},
      {30009, SystematicsRowOf(kSystematicsDBEsn18).title},
      {kCmTransmissionCharacteristics, TransmissionTitle(gTransmissionPlotCharacteristic)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(App().Frame()->IsCommandEnabled(c.id));
    ASSERT_TRUE(Window().Command(c.id));
    TGraph* graph = ShownGraph();
    // Ends the test before the null pointer is used.
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Title(), c.title);
    if (c.id == 18911) {
      EXPECT_EQ(graph->Plot(0).Curves().size(), 1u);
      EXPECT_STREQ(graph->GetNote(1), "Z=50");
    }
    DeleteGraphs();
  }
}

TEST_F(PropertyPlotCommandsTest, CancelOpensNoWindow) {
  for (int id : {18911, kCmHalfLifeChart, 18906, 8907, kCmTransmissionCharacteristics}) {
    SCOPED_TRACE(id);
    // Arranged before the command, which does not return until its modal dialog is closed.
    testing_support::WhenModalShows<ui::TPlotCS2Dlg>(
        [](ui::TPlotCS2Dlg& dialog) { testing_support::ClickControl(dialog, kIdCancel); });
    // True even though the dialog is cancelled: it means the command was handled, not that a
    // window opened.
    ASSERT_TRUE(Window().Command(id));
    EXPECT_EQ(ShownGraph(), nullptr);
  }
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(kCmIsotopeLocationChart));
  // This command asks through a dialog class of its own, so the answer above would not fit it.
  testing_support::WhenModalShows<ui::TKAVOisoDlg>(
      [](ui::TKAVOisoDlg& dialog) { testing_support::ClickControl(dialog, kIdCancel); });
  ASSERT_TRUE(Window().Command(kCmIsotopeLocationChart));
  EXPECT_EQ(ShownGraph(), nullptr);
}

}  // namespace
}  // namespace zefa
