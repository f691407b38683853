// The run object on the default experiment: its set-up, events with their loss codes,
// gates and statistics, the RF folding, the clipping of angles after optics, a headless
// run stopped by Escape, and the comparison with the analytic transmission block by block.

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/gas_filled_separator_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/slit_range.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "matter/residual_energy.h"
#include "engine/result_registry.h"
#include "foundation/differential_cross_section.h"
#include "foundation/kinematics.h"
#include "foundation/production_records.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/headless_run.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "platform/system/user_channel.h"
#include "reactions/fusion_compound.h"
#include "reactions/two_body_kinematics.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;

// What one call of TransportEvent gives: the code is 1 for a ray that passed and negative for a
// lost one. The default equality compares x and y exactly, without a tolerance, which the test of
// the fixed seed relies on.
struct Event {
  int code;
  double x;
  double y;
  bool operator==(const Event&) const = default;
};

// The events start with x and y at zero and TransportEvent writes into them by reference. What the
// run itself holds afterwards belongs to its last event, so the buncher and rays-file tests ask
// for one event at a time.
std::vector<Event> Events(MC_TransPlot& run, int n) {
  std::vector<Event> events(n);
  for (Event& e : events) e.code = run.TransportEvent(e.x, e.y);
  return events;
}

int Count(const std::vector<Event>& events, int code) {
  int n = 0;
  for (const Event& e : events) n += e.code == code;
  return n;
}

// The stripper's thickness changed for one test.
class StripperThickness {
 public:
  // Reads the old thickness in the same unit in which the destructor writes it back. The
  // destructor also runs when an ASSERT leaves the test early, so the shared stripper does not
  // keep the value of one case.
  explicit StripperThickness(double mgPerCm2) : saved_(gStripperBlock->GetThickness(kMgPerCm2)) {
    gStripperBlock->SetThickness(mgPerCm2, kMgPerCm2);
  }
  ~StripperThickness() { gStripperBlock->SetThickness(saved_, kMgPerCm2); }

 private:
  double saved_;
};

