/*
 * Sends single nuclei through target, stripper and the blocks behind them, then checks what the
 * run leaves in three places: the result slots of the nucleus, the state of the blocks and the
 * captured phase space. Most tests add a dipole, tune it with a probe run and repeat the run with
 * the nucleus under test. The blocks and global options are shared between runs, so block values
 * have to be read before the next run replaces them. The last tests check the survival and
 * efficiency factors of a delay block.
 */
#include "engine/line_transmission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beamline/beam.h"
#include "beamline/block_kinds.h"
#include "engine/plot_exchange.h"
#include "engine/result_registry.h"
#include "engine/tests/target_line_fixture.h"
#include "engine/transport_state.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::TargetLine;

class LineTransmissionTest : public TargetLine {
 protected:
  // The setting nucleus starts as the fully stripped beam, copied from beam_, which is why the
  // base class has to be set up first. The registry is cleared so that the first stored fragment
  // gets index 0.
  void SetUp() override {
    TargetLine::SetUp();
    savedSetting_ = gSettingNucleus;
    setting_ = Creglage(beam_.GetZ(), beam_.GetN(), beam_.GetZ());
    gSettingNucleus = &setting_;
    gOptions->ChargeStateMode = 0;
    SetTarget(300);
    SetStripper(50);
    ClearResults();
  }
  void TearDown() override {
    ClearResults();
    // gSettingNucleus points at the member setting_, so the old pointer is put back before the
    // fixture goes away.
    gSettingNucleus = savedSetting_;
    TargetLine::TearDown();
  }

  // A dipole without slits behind the stripper; the line's result layout rebuilt.
  BLOCK_D* AddDipole() {
    auto* dipole = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    for (int p = 0; p < 2; ++p) dipole->Plane(p).slits.SetEnabled(false);
    // The result columns belong to the blocks of the line, so the layout has to follow every added
    // block before a nucleus is sent through.
    gCalcBlock->Rebuild();
    return dipole;
  }
  // Tunes the dipole to the mean momentum of the fragment behind the stripper.
  void TuneFor(BLOCK_D& dipole, const Ccalc& fragment) {
    // The run writes into its nucleus, so a copy is used and the caller's fragment stays as it
    // was.
    Ccalc probe(fragment);
    TransmitNucleusAlongLine(probe, nullptr, nullptr, true, true);
    setting_.SetNucleus(fragment);
    // The exit momentum is the one left by the probe run above, so tuning before that run would
    // use the momentum of an earlier nucleus.
    dipole.Tune(gStripperBlock->ExitMomentum()->Mean());
  }
  // The first column of a block's group in the result slots holds the transmission of that block
  // alone.
  static double BlockTransmission(const Ccalc& fragment, const BLOCK& block) {
    return fragment.GetResult(block.FirstResultColumn());
  }
  double BeamPps() const { return beam_.GetIntensity(kPps); }

  Creglage setting_;
  Creglage* savedSetting_ = nullptr;
};

// A dipole with zero field loses the fragment, and the loss carries on: the drift behind it also
// reports 0, although it has no field of its own. The stripper in front keeps its positive
// transmission.
TEST_F(LineTransmissionTest, FieldElementSwitchedOffStopsTheFragment) {
  BLOCK_D* dipole = AddDipole();
  BLOCK* drift = CreateBlock(kDriftBlock, nullptr, nullptr);
  // Needed again because the drift was added after the rebuild inside AddDipole.
  gCalcBlock->Rebuild();
  dipole->SetField(0);
  Ccalc beam = Beam();
  beam.ResizeResults();
  EXPECT_EQ(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true), 0);
  EXPECT_GT(BlockTransmission(beam, *gStripperBlock), 0);
  EXPECT_EQ(dipole->X().spaceFactor, 0);
  EXPECT_EQ(dipole->Y().spaceFactor, 0);
  EXPECT_EQ(BlockTransmission(beam, *dipole), 0);
  EXPECT_EQ(BlockTransmission(beam, *drift), 0);
  EXPECT_EQ(beam.GetResult(kSlotIonProductionRate), 0);
}

