/*
 * Checks what tracing a fragment along the beam line writes into a FragmentTrace: energies, flight
 * times, positions, energy loss, range and survival. The fixture starts from a point beam and a
 * 100 +- 1 MeV/u fragment; a test adds blocks, chooses detectors in trace_.detectors, runs the
 * trace and reads the same record back. Expected values are plain numbers or are recomputed with
 * PhysLine, TimeOfFlight, ResidualEnergy and the RF blocks' own methods. Beam, options, setting
 * nucleus and services are globals: the fixture restores the beam and its offset, and a test that
 * swaps another global puts it back itself.
 */
#include "engine/trace_fragment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/line_calculations.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/wedge_block.h"
#include "beamline/tests/line_fixture.h"
#include "beamline/fragment_trace.h"
#include "engine/physical_line.h"
#include "matter/residual_energy.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "deexcitation/reaction_new.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::FixedMomentumDipole;
using testing::LineTest;

// Every result field of a record, to preset and compare them.
std::vector<double*> ResultFields(FragmentTrace& t) {
  // The pointers lead into the caller's record and are good only while it lives. A result field
  // missing here would escape the tests that preset 123 and expect it untouched.
  return {&t.tke, &t.tkeSigma, &t.refEnergy, &t.refEnergySigma, &t.dE, &t.dESigma, &t.dESigmaNoLines, &t.dE2,
          &t.dE2Sigma, &t.tof, &t.tofSigma, &t.flightTime, &t.timingResolution, &t.flightTimeSpread, &t.tkeRange,
          &t.tkeRangeSigma, &t.refEnergyStraggling, &t.refAngularStraggling, &t.lastEnergyStraggling,
          &t.lastAngularStraggling, &t.tofBeta, &t.tofBetaSigmaSpread, &t.tofBetaSigmaResolution, &t.refBeta,
          &t.refSurvival, &t.lastSurvival, &t.massOverQ, &t.massOverQSigma, &t.massMinus2Q, &t.massMinus2QSigma,
          &t.massMinus3Q, &t.massMinus3QSigma, &t.xMean, &t.xSigma, &t.x2Mean, &t.x2Sigma, &t.yMean, &t.ySigma,
          &t.refBrho};
}

class TraceFragmentTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gCalcBlock->Rebuild();
    // Saved before the loop below zeroes the beam; TearDown copies both back, so the next test
    // does not inherit an offset or a beam size.
    savedBeam_.Assign(gBeam);
    savedOffset_ = gBeamOffset;
    // A point beam on the axis unless a test sets one (start-up leaves its default beam).
    for (int i = 0; i < kPhaseSpaceSize; ++i) gBeam[i] = 0;
    gBeamOffset = BeamOffset();
    nucleus_.ResizeChargeStates();
    // The trace works on the fixture's nucleus through this pointer, so a test can read from
    // nucleus_ what the trace did to it.
    trace_.nucleus = &nucleus_;
    trace_.inEnergy = 100;
    trace_.inEnergySigma = 1;
  }
  void TearDown() override {
    // The lists are global, and their points hold addresses of producers that were locals of the
    // test body, already gone by now. They are emptied so that no later test follows them.
    for (D2calcArray& list : gD2calcLists) list.Clear();
    gBeam.Assign(savedBeam_);
    gBeamOffset = savedOffset_;
    LineTest::TearDown();
  }
  // The cast is unchecked, so a kind passed here must create a block derived from BLOCK_Compound.
  static BLOCK_Compound* AddMatter(double mgPerCm2, int kind = kMaterialBlock) {
    auto* matter = static_cast<BLOCK_Compound*>(Add(kind));
    matter->SetThickness(mgPerCm2, kMgPerCm2);
    return matter;
  }
  // A drift of the length (m) to a stop detector without time resolution,
  // timed from the target.
  BLOCK_Compound* AddTimedDrift(double metres) {
    AddDrift(metres);
    // Zero thickness: the detector marks a place in the line without taking energy from the
    // fragment.
    BLOCK_Compound* stop = AddMatter(0);
    stop->SetTofResolution(0);
    trace_.detectors.tofStart = gTargetBlock;
    trace_.detectors.tofStop = stop;
    return stop;
  }
  // Goes straight to the walk along the line with the energy in the record. Only the test of the
  // setting calculation calls TraceFragment, which can first replace a negative inEnergy.
  void Trace() { TraceFragmentAlongLine(trace_); }

  Creglage nucleus_{6, 6, 6};
  FragmentTrace trace_;

 private:
  BEAM savedBeam_;
  BeamOffset savedOffset_;
};