// The beam itself needs no production depth, so the preparation reports it as the projectile. The
// three counts are added because each is at least zero: a sum of zero means that none of the codes
// occurred.
TEST_F(MonteCarloRunTest, ProjectileIsFollowedWithoutDepthSampler) {
  MC_TransPlot run(Projectile(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  EXPECT_EQ(run.PrepareIsotope(), kPreparedProjectile);
  EXPECT_FALSE(run.HasDepthSampler());
  ResetStatistics();
  const std::vector<Event> events = Events(run, 200);
  EXPECT_EQ(Count(events, -52) + Count(events, -56) + Count(events, -53), 0);
}

TEST_F(MonteCarloRunTest, FailedPreparationLosesEveryEvent) {
  MC_TransPlot run(Setting(), 8, At(0, SecondDipole()), At(2, SecondDipole()));  // the ISOL method
  run.PrepareIsotope();
  EXPECT_FALSE(run.IsReady());
  // Set to 5 beforehand, so that the zeros expected below must have been written by TransportEvent
  // and are not left from the start.
  double x = 5, y = 5;
  EXPECT_EQ(run.TransportEvent(x, y), -1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(MonteCarloRunTest, StripperHalfOfTheDepthCountsOnlyForFragmentation) {
  struct Case {
    double stripper;
    int mainMechanism;
    bool weighted;
  };
  // Without a stripper there is nothing to weight; with 20 mg/cm2 the stripper's half gets weight
  // under main mechanism 0 but not under 1.
  const Case cases[] = {{0, 0, false}, {20, 1, false}, {20, 0, true}};
  for (const Case& c : cases) {
    StripperThickness thickness(c.stripper);
    gOptions->MainMechanism = c.mainMechanism;
    MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ASSERT_TRUE(run.HasDepthSampler());
    const auto& points = run.DepthPoints();
    // The table has 2n + 1 points and n is the middle one, the far face of the target. With 5
    // points n is 2: points 0 to 2 cover the target, 3 and 4 the stripper.
    const int n = static_cast<int>(points.size()) / 2;
    EXPECT_NEAR(points[n][0], gTargetBlock->Thickness(), 1e-9);
    EXPECT_GT(points[n][1], 0);
    for (int i = n + 1; i <= 2 * n; ++i) {
      SCOPED_TRACE(i);
      if (c.weighted) {
        EXPECT_GT(points[i][1], 0);
      } else {
        // The stripper's points stay in the table with no weight, at steps of 0.0001, so the
        // depths still rise strictly and the table keeps its size.
        EXPECT_EQ(points[i][1], 0);
        EXPECT_NEAR(points[i][0] - points[i - 1][0], 0.0001, 1e-12);
      }
    }
  }
}

// 3He from 4He + 9Be -> 3He + 10Be at 20 MeV/u: many products go backwards.
std::unique_ptr<ReactionCinematique> HeliumPickup(double energy) {
  // The order is projectile, target, product, residual, each as Z, N and charge. Both sums
  // balance: Z 2 + 4 = 2 + 4 and N 2 + 5 = 1 + 6. The caller owns the result and hands it to the
  // run with SetKinematics.
  return std::make_unique<ReactionCinematique>(energy, Celement(2, 2, 2), 0, Celement(4, 5, 4), 0,
                                               Celement(2, 1, 2), 0, Celement(4, 6, 4), 0, false);
}

// Turns the global projectile into 4He at 20 MeV/u while the object lives and copies the old one
// back at the end. The fixture restores only options and gates, so without this the later tests
// would run with the wrong beam. It has to be created before anything that reads the projectile.
class AlphaBeam {
 public:
  AlphaBeam() : saved_(*gProjectile) {
    gProjectile->Set(2, 2, 2);
    gProjectile->SetEnergy(20);
  }
  ~AlphaBeam() { *gProjectile = saved_; }

 private:
  Cproj saved_;
};

// Three cases of the energy in the middle of the target: a two-body reaction takes the beam's
// residual energy there, fusion-fission scales the speed down to that of the compound nucleus, and
// a target that stops the beam gives a fixed value.
TEST_F(MonteCarloRunTest, TwoBodyKinematicsTakeTheMidTargetEnergy) {
  AlphaBeam beam;
  const double midTarget = ResidualEnergy(*gProjectile, 20, gTargetBlock->Material(), gTargetBlock->Thickness() / 2);
  {
    MC_TransPlot run(Nucleus(2, 1), 7, At(0, SecondDipole()), At(2, SecondDipole()));
    run.SetKinematics(HeliumPickup(20));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    EXPECT_DOUBLE_EQ(run.MidTargetEnergy(), midTarget);
  }
  {
    // Fusion-fission: the compound nucleus moves with the beam's momentum.
    ASSERT_NE(gFusionCompound, nullptr);
    MC_TransPlot run(Nucleus(2, 1), 2, At(0, SecondDipole()), At(2, SecondDipole()));
    run.SetKinematics(HeliumPickup(20));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    // At equal momentum the speeds go as the inverse of the masses. The Lorentz factors are left
    // out of this ratio, so the energies are compared within 1.5 % and not exactly.
    const double ratio = gFusionCompound->GetProjectileMass() / gFusionCompound->GetNuclearMass();
    EXPECT_NEAR(run.MidTargetEnergy() / EnergyFromBeta(ratio * BetaFromEnergy(midTarget)), 1, 0.015);
  }
  const double saved = gTargetBlock->GetThickness(kMgPerCm2);
  gTargetBlock->SetThickness(1e5, kMgPerCm2);  // the beam stops in the first half
  MC_TransPlot run(Nucleus(2, 1), 7, At(0, SecondDipole()), At(2, SecondDipole()));
  run.SetKinematics(HeliumPickup(20));
  const int prepared = run.PrepareIsotope();
  // Put back before the ASSERT, which would otherwise leave the test with the thick target still
  // in the shared line. The run keeps the energy it found during the preparation.
  gTargetBlock->SetThickness(saved, kMgPerCm2);
  ASSERT_EQ(prepared, kPreparedProduct);
  // No residual energy is left at the middle, yet the run must still have a usable energy: 10
  // MeV/u, for a beam of 20.
  EXPECT_DOUBLE_EQ(run.MidTargetEnergy(), 10);
}

// The user's differential cross section of the product, forward (up to 10 degrees in the
// centre of mass) or none, while the object lives.
class UserAngles {
 public:
  // Points the global at the member store, so the object must outlive every run that uses it. With
  // forward false the store stays empty, which also hides any cross sections that were set before.
  explicit UserAngles(bool forward) : saved_(gUserCrossSections) {
    gUserCrossSections = &store_;
    if (!forward) return;
    DifCcross differential;
    // Pairs of angle in degrees and value: flat up to 10, falling to zero at 10.5 and zero from
    // there to 180, so no backward angle has any weight.
    differential.SetAngularTable({{0, 1}, {10, 1}, {10.5, 0}, {180, 0}});
    store_.SetDifferential(Celement(2, 1, 2), 7, &differential);
  }
  ~UserAngles() { gUserCrossSections = saved_; }

 private:
  // Only remembered, not owned: the destructor puts the pointer back and deletes nothing.
  CSfile* saved_;
  CSfile store_;
};

TEST_F(MonteCarloRunTest, BackwardProductIsStoppedInTheTarget) {
  AlphaBeam beam;
  struct Case { bool forward; };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.forward);
    // Has to come before the run, which already reports its angle sampler before PrepareIsotope is
    // called.
    UserAngles angles(c.forward);
    MC_TransPlot run(Nucleus(2, 1), 7, At(0, SecondDipole()), At(2, SecondDipole()));
    EXPECT_EQ(run.HasUserAngleSampler(), c.forward);
    run.SetKinematics(HeliumPickup(20));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ResetStatistics();
    const std::vector<Event> events = Events(run, 300);
    const int backward = Count(events, -56);
    if (c.forward) {
      EXPECT_EQ(backward, 0);  // forward centre-of-mass angles only
    } else {
      EXPECT_GT(backward, 0);
      // At least, not equal: the record of stopped rays may also hold events that ended with
      // another code.
      EXPECT_GE(gTargetBlock->Statistics().Lost(kLossStopped), backward);
    }
  }
}

TEST_F(MonteCarloRunTest, GateLosesWithItsCodeInItsRecord) {
  struct Case {
    int gate;
    int condition;
    double low, high;
    int code;
  };
  // The code is -120 minus the gate's index for an AND gate and -130 minus it for a NOT gate: gate
  // 2 gives -122, gate 3 gives -133. The AND window of 1000 to 2000 lies far from the rays and
  // loses those outside; the NOT window of +-1e9 holds them all and loses those inside.
  const Case cases[] = {{0, kGateAnd, 1000, 2000, -120}, {2, kGateAnd, 1000, 2000, -122},
                        {1, kGateNot, -1e9, 1e9, -131}, {3, kGateNot, -1e9, 1e9, -133}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // New gates for each case, so that the gate of the case before no longer acts.
    for (auto& gate : gMCGates) gate = std::make_unique<o_gate>();
    o_gate& gate = *gMCGates[c.gate];
    gate.component = At(0, gStripperBlock);
    gate.SetInUse(1);
    gate.SetCondition(c.condition);
    gate.low = c.low;
    gate.high = c.high;
    MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ResetStatistics();
    const std::vector<Event> events = Events(run, 100);
    const int lost = Count(events, c.code);
    // Not all 100 are asked for, since a ray can be lost before the gate is tested.
    EXPECT_GT(lost, 90);
    // Gate losses are kept per gate index with the target block, whichever block the gate looks
    // at.
    EXPECT_EQ(gTargetBlock->GateStatistics(c.gate).Lost(kLossAcceptance), lost);
    EXPECT_EQ(SecondDipole()->Statistics().Passed(0), 0);  // decided at the stripper
  }
}

// The window from -2 to -1 ns lies below any time of flight, so the gate rejects every ray that
// reaches it. Although both of its blocks lie well before the end of the line, the rays are still
// counted as passed in the second dipole; each of them must then carry the code -121 and none may
// end with 1.
TEST_F(MonteCarloRunTest, TimeOfFlightGateIsDecidedAfterTheLastBlock) {
  o_gate& gate = *gMCGates[1];
  gate.component = Between(16, gStripperBlock, Block(kDipoleBlock, 1));
  gate.SetInUse(1);
  gate.SetCondition(kGateAnd);
  gate.low = -2;
  gate.high = -1;
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ResetStatistics();
  const std::vector<Event> events = Events(run, 200);
  const TransmissionStatistics& last = SecondDipole()->Statistics();
  EXPECT_GT(last.Passed(1), 0);
  EXPECT_EQ(Count(events, -121), last.Passed(1));
  EXPECT_EQ(Count(events, 1), 0);
}

TEST_F(MonteCarloRunTest, IdenticalAxesGiveTheSameValueWithResolutions) {
  MC_TransPlot run(Setting(), 0, At(23, SecondDipole()), At(23, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  int spread = 0;
  for (const Event& e : Events(run, 100)) {
    if (e.code != 1) continue;
    // Exact equality asks that both axes share one draw of the resolution; two independent draws
    // would set them apart.
    EXPECT_EQ(e.x, e.y);
    spread += std::fabs(e.x - (*run.QuantitiesAt(SecondDipole()))[23]) > 0;
  }
  EXPECT_GT(spread, 0);
}

// With both axes at the stripper no block is left to follow, so the first dipole must count no
// entry. The gate at the stripper still has to be tested, and its losses must appear both in the
// codes and in the gate's own record.
TEST_F(MonteCarloRunTest, StripperAsLastBlockEndsTheEventThere) {
  o_gate& gate = *gMCGates[0];
  gate.component = At(0, gStripperBlock);
  gate.SetInUse(1);
  gate.SetCondition(kGateAnd);
  gate.low = 1000;
  gate.high = 2000;
  MC_TransPlot run(Setting(), 0, At(0, gStripperBlock), At(2, gStripperBlock));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  EXPECT_TRUE(run.FollowedBlocks().empty());
  ResetStatistics();
  const std::vector<Event> events = Events(run, 100);
  EXPECT_EQ(Block(kDipoleBlock, 1)->Statistics().Passed(0), 0);
  EXPECT_EQ(Count(events, -120), gTargetBlock->GateStatistics(0).Lost(kLossAcceptance));
  EXPECT_GT(Count(events, -120), 90);
}

TEST_F(MonteCarloRunTest, EveryEventIsCountedOnce) {
  MC_TransPlot run(Setting(), 0, At(0, Block(kMaterialBlock, 1)), At(2, Block(kMaterialBlock, 1)));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ResetStatistics();
  const std::vector<Event> events = Events(run, 500);
  long lost = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
    const TransmissionStatistics& s = b->Statistics();
    // Stage 0 counts what entered and stage 1 what left or was lost in the whole block, so the two
    // outcomes must add up to the entries.
    EXPECT_EQ(s.Passed(0), s.Passed(1) + s.Lost(1)) << b->GetLabel();
    if (b != gStripperBlock) lost += s.Lost(1);  // the stripper shares the target's events
  }
  EXPECT_EQ(Count(events, 1) + lost, 500);
}

// Seeded after the preparation, so that only the transport draws from the sequence. Both series
// come from one prepared run, so the exact match also shows that an event leaves nothing behind
// that changes the later ones.
TEST_F(MonteCarloRunTest, FixedSeedRepeatsTheEvents) {
  MC_TransPlot run(Setting(), 0, At(7, SecondDipole()), At(0, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  Seed(99);
  const std::vector<Event> first = Events(run, 1000);
  Seed(99);
  EXPECT_EQ(Events(run, 1000), first);
}

TEST(FoldIntoRfPeriod, PlacesTheTimeInItsPeriod) {
  struct Case {
    double tof, offset, frequency, u, fraction, expected;
  };
  // T is 1000 / f ns. The offset is added before folding: 130 - 40 = 90 gives 40, while -10 + 50
  // gives 40 too. With a trigger fraction of 3, u chooses the period: 0.7 x 3 = 2.1, so two whole
  // periods are added to 30. At frequency 0 the period becomes 1e9 ns and 5 stays 5.
  const Case cases[] = {
      {130, 0, 20, 0.3, 1, 30},       // T = 50 ns
      {130, -40, 20, 0.3, 1, 40},     // shifted
      {-10, 0, 20, 0.3, 1, 40},       // negative times fold upwards
      {130, 0, 20, 0.7, 3, 2 * 50 + 30},
      {5, 0, 0, 0.5, 1, 5},           // frequency raised to 1e-6 MHz
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FoldIntoRfPeriod(c.tof, c.offset, c.frequency, c.u, c.fraction), c.expected, 1e-9);
}

TEST_F(MonteCarloRunTest, RfTimeOfFlightLiesInItsPeriod) {
  TransPlot_component tof = Between(16, gStripperBlock, SecondDipole());
  tof.rf = 1;
  MC_TransPlot run(Setting(), 0, tof, At(0, SecondDipole()));
  run.rfTriggerFraction = 3;
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  const double period = 1000 / gProjectile->GetRfFrequency();
  std::array<int, 3> periods{};
  for (const Event& e : Events(run, 300)) {
    if (e.code != 1) continue;
    // The two ASSERTs also guard the index below: a time outside 0 to 3T would reach past the
    // three counters.
    ASSERT_GE(e.x, 0);
    ASSERT_LT(e.x, 3 * period);
    ++periods[static_cast<int>(e.x / period)];
  }
  for (int n : periods) EXPECT_GT(n, 0);
}

TEST_F(MonteCarloRunTest, AnglesAfterOpticsAreClipped) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  run.energy = 50;
  // Ray and direction are set by hand, far beyond what the line would transport and with opposite
  // signs in the two planes, so that both angles hit the limit of 1050 after the optics.
  run.position.Set(1e6, -1e6, 0);
  run.velocity.Set(10, -10, 1);
  run.SetEnergyAndSpeed(50);
  // Taken after SetEnergyAndSpeed, which settles the length of the velocity. The clipping may turn
  // the ray but must not change its speed.
  const double speed = run.velocity.Length();
  ASSERT_EQ(run.TransportOptical(*static_cast<BLOCK_Optic*>(Block(kDipoleBlock, 1))), 1);
  EXPECT_NEAR(std::fabs(run.velocity.AngleX()), 1050, 1e-6);
  EXPECT_NEAR(std::fabs(run.velocity.AngleY()), 1050, 1e-6);
  EXPECT_NEAR(run.velocity.Length(), speed, 1e-12);
}

TEST_F(MonteCarloRunTest, ApertureBoundsAlongABlockAreTestedWithTheOption) {
  BLOCK* dipole = Block(kDipoleBlock, 1);
  SlitRange& bounds = dipole->X().slits;
  const SlitRange saved = bounds;
  // Almost closed, so that nearly every ray is cut once the bounds are tested. The slits are
  // switched off afterwards, or they would take the rays first and with another code than -174.
  bounds.SetSymmetricBounds(1e-3, 0);
  bounds.SetBoundsEnabled(true);
  bounds.Disable();  // the slits, which the bounds narrowed too
  struct Case {
    int useBore;
    bool lost;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    // The option is set before the run is built, and the fixture puts it back after the test.
    gOptions->McUseBore = c.useBore;
    MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ResetStatistics();
    const std::vector<Event> events = Events(run, 100);
    EXPECT_EQ(Count(events, -174) > 90, c.lost);
    EXPECT_EQ(dipole->Statistics().Lost(kLossBounds), Count(events, -174));
  }
  bounds = saved;
}

TEST_F(MonteCarloRunTest, GasOfASeparatorSlowsTheRayDown) {
  // Declared before the runs, so the separator outlives each of them. The gas must be updated
  // after every change of the switch and before the preparation.
  auto separator = std::make_unique<BLOCK_GFS>("Gas", SecondDipole());
  separator->SetPressure(1);
  for (const int gas : {0, 1}) {
    separator->SetGasFilled(gas);
    separator->UpdateGas();
    MC_TransPlot run(Setting(), 0, At(12, separator.get()), At(7, separator.get()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ASSERT_EQ(run.LastBlock(), separator.get());
    // The straggling keeps the mean loss; a ray never gains energy in the gas.
    int passed = 0;
    double lost = 0;
    for (const Event& e : Events(run, 100)) {
      if (e.code != 1) continue;
      ++passed;
      EXPECT_GE(e.x, 0);
      lost += e.x;
    }
    EXPECT_GT(passed, 0);
    // No single loss is negative, so a sum of zero without gas means that each ray lost exactly
    // nothing.
    EXPECT_EQ(lost > 0, gas == 1);
  }
}

// Events at a block behind the second dipole, from one seed, with the block's field off
// and on; the two runs draw the same random numbers.
struct FieldRuns {
  std::vector<Event> off, on;
};
template <typename SetField>
FieldRuns RunWithFieldOffAndOn(BLOCK* block, int xType, int yType, SetField setField) {
  FieldRuns runs;
  for (const bool on : {false, true}) {
    setField(on);
    MC_TransPlot run(Ccalc(DefaultExperiment::kSettingZ, DefaultExperiment::kSettingN), 0,
                     TransPlot_component(xType, block, block, block), TransPlot_component(yType, block, block, block));
    // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_EQ(run.PrepareIsotope(), kPreparedProduct);
    EXPECT_EQ(run.LastBlock(), block);
    // Seeded after the preparation, so that nothing drawn there shifts the sequence: event i is
    // then the same ray in both runs up to the block, and the callers may compare index by index.
    // The field is still on when the function returns.
    SeedRandom(321);
    (on ? runs.on : runs.off) = Events(run, 200);
  }
  return runs;
}

TEST_F(MonteCarloRunTest, RfSeparatorDisplacesAndTurnsTheRayByItsField) {
  auto kicker = std::make_unique<BLOCK_Kicker>("RF", SecondDipole());
  kicker->SetVoltageMode(0);
  const FieldRuns runs = RunWithFieldOffAndOn(kicker.get(), 2, 3, [&](bool on) { kicker->SetElectricField(on ? 2000 : 0); });
  const double length = kicker->ElectrodeLength();
  int deflected = 0;
  for (size_t i = 0; i < runs.on.size(); ++i) {
    const Event &off = runs.off[i], &on = runs.on[i];
    if (off.code != 1 || on.code != 1) continue;
    const double dy = on.x - off.x;  // mm, vertical plane
    // The turn is the angle whose tangent is the displacement over the electrode length, with dy
    // in mm, the length in m and angles in mrad: 10 mm over 1 m gives 1000 atan(0.01), about 10
    // mrad. The tolerance grows with the displacement.
    EXPECT_NEAR(on.y - off.y, 1000 * std::atan(dy / (1000 * length)), 1e-3 * std::fabs(dy) + 1e-9);
    deflected += std::fabs(dy) > 1e-3;
  }
  // Without this the test would also pass if the field did nothing, because 0 mm goes with 0 mrad.
  EXPECT_GT(deflected, 0);
}

TEST_F(MonteCarloRunTest, RfBuncherKicksTheEnergyAndKeepsTheTime) {
  auto buncher = std::make_unique<BLOCK_Buncher>("Buncher", SecondDipole());
  buncher->SetVoltageMode(0);
  buncher->UpdateLength();
  const FieldRuns energies = RunWithFieldOffAndOn(buncher.get(), 7, 16, [&](bool on) { buncher->SetElectricField(on ? 3000 : 0); });
  int kicked = 0;
  for (size_t i = 0; i < energies.on.size(); ++i) {
    const Event &off = energies.off[i], &on = energies.on[i];
    if (off.code != 1 || on.code != 1) continue;
    kicked += std::fabs(on.x - off.x) > 1e-6;
  }
  EXPECT_GT(kicked, 0);

  // Without a field the time through the block is its length at the ray's speed.
  buncher->SetElectricField(0);
  // The y axis is the time from the second dipole to the buncher, thus the time spent in the
  // buncher alone.
  MC_TransPlot run(Setting(), 0, At(16, buncher.get()), Between(16, SecondDipole(), buncher.get()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  int passed = 0;
  for (int i = 0; i < 100; ++i) {
    const Event e = Events(run, 1)[0];
    if (e.code != 1) continue;
    ++passed;
    // Quantity 18 is the speed in cm/ns. At 15 cm/ns, or 0.15 m/ns, a block of 1.5 m takes 10 ns.
    const double speed = (*run.QuantitiesAt(buncher.get()))[18] * 0.01;  // m/ns
    EXPECT_NEAR(e.y, buncher->GetLength() / speed, 1e-6 * e.y);
  }
  EXPECT_GT(passed, 0);
}

TEST_F(MonteCarloRunTest, RaysFileValuesAreRecordedUpToTheirLocations) {
  BLOCK* first = Block(kDipoleBlock, 1);
  s_RayFileData settings;
  settings.locationCount = 1;
  settings.locationBlocks[0] = SecondDipole();
  settings.spatialUnit = 1;
  MC_TransPlot run(Setting(), 0, At(0, first), At(2, first));
  // Called before the preparation, because the location lies behind the plotted block and
  // lengthens the line to be followed: both axes are at the first dipole, yet the last block
  // becomes the second.
  run.WriteRays(settings);
  EXPECT_EQ(run.LastBlock(), SecondDipole());
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  int passed = 0;
  for (int i = 0; i < 100; ++i) {
    if (Events(run, 1)[0].code != 1) continue;
    ++passed;
    const RayFileValues* values = run.RayFileValuesAt(SecondDipole());
    ASSERT_NE(values, nullptr);
    const RayQuantities& q = *run.QuantitiesAt(SecondDipole());
    // With spatialUnit 1 the position is written in a unit ten times as large: 25 becomes 2.5. The
    // time goes over unscaled, and the cross section is a value of the run, the same for each
    // event.
    EXPECT_DOUBLE_EQ((*values)[0], 0.1 * q[0]);
    EXPECT_DOUBLE_EQ((*values)[13], q[16]);
    EXPECT_DOUBLE_EQ((*values)[17], run.ProductionCrossSectionTarget());
  }
  EXPECT_GT(passed, 0);
}

TEST_F(MonteCarloRunTest, SecondaryTargetProductionStartsInItsLayer) {
  auto* detector = static_cast<BLOCK_Compound_CS*>(Block(kMaterialBlock, 1));
  detector->SetProductionTarget(true);
  BLOCK* layer = MatterBlockAt(0);
  // The mark is taken off before the ASSERT can end the test, so that the shared line does not
  // keep a second production target.
  if (layer != detector) detector->SetProductionTarget(false);
  ASSERT_EQ(layer, detector);
  BLOCK* behind = layer->NextEnabledNotFit();
  ASSERT_NE(behind, nullptr);
  {
    MC_TransPlot run(Setting(), 9, At(0, behind), At(2, behind));
    run.PrepareIsotope();
    EXPECT_FALSE(run.IsReady());  // no record of the nucleus in the layer's list
  }
  // List 0 belongs to the layer that MatterBlockAt(0) returned. The record has to be there before
  // the run is prepared, since the same set-up without it was not ready.
  gD2calcLists[0].Add(D2calc(Setting()));  // a record without production points
  MC_TransPlot run(Setting(), 9, At(0, behind), At(2, behind));
  const int prepared = run.PrepareIsotope();
  ResetStatistics();
  const std::vector<Event> events = Events(run, 20);
  // List and mark are global, so both are cleared before the first ASSERT that could leave the
  // test.
  gD2calcLists[0].Clear();
  detector->SetProductionTarget(false);
  ASSERT_EQ(prepared, kPreparedProduct);
  EXPECT_TRUE(run.HasSecondarySampler());
  ASSERT_FALSE(run.FollowedBlocks().empty());
  EXPECT_EQ(run.FollowedBlocks().front(), behind);
  EXPECT_EQ(Count(events, -10), 20);  // an empty table gives no energy
  // Target, stripper and production layer count every event; the losses count in the target.
  for (BLOCK* b : {static_cast<BLOCK*>(gTargetBlock), static_cast<BLOCK*>(gStripperBlock), layer})
    EXPECT_EQ(b->Statistics().Passed(0), 20) << b->GetLabel();
  EXPECT_EQ(gTargetBlock->Statistics().Lost(kLossStopped), 20);
  EXPECT_EQ(gTargetBlock->Statistics().Passed(1), 0);
  EXPECT_EQ(behind->Statistics().Passed(0), 0);
}

// A ray outside the target's slits is lost at the target and never enters the stripper.
TEST_F(MonteCarloRunTest, TargetSlitsAreTestedBeforeTheStripper) {
  SlitRange& slits = gTargetBlock->X().slits;
  SlitRange saved;
  saved.Assign(slits);
  // About 32 % of a normal distribution lies outside one sigma, some 127 of 400 rays; the limit of
  // 60 below leaves ample room for chance.
  slits.SetLimits(-1.5, 1.5, false, 0);  // one sigma of the beam's x
  slits.SetEnabled(true);
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ResetStatistics();
  const std::vector<Event> events = Events(run, 400);
  slits.Assign(saved);
  const TransmissionStatistics& target = gTargetBlock->Statistics();
  EXPECT_GT(target.Lost(kLossSlits), 60);
  EXPECT_EQ(target.Lost(kLossSlits), Count(events, -5));
  EXPECT_EQ(gStripperBlock->Statistics().Passed(0), target.Passed(1));
}

TEST_F(MonteCarloRunTest, EscapeStopsAHeadlessRunWithItsCounts) {
  auto* channel = dynamic_cast<RecordingUserChannel*>(&User());
  ASSERT_NE(channel, nullptr);
  channel->Clear();
  // The single Escape is read at the first poll, so the run must end after one poll interval, a
  // tenth of the events asked for.
  channel->QueueEscapes(1);
  MC_TransPlot run(Setting(), 0, At(0, gStripperBlock), At(2, gStripperBlock));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  const MonteCarloRunCounts counts = RunMonteCarloEvents(run, 10 * kEscapePollInterval, "Monte Carlo");
  EXPECT_TRUE(counts.stopped);
  EXPECT_EQ(counts.events, kEscapePollInterval);
  long lost = 0;
  for (const auto& [code, n] : counts.losses) lost += n;
  EXPECT_EQ(counts.passed + lost, counts.events);
  bool shown = false;
  for (const std::string& text : channel->StatusTexts()) shown |= text.find("Monte Carlo") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(MonteCarloRunTest, DepositedEnergyAddsUpToTheLossInTheBlock) {
  BLOCK* detector = Block(kMaterialBlock, 1);
  MC_TransPlot run(Setting(), 0, At(15, detector), At(12, detector));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  EXPECT_EQ(run.DepositionBlock(), detector);
  int passed = 0;
  // Some rays are lost before the detector, so up to 50 events are tried to get three that pass;
  // the count after the loop fails if they do not suffice.
  for (int i = 0; i < 50 && passed < 3; ++i) {
    double x = 0, y = 0;
    if (run.TransportEvent(x, y) != 1) continue;
    ++passed;
    const std::vector<double>& perMm = run.DepositionProfile(0);
    const std::vector<double>& loss = run.DepositionProfile(1);
    const int n = static_cast<int>(perMm.size()) - 1;
    ASSERT_GT(n, 0);
    EXPECT_EQ(loss[0], 0);
    double sum = 0;
    // The profile has n + 1 points for n equal slices, and point k holds the energy per mm of the
    // slice that ends there; point 0 ends none and is left out. With 0.5 mm and n = 50 each slice
    // is 0.01 mm. The sum must match the accumulated loss at the last point.
    for (int k = 1; k <= n; ++k) sum += perMm[k] * run.DepositionLength() / n;
    EXPECT_GT(loss[n], 0);
    EXPECT_NEAR(sum, loss[n], 1e-9 * loss[n]);
    EXPECT_DOUBLE_EQ((*run.QuantitiesAt(detector))[12], loss[n]);
  }
  EXPECT_EQ(passed, 3);
}

// Every block counts the events that reached it, so that its entries are the passes of
// the block before it and the product of the blocks' transmissions is the run's.
TEST_F(MonteCarloRunTest, BlocksCountOnlyTheEventsThatReachedThem) {
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ResetStatistics();
  constexpr long kEvents = 4000;
  const MonteCarloRunCounts counts = RunMonteCarloEvents(run, kEvents, "Monte Carlo");
  // If the target lost nothing, its passes would equal its entries and the check at the next block
  // would prove little.
  ASSERT_GT(gTargetBlock->Statistics().Lost(1), 0);
  long entering = kEvents;
  double product = 1;
  for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
    const TransmissionStatistics& s = b->Statistics();
    EXPECT_EQ(s.Passed(0), entering) << b->GetLabel();
    entering = s.Passed(1);
    // Percent is divided by 100 to give a fraction. The entries of each block are the passes of
    // the one before, so they cancel in the product: 90 % and then 50 % give 0.45 of all the
    // events.
    product *= 0.01 * s.Percent(1);
    if (b == SecondDipole()) break;
  }
  EXPECT_EQ(entering, counts.passed);
  EXPECT_NEAR(product, static_cast<double>(counts.passed) / kEvents, 1e-12);
}

// The transmission of each block from the target to the second dipole, Monte Carlo against
// analytic, for the setting fragment 42S and its neighbours 41S and 43S, which the first
// dipole's slits cut on either side: they agree within three standard deviations of the
// Monte Carlo at this event count, or 0.5 %, the larger (bench/monte_carlo_bench.cpp compares
// them at 2e6 events).
class MonteCarloAgreementTest : public MonteCarloRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(MonteCarloAgreementTest, BlocksAgreeWithTheAnalyticTransmission) {
  const int Z = DefaultExperiment::kSettingZ, N = GetParam();
  // The nucleus is selected first, because the calculation works on the selected one and its entry
  // is looked up among the results afterwards.
  gSelectedNucleus->SetZNQ(Z, N, Z);
  CalculateNucleusRate(1);
  const int index = FindResult(Creglage(Z, N, Z), kMatchNucleus, 0);
  ASSERT_GE(index, 0);
  const Ccalc& entry = *gResults[index];

  MC_TransPlot run(Nucleus(Z, N), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ResetStatistics();
  RunMonteCarloEvents(run, 10000, "Monte Carlo");
  for (BLOCK* b = gTargetBlock; b; b = b->NextEnabledNotFit()) {
    const TransmissionStatistics& s = b->Statistics();
    ASSERT_GT(s.Passed(0), 0) << b->GetLabel();
    const double analytic = GetGroupSlot(entry, *b, kBlockTransmissionSlot);
    // Binomial spread for the rays that entered this block. With a transmission of 0.5 and 10000
    // entries sigma is 0.005 and the band 0.015; at a transmission of 1 sigma is zero, and only
    // the 0.5 % leaves any room.
    const double sigma = std::sqrt(analytic * (1 - analytic) / s.Passed(0));
    EXPECT_NEAR(static_cast<double>(s.Passed(1)) / s.Passed(0), analytic, std::max(3 * sigma, 0.005 * analytic))
        << b->GetLabel();
    if (b == SecondDipole()) break;
  }
}

// The values are neutron numbers: with Z 16 they give 41S, 42S and 43S.
INSTANTIATE_TEST_SUITE_P(SulphurIsotopes, MonteCarloAgreementTest, ::testing::Values(25, 26, 27));

}  // namespace
}  // namespace zefa
