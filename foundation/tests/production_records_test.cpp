/*
 * Checks how the production of a fragment is gathered from several producers. A D2calc record
 * collects P2D points, each pointing to its P2calc producer and carrying a rate, an energy and
 * possibly curves. FillDistributions combines them by the method set in gSecondaryTargetOptions,
 * so a test chooses the method before it fills the record. The expected numbers are mostly
 * averages weighted by rate, worked out by hand. Further tests cover copying, the comparison and
 * listing of records, and the line fit of a coordinate.
 */
#include "foundation/production_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "numerics/phase_space_set.h"
#include "settings/program_options.h"
#include "settings/secondary_target_options.h"

namespace zefa {
namespace {

// Producers 40Ar (projectile fragmentation), 40Ar (fusion) and 36S, with
// their beam widths; the production settings of the test's method.
class ProductionRecords : public ::testing::Test {
 protected:
  // The four widths all differ, so a record's widths show which producer they came from.
  void SetUp() override {
    argon_.widthX = 3;
    argon_.widthY = 4;
    sulfur_.widthX = 5;
    sulfur_.widthY = 6;
  }
  // The electron list is global and one test fills it, so it is emptied after each test.
  void TearDown() override { gOptions->ChargeStateElectrons.clear(); }
  void UseMethod(int method) { gSecondaryTargetOptions.method = method; }

