#include "plot/ident_cell_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beamline/fragment_trace.h"
#include "foundation/constants.h"
#include "numerics/phase_space_set.h"

namespace zefa {
namespace {

// A set whose points 10, 11, 12 carry intensity 1, 2, 1 at the given
// energies (MeV/u) and X positions; every other point has none.
distrFour ThreePointSet(const double (&energies)[3], const double (&xs)[3]) {
  distrFour set;
  for (int j = 0; j < 3; ++j) {
    set.Coordinate(kIntensityCoordinate).PutValue(10 + j, j == 1 ? 2 : 1);
    set.Coordinate(kEnergyCoordinate).PutValue(10 + j, energies[j]);
    set.Coordinate(kXCoordinate).PutValue(10 + j, xs[j]);
  }
  return set;
}

// Traces at 99, 100 and 101 MeV/u whose time of flight falls by 10 ns per MeV/u.
std::vector<IdTracedEnergy> TofTraces(double nominalWidth) {
  std::vector<IdTracedEnergy> traces(3);
  for (int i = 0; i < 3; ++i) {
    traces[i].energy = 99 + i;
    traces[i].quantities.values.fill(kAbsentValue);
    traces[i].quantities.widths.fill(kAbsentValue);
    traces[i].quantities.values[kIdTimeOfFlight] = 110 - 10 * i;
    traces[i].quantities.values[kIdX] = 7;
    traces[i].quantities.widths[kIdTimeOfFlight] = nominalWidth;
    traces[i].quantities.widths[kIdX] = 2;
  }
  return traces;
}

std::vector<double> WeightedXs(const distribution2& axis) {
  std::vector<double> xs;
  for (int j = 0; j <= axis.GetN(); ++j)
    if (axis.GetValue(j) > 0) xs.push_back(axis.GetXAt(j));
  return xs;
}

TEST(IdCellAxisTest, PointsTakeTheQuantityOfTheirEnergyDeviation) {
  // The set's mean energy (200) is the nominal trace's 100: only deviations count.
  const distrFour set = ThreePointSet({199.5, 200, 200.5}, {1, 2, 3});
  const auto traces = TofTraces(10);
  const IdCellAxis cell = BuildIdCellAxis(set, traces, 1, kIdTimeOfFlight, false);
  const std::vector<double> xs = WeightedXs(cell.axis);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_DOUBLE_EQ(xs[0], 95);
  EXPECT_DOUBLE_EQ(xs[1], 100);
  EXPECT_DOUBLE_EQ(xs[2], 105);
  EXPECT_DOUBLE_EQ(cell.axis.LowX(), 95);
  EXPECT_DOUBLE_EQ(cell.axis.HighX(), 105);
  // One energy bin (0.5 MeV/u) is 5 ns; the points carry a variance of 12.5.
  EXPECT_DOUBLE_EQ(cell.width1, 5);
  EXPECT_NEAR(cell.width2, std::sqrt(100 - 12.5 - 25), 1e-12);  // what the trace adds
  // A trace width below what the points carry adds nothing.
  EXPECT_EQ(BuildIdCellAxis(set, TofTraces(6), 1, kIdTimeOfFlight, false).width2, 0);
}

TEST(IdCellAxisTest, PositionsAtTheStartingBlockAreTheSetsOwn) {
  const distrFour set = ThreePointSet({99.5, 100, 100.5}, {-4, 0, 4});
  const IdCellAxis cell = BuildIdCellAxis(set, TofTraces(3), 1, kIdX, true);
  EXPECT_EQ(WeightedXs(cell.axis), (std::vector<double>{-4, 0, 4}));
  EXPECT_EQ(cell.width1, 0);
  EXPECT_EQ(cell.width2, 0);  // the points already carry more than the trace's 2 mm
  // Elsewhere the trace's X (constant over energy) holds for every point.
  const IdCellAxis traced = BuildIdCellAxis(set, TofTraces(3), 1, kIdX, false);
  EXPECT_EQ(WeightedXs(traced.axis), (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(traced.width2, 2);
}

TEST(IdCellAxisTest, AnUnmeasuredQuantityOrAnEmptySetStaysAtTheNominalValue) {
  auto traces = TofTraces(3);
  traces[2].quantities.values[kIdTimeOfFlight] = kAbsentValue;
  const distrFour set = ThreePointSet({99.5, 100, 100.5}, {0, 0, 0});
  EXPECT_EQ(WeightedXs(BuildIdCellAxis(set, traces, 1, kIdTimeOfFlight, false).axis),
            (std::vector<double>{100, 100, 100}));
  const distrFour empty;
  const IdCellAxis cell = BuildIdCellAxis(empty, TofTraces(3), 1, kIdTimeOfFlight, false);
  EXPECT_EQ(cell.axis.LowX(), 100);
  EXPECT_EQ(cell.axis.HighX(), 100);
  EXPECT_EQ(cell.width2, 3);
}

TEST(IdCellAxisTest, TraceQuantitiesReconstructZWithTheNominalFactor) {
  FragmentTrace t;
  t.tofBeta = 0.4, t.dE = 50, t.dESigma = 1, t.tofBetaSigmaSpread = 0.001, t.dESigmaNoLines = 0.5;
  t.tofBetaSigmaResolution = 0.001;
  const double K = ZCalibrationFactor(20, 0.4, 50);
  EXPECT_NEAR(IdQuantitiesOfTrace(t, 20, true, K).values[kIdZ], 20, 1e-9);
  t.dE = 200;  // four times the loss at the same velocity: twice the charge
  EXPECT_NEAR(IdQuantitiesOfTrace(t, 20, true, K).values[kIdZ], 40, 1e-9);
  EXPECT_EQ(IdQuantitiesOfTrace(t, 20, true).values[kIdZ], 20);
  EXPECT_EQ(IdQuantitiesOfTrace(t, 20, false).values[kIdZ], kAbsentValue);
}

}  // namespace
}  // namespace zefa