// The beam is not produced in a reaction, so no cross section enters: its rate is the beam
// intensity times the product of the three block transmissions, and the reaction rate slot holds
// the same number.
TEST_F(LineTransmissionTest, PrimaryBeamRateIsTheProductOfTheBlockTransmissions) {
  BLOCK_D* dipole = AddDipole();
  Ccalc beam = Beam();
  TuneFor(*dipole, beam);
  const double result = TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true);
  const double product =
      BlockTransmission(beam, *gTargetBlock) * BlockTransmission(beam, *gStripperBlock) * BlockTransmission(beam, *dipole);
  EXPECT_GT(product, 0);
  EXPECT_DOUBLE_EQ(beam.GetResult(kSlotTotalTransmission), product);
  EXPECT_DOUBLE_EQ(result, product);
  EXPECT_DOUBLE_EQ(beam.GetResult(kSlotIonProductionRate), BeamPps() * product);
  EXPECT_DOUBLE_EQ(beam.GetResult(kSlotReactionRate), beam.GetResult(kSlotIonProductionRate));
}

TEST_F(LineTransmissionTest, FragmentRateCountsTargetAndStripperProduction) {
  BLOCK_D* dipole = AddDipole();
  Ccalc fragment = Fragment(16, 18);
  TuneFor(*dipole, fragment);
  ASSERT_GT(TransmitNucleusAlongLine(fragment, nullptr, nullptr, true, true), 0);
  const double targetSigma = fragment.GetResult(kSlotTargetCrossSection);
  const double stripperSigma = fragment.GetResult(kSlotStripperCrossSection);
  EXPECT_GT(targetSigma, 0);
  EXPECT_GT(stripperSigma, 0);
  // Atoms per millibarn times millibarn gives the fragments made per beam particle. Target and
  // stripper are added, so leaving out the stripper would make the expected rate too small.
  const double f = AtomsPerMillibarn(gTargetBlock) * targetSigma + AtomsPerMillibarn(gStripperBlock) * stripperSigma;
  EXPECT_DOUBLE_EQ(fragment.GetResult(kSlotIonProductionRate),
                   BeamPps() * f * fragment.GetResult(kSlotTotalTransmission));
}

// Only the returned value is set to zero below the threshold; the transmission slot keeps its
// positive number. A tiny beam intensity brings the rate down without touching the optics.
TEST_F(LineTransmissionTest, RateThresholdTurnsAPositiveTransmissionIntoZero) {
  AddDipole();
  Ccalc beam = Beam();
  ASSERT_GT(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true), 0);
  beam_.SetIntensity(1e-40, kPps);
  EXPECT_EQ(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true), 0);
  EXPECT_GT(beam.GetResult(kSlotTotalTransmission), 0);
  // Lifts the threshold until the end of the test, and the same run then returns the transmission
  // it has stored.
  ScopedValue<bool> lifted(gNoRateThreshold, true);
  EXPECT_DOUBLE_EQ(TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true),
                   beam.GetResult(kSlotTotalTransmission));
}

// With the first flag false the run must not write results. Every slot gets a different value,
// 0.25, 1.25 and so on, so an overwritten or exchanged slot shows up, and the returned value has
// to be the stored total transmission.
TEST_F(LineTransmissionTest, WithoutRateModeTheSlotsAreKept) {
  AddDipole();
  Ccalc fragment = Fragment(16, 18);
  for (int i = 0; i < fragment.GetResultCount(); ++i) fragment.SetResult(i, 0.25 + i);
  fragment.SetMechanism(kProjectileFragmentation);
  const Ccalc before(fragment);
  EXPECT_EQ(TransmitNucleusAlongLine(fragment, nullptr, nullptr, false, true), before.GetResult(kSlotTotalTransmission));
  for (int i = 0; i < fragment.GetResultCount(); ++i) EXPECT_EQ(fragment.GetResult(i), before.GetResult(i)) << i;
}