  // Every test starts from default options, so a method set through UseMethod does not carry over
  // to the next one.
  ScopedValue<SecondaryTargetOptions> saved_{gSecondaryTargetOptions, SecondaryTargetOptions()};
  // Z 18, N 22 and charge 18. The fusion producer below is the same nucleus and differs in
  // mechanism alone, which the search tests rely on.
  P2calc argon_{Creglage(18, 22, 18), kProjectileFragmentation};
  P2calc argonFusion_{Creglage(18, 22, 18), kFusionResidue};
  P2calc sulfur_{Creglage(16, 20, 16), kProjectileFragmentation};
};

TEST_F(ProductionRecords, DefaultRecords) {
  const P2calc parent;
  EXPECT_EQ(parent.GetZ(), 14);
  EXPECT_TRUE(parent.GetElementMode());
  EXPECT_EQ(parent.mechanism, kAbsent);
  EXPECT_EQ(parent.stages, 0);
  EXPECT_FALSE(parent.curves);

  const P2D point;
  EXPECT_EQ(point.producer, nullptr);
  EXPECT_DOUBLE_EQ(point.rate, -1);

  // Without points there is no strongest one and no matrix, so callers must be ready for null from
  // both.
  const D2calc daughter(12, 12);
  EXPECT_EQ(daughter.GetA(), 24);
  EXPECT_TRUE(daughter.Points().empty());
  EXPECT_EQ(daughter.Strongest(), nullptr);
  EXPECT_EQ(daughter.Matrix(), nullptr);
}

TEST_F(ProductionRecords, SumWeights) {
  D2calc record(Celement(14, 14, 14));
  // The arguments after the producer are rate, mean energy, energy spread and cross section.
  record.AddPoint(P2D(&argon_, 1, 50, 1, 10));
  record.AddPoint(P2D(&sulfur_, 3, 60, 2, 20));
  // Both are cleared so that the values checked next can only come from SumWeights.
  record.total = record.crossSection = 0;
  EXPECT_DOUBLE_EQ(record.SumWeights(), 4);
  EXPECT_DOUBLE_EQ(record.total, 4);
  // The mean weighted by rate: (1 * 10 + 3 * 20) / 4.
  EXPECT_DOUBLE_EQ(record.crossSection, 17.5);

  // Without points the total is 0 and the cross section is left alone.
  D2calc empty(Celement(14, 14, 14));
  empty.crossSection = 5;
  EXPECT_DOUBLE_EQ(empty.SumWeights(), 0);
  EXPECT_DOUBLE_EQ(empty.crossSection, 5);
}

TEST_F(ProductionRecords, GaussianMethodCombinesMeansAndWidths) {
  UseMethod(kGaussianMethod);
  D2calc record(Celement(14, 14, 14));
  P2D first(&argon_, 2, 50, 1, 10);
  // The limits lie 4 on either side of the mean, so the ranges 46 to 54 and 56 to 64 do not
  // overlap.
  first.energyLow = 46;
  first.energyHigh = 54;
  P2D second(&sulfur_, 2, 60, 1, 30);
  second.energyLow = 56;
  second.energyHigh = 64;
  record.AddPoint(first);
  record.AddPoint(second);
  // The matrix is asked for here, but the Gaussian method makes none, as the last check on this
  // record shows.
  EXPECT_DOUBLE_EQ(record.FillDistributions(true), 4);
  EXPECT_DOUBLE_EQ(record.total, 4);
  // Equal rates make this the plain mean of 10 and 30, and the energy the mean of 50 and 60.
  EXPECT_DOUBLE_EQ(record.crossSection, 20);
  EXPECT_DOUBLE_EQ(record.energyMean, 55);
  // Spread of the means (5) and mean width (1) in quadrature.
  EXPECT_DOUBLE_EQ(record.energySigma, std::sqrt(26.0));
  // The combined range runs from the lowest low to the highest high of the points.
  EXPECT_DOUBLE_EQ(record.Transmission().Params(kEnergySlot).low, 46);
  EXPECT_DOUBLE_EQ(record.Transmission().Params(kEnergySlot).high, 64);
  // Equal rates: the first point is the strongest and gives the widths.
  ASSERT_NE(record.Strongest(), nullptr);
  EXPECT_EQ(record.Strongest()->producer, &argon_);
  EXPECT_DOUBLE_EQ(record.widthX, 3);
  EXPECT_DOUBLE_EQ(record.widthY, 4);
  EXPECT_EQ(record.Matrix(), nullptr);

  // No positive rate: no strongest point, zero totals and widths.
  D2calc idle(Celement(14, 14, 14));
  idle.AddPoint(P2D(&argon_, 0, 50, 1, 10));
  EXPECT_DOUBLE_EQ(idle.FillDistributions(false), 0);
  EXPECT_EQ(idle.Strongest(), nullptr);
  EXPECT_DOUBLE_EQ(idle.crossSection, 0);
  EXPECT_DOUBLE_EQ(idle.widthX, 0);
}

TEST_F(ProductionRecords, DistributionMethodSumsThePointCurves) {
  UseMethod(kDistributionMethod);
  gSecondaryTargetOptions.points = 200;
  D2calc record(Celement(14, 14, 14));
  const double means[] = {50, 60};
  const double rates[] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    P2D point(k == 0 ? &argon_ : &sulfur_, rates[k], means[k], 1, 10);
    point.curves = std::make_unique<Trans2block>(false);
    distribution energy(0, 1, 200);
    // Both curves have the same shape and differ in their mean. The 1:3 mixture therefore has to
    // come from the rates.
    energy.SetGaussian(-6, 6, means[k], 1);
    point.curves->SetSlot(energy, kEnergySlot);
    record.AddPoint(std::move(point));
  }
  EXPECT_DOUBLE_EQ(record.FillDistributions(false), 4);
  // The mixture 1:3 of the two Gaussians.
  EXPECT_NEAR(record.energyMean, 57.5, 0.05);
  // The variance is the width 1 plus the spread of the means: (1 * 7.5^2 + 3 * 2.5^2) / 4 = 18.75.
  EXPECT_NEAR(record.energySigma, std::sqrt(19.75), 0.05);
  // The summed curve carries the rates: its area is the total of 4.
  EXPECT_NEAR(record.Transmission().Slot(kEnergySlot)->IntegralSimpson(), 4, 0.04);
  EXPECT_EQ(record.Strongest()->producer, &sulfur_);
}

// Points without curves (as the "Gaussian" method makes them, or hand-made):
// every method takes the energy and angle spreads of the mixture of their
// Gaussians, Sum w (sigma^2 + mean^2) / Sum w - mean^2, worked out here; the
// positions, which they do not describe, read 0 +- 0 (the "Distribution" method
// left every spread at 1).
TEST_F(ProductionRecords, PointsWithoutCurvesGiveTheSpreadsOfTheirMixture) {
  struct Point {
    P2calc* producer;
    double rate, energy, energySigma, angleSigma;
  };
  // The energy means give 57.5. The widths contribute (1 + 3 * 4) / 4 = 3.25 and the spread of the
  // means 18.75, together 22. The angles have mean 0, so their variance is (100 + 3 * 400) / 4 =
  // 325.
  const Point points[] = {{&argon_, 1, 50, 1, 10}, {&sulfur_, 3, 60, 2, 20}};
  double weight = 0, mean = 0, square = 0, angleSquare = 0;
  for (const Point& p : points) {
    weight += p.rate;
    mean += p.rate * p.energy;
    square += p.rate * (p.energySigma * p.energySigma + p.energy * p.energy);
    angleSquare += p.rate * p.angleSigma * p.angleSigma;
  }
  mean /= weight;
  const double energySpread = std::sqrt(square / weight - mean * mean);  // sqrt(22)
  const double angleSpread = std::sqrt(angleSquare / weight);             // sqrt(325)
  struct Case {
    int method;
    double tolerance;  // relative; the summed curves lie on the settings' 16-point grid
  };
  // The Gaussian method works from the numbers directly and must agree to rounding, while the
  // distribution method goes through sampled curves.
  for (const Case c : {Case{kDistributionMethod, 0.03}, Case{kGaussianMethod, 1e-12}}) {
    UseMethod(c.method);
    D2calc record(Celement(14, 14, 14));
    for (const Point& p : points) {
      P2D point(p.producer, p.rate, p.energy, p.energySigma, 10);
      // X and Y get the same spread, so one expected value serves both angle slots.
      point.angleSigmaX = point.angleSigmaY = p.angleSigma;
      record.AddPoint(point);
    }
    EXPECT_DOUBLE_EQ(record.FillDistributions(false), weight);
    const Trans2block& t = record.Transmission();
    EXPECT_NEAR(record.energyMean, mean, c.tolerance * mean) << c.method;
    EXPECT_NEAR(record.energySigma, energySpread, c.tolerance * energySpread) << c.method;
    for (int s : {kAngleXSlot, kAngleYSlot}) {
      EXPECT_NEAR(t.Params(s).mean, 0, 1e-9) << c.method;
      EXPECT_NEAR(t.Params(s).sigma, angleSpread, c.tolerance * angleSpread) << c.method;
    }
    for (int s : {kPositionXSlot, kPositionYSlot}) {
      EXPECT_DOUBLE_EQ(t.Params(s).mean, 0) << c.method;
      EXPECT_DOUBLE_EQ(t.Params(s).sigma, 0) << c.method;
    }
  }
}

// A point's phase-space set keyed on X over [-5, 5]: uniform intensity,
// energy e0 + 0.5 x with both spreads `spread`, Y = 0.1 x; and its energy params.
P2D DispersionPoint(const P2calc* producer, double rate, double e0, double spread) {
  P2D point(producer, rate, e0, spread, 10);
  point.curves = std::make_unique<Trans2block>(false);
  // A reference into the block owned by point.curves, so the lines below fill the point itself.
  distrFour& set = *point.curves->PhaseSpace();
  set.SetKeyIndex(kXCoordinate);
  // The range is set on the key coordinate before CopyKeyX. The loop then fills the others by
  // index, so value i of each belongs to abscissa i.
  set.Coordinate(kXCoordinate).SetRange(-5, 5);
  set.ClearAll();
  set.CopyKeyX();
  // The grid has PointCount() + 1 nodes, so the last index is included.
  for (int i = 0; i <= set.PointCount(); ++i) {
    const double x = set.Coordinate(kXCoordinate).GetXAt(i);
    // The intensity is 1 whatever the rate. The area of 10 over this range must be scaled to the
    // rate when the record is filled.
    set.Coordinate(kIntensityCoordinate).PutValue(i, 1);
    set.Coordinate(kEnergyCoordinate).PutValue(i, e0 + 0.5 * x);
    set.Coordinate(kEnergyLowerSpread).PutValue(i, spread);
    set.Coordinate(kEnergyUpperSpread).PutValue(i, spread);
    set.Coordinate(kYCoordinate).PutValue(i, 0.1 * x);
  }
  // The energy parameters cover three spreads on either side of e0.
  point.curves->Params(kEnergySlot).Set(e0, spread, e0 - 3 * spread, e0 + 3 * spread);
  return point;
}

TEST_F(ProductionRecords, DispersionMethodReproducesOnePoint) {
  UseMethod(kDispersionMethod);
  D2calc record(Celement(14, 14, 14));
  // The energy line runs from 97.5 at x = -5 to 102.5 at x = 5.
  record.AddPoint(DispersionPoint(&argon_, 2, 100, 2));
  EXPECT_DOUBLE_EQ(record.FillDistributions(false), 2);
  EXPECT_DOUBLE_EQ(record.energyMean, 100);
  EXPECT_DOUBLE_EQ(record.energySigma, 2);

  distrFour& set = *record.Transmission().PhaseSpace();
  ASSERT_EQ(set.KeyIndex(), kXCoordinate);
  const int n = set.PointCount();
  const distribution2& x = set.Coordinate(kXCoordinate);
  // The grid: the occupied abscissa, 1% of a step inside at both ends.
  EXPECT_NEAR(x.GetXAt(0), -5 + 10.0 / n * 0.01, 1e-12);
  EXPECT_NEAR(x.GetXAt(n), 5 - 10.0 / n * 0.01, 1e-12);
  // The area equals the rate 2, not the 10 of the uniform intensity that the point brought.
  EXPECT_NEAR(set.Coordinate(kIntensityCoordinate).Integral(), 2, 0.01);
  // The point's energy line and spreads (its Gaussian is seen whole: a grid
  // cut at +-2 sigma made them 12% narrow), within 5% on the coarse energy grid.
  for (int i = 0; i <= n; ++i) {
    const double xi = x.GetXAt(i);
    EXPECT_NEAR(set.Coordinate(kEnergyCoordinate).GetValue(i), 100 + 0.5 * xi, 0.01) << i;
    EXPECT_NEAR(set.Coordinate(kEnergyLowerSpread).GetValue(i), 2, 0.1) << i;
    EXPECT_NEAR(set.Coordinate(kEnergyUpperSpread).GetValue(i), 2, 0.1) << i;
    EXPECT_NEAR(set.Coordinate(kYCoordinate).GetValue(i), 0.1 * xi, 1e-9) << i;
    // DispersionPoint does not set the momentum, so a positive value must have been worked out
    // while filling.
    EXPECT_GT(set.Coordinate(kMomentumCoordinate).GetValue(i), 0) << i;
  }
}

TEST_F(ProductionRecords, DispersionMethodCombinesThePhaseSpaces) {
  UseMethod(kDispersionMethod);
  D2calc record(Celement(14, 14, 14));
  // The two lines have the same slope and lie 10 apart in energy. At each abscissa the mixture is
  // thus the same, shifted by 0.5 x.
  record.AddPoint(DispersionPoint(&argon_, 1, 100, 2));
  record.AddPoint(DispersionPoint(&sulfur_, 3, 110, 2));
  // A point without rate adds nothing.
  record.AddPoint(DispersionPoint(&argonFusion_, 0, 60, 2));
  EXPECT_DOUBLE_EQ(record.FillDistributions(false), 4);
  EXPECT_EQ(record.Matrix(), nullptr);
  // Both points with a rate have cross section 10, so the mean is 10 as well.
  EXPECT_DOUBLE_EQ(record.crossSection, 10);
  // (1 * 100 + 3 * 110) / 4; the 60 of the idle point must not pull it down.
  EXPECT_DOUBLE_EQ(record.energyMean, 107.5);
  // Mean square spread of the means 18.75 and of the widths 4.
  EXPECT_DOUBLE_EQ(record.energySigma, std::sqrt(4 + 18.75));

  distrFour& set = *record.Transmission().PhaseSpace();
  const int n = set.PointCount();
  EXPECT_NEAR(set.Coordinate(kIntensityCoordinate).Integral(), 4, 0.02);
  for (int i = 0; i <= n; ++i) {
    const double xi = set.Coordinate(kXCoordinate).GetXAt(i);
    EXPECT_NEAR(set.Coordinate(kEnergyCoordinate).GetValue(i), 107.5 + 0.5 * xi, 0.1) << i;
    // At a fixed x both Gaussians contribute, so the spread is about 4.77, the distance between
    // the lines included, and not the 2 of a single point.
    const double spread = set.Coordinate(kEnergyLowerSpread).GetValue(i);
    EXPECT_NEAR(spread, std::sqrt(4 + 18.75), 0.02 * std::sqrt(4 + 18.75)) << i;
  }

  // The table: the rates in total, energies about the combined mean.
  ASSERT_DOUBLE_EQ(record.FillDistributions(true), 4);
  const D2matrix* matrix = record.Matrix();
  ASSERT_NE(matrix, nullptr);
  double sum = 0, sumEnergy = 0, sumX = 0;
  // Axis 1 is X and axis 2 is energy. Both have GetN() + 1 cells, and the sums give the total
  // weight and the two weighted means.
  for (int i = 0; i <= matrix->GetN(); ++i)
    for (int j = 0; j <= matrix->GetN(); ++j) {
      const double w = matrix->GetCell(matrix->CellIndex(i, j));
      sum += w;
      sumEnergy += w * matrix->Axis2().GetX(j);
      sumX += w * matrix->Axis1().GetX(i);
    }
  EXPECT_NEAR(sum, 4, 1e-9);
  EXPECT_NEAR(sumEnergy / sum, 107.5, 0.3);
  // The intensity is uniform over a range symmetric about 0, so the mean X is 0.
  EXPECT_NEAR(sumX / sum, 0, 0.05);
}

// A point of one sharp energy at each abscissa keeps its energy line.
TEST_F(ProductionRecords, DispersionMethodKeepsASharpEnergy) {
  UseMethod(kDispersionMethod);
  D2calc record(Celement(14, 14, 14));
  // With spread 0 the Gaussian has no width, yet the record must keep its rate and the matrix must
  // still be made.
  record.AddPoint(DispersionPoint(&argon_, 2, 100, 0));
  EXPECT_DOUBLE_EQ(record.FillDistributions(true), 2);
  ASSERT_NE(record.Matrix(), nullptr);

  distrFour& set = *record.Transmission().PhaseSpace();
  for (int i = 0; i <= set.PointCount(); ++i) {
    const double xi = set.Coordinate(kXCoordinate).GetXAt(i);
    // The limit is far tighter than for a point with a real width: a sharp energy must not be
    // smeared over the cells of the energy grid.
    EXPECT_NEAR(set.Coordinate(kEnergyCoordinate).GetValue(i), 100 + 0.5 * xi, 1e-4) << i;
    EXPECT_NEAR(set.Coordinate(kEnergyLowerSpread).GetValue(i), 0, 1e-4) << i;
    EXPECT_NEAR(set.Coordinate(kEnergyUpperSpread).GetValue(i), 0, 1e-4) << i;
  }
}

TEST_F(ProductionRecords, CopiesAreDeepAndHaveNoMatrix) {
  UseMethod(kDispersionMethod);
  D2calc record(Celement(14, 14, 14));
  record.AddPoint(DispersionPoint(&argon_, 1, 100, 2));
  // Filled with the matrix, so that the record has one for the copy to leave out.
  record.FillDistributions(true);
  ASSERT_NE(record.Matrix(), nullptr);

  const D2calc copy(record);
  EXPECT_EQ(copy.Matrix(), nullptr);
  EXPECT_TRUE(copy.IsSameNucleus(record));
  EXPECT_DOUBLE_EQ(copy.total, record.total);
  EXPECT_DOUBLE_EQ(copy.energyMean, record.energyMean);
  EXPECT_NE(&copy.Transmission(), &record.Transmission());
  // The block and the phase-space set inside it must both be separate objects, or filling one
  // record would change the other.
  EXPECT_NE(copy.Transmission().PhaseSpace(), record.Transmission().PhaseSpace());
  ASSERT_EQ(copy.Points().size(), 1u);
  EXPECT_NE(copy.Points()[0].curves.get(), record.Points()[0].curves.get());
  // The strongest point must be found again among the copy's own points. A copied pointer would
  // refer to the other record.
  EXPECT_EQ(copy.Strongest(), &copy.Points()[0]);

  // Assignment drops the target's table and takes no table.
  D2calc target(Celement(6, 6, 6));
  target.AddPoint(DispersionPoint(&sulfur_, 2, 90, 1));
  target.FillDistributions(true);
  ASSERT_NE(target.Matrix(), nullptr);
  target.Assign(record);
  EXPECT_EQ(target.Matrix(), nullptr);
  EXPECT_TRUE(target.IsSameNucleus(record));
  // The producer is the very same object as in the source: points refer to producers and do not
  // copy them, so a producer must outlive the records that use it.
  EXPECT_EQ(target.Points()[0].producer, &argon_);

  // A parent copy owns its own curves.
  argon_.curves = std::make_unique<Trans2block>(true);
  argon_.curves->Params(kEnergySlot).mean = 80;
  P2calc parent(argon_);
  ASSERT_TRUE(parent.curves);
  EXPECT_NE(parent.curves.get(), argon_.curves.get());
  // Changing the copy's mean to 90 must leave the original at 80.
  parent.curves->Params(kEnergySlot).mean = 90;
  EXPECT_DOUBLE_EQ(argon_.curves->Params(kEnergySlot).mean, 80);
  // sulfur_ has no curves, so assigning it must drop those the parent held.
  parent.Assign(sulfur_);
  EXPECT_FALSE(parent.curves);
  EXPECT_TRUE(parent.IsSameNucleus(sulfur_));
}

TEST_F(ProductionRecords, Matches) {
  gOptions->ChargeStateElectrons = {0, 1};
  // The charge is 18 at state 0 and 17 at state 1. The two variants below each change one state,
  // so the number of stages decides whether the difference counts.
  Creglage setting(18, 22, 18);
  setting.SetChargeState(0, 18);
  setting.SetChargeState(1, 17);
  Creglage otherSecond(setting);
  otherSecond.SetChargeState(1, 16);
  Creglage otherFirst(setting);
  otherFirst.SetChargeState(0, 17);
  struct Case {
    Creglage other;
    int mechanism;
    int stages;
    bool matches;
  };
  // Nucleus and mechanism must agree whatever the number of stages. One stage compares state 0
  // alone, so a change in state 1 passes, and with no stages the charges are not compared. A count
  // above the two states set here still finds the difference at state 0.
  const Case cases[] = {
      {setting, kProjectileFragmentation, 2, true},
      {setting, kFusionResidue, 2, false},
      {Creglage(17, 23, 17), kProjectileFragmentation, 0, false},
      {otherSecond, kProjectileFragmentation, 2, false},
      {otherSecond, kProjectileFragmentation, 1, true},
      {otherFirst, kProjectileFragmentation, 1, false},
      {otherFirst, kProjectileFragmentation, 0, true},
      {otherFirst, kProjectileFragmentation, 5, false},
  };
  for (const Case& c : cases) {
    // The number of stages comes from the record that Matches is called on, while the argument
    // leaves its own at the default.
    const P2calc record(setting, kProjectileFragmentation, c.stages);
    EXPECT_EQ(record.Matches(P2calc(c.other, c.mechanism)), c.matches) << c.other.GetText(3) << " " << c.stages;
  }
  // Two points are equal when they have the same producer, even with different rates and energies.
  EXPECT_EQ(P2D(&argon_, 1, 50, 1), P2D(&argon_, 2, 60, 3));
  EXPECT_FALSE(P2D(&argon_, 1, 50, 1) == P2D(&sulfur_, 1, 50, 1));
}

TEST_F(ProductionRecords, ListTotalsAndSearches) {
  P2calcArray parents;
  P2calc& linked = parents.Add(argon_);
  // Add returns the entry in the list, so these lines set the fields that the sums read.
  linked.rate = 5;
  linked.links = 2;
  parents.Add(sulfur_).rate = 7;
  // With false the sum takes the linked producer alone, which gives 5. With true the unlinked 7 is
  // added.
  EXPECT_DOUBLE_EQ(parents.SumRates(false), 5);
  EXPECT_DOUBLE_EQ(parents.SumRates(true), 12);
  // The same nucleus made by another mechanism is a producer of its own.
  EXPECT_TRUE(parents.Contains(argon_));
  EXPECT_FALSE(parents.Contains(argonFusion_));

  D2calcArray daughters;
  // This reference is still used after the next Add, so the list has to keep its entries in place
  // while it grows.
  D2calc& silicon = daughters.Add(D2calc(14, 14));
  silicon.AddPoint(P2D(&argonFusion_, 1, 50, 1, 10));
  silicon.AddPoint(P2D(&sulfur_, 1.5, 50, 1, 10));
  D2calc& aluminium = daughters.Add(D2calc(13, 14));
  aluminium.AddPoint(P2D(&argon_, 2, 50, 1, 10));
  // The totals are cleared to show that TotalIntensity works them out again from the points.
  silicon.total = aluminium.total = 0;
  EXPECT_EQ(daughters.TotalLinks(), 3);
  EXPECT_DOUBLE_EQ(daughters.TotalIntensity(), 4.5);
  // Adding up the list also renews each daughter's own total: 1 + 1.5 here and 2 for aluminium.
  EXPECT_DOUBLE_EQ(silicon.total, 2.5);

  struct Case {
    const P2calc* fragment;
    int mechanism;
    bool fromCalc;
    int links;
  };
  // With false the nucleus alone decides, so 40Ar is counted in both daughters. With true the
  // mechanism must agree too, which leaves one link for each of its mechanisms and none for 36S by
  // fusion.
  const Case cases[] = {{&argon_, kProjectileFragmentation, false, 2},
                        {&argon_, kProjectileFragmentation, true, 1},
                        {&argon_, kFusionResidue, true, 1},
                        {&sulfur_, kFusionResidue, true, 0},
                        {&sulfur_, kProjectileFragmentation, false, 1}};
  for (const Case& c : cases) {
    // The mechanism is set after the copy, so a nucleus can be asked for with a mechanism it was
    // not made with.
    Ccalc fragment(*c.fragment);
    fragment.SetMechanism(c.mechanism);
    EXPECT_EQ(daughters.CountLinks(fragment, c.fromCalc), c.links) << c.fragment->GetZ() << " " << c.fromCalc;
  }

  // -1 accepts any mechanism, and the first daughter's fusion point is met first. The result is
  // the producer object itself, so addresses are compared.
  EXPECT_EQ(daughters.FindParent(argon_, -1), &argonFusion_);
  EXPECT_EQ(daughters.FindParent(argon_, kProjectileFragmentation), &argon_);
  // A nucleus that produces none of the daughters gives null.
  EXPECT_EQ(daughters.FindParent(Celement(20, 20, 20), -1), nullptr);
  EXPECT_EQ(daughters.Find(Celement(13, 14, 13)), &aluminium);
}

TEST(FitCoordinateLine, StraightensTheInnerPoints) {
  struct Case {
    std::vector<double> values;
    double slope;
  };
  const Case cases[] = {
      {{2, 2, 2, 2, 2}, 0},
      {{3, 5, 7, 9, 11}, 2},
      // Slope 1e-7 of intercept 1: raised to 1e-6.
      {{1.0000001, 1.0000002, 1.0000003, 1.0000004, 1.0000005}, 1e-6},
  };
  for (const Case& c : cases) {
    // Four steps from 1 to 5, so node i lies at abscissa i + 1.
    distribution2 curve(1, 5, 4);
    for (int i = 0; i <= 4; ++i) curve.PutValue(i, c.values[i]);
    std::array<double, 3> coefficients{};
    std::vector<double> residuals(5);
    double relative = 0, absolute = 0;
    // The fit replaces the curve with the fitted line and returns 1. The residuals keep what was
    // taken away, so line plus residual gives the old values back.
    ASSERT_EQ(FitCoordinateLine(curve, 1, coefficients, relative, absolute, residuals), 1);
    EXPECT_NEAR(coefficients[1], c.slope, 1e-12);
    for (int i = 0; i <= 4; ++i) {
      EXPECT_NEAR(curve.GetValue(i), coefficients[0] + coefficients[1] * (i + 1), 1e-12) << i;
      EXPECT_NEAR(residuals[i], c.values[i] - curve.GetValue(i), 1e-12) << i;
    }
  }
  // The end points are left out of the fit and follow the line through the inner ones.
  distribution2 bent(0, 4, 4);
  // The inner values 1, 2 and 3 lie on y = x, so the ends 9 and 0 must become 0 and 4.
  const double values[] = {9, 1, 2, 3, 0};
  for (int i = 0; i <= 4; ++i) bent.PutValue(i, values[i]);
  std::array<double, 3> coefficients{};
  double relative = 0, absolute = 0;
  ASSERT_EQ(FitCoordinateLine(bent, 1, coefficients, relative, absolute), 1);
  EXPECT_NEAR(bent.GetValue(0), 0, 1e-12);
  EXPECT_NEAR(bent.GetValue(4), 4, 1e-12);
  // Order 2 through a parabola; an order outside 1..2 or too few points fail untouched.
  distribution2 parabola(0, 5, 5);
  for (int i = 0; i <= 5; ++i) parabola.PutValue(i, 1 + i * i);
  ASSERT_EQ(FitCoordinateLine(parabola, 2, coefficients, relative, absolute), 1);
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(parabola.GetValue(i), 1 + i * i, 1e-9) << i;
  EXPECT_EQ(FitCoordinateLine(parabola, 3, coefficients, relative, absolute), -1);
  // Three nodes leave a single inner point, through which no line is determined.
  distribution2 shortCurve(0, 2, 2);
  shortCurve.PutValue(1, 7);
  EXPECT_EQ(FitCoordinateLine(shortCurve, 1, coefficients, relative, absolute), -1);
  EXPECT_DOUBLE_EQ(shortCurve.GetValue(1), 7);
}

}  // namespace
}  // namespace zefa
