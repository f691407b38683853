/*
 * Checks the plots of reduced cross sections against a handful of nuclei whose values can be
 * worked out by hand. The fixture fills a store with constant factors and replaces the model's
 * production function by a simple formula, so each reduced value is the factor times the primary
 * cross section. Most tests call the plot function with an explicit choice and range and inspect
 * the curves, cells, titles and count note of the graph; the last one goes through the dialog
 * instead. That dialog works with global plot settings, which SetUp saves and TearDown restores.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "editors/fission/secondary_reaction_plots.h"
#include "editors/fission/tests/press.h"
#include "engine/reduced_cross_sections.h"
#include "plot/chart_axes.h"
#include "foundation/constants.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/tests/secondary_reaction_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::Press;
using testing::SecondaryReactionFixture;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// A store of 36S, 37Cl, 38Ar (N = 20) and 35Cl (N = 18), factor 2; the
// primary cross section is Z - 15 mb, so the reduced ones are 2 (Z - 15) mb.
class ReducedCrossSectionPlot : public SecondaryReactionFixture {
 protected:
  void SetUp() override {
    SecondaryReactionFixture::SetUp();
    for (auto [Z, N] : {std::pair{16, 20}, {17, 20}, {18, 20}, {17, 18}}) Add(Z, N);
    // For Z 17 this gives 2 mb, and with the factor 2 a reduced value of 4 mb.
    model_.production = [](const Celement& n) { return n.GetZ() - 15.0; };
    model_.abrasionFissionSum = [](const Celement&) { return 0.0; };
    // TearDown restores these by position, so the order here and the indices there must change
    // together.
    saved_ = {gLocalLineKind, gLocalLineAxis, gLocalLineValue, gLocalLineValue2, gLocalLineMethod, gLocalLineParity,
              gTwoDimensionalPlot};
  }
  void TearDown() override {
    gLocalLineKind = saved_[0], gLocalLineAxis = saved_[1], gLocalLineValue = saved_[2];
    gLocalLineValue2 = saved_[3], gLocalLineMethod = saved_[4], gLocalLineParity = saved_[5];
    gTwoDimensionalPlot = saved_[6];
    QApplication::processEvents();
    SecondaryReactionFixture::TearDown();
  }
  void Add(int Z, int N) {
    distribution factor(0, 150, 8);
    // The distribution has 9 points, 0 to 8 inclusive, and the same value at each, so the result
    // doesn't depend on where the factor is read.
    for (int k = 0; k <= 8; ++k) factor.SetValue(k, 2.0);
    store1_.Add(Celement(Z, N), factor);
  }
  // Skips the dialog by passing the choice and range directly. The caller owns the graph, and
  // pointers or references into it hold only as long as it lives.
  std::unique_ptr<TGraph> Plot(int type, int axis, int lower, int upper, int parity = 0, bool chart = false) {
    const PlotTypeChoice choice{type, axis, 0, 0};
    const PlotRangeChoice range{lower, upper, 0, parity, 0};
    return std::unique_ptr<TGraph>(PlotReducedCrossSections(nullptr, store1_, model_, choice, range, chart));
  }
  static std::string Note(TGraph& graph) { return graph.GetNote(2); }
  // The total of 4 is fixed, so this fits only the store as SetUp leaves it; a test that adds a
  // nucleus writes its text out.
  static std::string Counts(int set, int bad1, int bad2, int bad3) {
    return "Total number of SR coefficients = 4;   Number of reduced CS = " + std::to_string(set) +
           "  $(bad1=" + std::to_string(bad1) + "  bad2=" + std::to_string(bad2) + "  bad3=" + std::to_string(bad3) +
           ")$";
  }
  // The curve's drawn values (weight times value) at its grid points, absent points as -777.
  static std::vector<double> Drawn(const PlotCurve& c) {
    // A curve may be stored normalized, with its largest value as the weight, so the product
    // brings back millibarns. The absent marker is passed on unscaled; otherwise a weight of 6
    // would turn it into an ordinary negative number. GetN is the last index here, hence the
    // inclusive loop.
    std::vector<double> out;
    for (int k = 0; k <= c.curve->GetN(); ++k) {
      const double v = c.curve->GetValue(k);
      out.push_back(v == kAbsentValue ? kAbsentValue : v * c.weight);
    }
    return out;
  }

  ReducedCrossSectionModel model_;
  std::vector<int> saved_;
};

TEST_F(ReducedCrossSectionPlot, GroupsAndAxesGiveOneCurvePerGroupValue) {
  // Parity 0 keeps every group value, 1 the odd ones and 2 the even ones: of Z 16 to 18, parity 1
  // leaves 17 and parity 2 leaves 16 and 18.
  struct Case {
    int type, axis, lower, upper, parity;
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;  // drawn values per curve
    double xFirst;                            // of the first curve's grid
  };
  // A group with a single nucleus still has two grid points, the second absent, as in {2, A} for Z
  // 16. The absent value in the middle of {4, A, 4} is A 36 of chlorine, which lies between two
  // stored isotopes.
  const double A = kAbsentValue;
  const std::vector<Case> cases = {
      // Isotopes against A: Cl has A 35 and 37, 36 missing (bad2).
      {kPlotIsotopes, kAxisA, 16, 18, 0, {"Z=16", "Z=17", "Z=18"}, {{2, A}, {4, A, 4}, {6, A}}, 36},
      {kPlotIsotopes, kAxisA, 16, 18, 1, {"Z=17"}, {{4, A, 4}}, 35},
      {kPlotIsotopes, kAxisA, 16, 18, 2, {"Z=16", "Z=18"}, {{2, A}, {6, A}}, 36},
      // Isotones against Z, normalized to the largest value.
      {kPlotIsotones, kAxisZ, 20, 20, 0, {"N=20"}, {{2, 4, 6}}, 16},
      {kPlotIsobars, kAxisN, 37, 37, 0, {"A=37"}, {{4, A}}, 20},
      // N - Z of 38Ar, 37Cl, 36S: 2, 3, 4; of 35Cl: 1. N - 2Z: -16, -14, -12; -16.
      {kPlotIsospin, kAxisZ, 3, 4, 0, {"N-Z=3", "N-Z=4"}, {{4, A}, {2, A}}, 17},
      {kPlotNminus2Z, kAxisZ, -16, -12, 0, {"N-2Z=-16", "N-2Z=-14", "N-2Z=-12"}, {{4, 6}, {4, A}, {2, A}}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.front() + " parity " + std::to_string(c.parity));
    std::unique_ptr<TGraph> graph = Plot(c.type, c.axis, c.lower, c.upper, c.parity);
    ASSERT_NE(graph, nullptr);
    const TMyPlot& plot = graph->Plot(0);
    EXPECT_EQ(plot.Mode(), kPlotGridCurves);
    // Stops the test on a wrong count, before the loop indexes past the curves.
    ASSERT_EQ(plot.Curves().size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(plot.Curves()[i].name, c.names[i]);
      const std::vector<double> drawn = Drawn(plot.Curves()[i]);
      ASSERT_EQ(drawn.size(), c.values[i].size()) << i;
      for (std::size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k], c.values[i][k], 1e-12) << i << " " << k;
    }
    EXPECT_DOUBLE_EQ(plot.Curves()[0].curve->GetX(0), c.xFirst);
    EXPECT_TRUE(plot.YLog());
    EXPECT_EQ(plot.YTitle(), "Cross Section (mb)");
  }
}

TEST_F(ReducedCrossSectionPlot, LargestValueIsTheWeightOfItsNormalizedCurve) {
  std::unique_ptr<TGraph> graph = Plot(kPlotIsotones, kAxisZ, 20, 20);
  const PlotCurve& curve = graph->Plot(0).Curves()[0];
  // The values are 2, 4 and 6 for Z 16, 17 and 18. The largest becomes the weight, so the third
  // stored point is 6 / 6 = 1.
  EXPECT_DOUBLE_EQ(curve.weight, 6);
  EXPECT_DOUBLE_EQ(curve.curve->GetValue(2), 1);
  EXPECT_EQ(graph->Plot(0).XTitle(), "Protons (Z)");
  // The 40Ar beam marks Z = 18 on the x axis.
  EXPECT_DOUBLE_EQ(graph->Plot(0).XMarker().high, 18);
  testing_support::SaveRenderings(*graph, "reduced_cross_sections");
}

TEST_F(ReducedCrossSectionPlot, PointsWithoutNucleusEntryOrValueAreCounted) {
  // Isotopes of Cl against A: A 36 has no entry.
  EXPECT_EQ(Note(*Plot(kPlotIsotopes, kAxisA, 17, 17)), Counts(2, 0, 1, 0));
  // Isobars A = 35..37 against N - 2Z: Z = (A - x) / 3 must be whole.
  Add(16, 19);  // A 35, N - 2Z = -13; with 35Cl (-16) the group A = 35 spans -16..-13
  // At A 35 the x values -16, -15, -14 and -13 give Z = 17, 50/3, 49/3 and 16. The two fractions
  // are the bad1 points, and the two whole ones are in the store.
  std::unique_ptr<TGraph> graph = Plot(kPlotIsobars, kAxisNminus2Z, 35, 35);
  EXPECT_EQ(Note(*graph), "Total number of SR coefficients = 5;   Number of reduced CS = 2  $(bad1=2  bad2=0  bad3=0)$");
  // A primary cross section below 1e-97 leaves no reduced one.
  model_.production = [](const Celement& n) { return n.GetZ() == 17 ? 1e-99 : 1.0; };
  // Only 37Cl has the tiny cross section on this line, so it is the one bad3 point and 36S and
  // 38Ar remain. The 36S neighbour added above has N 19 and raises only the total.
  EXPECT_EQ(Note(*Plot(kPlotIsotones, kAxisZ, 20, 20)),
            "Total number of SR coefficients = 5;   Number of reduced CS = 2  $(bad1=0  bad2=0  bad3=1)$");
}

TEST_F(ReducedCrossSectionPlot, SummariesGiveOneCurveOverTheGroupValues) {
  struct Case {
    int type;
    int lower, upper;
    std::vector<double> values;
    const char* yTitle;
    bool yLog;
  };
  // At Z 17 the two chlorine isotopes sum to 4 + 4 = 8, and their mean N is (18 * 4 + 20 * 4) / 8
  // = 19, divided by Z 17. At N 20 the sum is 2 + 4 + 6 = 12, while N 19 has no nucleus and stays
  // absent.
  for (const Case& c : {Case{kPlotSumAtZ, 16, 18, {2, 8, 6}, "sum(CS); Z=const[mb]", true},
                        Case{kPlotMeanNoverZ, 16, 17, {20.0 / 16, (18 * 4 + 20 * 4) / 8.0 / 17}, "<N> / Z", false},
                        Case{kPlotSumAtN, 18, 20, {4, kAbsentValue, 12}, "sum(CS); N=const[mb]", true},
                        Case{kPlotSumAtA, 35, 38, {4, 2, 4, 6}, "sum(CS); A=const[mb]", true}}) {
    SCOPED_TRACE(c.yTitle);
    std::unique_ptr<TGraph> graph = Plot(c.type, kAxisZ, c.lower, c.upper, 0, true);
    const TMyPlot& plot = graph->Plot(0);
    EXPECT_EQ(plot.Mode(), kPlotGridCurves);  // a summary is never a chart
    ASSERT_EQ(plot.Curves().size(), 1u);
    // Summary curves aren't normalized; their stored values are the drawn ones.
    EXPECT_EQ(plot.Curves()[0].weight, 1.0);
    const std::vector<double> drawn = Drawn(plot.Curves()[0]);
    ASSERT_EQ(drawn.size(), c.values.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) EXPECT_NEAR(drawn[k], c.values[k], 1e-12) << k;
    EXPECT_DOUBLE_EQ(plot.Curves()[0].curve->GetX(0), c.lower);
    EXPECT_EQ(plot.YTitle(), c.yTitle);
    EXPECT_EQ(plot.YLog(), c.yLog);
  }
}

TEST_F(ReducedCrossSectionPlot, ChartHasOneCellPerValueAcrossTheGroupValues) {
  std::unique_ptr<TGraph> graph = Plot(kPlotIsotones, kAxisZ, 18, 20, 0, true);
  const TMyPlot& plot = graph->Plot(0);
  EXPECT_EQ(plot.Mode(), kPlotChart);
  // Four nuclei give four cells; N 19 lies within the limits but adds none.
  ASSERT_EQ(plot.Cells().size(), 4u);
  struct Cell {
    double n, z, value;
  };
  // Cells come by rising N and then by rising Z, and hold the value in millibarns, not one divided
  // by the largest of its group.
  const Cell expected[] = {{18, 17, 4}, {20, 16, 2}, {20, 17, 4}, {20, 18, 6}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plot.Cells()[i].x, expected[i].n);
    EXPECT_EQ(plot.Cells()[i].y, expected[i].z);
    EXPECT_DOUBLE_EQ(plot.Cells()[i].value, expected[i].value);
  }
  EXPECT_EQ(plot.ChartXCode(), kAxisN);
  EXPECT_EQ(plot.ChartYCode(), kAxisZ);
  EXPECT_EQ(plot.Unit(), "mb");
  EXPECT_EQ(plot.XTitle(), "Neutrons (N)");
  EXPECT_EQ(plot.YTitle(), "Protons (Z)");
  // The beam 40Ar: N 22 across, Z 18 up.
  EXPECT_DOUBLE_EQ(plot.XMarker().high, 22);
  EXPECT_DOUBLE_EQ(plot.YMarker().high, 18);
  testing_support::SaveRenderings(*graph, "reduced_cross_sections_chart");
}

TEST_F(ReducedCrossSectionPlot, TheDialogChoosesAndCancelEnds) {
  // A fixed starting state for the dialog, so settings left by other tests can't affect it.
  gLocalLineKind = kPlotIsotopes, gLocalLineAxis = kAxisA, gLocalLineParity = 0, gTwoDimensionalPlot = 0;
  WhenModalShows<TPlotCSnewDlg>([](TPlotCSnewDlg& dialog) { Press(dialog, kIdCancel); });
  EXPECT_EQ(PlotReducedCrossSections(nullptr, store1_, model_), nullptr);

  WhenModalShows<TPlotCSnewDlg>([](TPlotCSnewDlg& dialog) {
    // Each radio button's id is a base plus the code of the type, axis or parity. Parity 2 takes
    // the even values of 18 to 20, hence the two curves N=18 and N=20.
    Press(dialog, kPlotTypeRadio + kPlotIsotones);
    TypeInto(dialog, kLowerLimitEdit, "18");
    TypeInto(dialog, kUpperLimitEdit, "20");
    Press(dialog, kAxisRadio + kAxisZ);
    Press(dialog, kParityRadio + 2);
    Press(dialog, kIdOk);
  });
  std::unique_ptr<TGraph> graph(PlotReducedCrossSections(nullptr, store1_, model_));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->Plot(0).Curves().size(), 2u);
  EXPECT_EQ(graph->Plot(0).Curves()[0].name, "N=18");
  EXPECT_EQ(graph->Plot(0).Curves()[1].name, "N=20");

  Base_SR empty(1);
  // No dialog answer is registered for this call, so an empty store has to give null without
  // asking.
  EXPECT_EQ(PlotReducedCrossSections(nullptr, empty, model_), nullptr);
}

}  // namespace
}  // namespace zefa::ui