TEST_F(TraceFragmentTest, AnEmptyDetectorSetWritesNothing) {
  AddDrift(2);
  AddMatter(50);
  // 123 is a marker: a field that still holds it was not written, which a preset of 0 or
  // kAbsentValue could not show.
  for (double* field : ResultFields(trace_)) *field = 123;
  Trace();
  for (double* field : ResultFields(trace_)) EXPECT_EQ(*field, 123);
}

TEST_F(TraceFragmentTest, ReferenceAtTheStripperIsTheStart) {
  trace_.detectors.referenceBlock = gStripperBlock;
  // This block stands behind the reference, so its energy loss must not show in the reference
  // values compared below.
  AddMatter(50);
  Trace();
  EXPECT_EQ(trace_.refEnergy, 100);
  EXPECT_EQ(trace_.refEnergySigma, 1);
  EXPECT_DOUBLE_EQ(trace_.refBrho, BrhoFromEnergy(100, nucleus_.GetIonMass(), 6));
  EXPECT_DOUBLE_EQ(trace_.refBeta, BetaFromEnergy(100));
  for (double v : {trace_.refEnergyStraggling, trace_.refAngularStraggling, trace_.lastEnergyStraggling,
                   trace_.lastAngularStraggling, trace_.lastSurvival})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(trace_.refSurvival, 1);
}

TEST_F(TraceFragmentTest, FlightTimeOverADrift) {
  const double beta = 0.5;
  trace_.inEnergy = EnergyFromBeta(beta);
  trace_.inEnergySigma = 0;
  AddTimedDrift(10);
  Trace();
  // 10 m at half the speed of light: 10 / (0.5 * 0.299792458) = 66.7128 ns.
  EXPECT_NEAR(trace_.flightTime, 66.7128, 1e-4);
  EXPECT_NEAR(trace_.tof, 66.7128, 1e-4);
  // The energy spread and the detector's resolution are both 0, yet neither width comes out as 0:
  // the flight time keeps a relative 1e-8 (about 6.7e-7 ns) and the timing 0.001. Their quadratic
  // sum is 0.001 to within the tolerance of tofSigma.
  EXPECT_NEAR(trace_.flightTimeSpread, 1e-8 * trace_.flightTime, 1e-12);
  EXPECT_DOUBLE_EQ(trace_.timingResolution, 0.001);
  EXPECT_NEAR(trace_.tofSigma, 0.001, 1e-9);
  EXPECT_NEAR(trace_.tofBeta, beta, 1e-12);
  EXPECT_DOUBLE_EQ(trace_.massOverQ, nucleus_.GetMassWithCharge(6) / 6);
  // Mass less 2 Q and 3 Q, with Q = 6: 12 and 18 are taken off.
  EXPECT_DOUBLE_EQ(trace_.massMinus2Q, nucleus_.GetMassWithCharge(6) - 12);
  EXPECT_DOUBLE_EQ(trace_.massMinus3Q, nucleus_.GetMassWithCharge(6) - 18);
  EXPECT_EQ(trace_.massMinus2QSigma, kAbsentValue);  // the plots' to fill
  EXPECT_GT(trace_.massOverQSigma, 0);
}

TEST_F(TraceFragmentTest, RfFoldingThatReversesTheEdges) {
  trace_.inEnergySigma = 5;
  BLOCK_Compound* stop = AddTimedDrift(10);
  PhysLine line(nucleus_, 0, 0, 100, 5);
  double fLow = 0, fHigh = 0;
  // The time compared here is the one written through the reference argument, not the return
  // value. The low energy is the slow edge, hence the longer time and a positive difference.
  TimeOfFlight(nucleus_, 0, fLow, line.LowEnergy(), gTargetBlock, stop, false);
  TimeOfFlight(nucleus_, 0, fHigh, line.HighEnergy(), gTargetBlock, stop, false);
  const double difference = fLow - fHigh;
  ASSERT_GT(difference, 0);
  // A period that folds the slow edge past its end and not the fast one.
  const double period = fHigh + 0.3 * difference;
  Cproj beam(6, 6, 6, 100, 1, 0);
  // A period in ns gives the frequency in MHz as 1000 / period.
  beam.SetRfFrequency(1000 / period);
  beam.SetBunchLength(2);
  PlotOptions options;
  options.TimeAxisMode = 1;
  Cproj* savedBeam = gProjectile;
  PlotOptions* savedOptions = gPlotOptions;
  // The globals point at locals from here until they are put back. The ASSERT stands before the
  // swap because a fatal failure returns at once and would leave them dangling.
  gProjectile = &beam;
  gPlotOptions = &options;
  Trace();
  gProjectile = savedBeam;
  gPlotOptions = savedOptions;
  // Flight time and spread come from the unfolded edges; only tof carries the folding.
  EXPECT_NEAR(trace_.flightTime, (fLow + fHigh) / 2, 1e-9);
  EXPECT_NEAR(trace_.flightTimeSpread, difference / 2, 1e-9);
  EXPECT_NEAR(trace_.tof, 0.7 * difference, 1e-6);
  // The resolution follows from the bunch length of 2, since the stop detector's own is 0.
  EXPECT_NEAR(trace_.timingResolution, 2 * 0.4237288135593220, 1e-12);
}

