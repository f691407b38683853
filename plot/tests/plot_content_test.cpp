/*
 * Checks what a plot holds and writes for each kind of content: curves, cells, peaks, and spots or
 * curves made from fragments. Content is handed over by one of the setters, which also sets the
 * mode; the tests then read the stored items, the colour scale derived from them, or the text of
 * an export. Fixtures add fragments, active mechanisms and options for the fragment cases. Several
 * tests change global options, which steer both the selection of items and their labels. The value
 * -777 stands for no value throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "beamline/calc_block.h"
#include "engine/tests/registry_fixture.h"
#include "foundation/scoped_value.h"
#include "plot/curve_sampling.h"
#include "plot/my_plot.h"
#include "settings/plot_options.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// Eleven points at x 0 to 10 with the value 1 + slope x i, so Line("a", 1) reads 3 at index 2.
distribution Line(const char* name, double slope) {
  distribution d(0, 10, 10, nullptr, name);
  for (int i = 0; i <= 10; ++i) d.PutValue(i, 1 + slope * i);
  return d;
}

TEST(PlotCurves, OnlyCurvesWithPositiveWeightAreTaken) {
  // The second place is null and must be skipped even with a positive weight, so the curve at
  // index 2 becomes the second one of the plot.
  distribution a = Line("a", 1);
  distribution setting = Line("Reglage", 2);
  distribution* curves[] = {&a, nullptr, &setting};
  const double zero[] = {0, 0, 0};
  TMyPlot plot;
  plot.SetCurves(3, curves, nullptr, zero, 1, false, 3, false);
  EXPECT_EQ(plot.Mode(), kPlotGridCurves);
  EXPECT_EQ(plot.Count(), 0);

  const double weights[] = {1, 1, 2};
  plot.SetCurves(3, curves, nullptr, weights, 1, false, 3, false);
  ASSERT_EQ(plot.Count(), 2);
  EXPECT_FALSE(plot.Curves()[0].setting);
  // The curve named Reglage is the one marked as a setting curve.
  EXPECT_TRUE(plot.Curves()[1].setting);  // a setting curve at any index
  EXPECT_EQ(plot.Curves()[0].name, " ");
  EXPECT_EQ(plot.Curves()[1].name, " ");
  EXPECT_STREQ(plot.Curves()[1].curve->GetName(), "01 plot1");
  EXPECT_DOUBLE_EQ(plot.Curves()[1].weight, 2);
  EXPECT_DOUBLE_EQ(plot.Curves()[1].curve->GetXAt(10), 10);
}

TEST(PlotCurves, ErrorCurvesNeedAPositiveMaximumAndAValidIndex) {
  distribution a = Line("a", 1);
  distribution* curves[] = {&a};
  const double weights[] = {1};
  const char* names[] = {"A"};
  TMyPlot plot;
  plot.SetCurves(1, curves, names, weights, 1, false, 0, false);
  // A curve of zeros has the maximum 0 and is refused as errors. Index 1 is refused next because
  // the plot has one curve.
  distribution zero(0, 10, 10);
  plot.SetCurveSecondary(0, &zero);
  plot.SetCurveSecondary(1, &a);
  EXPECT_FALSE(plot.Curves()[0].yErrors);
  plot.SetCurveSecondary(0, &a);
  ASSERT_TRUE(plot.Curves()[0].yErrors);
  EXPECT_DOUBLE_EQ(plot.Curves()[0].yErrors->GetValue(2), 3);
}

// Twice the number of points, but at least 100 steps: 49 would give 98 and is raised to 100, 200
// gives 400.
TEST(PlotCurves, SampleSteps) {
  EXPECT_EQ(CurveSampleSteps(10), 100);
  EXPECT_EQ(CurveSampleSteps(49), 100);
  EXPECT_EQ(CurveSampleSteps(50), 100);
  EXPECT_EQ(CurveSampleSteps(200), 400);
}

// The samples stay within the curve: 0 + 100 x (28 / 100) is 28.000000000000004,
// beyond the end, where the interpolation reads 0 and the line fell to it.
TEST(PlotCurves, SamplesEndAtTheCurvesEnd) {
  distribution2 curve(0, 28, 3);
  const double xs[] = {0, 8, 18, 28};
  for (int i = 0; i <= 3; ++i) curve.PutPoint(i, xs[i], 1.84);
  curve.UpdateRange();
  const std::vector<double> samples = CurveSampleXs(curve, 0, 28);
  // front() and back() on an empty vector are undefined, so the test has to stop here.
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 28);
  PlotCurve plotted;
  plotted.curve = std::make_unique<distribution2>(curve);
  CurveSampler sampler(plotted, false);
  for (const double x : samples) EXPECT_DOUBLE_EQ(sampler.At(x, 2, false), 1.84) << x;
}

// The text a plot writes to a file.
template <typename Writer>
std::string Written(Writer write) {
  // The temporary file is open for writing and reading and vanishes when it is closed.
  std::FILE* file = std::tmpfile();
  write(file);
  // C streams need a repositioning between writing and reading; it also brings the reading back to
  // the first byte.
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(PlotExports, PointTableOfOneCurve) {
  distribution2 points(0, 2, 2);
  points.PutPoint(0, 0, 1);
  points.PutPoint(1, 1, -777);
  points.PutPoint(2, 2, 3);
  distribution2* curves[] = {&points};
  const char* names[] = {" "};
  const double weights[] = {2};
  TMyPlot plot;
  plot.SetCurvesFromDistributions(1, curves, names, weights, 1, false, kDrawSimpleLine, false);
  plot.SetAxisTitles("E", nullptr);
  // Values are multiplied by the weight 2, but -777 is shown as a dash, not as -1554. The blank
  // curve name gives the heading Y, and numbers are padded to ten characters.
  EXPECT_EQ(Written([&](std::FILE* f) { plot.WriteCurvesText(f); }),
            "E\tY\t\n"
            "0.000000\t2         \t\n"
            "1.000000\t-\t\n"
            "2.000000\t6         \t\n");
}

TEST(PlotExports, PointTableNumbersSeveralCurvesAndPadsShortOnes) {
  distribution a = Line("a", 1);
  distribution b(0, 1, 1);
  b.PutValue(0, 4);
  b.PutValue(1, 5);
  distribution* curves[] = {&a, &b};
  const char* names[] = {"A", "B"};
  const double weights[] = {1, 1};
  TMyPlot plot;
  plot.SetCurves(2, curves, names, weights, 1, false, kDrawSimpleLine, false);
  plot.SetAxisTitles("x", nullptr);
  plot.SetCurveSecondary(1, &b);
  const std::string text = Written([&](std::FILE* f) { plot.WriteCurvesText(f); });
  EXPECT_EQ(text.substr(0, text.find('\n')), "x1\tA\tx2\tB\tERR_B\t");
  // The second curve ends after two points. Its x, value and error columns are filled with dashes
  // so the row keeps its five columns.
  EXPECT_NE(text.find("\n10.000000\t11        \t-\t-\t-\t\n"), std::string::npos) << text;
}

TEST(PlotExports, CellTable) {
  const double x[] = {10, 11, 12};
  const double y[] = {5, 5, 6};
  const double h[] = {0.5, 0.5, 0.5};
  const double v[] = {1.23456789, -777, 1e-3};
  TMyPlot plot;
  plot.SetCells(3, x, h, y, h, v, true, kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("N", "Z");
  const char* notes[3] = {"first", nullptr, "third"};
  // The cell with -777 gets no row and the null note no line. Values are written with seven
  // significant digits, so 1.23456789 becomes 1.234568.
  EXPECT_EQ(Written([&](std::FILE* f) { plot.WriteCellsText(f, "Rates", notes); }),
            "! Rates\n! first\n! third\n! \tN\tZ\tValue [mb]\n10\t5\t1.234568\n12\t6\t0.001\n");
}

TEST(PlotExports, PeakFileListsAcceptedSpotsFirst) {
  std::vector<PlotPeak> peaks(3);
  for (int i = 0; i < 3; ++i) {
    peaks[i].label = "L" + std::to_string(i);
    peaks[i].name = "n" + std::to_string(i);
    peaks[i].shown = 100 * (i + 1);
    peaks[i].xMean = i;
    peaks[i].good = i != 1;
  }
  TMyPlot plot;
  plot.SetPeaks(peaks, kPlotPeaks);
  const std::string path = (testing::RunFolder() / "plot_peaks.txt").string();
  plot.SetPeakFile(path);
  // Set by hand so that the check after writing shows that a successful save clears the mark.
  plot.MarkPeaksModified();
  ASSERT_TRUE(plot.WritePeakFile());
  EXPECT_FALSE(plot.PeaksModified());
  std::FILE* file = std::fopen(path.c_str(), "r");
  // Written serves here as a file reader: the callback copies the peak file into the temporary
  // file, whose text comes back as a string.
  const std::string text = Written([&](std::FILE* out) {
    for (int c; (c = std::fgetc(file)) != EOF;) std::fputc(c, out);
  });
  std::fclose(file);
  // L1 is not good and moves behind L2. The last line has no line feed.
  EXPECT_EQ(text,
            " N ,   Area   ,   Amp   ,  xmean ,  ymean ,  Sigx  ,  Sigy  , nb,   Name,  Good\n"
            "L0,     100.0,      0.0,     0.0,     0.0,    0.00,    0.00,  0, n0,  1\n"
            "L2,     300.0,      0.0,     2.0,     0.0,    0.00,    0.00,  0, n2,  1\n"
            "L1,     200.0,      0.0,     1.0,     0.0,    0.00,    0.00,  0, n1,  0");
  // The folder does not exist, so the file cannot be opened and the write has to report failure.
  plot.SetPeakFile((testing::RunFolder() / "no such folder/peaks.txt").string());
  EXPECT_FALSE(plot.WritePeakFile());
}

TEST(PlotExports, StatisticsRowsNumberCurvesByPosition) {
  distribution a = Line("a", 1);
  distribution empty(0, 10, 10);
  distribution c = Line("c", 3);
  distribution* curves[] = {&a, &empty, &c};
  const char* names[] = {"A very long $12$C name", "empty", "C"};
  const double weights[] = {1, 1, 1};
  TMyPlot plot;
  plot.SetCurves(3, curves, names, weights, 1, false, 3, false);
  const std::vector<std::string> lines = plot.StatisticsLines();
  // Two rules, the heading between them and two rows: the empty curve gets no row, yet the third
  // keeps the number 03.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string(184, '-'));
  EXPECT_EQ(lines[2], lines[0]);
  EXPECT_EQ(lines[1].substr(0, 24), "N |   distribution    | ");
  // The $ marks are taken out before the name is cut to 17 characters; cutting first would lose
  // more of the visible text.
  EXPECT_EQ(lines[3].substr(0, 24), "01|  A very long 12C n| ");
  EXPECT_EQ(lines[4].substr(0, 24), "03|  C                | ");
}

TEST(PlotColourScale, CellScales) {
  const double x[] = {1, 2, 3};
  const double h[] = {0.5, 0.5, 0.5};
  {
    // The largest value is 20 times the smallest, which stays linear; the last case below spans
    // four decades and becomes logarithmic.
    const double v[] = {1, 7, 20};
    TMyPlot plot;
    plot.SetCells(3, x, h, x, h, v, true, kPlotChart, nullptr, nullptr);
    EXPECT_FALSE(plot.GetZScale().log);
  }
  {
    // Without a valid value the scale still gets defined numbers, among them a log minimum above
    // zero, whose logarithm can be taken.
    const double v[] = {-777, -777, -777};
    TMyPlot plot;
    plot.SetCells(3, x, h, x, h, v, true, kPlotChart, nullptr, nullptr);
    EXPECT_EQ(plot.Count(), 0);
    EXPECT_DOUBLE_EQ(plot.GetZScale().linearMin, -1e-25);
    EXPECT_DOUBLE_EQ(plot.GetZScale().linearStep, 0);
    EXPECT_DOUBLE_EQ(plot.GetZScale().logMin, 1e-100 / 1.2);
    EXPECT_DOUBLE_EQ(plot.GetZScale().decadesPerLevel, 0.1);
  }
  const double v[] = {100, 1e4, 1e6};
  TMyPlot plot;
  plot.SetCells(3, x, h, x, h, v, true, kPlotChart, nullptr, nullptr);
  EXPECT_TRUE(plot.GetZScale().log);
  EXPECT_NEAR(plot.GetZScale().logMin, 83.333333, 1e-5);
  // Four decades from 100 to 1e6 spread over 16 levels give 0.25 decades each. The scale starts at
  // 100 / 1.2, so 1e4 lies 2.079 decades up, and 2.079 / 0.25 = 8.3 is level 8.
  EXPECT_DOUBLE_EQ(plot.GetZScale().decadesPerLevel, 0.25);
  const ColourScale& scale = *plot.GetColourScale();
  EXPECT_EQ(ValueLevel(scale, 100), 0);
  EXPECT_EQ(ValueLevel(scale, 1e4), 8);
  EXPECT_EQ(ValueLevel(scale, 1e6), 16);
  EXPECT_NEAR(scale.valueColours[8].level, std::pow(10, 1.92082 + 2.00001), 0.5);
  // Just below the minimum of 83.33 there is no level at all, which differs from level 0.
  EXPECT_EQ(ValueLevel(scale, 83.3), std::nullopt);
  EXPECT_EQ(ValueLevel(scale, scale.valueColours[5].level), 5);  // exactly on a level
  // With the third argument set, a value exactly on a boundary counts to the level below.
  EXPECT_EQ(ValueLevel(scale, scale.valueColours[5].level, true), 4);
}

TEST(PlotColourScale, LabelsUpToEighteenCharacters) {
  const double x[] = {1, 2};
  const double v[] = {1, 2};
  const char* labels[] = {"123456789012345678", "1234567890123456789"};
  TMyPlot plot;
  plot.SetCells(2, x, x, x, x, v, false, kPlotChart, nullptr, labels);
  EXPECT_EQ(plot.Cells()[0].label, labels[0]);
  // A label of 19 characters is dropped whole, not shortened.
  EXPECT_EQ(plot.Cells()[1].label, "");
}

TEST(PlotColourScale, ThresholdStepsByOneLevel) {
  ZScale z;
  z.logMin = 10;
  z.decadesPerLevel = 0.5;
  z.ShiftMin(1);
  // On a log scale one level is a factor: 10 x 10^0.5 = 31.6. On the linear scale below it is a
  // difference: 1 - 2 = -1.
  EXPECT_NEAR(z.logMin, 10 * std::sqrt(10.0), 1e-9);
  z.log = false;
  z.linearMin = 1;
  z.linearStep = 2;
  z.ShiftMin(-1);
  EXPECT_DOUBLE_EQ(z.linearMin, -1);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

// Spots at (i, 2 i) with shown values 10, 20, 30 and so on. Only values[0] is set; the other
// values stay 0, which the test of the colour scale relies on.
std::vector<PlotPeak> Spots(int count) {
  std::vector<PlotPeak> spots(count);
  for (int i = 0; i < count; ++i) {
    spots[i].xMean = i;
    spots[i].xSigma = 0.5;
    spots[i].yMean = 2 * i;
    spots[i].ySigma = 0.25;
    spots[i].shown = spots[i].values[0] = 10.0 * (i + 1);
    spots[i].name = "n" + std::to_string(i);
  }
  return spots;
}

TEST(PlotSpots, ManySpotsSwitchIdentificationOff) {
  // 50 spots are the most that keep their identification; one more switches it off.
  for (const auto& [count, marks] : {std::pair{50, true}, std::pair{51, false}}) {
    TMyPlot plot;
    plot.SetPeaks(Spots(count), kPlotSpots);
    EXPECT_EQ(plot.Identification(), marks) << count;
  }
}

TEST(PlotSpots, ScaleFollowsTheShownValues) {
  PlotOptions options;
  options.threshold = 1e-3;
  PlotOptions* const previous = gPlotOptions;
  // The global points to a local variable from here on, so it must be put back before the test
  // returns.
  gPlotOptions = &options;
  TMyPlot plot;
  plot.SetPeaks(Spots(3), kPlotSpots);
  // The log minimum lies a little below the smallest shown value: 10 x 0.90909 = 9.09.
  EXPECT_DOUBLE_EQ(plot.GetZScale().logMin, 10 * 0.90909);
  EXPECT_DOUBLE_EQ(plot.GetZScale().linearMin, 10);
  plot.SelectPeakValue(2);  // every value 2 is 0
  EXPECT_DOUBLE_EQ(plot.Peaks()[1].shown, 0);
  // With nothing above zero to start from, both minima fall back to the threshold of the options.
  EXPECT_DOUBLE_EQ(plot.GetZScale().logMin, 1e-3);
  EXPECT_DOUBLE_EQ(plot.GetZScale().linearMin, 1e-3);
  gPlotOptions = previous;
}

TEST(PlotSpots, LevelsSpreadOverTheShownValues) {
  const struct {
    std::vector<double> values;
    double decadesPerLevel;
    int levelOfLargest;
  } cases[] = {
      {{10, 20, 30}, 0.1, 5},     // less than 1.6 decades: the finest step
      {{15, 12, 11}, 0.1, 1},     // not in order
      {{100, 1e4, 1e6}, 0.25, 16},
      {{2, 0, 2e8}, 0.5, 16},     // a zero value does not count
  };
  for (const auto& c : cases) {
    std::vector<PlotPeak> spots = Spots(static_cast<int>(c.values.size()));
    // shown and values[0] are set together, as Spots does, so the selected value and the shown one
    // agree.
    for (std::size_t i = 0; i < spots.size(); ++i) spots[i].shown = spots[i].values[0] = c.values[i];
    const double largest = *std::max_element(c.values.begin(), c.values.end());
    for (const int mode : {kPlotPeaks, kPlotSpots}) {
      TMyPlot plot;
      plot.SetPeaks(spots, mode);
      EXPECT_NEAR(plot.GetZScale().decadesPerLevel, c.decadesPerLevel, 1e-12) << largest << " " << mode;
      EXPECT_EQ(ValueLevel(*plot.GetColourScale(), largest), c.levelOfLargest) << largest << " " << mode;
    }
  }
}

TEST(PlotSpots, TextTableOfGoodSpotsWithAPosition) {
  std::vector<PlotPeak> spots = Spots(3);
  spots[1].good = false;
  spots[2].yMean = -777;
  // A copy of the first spot at the end: its row differs from the first in the number alone.
  spots.push_back(Spots(1)[0]);
  TMyPlot plot;
  plot.SetPeaks(spots, kPlotSpots);
  plot.SetAxisTitles("ToF", "");
  const char* notes[3] = {nullptr, nullptr, nullptr};
  // The number is the place in the whole list, so the rows are 1 and 4, without the spot that is
  // not good and the one without a y position.
  EXPECT_EQ(Written([&](std::FILE* f) { plot.WritePeaksText(f, nullptr, notes); }),
            "N\t ion\tToF\tSigma\t\t\tValue (pps)\n"
            "1\tn0\t           0\t         0.5\t           0\t        0.25\t         10\n"
            "4\tn0\t           0\t         0.5\t           0\t        0.25\t         10\n");
}

// 40Ca by projectile fragmentation with one electron (rate 5) and bare
// (rate 3), and by fusion with one electron (rate 2); one stage whose
// default leaves one electron; both mechanisms active.
class PlotFragmentSpots : public testing_fixtures::RegistryTest {
 protected:
  void SetUp() override {
    gOptions->ChargeStateElectrons = {1};
    gOptions->ChargeStateMode = 1;
    gOptions->PlotReaction = 1;
    ActivateMechanism(kProjectileFragmentation);
    ActivateMechanism(kFusionResidue);
    using testing_fixtures::Fragment;
    // Calcium has Z = 20: charge 19 leaves one electron, which is the default set above, and
    // charge 20 none.
    fragments_.push_back(std::make_unique<Ccalc>(Fragment(20, 20, kProjectileFragmentation, 5.0, 0.5, 19)));
    fragments_.push_back(std::make_unique<Ccalc>(Fragment(20, 20, kProjectileFragmentation, 3.0, 0.5, 20)));
    fragments_.push_back(std::make_unique<Ccalc>(Fragment(20, 20, kFusionResidue, 2.0, 0.5, 19)));
  }

  // The spots of count fragments with centres (j, 10 j) and widths (0.1 j, 0.2 j).
  std::vector<PlotPeak> Spots(int count, bool defaultChargeStatesOnly) {
    std::vector<double> x, xs, y, ys;
    for (int j = 0; j < count; ++j) {
      // The x position equals the index, so the x values of the resulting spots tell which indices
      // passed the filters.
      x.push_back(j), xs.push_back(0.1 * j), y.push_back(10 * j), ys.push_back(0.2 * j);
    }
    TMyPlot plot;
    // Set before the peaks, because the filter works while the spots are made.
    plot.SetDefaultChargeStatesOnly(defaultChargeStatesOnly);
    plot.SetPeaksFromFragments(count, x.data(), xs.data(), y.data(), ys.data(), fragments_);
    EXPECT_EQ(plot.Mode(), kPlotSpots);
    return plot.Peaks();
  }

  static std::vector<double> Xs(const std::vector<PlotPeak>& spots) {
    std::vector<double> xs;
    for (const PlotPeak& spot : spots) xs.push_back(spot.xMean);
    return xs;
  }

  std::vector<std::unique_ptr<Ccalc>> fragments_;
};

// Fragment 1 is bare and falls out when only default charge states are wanted; fragment 2 comes
// from fusion and falls out with PlotReaction 0. With five positions, index 3 reads fragment 0 and
// stays, index 4 reads fragment 1 and goes, while the positions still come from the arrays.
TEST_F(PlotFragmentSpots, FiltersReadTheFragmentsCyclically) {
  const struct {
    bool defaultOnly;
    int reaction;
    int count;
    std::vector<double> xs;
  } cases[] = {
      {false, 1, 3, {0, 1, 2}},
      {true, 1, 3, {0, 2}},
      {true, 0, 3, {0}},
      {false, 0, 3, {0, 1}},
      {true, 1, 5, {0, 2, 3}},  // index 3 reads fragment 0
  };
  for (const auto& c : cases) {
    gOptions->PlotReaction = c.reaction;
    EXPECT_EQ(Xs(Spots(c.count, c.defaultOnly)), c.xs) << c.defaultOnly << c.reaction << c.count;
  }
}

TEST_F(PlotFragmentSpots, SpotsTakeArraysRatesAndMarkedLabels) {
  const std::vector<PlotPeak> spots = Spots(3, false);
  ASSERT_EQ(spots.size(), 3u);
  const PlotPeak& fusion = spots[2];
  EXPECT_DOUBLE_EQ(fusion.xSigma, 0.2);
  EXPECT_DOUBLE_EQ(fusion.yMean, 20);
  EXPECT_DOUBLE_EQ(fusion.ySigma, 0.4);
  EXPECT_DOUBLE_EQ(fusion.shown, 2.0);
  EXPECT_DOUBLE_EQ(fusion.values[0], 2.0);
  ASSERT_NE(fusion.nucleus, nullptr);
  EXPECT_EQ(fusion.nucleus->GetMechanism(), kFusionResidue);
  EXPECT_TRUE(fusion.good);
  // The label carries the mechanism's code between nuclide and charge; the name has neither the
  // code nor the $ marks.
  EXPECT_EQ(fusion.label, std::string("$40$Ca$") + gMechanismCodes[kFusionResidue] + "$ $19+$");
  EXPECT_EQ(fusion.name, "40Ca19+");

  // Mechanisms not separated: no mark.
  gOptions->PlotReaction = 2;
  EXPECT_EQ(Spots(1, false)[0].label, "$40$Ca$19+$");
  // One active mechanism, not fission: no mark either.
  gOptions->PlotReaction = 1;
  // With a single mechanism left there is nothing to tell apart, although PlotReaction again asks
  // for separation.
  DeactivateMechanism(kFusionResidue);
  EXPECT_EQ(Spots(1, false)[0].label, "$40$Ca$19+$");
}

// The fragments of PlotFragmentSpots with transmissions 0.2, 0.5, 0.8 and
// the curves 1, 2, 3 on one grid.
class PlotFragmentCurves : public PlotFragmentSpots {
 protected:
  void SetUp() override {
    // Has to come first: it creates the three fragments that the loop below changes.
    PlotFragmentSpots::SetUp();
    for (int i = 0; i < 3; ++i) {
      fragments_[i]->SetResult(kSlotTotalTransmission, 0.2 + 0.3 * i);
      sources_.emplace_back(0, 10, 10, nullptr, "fragment");
      for (int k = 0; k <= 10; ++k) sources_[i].PutValue(k, i + 1.0);
    }
  }

  void Set(TMyPlot& plot) {
    // The addresses are taken only here, once all curves are in the vector; adding another could
    // move its elements and leave the pointers dangling.
    distribution* curves[3] = {&sources_[0], &sources_[1], &sources_[2]};
    const double weights[3] = {1, 1, 2};
    plot.SetFragmentCurves(3, curves, fragments_, kSlotTotalTransmission, weights, 1, true, 0, false);
  }

  std::vector<distribution> sources_;
  CalcBlock columns_;
  // Declared after columns_, so it is destroyed first and the global is restored while the block
  // still exists.
  ScopedValue<CalcBlock*> calcBlock_{gCalcBlock, &columns_};
};

TEST_F(PlotFragmentCurves, OneCurvePerFragmentWhenSeparated) {
  gOptions->PlotChargeStates = 1;
  TMyPlot plot;
  Set(plot);
  EXPECT_EQ(plot.Mode(), kPlotFragmentCurves);
  ASSERT_EQ(plot.Curves().size(), 3u);
  const PlotCurve& fusion = plot.Curves()[2];
  EXPECT_DOUBLE_EQ(fusion.weight, 2);
  // The weight is stored beside the curve and not multiplied in: the value stays 3 with a weight
  // of 2.
  EXPECT_DOUBLE_EQ(fusion.curve->GetValue(5), 3);
  EXPECT_STREQ(fusion.curve->NameText(), "02 plot0");
  EXPECT_FALSE(fusion.setting);
  // The unit is read from the column itself, so the expected text follows it: 0.8 is written as
  // 80.0% or 0.8.
  const bool percent = columns_.Column(kSlotTotalTransmission).percent;
  // Text mode 14: each charge state after a blank; the mechanism by its short name.
  EXPECT_EQ(fusion.name, std::string("$40$Ca_") + gMechanismShortNames[kFusionResidue] + "  $19+$" +
                             (percent ? ":80.0%" : ":0.8"));
}

TEST_F(PlotFragmentCurves, AFragmentKeepsItsColourInAPanelThatLacksAnother) {
  gOptions->PlotChargeStates = 1;
  TMyPlot full, lacking;
  Set(full);
  distribution* curves[3] = {&sources_[0], nullptr, &sources_[2]};
  const double weights[3] = {1, 1, 2};
  lacking.SetFragmentCurves(3, curves, fragments_, kSlotTotalTransmission, weights, 1, true, 0, false);
  ASSERT_EQ(full.Curves().size(), 3u);
  ASSERT_EQ(lacking.Curves().size(), 2u);
  // The colour follows the index in the input arrays, not the place among the curves kept, so the
  // curve after the gap still has colour 2.
  EXPECT_EQ(full.Curves()[2].colourIndex, 2);
  EXPECT_EQ(lacking.Curves()[1].name, full.Curves()[2].name);
  EXPECT_EQ(lacking.Curves()[1].colourIndex, full.Curves()[2].colourIndex);
  EXPECT_NE(full.Curves()[0].colourIndex, full.Curves()[1].colourIndex);

  // Grid curves: one left out for its zero weight leaves the next its colour too.
  TMyPlot grid;
  const double gridWeights[3] = {1, 0, 1};
  distribution* all[3] = {&sources_[0], &sources_[1], &sources_[2]};
  grid.SetCurves(3, all, nullptr, gridWeights, 1, true, 0, false);
  ASSERT_EQ(grid.Curves().size(), 2u);
  EXPECT_EQ(grid.Curves()[1].colourIndex, 2);
}

TEST_F(PlotFragmentCurves, MergedFragmentsSumWithTheirWeights) {
  gOptions->PlotChargeStates = 2;
  gOptions->PlotReaction = 2;
  TMyPlot plot;
  // The y axis is laid out as 0 to 4 before the curves arrive, below the sum of 9, so that it has
  // to grow.
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, 10, 0, 4, false, false, false);
  Set(plot);
  ASSERT_EQ(plot.Curves().size(), 1u);
  const PlotCurve& sum = plot.Curves()[0];
  // The weights are already in the summed values; a weight other than 1 would apply them twice.
  EXPECT_DOUBLE_EQ(sum.weight, 1);
  EXPECT_DOUBLE_EQ(sum.curve->GetValue(5), 1 + 2 + 2 * 3);
  EXPECT_STREQ(sum.curve->NameText(), "00 plot0");
  // The mean transmission weighted by weight x integral: (0.2 + 2 x 0.5 + 6 x 0.8) / 9.
  const bool percent = columns_.Column(kSlotTotalTransmission).percent;
  // The curves are constant on one grid, so weight x integral goes as 1, 2 and 6, and 6.0 / 9
  // gives 66.7%.
  EXPECT_EQ(sum.name, std::string("$40$Ca") + (percent ? ":66.7%" : ":0.7"));
  // The y axis grows to 1.1 x the largest value of the sum.
  EXPECT_NEAR(plot.HomeY().high, 9 * 1.1, 1e-9);
}

TEST(PlotDisplayOptions, LogToggleByMode) {
  TMyPlot curves;
  curves.SetLayout(0, 1000, 900, 0, 2, 0, 10, 1, 100, false, false, false);
  curves.ToggleLogScale();
  EXPECT_TRUE(curves.YLog());
  EXPECT_EQ(curves.Scale().YLog(), 1);

  const double one[] = {1};
  TMyPlot chart;
  chart.SetCells(1, one, one, one, one, one, true, kPlotChart, nullptr, nullptr);
  // The toggle is compared with the state before it, so the test does not depend on the scale
  // chosen for a single cell.
  const bool zLog = chart.GetZScale().log;
  chart.ToggleLogScale();
  EXPECT_NE(chart.GetZScale().log, zLog);
  EXPECT_FALSE(chart.YLog());

  TMyPlot spots;
  spots.SetPeaks(Spots(2), kPlotSpots);
  spots.ToggleLogScale();
  EXPECT_TRUE(spots.GetZScale().log);
  EXPECT_FALSE(spots.YLog());

  curves.ToggleXLog();
  EXPECT_TRUE(curves.XLog());
  EXPECT_EQ(curves.Scale().XLog(), 1);
  EXPECT_EQ(curves.Scale().YLog(), 1);
  curves.ToggleXLog();
  // The x axis is back at its linear limit of 10, without the widening of the log axis.
  EXPECT_DOUBLE_EQ(curves.Scale().GetXHigh(), 10);
  EXPECT_NEAR(curves.Scale().GetYHigh(), 2.2, 1e-12);  // y stays logarithmic over 1..100

  // Three calls lead through the whole cycle and end at 1.
  for (const int expected : {2, 0, 1}) {
    curves.CycleLegend();
    EXPECT_EQ(curves.LegendMode(), expected);
  }
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST(PlotExports, SampledTableRunsOverTheAxisInTwiceNSteps) {
  distribution a(0, 4, 2);
  for (int i = 0; i <= 2; ++i) a.PutValue(i, i);  // 0, 1, 2 at x 0, 2, 4
  distribution* curves[] = {&a};
  const char* names[] = {"A"};
  const double weights[] = {3};
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 4, 0, 10, false, false, false);
  // This drawing mode gives a sampled table with one shared x column, not the table of the curve's
  // own points.
  plot.SetCurves(1, curves, names, weights, 1, false, kDrawTwoPoint, false);
  plot.SetAxisTitles("x", nullptr);
  // Two intervals give four steps of 1 over the axis. At x 1 the curve is interpolated to 0.5 and
  // multiplied by 3 to 1.5; the value 0 at x 0 is written as a dash.
  EXPECT_EQ(Written([&](std::FILE* f) { plot.WriteCurvesText(f); }),
            "x\tA\n0.000000\t-\n1.000000\t1.5       \n2.000000\t3         \n3.000000\t4.5       \n"
            "4.000000\t6         \n");
}

TEST(PlotLayout, ZoomOnLogarithmicAxesTakesValues) {
  TMyPlot plot;
  plot.SetLayout(0, 1000, 900, 0, 2, 1, 1000, 1, 1000, true, false, true);  // logs 0..3.3
  const PlotRect& in = plot.Inner();
  // 1 / 3.3 of the width is the logarithm 1, the value 10; 2 / 3.3 is the value 100. The cast
  // drops a part of a unit, hence the tolerances below.
  const int x1 = in.left + static_cast<int>(in.Width() * (1 / 3.3));
  const int x2 = in.left + static_cast<int>(in.Width() * (2 / 3.3));
  // The rectangle goes left, top, right, bottom, and the top is bottom plus a height, as y grows
  // upwards here.
  plot.ApplyZoom({x1, in.bottom + static_cast<int>(in.Height() * (2 / 3.3)), x2, in.bottom});
  EXPECT_NEAR(plot.Scale().XLinear().low, 10, 0.01);
  EXPECT_NEAR(plot.Scale().XLinear().high, 100, 0.1);
  EXPECT_NEAR(plot.Scale().YLinear().low, 1, 1e-9);
  EXPECT_NEAR(plot.Scale().YLinear().high, 100, 0.1);
  plot.ResetZoom();
  EXPECT_DOUBLE_EQ(plot.Scale().XLinear().high, 1000);
}

}  // namespace
}  // namespace zefa