TEST_F(LineTransmissionTest, RequestAndExchangeRecordReceiveThePhaseSpace) {
  BLOCK_D* dipole = AddDipole();
  Ccalc beam = Beam();
  TuneFor(*dipole, beam);
  distrFour request;
  request.SetBlock(gStripperBlock);
  // A request makes the run return 0 even though the beam gets through, so this 0 does not mean a
  // loss. The exchange record below leaves the positive result in place.
  EXPECT_EQ(TransmitNucleusAlongLine(beam, nullptr, &request, true, true), 0);
  EXPECT_TRUE(request.HasIntensity());

  ObmenStruct exchange(dipole);
  EXPECT_GT(TransmitNucleusAlongLine(beam, &exchange, nullptr, true, true), 0);
  EXPECT_TRUE(exchange.IsCaptured());
  EXPECT_EQ(CaptureBlockDistributions(*dipole, nullptr), 1);
  // The curves: the transmitted intensity over X, Y and the two momentum spreads.
  const distrFour& captured = exchange.PhaseSpace();
  EXPECT_EQ(captured.KeyIndex(), kMomentumCoordinate);
  const distribution2& intensity = captured.Coordinate(kIntensityCoordinate);
  // The order must match the curve index of the exchange record: curve 0 is X, 1 is Y, 2 and 3 are
  // the lower and upper momentum spread.
  const int coordinates[] = {kXCoordinate, kYCoordinate, kMomentumLowerSpread, kMomentumUpperSpread};
  double total = 0;
  for (int j = 0; j <= intensity.GetN(); ++j) {
    total += intensity.GetValue(j);
    EXPECT_EQ(exchange.MainDistribution().GetValue(j), intensity.GetValue(j));
    EXPECT_EQ(exchange.MainDistribution().GetXAt(j), intensity.GetXAt(j));
    for (int c = 0; c < kExchangeCurves; ++c) {
      EXPECT_EQ(exchange.Curve(c).GetValue(j), intensity.GetValue(j));
      EXPECT_EQ(exchange.Curve(c).GetXAt(j), captured.Coordinate(coordinates[c]).GetValue(j)) << c << " " << j;
    }
  }
  // The comparisons above would also hold for a set full of zeros; the sum rules that out.
  EXPECT_GT(total, 0);
}

TEST_F(LineTransmissionTest, RequestRecordsTheBlockStatisticsAndOnAskThePhaseSpaceEnteringIt) {
  BLOCK_D* dipole = AddDipole();
  Ccalc beam = Beam();
  TuneFor(*dipole, beam);
  auto sameSet = [](distrFour& a, distrFour& b) {
    for (int c = 0; c < kPhaseSpaceCoordinates; ++c)
      for (int i = 0; i <= a.PointCount(); ++i)
        if (a.Coordinate(c).GetValue(i) != b.Coordinate(c).GetValue(i)) return false;
    return a.PointCount() == b.PointCount();
  };
  distrFour leaving;
  leaving.SetBlock(dipole);
  EXPECT_EQ(TransmitNucleusAlongLine(beam, nullptr, &leaving, false, true), 0);
  // The target block holds the running phase space for the whole line, so after a request for the
  // dipole it contains the set leaving the dipole. It must be compared before the next run.
  EXPECT_TRUE(sameSet(leaving, gTargetBlock->PhaseSpace()));
  const auto& s = gBlockCapture.statistics;
  EXPECT_EQ(s[kLowerMomentumSpread], dipole->MomentumSpread().lower);
  EXPECT_EQ(s[kUpperMomentumSpread], dipole->MomentumSpread().upper);
  for (int p = 0; p < 2; ++p) {
    const BLOCK_Component& plane = dipole->Plane(p);
    // The two planes report one momentum spread each, the mean of the lower and upper value, while
    // the block as a whole keeps both sides apart.
    EXPECT_DOUBLE_EQ(s[kXMomentumSpread + p], (plane.spread.lower + plane.spread.upper) / 2) << p;
    EXPECT_EQ(s[kXBeamSigma + p], plane.beamSize) << p;
    EXPECT_GT(s[kXBeamSigma + p], 0) << p;
    EXPECT_DOUBLE_EQ(s[kXAngleSigma + p], plane.angles->Sigma()) << p;
    EXPECT_GT(s[kXAngleSigma + p], 0) << p;
  }

  // Stays on until the end of the test, so it also applies to the stripper request below. The set
  // from before the block is then taken from SavedPhaseSpace.
  const ScopedValue<bool> previous(gCapturePreviousPhaseSpace, true);
  distrFour entering;
  entering.SetBlock(dipole);
  EXPECT_EQ(TransmitNucleusAlongLine(beam, nullptr, &entering, false, true), 0);
  EXPECT_TRUE(sameSet(entering, gTargetBlock->SavedPhaseSpace()));
  // Shows that the dipole really changes the set; otherwise the two kinds of request could not be
  // told apart.
  EXPECT_FALSE(sameSet(entering, leaving));
  // Where the fragment is made nothing enters: the set leaving the stripper.
  distrFour atStripper;
  atStripper.SetBlock(gStripperBlock);
  TransmitNucleusAlongLine(beam, nullptr, &atStripper, false, true);
  EXPECT_TRUE(sameSet(atStripper, gTargetBlock->PhaseSpace()));
}