TEST_F(TraceFragmentTest, WithoutAStartNoTimeIsWritten) {
  AddDrift(10);
  BLOCK* stop = Add(kMaterialBlock);
  trace_.detectors.tofStop = stop;
  // Preset to tell two outcomes apart: the time fields are overwritten with kAbsentValue, while
  // the values derived from a time are not touched at all and keep the 5.
  trace_.tofBeta = trace_.massOverQ = 5;
  Trace();
  for (double v : {trace_.tof, trace_.tofSigma, trace_.flightTime, trace_.flightTimeSpread}) EXPECT_EQ(v, kAbsentValue);
  EXPECT_EQ(trace_.tofBeta, 5);
  EXPECT_EQ(trace_.massOverQ, 5);
}

TEST_F(TraceFragmentTest, FragmentStoppedBeforeTheStopDetector) {
  trace_.inEnergy = 10;
  // 10 g/cm2 is far more than a carbon ion of 10 MeV/u can cross, so it never reaches the
  // detectors behind.
  AddMatter(10000);
  AddDrift(5);
  BLOCK* stop = Add(kMaterialBlock);
  trace_.detectors.tofStart = gTargetBlock;
  trace_.detectors.tofStop = stop;
  trace_.detectors.referenceBlock = stop;
  Trace();
  // Here a start detector is set, so the derived beta and mass over charge are written too, as
  // absent. Without a start they would keep their old values.
  for (double v : {trace_.tof, trace_.tofSigma, trace_.flightTime, trace_.massOverQ, trace_.tofBeta,
                   trace_.tofBetaSigmaSpread, trace_.massOverQSigma})
    EXPECT_EQ(v, kAbsentValue);
  // A stopped fragment gives a reference energy and survival of 0, not kAbsentValue.
  EXPECT_EQ(trace_.refEnergy, 0);
  EXPECT_EQ(trace_.refSurvival, 0);
}

TEST_F(TraceFragmentTest, EnergyLossInADetector) {
  BLOCK_Compound* detector = AddMatter(100);
  trace_.detectors.dEDetector = detector;
  trace_.detectors.referenceBlock = detector;
  Trace();
  const Compound& silicon = detector->Material();
  const double m = nucleus_.GetNuclearMass();
  const double out = ResidualEnergy(nucleus_, 100, silicon, 100);
  // Energies along the line are per mass unit; the nuclear mass turns the difference into the
  // whole nucleus's loss in MeV.
  EXPECT_NEAR(trace_.dE, m * (100 - out), 1e-9);
  EXPECT_GT(trace_.dESigmaNoLines, 0);
  // dESigma also holds the spread of the incoming energies, 1 MeV/u here, so it must exceed the
  // width without the lines.
  EXPECT_GT(trace_.dESigma, trace_.dESigmaNoLines);
  EXPECT_NEAR(trace_.refEnergy, out, 0.01);
  EXPECT_GT(trace_.lastEnergyStraggling, 0);
  // The detector is the only matter on the way, so the straggling summed up to the reference
  // equals that of the last block.
  EXPECT_DOUBLE_EQ(trace_.refEnergyStraggling, trace_.lastEnergyStraggling);
  EXPECT_GT(trace_.lastAngularStraggling, 0);
  // Exponential attenuation: atoms per millibarn times the cross-section in millibarn, which is
  // taken once, at the mean of the energies before and after the detector.
  const double survival =
      std::exp(-silicon.AtomsPerMillibarn() * ReactionCrossSection(nucleus_, silicon, (100 + out) / 2));
  EXPECT_NEAR(trace_.lastSurvival, survival, 1e-9);
  EXPECT_GT(trace_.lastSurvival, 0.9);
  EXPECT_LT(trace_.lastSurvival, 1);
  EXPECT_DOUBLE_EQ(trace_.refSurvival, trace_.lastSurvival);
}

