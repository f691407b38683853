/*
 * Checks the arithmetic behind the RF blocks: the phase of an arrival time, the five energy and
 * time columns, the flight time to the gap middle and the spread of final energies. It then runs
 * the buncher's phase scan and phase-voltage map on a real block. The expected numbers are mostly
 * small enough to work out by hand. Map and scan share the same columns and spread measure, and
 * the map must give the block back as it was.
 */
#include "beamline/rf_timing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/buncher_phase_scan.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

constexpr double kTwoPi = 6.283185307179586;

TEST(RfPhaseTest, SeparatorPhaseLiesInOneTurn) {
  const double omega = kTwoPi * 20e6;  // 20 MHz
  struct Case {
    double time, shift, phase;
  };
  // At 20 MHz a turn takes 50 ns, so 12.5 ns is 90 degrees. The shift is subtracted and the result
  // brought into one turn: 90 - 120 = -30 becomes 330, and 90 - 800 = -710 becomes 10.
  for (const Case& c : {Case{12.5, 0, 90}, Case{12.5, 120, 330}, Case{37.5, 0, 270}, Case{0, 0, 0},
                        Case{50, 30, 330}, Case{12.5, -720, 90}, Case{12.5, 800, 10}})
    EXPECT_NEAR(RfPhaseInTurn(c.time, omega, c.shift), c.phase, 1e-9) << c.time << " " << c.shift;
  // The range is half open: 360 itself must come out as 0, also for shifts of several turns and
  // negative ones.
  for (double t = 0; t < 200; t += 0.37)
    for (double shift : {-1000.0, -90.0, 0.0, 45.0, 3600.0}) {
      const double phase = RfPhaseInTurn(t, omega, shift);
      EXPECT_GE(phase, 0);
      EXPECT_LT(phase, 360);
    }
}

TEST(RfPhaseTest, BuncherPhaseKeepsTheSignOfTheTurn) {
  const double omega = kTwoPi * 20e6;
  // Here the shift is added, unlike in RfPhaseInTurn, and only whole turns are dropped: 90 + 300 =
  // 390 gives 30, while -400 gives -40 and stays negative.
  EXPECT_NEAR(RfPhaseSigned(12.5, omega, 0), 90, 1e-9);
  EXPECT_NEAR(RfPhaseSigned(12.5, omega, 300), 30, 1e-9);
  EXPECT_NEAR(RfPhaseSigned(12.5, omega, -180), -90, 1e-9);
  EXPECT_NEAR(RfPhaseSigned(0, omega, -400), -40, 1e-9);
}

TEST(RfColumnsTest, LowerEdgesStayAtZeroAndSlowerIonsArriveLater) {
  // 10 - 12 and 100 - 150 are both held at 0. The slow ion of column 0 gets the late time, 100 +
  // 150 = 250.
  const RfColumns c = MakeRfColumns(10, 12, 100, 150);
  EXPECT_EQ(c.energy[0], 0);
  EXPECT_EQ(c.energy[2], 22);
  EXPECT_EQ(c.time[0], 250);
  EXPECT_EQ(c.time[2], 0);
  const RfColumns d = MakeRfColumns(100, 10, 50, 4);
  EXPECT_DOUBLE_EQ(d.energy[3], 95);
  EXPECT_DOUBLE_EQ(d.energy[4], 105);
  EXPECT_GT(d.time[3], d.time[1]);
  EXPECT_LT(d.time[4], d.time[1]);
}

TEST(RfColumnsTest, TimeToTheMiddleOfTheGap) {
  const double beta = BetaFromEnergy(100);
  EXPECT_NEAR(beta, 0.429529, 1e-6);
  // La 0, gap 0.2 m: 0.1 m at beta.
  EXPECT_NEAR(TimeToGapMiddle(40, 100, 0.2, 0) - 40, 0.7766, 1e-4);
  // The last argument adds 1 m to the half gap of 0.1 m. The factor is the time light needs for 1
  // m in ns, which makes about 8.54 ns.
  EXPECT_NEAR(TimeToGapMiddle(40, 100, 0.2, 1) - 40, 1.1 / beta * 3.335640951981521, 1e-9);
}

TEST(BuncherSpreadTest, FourMeasuresOfFiveFinalEnergies) {
  const auto spreads = BuncherSpreads({10, 11, 12, 10.5, 11.5});
  ASSERT_TRUE(spreads.has_value());
  EXPECT_NEAR((*spreads)[kSpread3], 0.70711, 1e-5);
  EXPECT_NEAR((*spreads)[kSpread3Mean], 0.40825, 1e-5);
  // The squared deviations from the mean 11 sum to 2.5; the root of 2.5/4 is 0.79057 and that of
  // 2.5/5 is 0.70711.
  EXPECT_NEAR((*spreads)[kSpread5], 0.79057, 1e-5);
  EXPECT_NEAR((*spreads)[kSpread5Mean], 0.70711, 1e-5);
  // One stopped ion voids all four measures; no spread is formed from the remaining energies.
  for (double stop : {-776.0, -777.0}) EXPECT_FALSE(BuncherSpreads({10, 11, stop, 10.5, 11.5}).has_value());
}

using BuncherScanTest = BlockKindTest;

TEST_F(BuncherScanTest, MapCoversPhaseAndVoltageAndLeavesTheBlock) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  buncher->frequencyMode = 1;
  // The voltage follows from the field here, so the map has to restore this mode as well as the
  // voltage.
  buncher->SetVoltageMode(0);
  buncher->SetElectricField(2500);
  buncher->phaseShift = 33;
  const double voltage = buncher->Voltage();
  const RfColumns columns = MakeRfColumns(50, 1, 60, 0.5);
  const BuncherPhaseVoltageMap map = MapBuncherPhaseAndVoltage(*buncher, columns, kSpread5);
  EXPECT_EQ(map.cells.size(), 100u * 91u);
  EXPECT_DOUBLE_EQ(buncher->Voltage(), voltage);
  EXPECT_FALSE(buncher->IsVoltageMode());
  EXPECT_EQ(buncher->phaseShift, 33);
  double lowest = 1e50;
  const BuncherMapCell* first = nullptr;
  for (const BuncherMapCell& cell : map.cells)
    if (cell.value < lowest) {
      lowest = cell.value;
      first = &cell;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(map.minimum, lowest);
  EXPECT_EQ(map.minimumPhase, first->phase);  // the first of equal values: lowest voltage, then phase
  EXPECT_EQ(map.minimumVoltage, first->voltage);
  EXPECT_DOUBLE_EQ(map.cells.front().voltage, 0.001);
  EXPECT_NEAR(map.cells.back().voltage, 3 * voltage, 1e-9);
}

TEST_F(BuncherScanTest, StoppedIonsGiveNoSpreadAndStayOutOfTheMap) {
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  RfColumns columns = MakeRfColumns(50, 1, 60, 0.5);
  columns.energy[0] = 0.5e-4;  // below 1e-4 MeV/u: no energy after the gap
  const BuncherPhaseScan scan = ScanBuncherPhase(*buncher, columns, kSpread5);
  for (const BuncherPhasePoint& point : scan.points) EXPECT_FALSE(point.spreads.has_value());
  // With no spread at any phase there is no minimum, and the tuned phase falls back to the block's
  // own.
  EXPECT_EQ(scan.tunedPhase, buncher->phaseShift);
  EXPECT_TRUE(MapBuncherPhaseAndVoltage(*buncher, columns, kSpread5).cells.empty());
}

}  // namespace
}  // namespace zefa