// The return value tells whether an entry was stored. With the field off the second fragment has
// no transmission, so the index stays at 0.
TEST_F(LineTransmissionTest, TransmitAndRegisterStoresOnlyTransmittedFragments) {
  BLOCK_D* dipole = AddDipole();
  Ccalc beam = Beam();
  TuneFor(*dipole, beam);
  EXPECT_EQ(TransmitAndRegister(beam, true), 1);
  EXPECT_EQ(gLastResultIndex, 0);
  dipole->SetField(0);
  Ccalc fragment = Fragment(16, 18);
  EXPECT_EQ(TransmitAndRegister(fragment, true), 0);
  EXPECT_EQ(gLastResultIndex, 0);
}

// Both dipoles have the same field and no slits, so no slit cut can explain a loss. With charge 18
// the beam passes both; with 17 in the second section the charge would have to change where there
// is no matter, and the second dipole gives 0.
TEST_F(LineTransmissionTest, ChargeChangeBetweenFieldElementsWithoutMatterLosesTheFragment) {
  gOptions->ChargeStateMode = 1;
  gOptions->ChargeStateElectrons = {0, 0};
  BLOCK_D* first = AddDipole();
  BLOCK_D* second = AddDipole();
  struct Case {
    int secondCharge;
    bool lost;
  };
  for (const Case& c : {Case{18, false}, Case{17, true}}) {
    Ccalc beam = Beam();
    beam.ResizeChargeStates();
    beam.SetChargeState(1, c.secondCharge);
    TuneFor(*first, beam);
    second->SetField(first->MainField());
    TransmitNucleusAlongLine(beam, nullptr, nullptr, true, true);
    EXPECT_GT(BlockTransmission(beam, *first), 0) << c.secondCharge;
    EXPECT_EQ(BlockTransmission(beam, *second) == 0, c.lost) << c.secondCharge;
  }
}

// The survivor factor is exp(-0.693 * time / halfLife), which gives 0.500074 after one half-life
// and 0.250074 after two. Stable nuclei give 1, an absent or zero half-life gives 0. The regular
// efficiency is a percentage limited to the range 0 to 1, so 250 gives 1 and -5 gives 0.
TEST(DelayEfficiency, SurvivorAndRegularEfficiency) {
  struct Case {
    double halfLife, time, expected;
  };
  for (const Case& c : {Case{1e-3, 1e-3, 0.500074}, Case{2.0, 4.0, 0.250074}, Case{kStableHalfLife, 1e3, 1.0},
                        Case{kAbsentValue, 1e-6, 0.0}, Case{0.0, 1e-6, 0.0}})
    EXPECT_NEAR(SurvivorCoefficient(c.halfLife, c.time), c.expected, 1e-6) << c.halfLife;
  struct Percent {
    double percentage, expected;
  };
  for (const Percent& c : {Percent{50, 0.5}, Percent{100, 1}, Percent{250, 1}, Percent{0, 0}, Percent{-5, 0}})
    EXPECT_DOUBLE_EQ(RegularEfficiency(c.percentage), c.expected) << c.percentage;
}

// A nucleus takes the value of the first region whose mass limit it does not exceed. The limit
// itself belongs to the region: A = 20 still gets 0.3, A = 34 falls under 40 and gets 0.6, A = 56
// gets 0.9.
TEST_F(LineTransmissionTest, DelayBlockEfficienciesByMassRegion) {
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, nullptr, nullptr));
  const int limits[] = {20, 40, 500};
  const double percent[] = {30, 60, 90};
  for (int r = 0; r < kEfficiencyRegionCount; ++r) {
    delay->Region(kRegularEfficiencyTable, r).massNumber = limits[r];
    delay->Region(kRegularEfficiencyTable, r).value = percent[r];
  }
  // Only this table is switched on; a table that is off leaves its factor at 1, so it does not
  // change a product.
  delay->SetAvailable(kRegularEfficiencyTable, true);
  struct Case {
    int Z, N;
    double expected;
  };
  for (const Case& c : {Case{8, 8, 0.3}, Case{10, 10, 0.3}, Case{16, 18, 0.6}, Case{26, 30, 0.9}}) {
    Ccalc fragment(c.Z, c.N);
    SetDelayEfficiencies(*delay, fragment);
    EXPECT_DOUBLE_EQ(delay->Factor(kRegularEfficiencyTable), c.expected) << c.Z + c.N;
    EXPECT_EQ(delay->Factor(kSurvivalTable), 1.0);  // switched off
  }
}

}  // namespace
}  // namespace zefa