TEST_F(TraceFragmentTest, WedgeBehindADispersiveElement) {
  auto* dipole = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  // The field is tuned to the fragment itself, so p0 is the momentum for which the dispersion
  // moves nothing and the two energy edges go to opposite sides of the axis.
  dipole->SetField(BrhoFromMomentum(NucleusMomentumFromEnergy(nucleus_, 100, 0), 6));
  const double p0 = dipole->TunedMomentum(nucleus_, 100, 0);
  dipole->OwnMatrix().SetUnitFlag(kUnitMm);
  dipole->OwnMatrix()(kX, kDelta) = 20;
  // With the slits off nothing cuts the rays, and the expected line below needs no slit step.
  dipole->X().slits.Disable();
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock));
  wedge->SetThickness(300, kMgPerCm2);
  wedge->SetShape(kWedgeShape);
  wedge->SetWedgeAngle(100);
  wedge->X().slits.Disable();
  trace_.detectors.dEDetector = wedge;
  trace_.detectors.xDetector = wedge;
  Trace();

  // The same walk by hand: a line with the start energy and width, carried through the dipole's
  // matrix. Each of its two rays then meets the wedge at its own x and so at its own thickness.
  PhysLine line(nucleus_, 0, 0, 100, 1);
  line.Transport(dipole->OwnMatrix(), p0);
  std::array<double, 2> losses{};
  for (int i = 0; i < 2; ++i) {
    const double e = line.GetRayEnergy(i);
    losses[i] = e - ResidualEnergy(nucleus_, e, *wedge, wedge->ThicknessAt(line.GetRayX(i), line.GetRayY(i)));
  }
  ASSERT_GT(std::fabs(line.GetRayX(1) - line.GetRayX(0)), 5);
  EXPECT_NEAR(trace_.xMean, line.MeanX(), 1e-9);
  // Half the difference between the two rays' losses is the lines' share of the width; it adds in
  // quadrature to the share without lines.
  const double linesSpread = nucleus_.GetNuclearMass() * std::fabs(losses[0] - losses[1]) / 2;
  EXPECT_NEAR(trace_.dESigma, std::hypot(linesSpread, trace_.dESigmaNoLines), 1e-9);
  // The slope, more than the rays' energies, makes their losses differ.
  std::array<double, 2> uniform{};
  for (int i = 0; i < 2; ++i) {
    const double e = line.GetRayEnergy(i);
    uniform[i] = e - ResidualEnergy(nucleus_, e, *wedge, 300);
  }
  EXPECT_GT(linesSpread, 5 * nucleus_.GetNuclearMass() * std::fabs(uniform[0] - uniform[1]) / 2);
}

TEST_F(TraceFragmentTest, ZeroThicknessDetector) {
  BLOCK_Compound* detector = AddMatter(0);
  trace_.detectors.dEDetector = detector;
  trace_.detectors.referenceBlock = detector;
  Trace();
  EXPECT_EQ(trace_.dE, 0);
  EXPECT_EQ(trace_.dESigma, 0);
  EXPECT_EQ(trace_.dESigmaNoLines, 0);
  // An empty detector that is crossed reports full survival; with no block crossed, as for the
  // reference at the stripper, the field is 0.
  EXPECT_EQ(trace_.lastSurvival, 1);
  EXPECT_EQ(trace_.refEnergy, 100);
  // Nothing in the way: the spread of the start (it read 1.31).
  EXPECT_NEAR(trace_.refEnergySigma, 1, 1e-12);
}

