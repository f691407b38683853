// Nuclear-property curves and charts on the installed data: values by hand
// from the evaluated masses, the formula notes, "All methods", differences
// with their spread, the decay-mode filter and charts without a cell limit.

#include "commands/nuclear_property_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/tests/chart_line_fixture.h"
#include "data/tests/installed_data.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/nuclear_properties.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"

namespace zefa {
namespace {

using testing::InstalledData;

// Builds nuclear-property data without a window and checks the curves, errors, notes and chart
// cells it returns. A test fills a request, usually through Line, passes it with a property code
// to the builder and reads the result by position along the axis or as the list of known values.
// Values without data are marked by a sentinel, which Known leaves out, so its size counts real
// points.
class NuclearPropertyPlotTest : public InstalledData {
 protected:
  static PropertyPlotRequest Line(int fixedKind, int axisKind, int first, int last) {
    return testing_support::LinesOf<PropertyPlotRequest>(fixedKind, axisKind, first, last);
  }
  static double At(const distribution& curve, int x) { return testing_support::ValueAt(curve, x); }
  static std::vector<double> Known(const distribution& curve) {
    std::vector<double> values;
    // GetN() is the index of the last point, not the number of points, hence the <= in the loop.
    for (int j = 0; j <= curve.GetN(); ++j)
      if (curve.GetValue(j) != kAbsentValue) values.push_back(curve.GetValue(j));
    return values;
  }
};

// By hand from the evaluated mass excesses (keV):
// Sn(208Pb) = -22451.968 + 21748.519 + 8071.317; Q-alpha(212Po) = -10369.408 + 21748.519 - 2424.916.
TEST_F(NuclearPropertyPlotTest, SeparationEnergyAndAlphaValueFromTheDatabase) {
  // The sums in keV are 7367.868 and 8954.195, that is 7.368 and 8.954 in MeV, the unit of the
  // curves.
  const struct {
    int code, Z, N;
    double value;
  } cases[] = {{kSn, 82, 126, 7.368}, {kQAlpha, 84, 128, 8.954}};
  for (const auto& c : cases) {
    // First and last are the same Z, so exactly one curve with one error curve is expected.
    const PropertyPlotData data = BuildNuclearPropertyPlot(c.code, Line(kAxisZ, kAxisN, c.Z, c.Z));
    ASSERT_EQ(data.curves.size(), 1u);
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_NEAR(At(data.curves[0], c.N), c.value, 0.002) << c.code;
    // The error must be present but small, below 0.01 for both nuclei.
    EXPECT_GT(At(data.errors[0], c.N), 0) << c.code;
    EXPECT_LT(At(data.errors[0], c.N), 0.01) << c.code;
    EXPECT_EQ(data.legends[0], Format("Z=%d", c.Z));
    EXPECT_EQ(data.notes[0], "<Database: AME2020 (database)>");
    EXPECT_EQ(data.notes[1], Format("Z=%d", c.Z));
  }
}

TEST_F(NuclearPropertyPlotTest, FormulaNotesOfTheDerivedValuesOnly) {
  for (int code = 0; code < kPropertyPlotCount; ++code) {
    // Codes 14 to 18, 20 to 23 and from 25 on carry a formula note; 19 and 24 are gaps in that
    // range. A property added or moved in the table shifts these numbers.
    const bool noted = (code >= 14 && code <= 18) || (code >= 20 && code <= 23) || code >= 25;
    EXPECT_EQ(PropertyPlotRowOf(code).formulaNote != nullptr, noted) << code;
  }
  EXPECT_EQ(BuildNuclearPropertyPlot(kNeutronPairing, Line(kAxisZ, kAxisN, 50, 50)).notes[2],
            PropertyPlotRowOf(kNeutronPairing).formulaNote);
  EXPECT_EQ(std::string(PropertyPlotRowOf(kLowestThreshold).formulaNote).back(), '1');
}

TEST_F(NuclearPropertyPlotTest, AllMethodsDrawsEveryDataSetForTheFirstValue) {
  PropertyPlotRequest request = Line(kAxisZ, kAxisN, 20, 30);
  request.dataSet1 = kAllMassDataSets;
  const PropertyPlotData data = BuildNuclearPropertyPlot(kSn, request);
  ASSERT_EQ(data.curves.size(), 5u);
  EXPECT_EQ(data.errors.size(), 2u);
  // Although 20 to 30 is asked for, each curve belongs to the first value, 20, because the curves
  // now stand for data sets. Note 1 still shows the full range.
  for (int value : data.fixedValues) EXPECT_EQ(value, 20);
  EXPECT_EQ(data.legends[2], "Calculation: 2 - Liquid Drop Model (regular)");
  EXPECT_EQ(data.notes[0], "<All methods>");
  EXPECT_EQ(data.notes[1], "Z=20-30");
  EXPECT_NEAR(At(data.curves[2], 28), At(data.curves[0], 28), 3.0);  // 48Ca: formula near the data
}

TEST_F(NuclearPropertyPlotTest, DifferencesAndTheirSpread) {
  PropertyPlotRequest request = Line(kAxisZ, kAxisN, 50, 50);
  // Both data sets keep their defaults, which are the same database, so each difference is exactly
  // zero. The spread is then 0 as well, and the sigma note stays empty even though more than 20
  // points were compared.
  request.difference = true;
  const PropertyPlotData self = BuildNuclearPropertyPlot(kSn, request);
  EXPECT_TRUE(self.errors.empty());
  for (double d : Known(self.curves[0])) EXPECT_EQ(d, 0);
  EXPECT_GT(self.differences, 20);
  EXPECT_EQ(self.sigma, 0);
  EXPECT_EQ(self.notes[2], "");
  EXPECT_EQ(self.notes[0], "<Database: AME2020 (database)>  and  <Database: AME2020 (database)>");

  // Isobars with one and with two nuclei known to both data sets.
  for (int A : {295, 294}) {
    PropertyPlotRequest pair = Line(kAxisA, kAxisZ, A, A);
    pair.difference = true;
    pair.dataSet2 = 2;
    const PropertyPlotData data = BuildNuclearPropertyPlot(kMassExcessProperty, pair);
    const std::vector<double> d = Known(data.curves[0]);
    ASSERT_EQ(static_cast<int>(d.size()), data.differences) << A;
    // These bounds also protect the reads below: d[0] needs one value, and d[1] is read only when
    // there are two.
    ASSERT_GE(d.size(), 1u) << A;
    ASSERT_LE(d.size(), 2u) << A;
    // With two differences the sum of squares is not halved: 3 and 4 would give 5, not 3.54. A
    // single difference gives its absolute value.
    const double expected = d.size() == 1 ? std::fabs(d[0]) : std::hypot(d[0], d[1]);
    EXPECT_NEAR(data.sigma, expected, 1e-12) << A;
    EXPECT_EQ(data.notes[2], Format("sigma=%.3f     Npoints=%d", expected, static_cast<int>(d.size())));
  }
}

TEST_F(NuclearPropertyPlotTest, StableFilterKeepsTheStableIsotopesOfTin) {
  PropertyPlotRequest request = Line(kAxisZ, kAxisN, 50, 50);
  request.decayFilter = 2;  // state 1
  const PropertyPlotData data = BuildNuclearPropertyPlot(kMassExcessProperty, request);
  // Tin has ten stable isotopes, with mass numbers 112, 114 to 120, 122 and 124.
  EXPECT_EQ(Known(data.curves[0]).size(), 10u);
  EXPECT_EQ(data.notes[1], "Z=50;     decay mode: Stable");
}

TEST_F(NuclearPropertyPlotTest, ChartKeepsEveryCell) {
  PropertyPlotRequest request = Line(kAxisZ, kAxisN, 1, 120);
  request.chart = true;
  // Data set 2 is the liquid drop formula, which also gives values for nuclei without a measured
  // mass.
  request.dataSet1 = 2;
  const PropertyPlotData data = BuildNuclearPropertyPlot(kBindingEnergyProperty, request);
  std::size_t points = 0;
  for (const distribution& curve : data.curves) points += Known(curve).size();
  // One cell for each known value over all curves; a cell limit in the builder would make the two
  // counts differ.
  EXPECT_EQ(data.cells.size(), points);
  EXPECT_GT(points, 3000u);
  EXPECT_EQ(data.x.low, 1);
  EXPECT_EQ(data.x.high, 118);  // the heaviest element on the chart
}

}  // namespace
}  // namespace zefa
