// Transmission characteristics on the started program with a small registry:
// the nuclei of the main mechanism, row 2 by nucleus over every reaction,
// lines without calculated nuclei, units, y ranges and the options put back.

#include "commands/transmission_characteristics.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/tests/program_fixture.h"
#include "commands/transmission_characteristics_window.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class TransmissionCharacteristicsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ClearResults();
    // Five nuclei of mechanism 0 with cross sections from 200 to 240 mb, followed by a single one
    // of mechanism 1 at N = 26. N = 25 stays empty, which leaves a gap for the chart test.
    for (int N = 20; N <= 24; ++N) Register(16, N, 0, 10.0 * N);
    Register(16, 26, 1, 5.0);
  }
  void TearDown() override {
    // The registry is global, so the entries must not outlive the test.
    ClearResults();
    ProgramTest::TearDown();
  }
  static void Register(int Z, int N, int mechanism, double crossSection) {
    // The entry is built and registered while the option holds the wanted mechanism; the old value
    // returns when the function ends.
    const ScopedValue<int> main(gOptions->MainMechanism, mechanism);
    Creglage setting(Z, N);
    setting.SetChargeStatesFromElectrons();
    Ccalc entry(setting);
    entry.SetResult(kSlotTargetCrossSection, crossSection);
    entry.SetResult(kSlotTotalTransmission, 0.5);
    entry.SetResult(kSlotIonProductionRate, 100);
    entry.SetResult(kSlotAllReactionsRate, 400);
    RegisterResult(entry);
  }
  static TransmissionRequest Sulphur(int row) {
    TransmissionRequest request;
    request.fixedKind = kAxisZ;
    request.axisKind = kAxisN;
    // Equal first and last values ask for one Z, hence at most one curve, with N along the axis.
    request.first = 16;
    request.last = 16;
    request.row = row;
    return request;
  }
};

TEST_F(TransmissionCharacteristicsTest, RowsOfTheMainMechanismAndRowTwoByNucleus) {
  // Row 2 works by nucleus and over every reaction whatever these two options say. They are set
  // here so that the checks after the plot can tell whether they were put back.
  gOptions->PlotChargeStates = 0;
  gOptions->PlotReaction = 1;
  const TransmissionPlotData crossSections = BuildTransmissionPlot(Sulphur(4));
  ASSERT_EQ(crossSections.curves.size(), 1u);
  const distribution& curve = crossSections.curves[0];
  EXPECT_DOUBLE_EQ(curve.GetXmin(), 20);
  // The axis ends at 24 because the entry at N = 26 belongs to another mechanism.
  EXPECT_DOUBLE_EQ(curve.GetXmax(), 24);
  // Index 2 counts from N = 20, so it is N = 22 with 10 * 22 = 220 mb.
  EXPECT_DOUBLE_EQ(curve.GetValue(2), 220.0);  // 38S
  EXPECT_EQ(crossSections.notes[2], "Z=16");
  EXPECT_EQ(crossSections.title.substr(0, 4), "[4] ");

  const TransmissionPlotData global = BuildTransmissionPlot(Sulphur(kGlobalIsotopeTransmissionRow));
  ASSERT_EQ(global.curves.size(), 1u);
  EXPECT_DOUBLE_EQ(global.curves[0].GetXmax(), 26);  // the fusion entry counts
  // Index 6 is N = 26, the entry that the cross section row left out.
  EXPECT_GT(global.curves[0].GetValue(6), 0);
  EXPECT_EQ(global.title, "[2] Global ISOTOPE transmission for all reactions [%]");
  EXPECT_EQ(gOptions->PlotChargeStates, 0);
  EXPECT_EQ(gOptions->PlotReaction, 1);

  TransmissionRequest tin = Sulphur(4);
  // No nucleus with Z = 50 is registered, and such a line gives no curve instead of an empty one.
  tin.first = tin.last = 50;
  EXPECT_TRUE(BuildTransmissionPlot(tin).curves.empty());
  tin.first = 10, tin.last = 20, tin.chart = true;
  const TransmissionPlotData chart = BuildTransmissionPlot(tin);
  // Only the five nuclei of the main mechanism get a cell, although the chart spans Z = 10 to 20.
  EXPECT_EQ(chart.cells.size(), 5u);
  EXPECT_EQ(chart.notes[2], "Z=10-20");
}

TEST_F(TransmissionCharacteristicsTest, UnitsAndRanges) {
  const struct {
    int row;
    const char* unit;
  } units[] = {{0, "pps"}, {1, "pps"}, {2, "%"}, {3, "pps"}, {4, "mb"}, {5, "mb"}, {6, "%"}, {7, "MeV/u"}, {8, "MeV/u"},
               {9, "%"}};
  for (const auto& c : units) EXPECT_STREQ(TransmissionRowUnit(c.row), c.unit) << c.row;

  const struct {
    int row;
    double smallest, largest, low, high;
    bool log;
  } ranges[] = {
      {4, 2, 100, 1, 120, true},
      {0, 1e3, 1e5, 500, 1.2e5, true},
      {kGlobalIsotopeTransmissionRow, 0.04, 80, 0.02, 96, true},
      {kIonTransmissionRow, 0.05, 80, 0, 80.1, false},  // a percent row never starts below 0
      {7, 100, 140, 99.9, 140.1, false},
  };
  for (const auto& c : ranges) {
    const YRange range = TransmissionYRange(c.row, c.smallest, c.largest);
    EXPECT_DOUBLE_EQ(range.low, c.low) << c.row;
    EXPECT_DOUBLE_EQ(range.high, c.high) << c.row;
    EXPECT_EQ(range.log, c.log) << c.row;
  }
}

TEST_F(TransmissionCharacteristicsTest, WindowOnALogarithmicAxisMarkedAtTheBeam) {
  // The window is created without a parent, so the test owns it and deletes it through the
  // pointer.
  std::unique_ptr<TGraph> graph(ShowTransmissionCharacteristics(nullptr, Sulphur(4)));
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Curves().size(), 1u);
  EXPECT_EQ(plot.Curves()[0].name, "Z=16");
  EXPECT_TRUE(plot.YLog());
  graph->resize(1000, 800);
  testing_support::SaveRenderings(*graph, "transmission_characteristics");

  TransmissionRequest chart = Sulphur(kGlobalIsotopeTransmissionRow);
  // The same Z range gives more cells than in the cross section chart, because row 2 also takes in
  // the nucleus of the other mechanism.
  chart.first = 10, chart.last = 20, chart.chart = true;
  std::unique_ptr<TGraph> map(ShowTransmissionCharacteristics(nullptr, chart));
  EXPECT_EQ(map->Plot(0).Cells().size(), 7u);  // N = 20..26, 41S without an entry at 0
  EXPECT_EQ(map->Plot(0).Unit(), "%");
  map->resize(1000, 800);
  testing_support::SaveRenderings(*map, "transmission_characteristics_chart");
}

}  // namespace
}  // namespace zefa