// A slit at a dispersive element cuts the Gaussian energy distribution, its
// edges at -+a sigma: what passes has the sigma of the truncated Gaussian,
// sqrt(1 - 2 a phi(a) / (2 Phi(a) - 1)) of the full one; it can only narrow.
TEST_F(TraceFragmentTest, ASlitNarrowsTheSpreadToThatOfTheTruncatedGaussian) {
  auto* dipole = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  const double p0 = NucleusMomentumFromEnergy(nucleus_, 100, 0);
  dipole->SetField(BrhoFromMomentum(p0, 6));
  dipole->OwnMatrix().SetUnitFlag(kUnitMm);
  dipole->OwnMatrix()(kX, kDelta) = 100;  // mm/%
  trace_.detectors.referenceBlock = dipole;
  // One sigma of energy (1 MeV/u) is this far along x.
  const double sigmaX = 100 * (NucleusMomentumFromEnergy(nucleus_, 101, 0) - p0) / p0 * 100;
  struct Case {
    double a;  // slit half-width in sigmas
  };
  for (const Case c : {Case{1.0}, Case{2.0}, Case{10.0}}) {
    // The outer bounds at 20 sigma leave room for the widest opening tried, 10 sigma.
    dipole->X().slits.SetSymmetricBounds(20 * sigmaX, 0);
    dipole->X().slits.SetLimits(-c.a * sigmaX, c.a * sigmaX, false, 0);
    Trace();
    // erf(a / sqrt(2)) equals 2 Phi(a) - 1, the part of the Gaussian inside the slit. For a = 2
    // the expected width is sqrt(1 - 4 * 0.0540 / 0.9545) = 0.880.
    const double phi = std::exp(-c.a * c.a / 2) / std::sqrt(2 * kPi), inside = std::erf(c.a / std::sqrt(2.0));
    const double expected = std::sqrt(1 - 2 * c.a * phi / inside);
    EXPECT_NEAR(trace_.refEnergy, 100, 0.01) << c.a;
    // Within 4 %: the slit step keeps 1 mm beyond each edge (a = 1: 0.555 for 0.540).
    EXPECT_NEAR(trace_.refEnergySigma, expected, 0.04 * expected) << c.a;
    EXPECT_LE(trace_.refEnergySigma, 1 + 1e-12) << c.a;
  }
}

TEST_F(TraceFragmentTest, ChargeStateFollowsTheFieldElements) {
  const std::vector<int> saved = gOptions->ChargeStateElectrons;
  gOptions->ChargeStateElectrons = {0, 1, 2};
  // Called again because the option now lists three stages, which must have their places before
  // charges are set. They become 6, 5 and 4.
  nucleus_.ResizeChargeStates();
  for (int stage = 0; stage < 3; ++stage) nucleus_.SetChargeState(stage, 6 - stage);
  const double momentum = NucleusMomentumFromEnergy(nucleus_, 100, 0);
  struct Case {
    int dipoles;
    int charge;
  };
  // Each field element passed moves the fragment on to its next charge: 5 after one dipole, 4
  // after two. A third finds no further stage, and the charge stays 4.
  for (const Case c : {Case{1, 5}, Case{2, 4}, Case{3, 4}}) {
    std::vector<std::unique_ptr<FixedMomentumDipole>> dipoles;
    for (int i = 0; i < c.dipoles; ++i) dipoles.push_back(std::make_unique<FixedMomentumDipole>(momentum));
    BLOCK* after = AddDrift(1);
    trace_.detectors.referenceBlock = after;
    Trace();
    EXPECT_EQ(nucleus_.GetQ(), c.charge) << c.dipoles;
    EXPECT_DOUBLE_EQ(trace_.refBrho, BrhoFromEnergy(trace_.refEnergy, nucleus_.GetMassWithCharge(c.charge), c.charge))
        << c.dipoles;
    // The blocks go before the next case, whose count of field elements would otherwise include
    // them. referenceBlock then points to a deleted block until the next round sets it.
    dipoles.clear();
    delete after;
  }
  gOptions->ChargeStateElectrons = saved;
}

TEST_F(TraceFragmentTest, TheSettingFragmentIsKept) {
  const std::vector<int> saved = gOptions->ChargeStateElectrons;
  gOptions->ChargeStateElectrons = {0, 1};
  Creglage setting(6, 6, 6);
  setting.ResizeChargeStates();
  setting.SetChargeState(1, 5);
  Creglage* savedSetting = gSettingNucleus;
  gSettingNucleus = &setting;
  FixedMomentumDipole dipole(NucleusMomentumFromEnergy(setting, 100, 0));
  trace_.nucleus = &setting;
  Trace();
  // One dipole would leave any other nucleus at charge 5. The setting fragment is shared through
  // gSettingNucleus, so it must come back with its charge and its stages unchanged.
  EXPECT_EQ(setting.GetQ(), 6);
  EXPECT_EQ(setting.GetChargeState(1), 5);
  gSettingNucleus = savedSetting;
  gOptions->ChargeStateElectrons = saved;
}

