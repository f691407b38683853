// Cross sections along chart lines with a stub model on the installed chart:
// labels, impossible nuclei, tiny values, normalisation, summaries, the
// chart cells, interruptions and the comparison with a user file.

#include "commands/cross_section_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/fission_plot_request.h"
#include "commands/tests/chart_line_fixture.h"
#include "data/tests/installed_data.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/user_cross_sections.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::InstalledData;

// Feeds BuildCrossSectionPlot with small lambdas in place of a physical model, so that each
// expected number can be worked out by hand. Line makes the request, the builder asks the model
// for each nucleus, and At reads a point back in mb by multiplying the stored value by the curve's
// weight. The stubs count their calls in calls_ or raise gAbortCalculation to imitate Escape.
// TearDown clears that flag and restores AAShow, both of which are shared with the other tests.
class CrossSectionPlotTest : public InstalledData {
 protected:
  void SetUp() override { savedAAShow_ = gOptions->AAShow; }
  void TearDown() override {
    gOptions->AAShow = savedAAShow_;
    gAbortCalculation = 0;
  }
  static CrossSectionPlotRequest Line(int plotType, int axisKind, int first, int last) {
    return testing_support::LinesOf<CrossSectionPlotRequest>(plotType, axisKind, first, last);
  }
  static double At(const CrossSectionCurve& curve, int x) {
    return testing_support::ValueAt(curve.values, x) * curve.weight;
  }

  int calls_ = 0;
  int savedAAShow_ = 0;
};

TEST_F(CrossSectionPlotTest, IsotopesNormalisedWithTheirMaximumAsWeight) {
  const CrossSectionModel model = [this](const Celement& n, int) {
    ++calls_;
    // The peak is 100 at N = 70, and N = 72 gives 100 / (1 + 2) = 33.3. The 1e-60 at N = 62 is
    // positive but negligible and must come out as exactly zero.
    return n.GetN() == 62 ? 1e-60 : 100.0 / (1 + std::abs(n.GetN() - 70));
  };
  const CrossSectionPlotData data = BuildCrossSectionPlot(Line(kPlotIsotopes, kAxisN, 50, 50), model, nullptr);
  ASSERT_EQ(data.curves.size(), 1u);
  const CrossSectionCurve& tin = data.curves[0];
  EXPECT_EQ(tin.label, "Z=50");
  EXPECT_DOUBLE_EQ(tin.weight, 100.0);
  EXPECT_DOUBLE_EQ(testing_support::ValueAt(tin.values, 70), 1.0);
  EXPECT_DOUBLE_EQ(At(tin, 72), 100.0 / 3);
  EXPECT_EQ(At(tin, 62), 0.0);
  EXPECT_DOUBLE_EQ(data.crossSection.high, 100.0);
  // GetN() is the last index of the grid, not its size, so a grid has GetN() + 1 points and the
  // model is asked once for each.
  EXPECT_EQ(calls_, tin.values.GetN() + 1);
  EXPECT_TRUE(data.cells.empty());
}

// N - Z = 0 against A: odd A has no nucleus, so the model is never asked there.
TEST_F(CrossSectionPlotTest, ImpossibleNucleiStayZero) {
  const CrossSectionModel model = [this](const Celement& n, int) {
    ++calls_;
    EXPECT_EQ(n.GetN(), n.GetZ());
    return 5.0;
  };
  const CrossSectionPlotData data = BuildCrossSectionPlot(Line(kPlotIsospin, kAxisA, 0, 0), model, nullptr);
  ASSERT_EQ(data.curves.size(), 1u);
  const CrossSectionCurve& line = data.curves[0];
  // An exact zero also shows that A = 11 lies on the grid; ValueAt would give kAbsentValue for a
  // point outside it.
  EXPECT_EQ(At(line, 11), 0.0);
  EXPECT_DOUBLE_EQ(At(line, 12), 5.0);
  // Half of the GetN() + 1 points, rounded up: 101 points would need 51 calls.
  EXPECT_EQ(calls_, (line.values.GetN() + 2) / 2);
}

