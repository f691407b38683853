// Half-life curves and charts on the installed data: "All methods" of the
// compilation with the error curve on the first, unbound nuclei left out,
// and stable nuclei drawn at 1e20 s.

#include "commands/half_life_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/tests/chart_line_fixture.h"
#include "data/tests/installed_data.h"
#include "deexcitation/data_set_labels.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "plot/chart_axes.h"

namespace zefa {
namespace {

using testing::InstalledData;

class HalfLifePlotTest : public InstalledData {
 protected:
  static HalfLifePlotRequest Isotopes(int first, int last) {
    return testing_support::LinesOf<HalfLifePlotRequest>(kAxisZ, kAxisN, first, last);
  }
  static double At(const distribution& curve, int x) { return testing_support::ValueAt(curve, x); }
};

TEST_F(HalfLifePlotTest, AllCompilationModesForTheFirstValue) {
  HalfLifePlotRequest request = Isotopes(50, 60);
  request.compilation = true;
  request.dataSet2 = kAllHalfLifeDataSets;
  const HalfLifePlotData all = BuildHalfLifePlot(request);
  ASSERT_EQ(all.curves.size(), 4u);
  EXPECT_EQ(all.errors.size(), 1u);
  for (int value : all.fixedValues) EXPECT_EQ(value, 50);
  EXPECT_EQ(all.legends[1], "Min(Beta,Alpha,Proton)");
  EXPECT_EQ(all.notes[0], "<All methods>");
  EXPECT_EQ(all.notes[1], "Z=50-60");

  request.dataSet2 = 2;
  const HalfLifePlotData one = BuildHalfLifePlot(request);
  EXPECT_EQ(one.curves.size(), 11u);
  EXPECT_TRUE(one.errors.empty());
  EXPECT_EQ(one.notes[0], "<Compilation>");
}

// Spontaneous-fission model 0 gives half-lives decades below measured ones: its legend among
// "All methods" and the note naming it as the data set say so; the other models' do not.
TEST_F(HalfLifePlotTest, FissionModelZeroIsMarkedFarFromMeasured) {
  HalfLifePlotRequest request = Isotopes(92, 92);
  request.source = kFissionModels;
  request.dataSet1 = HalfLifeDataSetCount(kFissionModels);
  const HalfLifePlotData all = BuildHalfLifePlot(request);
  ASSERT_EQ(all.legends.size(), 6u);
  EXPECT_EQ(all.legends[0], "formula 1 [NPA759(05)64]: far from measured half-lives");
  for (std::size_t m = 1; m < all.legends.size(); ++m) EXPECT_EQ(all.legends[m], gSfHalfLifeLabels[m]) << m;
  request.dataSet1 = 0;
  EXPECT_EQ(BuildHalfLifePlot(request).notes[0], "<formula 1 [NPA759(05)64]: far from measured half-lives>");
  request.dataSet1 = 1;
  EXPECT_EQ(BuildHalfLifePlot(request).notes[0], "<formula 2 [NPA759(05)64]>");
}

TEST_F(HalfLifePlotTest, StableAtTheCapAndUnboundLeftOut) {
  const HalfLifePlotData tin = BuildHalfLifePlot(Isotopes(50, 50));
  EXPECT_EQ(At(tin.curves[0], 70), 1e20);  // 120Sn
  for (int j = 0; j <= tin.curves[0].GetN(); ++j) EXPECT_LE(tin.curves[0].GetValue(j), 1e20);

  int unbound = 0;
  for (int Z = 1; Z <= 30 && unbound == 0; ++Z) {
    HalfLifePlotRequest request = Isotopes(Z, Z);
    request.includeUnbound = true;
    const HalfLifePlotData with = BuildHalfLifePlot(request);
    request.includeUnbound = false;
    const HalfLifePlotData without = BuildHalfLifePlot(request);
    const distribution& curve = with.curves[0];
    for (int j = 0; j <= curve.GetN(); ++j) {
      const int N = static_cast<int>(std::lround(curve.GetX(j)));
      if (GetNuclideState(Celement(Z, N, Z)) != 15) continue;
      ++unbound;
      EXPECT_EQ(At(without.curves[0], N), kAbsentValue) << Z << " " << N;
    }
  }
  EXPECT_GT(unbound, 0);
}

TEST_F(HalfLifePlotTest, ChartCellsCarryTheAbundanceOfStableNucleiOnly) {
  HalfLifePlotRequest request = Isotopes(50, 50);
  request.chart = true;
  const HalfLifePlotData database = BuildHalfLifePlot(request);
  ASSERT_EQ(database.cellAbundances.size(), database.cells.size());
  const auto abundanceAt = [](const HalfLifePlotData& data, int N) {
    for (std::size_t i = 0; i < data.cells.size(); ++i)
      if (data.cells[i].x == N) return data.cellAbundances[i];
    return -1.0;
  };
  EXPECT_GT(abundanceAt(database, 70), 1);  // 120Sn, about a third of tin
  EXPECT_EQ(abundanceAt(database, 73), 0);  // 123Sn decays

  request.dataSet1 = 1;  // the beta table keeps no database number
  EXPECT_EQ(abundanceAt(BuildHalfLifePlot(request), 70), 0);
}

}  // namespace
}  // namespace zefa