TEST_F(TraceFragmentTest, PositionsWithBeamOffsetAndResolution) {
  gBeam[kX] = 3;
  gBeamOffset.shiftX = 2;
  gBeamOffset.shiftY = -1;
  AddDrift(1);
  BLOCK_Compound* detector = AddMatter(10);
  detector->SetXResolution(4);
  detector->SetYResolution(0);
  trace_.detectors.xDetector = detector;
  trace_.detectors.yDetector = detector;
  Trace();
  EXPECT_NEAR(trace_.xMean, 2, 1e-9);
  // Beam size and detector resolution add in quadrature: sqrt(3 * 3 + 4 * 4) = 5. The offset moves
  // only the mean.
  EXPECT_NEAR(trace_.xSigma, 5, 1e-9);
  EXPECT_NEAR(trace_.yMean, -1, 1e-9);
  EXPECT_NEAR(trace_.ySigma, 0, 1e-9);
}

TEST_F(TraceFragmentTest, RangeInADetectorShownWithoutThickness) {
  BLOCK_Compound* stopper = AddMatter(0);
  stopper->SetUnit(kMicron);
  trace_.detectors.tkeDetector = stopper;
  Trace();
  const double m = nucleus_.GetNuclearMass();
  EXPECT_NEAR(trace_.tke, 100 * m, 1e-9);
  EXPECT_GT(trace_.tkeSigma, 0);
  EXPECT_TRUE(std::isfinite(trace_.tkeRange));
  EXPECT_GT(trace_.tkeRange, 0);
  EXPECT_GT(trace_.tkeRangeSigma, 0);
  // A range was found although the detector has no thickness; the block must still read 0
  // afterwards in both forms.
  EXPECT_EQ(stopper->GetThicknessInCurrentUnit(), 0);
  EXPECT_EQ(stopper->GetEffectiveMassThickness(), 0);
}

// Mean and width of an RF kick over the line's energies at the block, as the
// trace forms them from the kicks at the mean, the high and the low edge.
std::array<double, 2> ExpectedKick(Creglage& nucleus, BLOCK* block, double mean, double width,
                                   const std::function<double(double, double)>& kick) {
  const double low = mean - width, high = mean + width;
  double fLow = 0, fHigh = 0;
  const double tLow = TimeOfFlight(nucleus, 0, fLow, low, gTargetBlock, block, false);
  const double tHigh = TimeOfFlight(nucleus, 0, fHigh, high, gTargetBlock, block, false);
  // The phase time t is the mean of the returned times, while the half width dt comes from the
  // flight times written through the references.
  const double t = (tLow + tHigh) / 2, dt = std::fabs(fHigh - fLow) / 2;
  // Faster fragments arrive earlier, so the high energy goes with t - dt and the low one with t +
  // dt.
  const double a = kick(mean, t), b = kick(high, t - dt), c = kick(low, t + dt);
  // The centre counts twice in the mean, and the width is the rms of the two steps away from it.
  // Kicks of 0, 1 and -1 give mean 0 and width 1.
  return {(2 * a + b + c) / 4, std::hypot(a - b, c - a) / std::sqrt(2.0)};
}

TEST_F(TraceFragmentTest, RfSeparatorShiftsTheLineInItsPlane) {
  AddDrift(3);
  auto* kicker = static_cast<BLOCK_Kicker*>(Add(kRFseparBlock));
  kicker->rfMode = 1;
  kicker->SetVoltageMode(0);
  kicker->SetElectricField(2000);
  kicker->phaseShift = 30;
  kicker->Y().slits.Disable();
  BLOCK* after = AddDrift(1);
  trace_.detectors.yDetector = after;
  trace_.detectors.xDetector = after;
  PhysLine line(nucleus_, 0, 0, 100, 1);
  const auto [mean, width] = ExpectedKick(nucleus_, kicker, 100, line.EnergyWidth(), [&](double e, double t) {
    return kicker->Deflection(nucleus_, e, t, 0);
  });
  // A kick near 0 would let the comparisons pass without testing the separator.
  ASSERT_GT(std::fabs(mean), 0.1);
  Trace();
  EXPECT_NEAR(trace_.yMean, mean, 1e-9);
  EXPECT_NEAR(trace_.ySigma, width, 1e-9);
  EXPECT_NEAR(trace_.xMean, 0, 1e-9);
}