// One nucleus per line has 4 mb: Z = 50 sums to 4 and has <N>/Z = 70 / 50.
TEST_F(CrossSectionPlotTest, SummariesPerLineAreNotNormalised) {
  const CrossSectionModel model = [](const Celement& n, int) { return n.GetN() == n.GetZ() + 20 ? 4.0 : 0.0; };
  const struct {
    int type;
    double expected;
  } cases[] = {{kPlotSumAtZ, 4.0}, {kPlotMeanNoverZ, 1.4}};
  for (const auto& c : cases) {
    const CrossSectionPlotData data = BuildCrossSectionPlot(Line(c.type, kAxisN, 50, 51), model, nullptr);
    ASSERT_EQ(data.curves.size(), 2u) << c.type;
    // The maximum is 4 mb, so a weight of 1 shows that these curves hold plain values. Dividing
    // each line by its own maximum would spoil the sums.
    EXPECT_EQ(data.curves[0].weight, 1.0);
    ASSERT_EQ(data.summaries.size(), 1u);
    const CrossSectionCurve& summary = data.summaries[0];
    EXPECT_EQ(summary.weight, 1.0);
    EXPECT_STREQ(summary.values.GetName(), "CS2 fit");
    EXPECT_NEAR(testing_support::ValueAt(summary.values, 50), c.expected, 1e-9) << c.type;
  }
}

TEST_F(CrossSectionPlotTest, ChartCellsOfEveryPositivePoint) {
  const CrossSectionModel model = [](const Celement& n, int) { return n.GetN() < 60 ? 0.0 : 2.0; };
  CrossSectionPlotRequest request = Line(kPlotIsotopes, kAxisN, 49, 50);
  request.chart = true;
  const CrossSectionPlotData data = BuildCrossSectionPlot(request, model, nullptr);
  ASSERT_FALSE(data.cells.empty());
  for (const PropertyCell& cell : data.cells) {
    EXPECT_TRUE(cell.fixed == 49 || cell.fixed == 50);
    EXPECT_GE(cell.x, 60);
    // Cells carry the cross section itself, not the value normalised to 1 that an isotope curve
    // holds.
    EXPECT_EQ(cell.value, 2.0);
  }
}

TEST_F(CrossSectionPlotTest, EscapeStopsEveryLoop) {
  const CrossSectionModel model = [this](const Celement&, int) {
    // The flag is raised during the third call, so no fourth may follow. The line Z = 50 that was
    // begun is kept, and the lines for 51 to 55 are never started.
    if (++calls_ == 3) gAbortCalculation = 1;
    return 1.0;
  };
  const CrossSectionPlotData data = BuildCrossSectionPlot(Line(kPlotIsotopes, kAxisN, 50, 55), model, nullptr);
  EXPECT_TRUE(data.aborted);
  EXPECT_EQ(calls_, 3);
  EXPECT_EQ(data.curves.size(), 1u);
}

// Comparing every fragmentation method: an interrupted abrasion-ablation point
// drops that method, the others go on.
TEST_F(CrossSectionPlotTest, InterruptedAbrasionAblationDropsOnlyThatMethod) {
  gOptions->AAShow = 1;
  int abrasionCalls = 0;
  const CrossSectionModel model = [&](const Celement&, int method) {
    // The second abrasion-ablation point is interrupted. The builder must clear the flag itself,
    // or the other five methods would stop too.
    if (method == kAbrasionAblation && ++abrasionCalls == 2) gAbortCalculation = 1;
    return 1.0 + method;
  };
  CrossSectionPlotRequest request = Line(kPlotIsotopes, kAxisN, 50, 50);
  request.methods = request.method = 6;
  const CrossSectionPlotData data = BuildCrossSectionPlot(request, model, nullptr);
  EXPECT_FALSE(data.aborted);
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(abrasionCalls, 2);
  ASSERT_EQ(data.curves.size(), 6u);
  // Only the first point, 1 + 0 = 1, is left of the interrupted method. Its curve stays in the
  // list, so the index of a curve still equals its method number.
  EXPECT_EQ(data.curves[0].values.Sum(), 1.0);
  EXPECT_EQ(data.curves[5].label, "5 - FRACS 1.1 (for 300 MeV/u)");
  EXPECT_DOUBLE_EQ(At(data.curves[5], 70), 6.0);
}

