/*
 * Puts questions to AnswerEnergyLoss about one fragment on one line of drifts and three detectors,
 * and checks flight time, flight length and energy loss against values worked out here. Ask varies
 * just the chosen, start and stop blocks, so differences between answers come from these. The last
 * test covers the lists of blocks offered and the text of absent values.
 */
#include "tools/calculators/energy_loss_calculator.h"

#include <gtest/gtest.h>

#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "matter/residual_energy.h"

namespace zefa {
namespace {

using testing::LineTest;

// 84Kr35+ at 200 MeV/u behind the stripper, through 5 m, a detector, 10 m and two more detectors.
class EnergyLossCalculatorTest : public LineTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the blocks below are appended to the line it prepares.
    LineTest::SetUp();
    AddDrift(5);
    first_ = AddLayer(50);
    AddDrift(10);
    second_ = AddLayer(100);
    third_ = AddLayer(100);
    fragment_.ResizeChargeStates();
    // One electron is left on Z = 36, which makes the ionic and the nuclear mass differ.
    fragment_.SetAllChargeStates(35);
    fragment_.SetQFromDouble(35);
  }
  static BLOCK* AddLayer(double mgPerCm2) {
    BLOCK* b = Add(kMaterialBlock);
    static_cast<BLOCK_Compound*>(b)->Material() = Compound(14, mgPerCm2, kMgPerCm2);
    return b;
  }
  EnergyLossAnswer Ask(BLOCK* chosen, BLOCK* start, BLOCK* stop) {
    return AnswerEnergyLoss(fragment_, {chosen, start, stop, 200, 2}, range_, loss_);
  }
  BLOCK* first_ = nullptr;
  BLOCK* second_ = nullptr;
  BLOCK* third_ = nullptr;
  Creglage fragment_{36, 48, 35};
  Compound range_{14, 100, kMicron};
  Compound loss_{13, 100, kMicron};
};

TEST_F(EnergyLossCalculatorTest, TimeOfFlightBetweenDetectors) {
  const EnergyLossAnswer plain = Ask(first_, first_, second_);
  EXPECT_NEAR(plain.flightLength, 10, 1e-9);
  ASSERT_GT(plain.trace.refBeta, 0);
  // The factor 100 turns metres into cm. With beta 0.5, 10 m would take 1000 / (0.5 * 29.979) =
  // 66.7 ns.
  EXPECT_NEAR(plain.trace.tof / (plain.flightLength * 100 / (plain.trace.refBeta * kSpeedOfLightCmNs)), 1, 1e-4)
      << "no matter between the two";
  const EnergyLossAnswer swapped = Ask(first_, second_, first_);
  EXPECT_EQ(swapped.trace.tof, plain.trace.tof) << "a stop upstream of the start is swapped";
  EXPECT_EQ(swapped.flightLength, plain.flightLength);
  // With the same block at both ends the flight length is exactly 0.
  EXPECT_EQ(Ask(first_, second_, second_).flightLength, 0);
}

TEST_F(EnergyLossCalculatorTest, ValuesInTheChosenBlock) {
  const EnergyLossAnswer stripper = Ask(gStripperBlock, first_, second_);
  EXPECT_FALSE(stripper.intoMatter);
  // A block that is not entered as matter has an absent loss, not a loss of 0.
  EXPECT_EQ(stripper.trace.dE, kAbsent);
  const EnergyLossAnswer detector = Ask(second_, first_, second_);
  EXPECT_TRUE(detector.intoMatter);
  EXPECT_GT(detector.trace.dE, 0);
  const double energy = detector.trace.refEnergy;
  // The first detector stands upstream of the second and has already taken some energy.
  EXPECT_LT(energy, stripper.trace.refEnergy);
  // Repeats the calculation by hand: the energy at the chosen block, then what is left behind the
  // material of loss_.
  const double rest = ResidualEnergy(fragment_, energy, loss_, loss_.GetEffectiveMassThickness());
  EXPECT_DOUBLE_EQ(detector.lossInMaterial, fragment_.GetNuclearMass() * (energy - rest))
      << "the loss uses the mass of the bare nucleus";
  // If the two masses were equal, the check above could not tell which one was used.
  EXPECT_NE(fragment_.GetNuclearMass(), fragment_.GetIonMass());
  EXPECT_GT(range_.GetEffectiveMassThickness(), 0);
  EXPECT_EQ(range_.GetUnit(), kMicron);
}

TEST_F(EnergyLossCalculatorTest, ChoicesAndAbsentValues) {
  EXPECT_EQ(ExitChoiceBlocks().front(), gStripperBlock);
  EXPECT_EQ(ExitChoiceBlocks().back(), third_);
  const std::vector<BLOCK*> flight = FlightChoiceBlocks();
  // The target leads the flight list, while the stripper and the drifts are not in it.
  const std::vector<BLOCK*> expected = {gTargetBlock, first_, second_, third_};
  EXPECT_EQ(flight, expected);
  EXPECT_EQ(FlightChoiceIndex(flight, "T1"), 0);
  EXPECT_EQ(FlightChoiceIndex(flight, "M2"), 2);
  // No block of this line has that name, so the choice falls back to index 0, the target.
  EXPECT_EQ(FlightChoiceIndex(flight, "M7"), 0);
  EXPECT_EQ(TraceValueText("%.3f", kAbsent), "---");
  // Trailing zeros are dropped: the format alone would give 1.250.
  EXPECT_EQ(TraceValueText("%.3f", 1.25), "1.25");
  const EnergyLossAnswer none = Ask(first_, nullptr, nullptr);
  EXPECT_EQ(TraceValueText("%.3f", none.trace.tof), "---");
}

}  // namespace
}  // namespace zefa