TEST_F(TraceFragmentTest, RfBuncherSetsTheEnergies) {
  AddDrift(3);
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  buncher->frequencyMode = 1;
  buncher->phaseShift = 20;
  BLOCK* after = AddDrift(1);
  trace_.detectors.referenceBlock = after;
  PhysLine line(nucleus_, 0, 0, 100, 1);
  // EnergyKick gives the energy after the buncher, not the change, so the mean is compared
  // directly with refEnergy.
  const auto [mean, width] = ExpectedKick(nucleus_, buncher, 100, line.EnergyWidth(), [&](double e, double t) {
    return buncher->EnergyKick(nucleus_, e, t);
  });
  ASSERT_GT(std::fabs(mean - 100), 0.01);
  Trace();
  EXPECT_NEAR(trace_.refEnergy, mean, 1e-9);
  EXPECT_NEAR(trace_.refEnergySigma, width, 1e-9);
}

// The setting calculation: records which nucleus it was asked for and leaves
// 80 +- 2 MeV/u in the working fragment.
class RecordingServices : public InterimTransportServices {
 public:
  double SettingNucleusMomentum() override {
    // Read during the call, since the trace puts its own nucleus in place of the setting one only
    // for that time.
    askedZ = gSettingNucleus->GetZ();
    gCalc->SetResult(kSlotEnergyAfterTarget, 80);
    gCalc->SetResult(kSlotEnergyDeviation, 2);
    return 1000;
  }
  int askedZ = 0;
};

TEST_F(TraceFragmentTest, EnergyFromTheSettingCalculation) {
  Creglage setting(8, 8, 8);
  Ccalc calc(6, 6);
  calc.ResizeResults();
  Creglage* savedSetting = gSettingNucleus;
  Ccalc* savedCalc = gCalc;
  gSettingNucleus = &setting;
  gCalc = &calc;
  auto services = std::make_unique<RecordingServices>();
  // Ownership moves to the installed services on the next line; this plain pointer serves to read
  // askedZ while they are still installed.
  RecordingServices* recording = services.get();
  auto previous = InstallTransportServices(std::move(services));
  // A negative energy asks TraceFragment to take energy and width from the setting calculation.
  trace_.inEnergy = -1;
  trace_.detectors.referenceBlock = gStripperBlock;
  TraceFragment(trace_);
  EXPECT_EQ(recording->askedZ, 6);
  EXPECT_EQ(setting.GetZ(), 8);
  EXPECT_EQ(trace_.refEnergy, 80);
  EXPECT_EQ(trace_.refEnergySigma, 2);
  InstallTransportServices(std::move(previous));
  gSettingNucleus = savedSetting;
  gCalc = savedCalc;
}

TEST_F(TraceFragmentTest, ProductionInAMatterBlock) {
  BLOCK_Compound* secondary = AddMatter(200);
  static_cast<BLOCK_Compound_CS*>(secondary)->SetProductionTarget(true);
  BLOCK* after = AddDrift(1);
  // SetUp rebuilt the block list before this production target existed, so it is rebuilt once the
  // block has been marked.
  gCalcBlock->Rebuild();
  trace_.mechanism = 9;
  trace_.detectors.referenceBlock = after;
  for (double* field : ResultFields(trace_)) *field = 123;

  Trace();  // no record of the nucleus in the block
  for (double* field : ResultFields(trace_)) EXPECT_EQ(*field, 123);

  P2calc producer(Creglage(8, 8, 8), 0);
  producer.strippedEnergy = 150;
  producer.strippedEnergySigma = 1;
  D2calc record(Celement(6, 6, 6));
  // Two points of weight 2 and 1 at 90 and 96 MeV/u: the mean is (2 * 90 + 96) / 3 = 92, whatever
  // the start energy of 100.
  record.AddPoint({&producer, 2.0, 90.0, 1.0});
  record.AddPoint({&producer, 1.0, 96.0, 1.0});
  gD2calcLists[0].Add(record);
  Trace();
  EXPECT_DOUBLE_EQ(trace_.refEnergy, 92.0);
  // Mixture of the points: variance 1 + weighted spread of 90 and 96 (8).
  EXPECT_NEAR(trace_.refEnergySigma, 3.0, 1e-9);
  EXPECT_EQ(producer.GetZ(), 8);
}

}  // namespace
}  // namespace zefa