// 10 and 100 mb in the file against 12 and 80 mb of the model:
// chi-square 4 / 10 + 400 / 100 = 4.4, mean |log10 C/F| = (0.07918 + 0.09691) / 2.
TEST_F(CrossSectionPlotTest, UserFileAgainstTheFirstMethod) {
  gOptions->AAShow = 1;
  CSfile file;
  file.SetCrossSection(Nucleus(50, 120), 10, 1, kProjectileFragmentation);
  file.SetCrossSection(Nucleus(50, 122), 100, 5, kProjectileFragmentation);
  const CrossSectionModel model = [](const Celement& n, int method) {
    // Methods other than the first give 1 mb, so a comparison with the wrong one would show in the
    // sums.
    if (method != kAbrasionAblation) return 1.0;
    return n.GetA() == 120 ? 12.0 : n.GetA() == 122 ? 80.0 : 0.0;
  };
  CrossSectionPlotRequest request = Line(kPlotIsotopes, kAxisN, 50, 50);
  request.methods = request.method = 7;
  request.userMethod = 6;
  const CrossSectionPlotData data = BuildCrossSectionPlot(request, model, &file);
  ASSERT_EQ(data.curves.size(), 7u);
  const CrossSectionCurve& user = data.curves[6];
  EXPECT_EQ(user.label, "User CS file");
  EXPECT_DOUBLE_EQ(At(user, 72), 100.0);
  // The index is N minus the start of the grid. Errors stay in mb: 5 is not divided by the curve's
  // weight of 100.
  EXPECT_DOUBLE_EQ(user.errors[72 - static_cast<int>(user.values.GetXmin())], 5.0);
  ASSERT_TRUE(data.compared);
  // The sums over curve points and over file entries agree because both nuclei in the file lie on
  // the plotted line.
  for (const ChiSquareSums& sums : {data.curvePoints, data.entries}) {
    EXPECT_EQ(sums.count, 2);
    EXPECT_NEAR(sums.chi2, 4.4, 1e-9);
    EXPECT_NEAR(sums.MeanLod(), 0.0880, 5e-5);
  }
}

// Fission regions are plotted in turn, each with its model and its name after
// the labels; the summaries name the abrasion-fission regions.
TEST_F(CrossSectionPlotTest, FissionRegionsInTurnWithTheirNames) {
  CrossSectionPlotRequest request = Line(kPlotSumAtZ, kAxisN, 50, 51);
  request.mechanism = kAbrasionFissionLow;
  // The inner lambda copies value, since it is called long after only70 has returned.
  const auto only70 = [](double value) {
    return [value](const Celement& n, int) { return n.GetN() == 70 ? value : 0.0; };
  };
  request.regions = {{"low", "Abrasion-Fission (Low Ex)", only70(1)},
                     {"W.average", "Abrasion-Fission (Low+Middle+High)", only70(3)}};
  // No common model is passed, as each region brings its own. Two regions with two elements give
  // four curves, in the order 50 low, 51 low, 50 average, 51 average.
  const CrossSectionPlotData data = BuildCrossSectionPlot(request, nullptr, nullptr);
  ASSERT_EQ(data.curves.size(), 4u);
  EXPECT_EQ(data.curves[1].label, "sum Z=cst=51 low");
  EXPECT_EQ(data.curves[2].label, "sum Z=cst=50 W.average");
  ASSERT_EQ(data.summaries.size(), 2u);
  EXPECT_EQ(data.summaries[0].label, "AF low");
  EXPECT_EQ(data.summaries[1].label, "AF W.average");
  EXPECT_DOUBLE_EQ(testing_support::ValueAt(data.summaries[1].values, 51), 3.0);
}

// The second number is a bit mask of regions 0 to 2. Choice 3 with 5 (binary 101) averages regions
// 0 and 2 without a name. Choice 4 with 6 (binary 110) gives regions 1 and 2 separately, then
// their average. Choice 1 takes region 1 even though the mask is 0.
TEST(FissionRegionChoices, OneRegionTheWeightedAverageOrEachShownRegionAndTheAverage) {
  const struct {
    int choice;
    int shown;
    std::vector<std::string> names;
    std::vector<std::vector<int>> members;
  } cases[] = {
      {1, 0, {""}, {{1}}},
      {3, 5, {""}, {{0, 2}}},
      {4, 6, {"middle", "high", "W.average"}, {{1}, {2}, {1, 2}}},
  };
  for (const auto& c : cases) {
    const std::vector<FissionRegionChoice> regions = AbrasionFissionRegionChoices(c.choice, c.shown);
    ASSERT_EQ(regions.size(), c.names.size()) << c.choice;
    for (std::size_t r = 0; r < regions.size(); ++r) {
      EXPECT_EQ(regions[r].name, c.names[r]) << c.choice;
      EXPECT_EQ(regions[r].members, c.members[r]) << c.choice;
    }
  }
}

}  // namespace
}  // namespace zefa
