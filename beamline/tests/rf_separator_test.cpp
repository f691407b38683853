/*
 * Tests the RF separator against an independent integration of the motion, then its settings, its
 * tuning and its field cache. The fixture replaces the transport services with a stub of fixed
 * energy and flight time, so Tune works on known arrival conditions. Phase and slit position are
 * the shared state: tuning either finds the phase for a wanted deflection or moves the slit to the
 * deflection of the present phase.
 */
#include "beamline/rf_separator_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "beamline/tests/block_kind_fixture.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

// Every trace finds 100 MeV/u and 250 ns at the reference block.
class FixedTrace : public InterimTransportServices {
 public:
  // These values must match the 100 and 250 used by deflectionAt in the tuning test, otherwise the
  // tuned phase is compared at another arrival time.
  void TraceFragment(FragmentTrace& trace) override {
    trace.refEnergy = 100;
    trace.flightTime = 250;
  }
};

// The line owns the kicker, which the base class deletes in TearDown. With the default electrodes
// of 0.7 m the block is 1 + 0.7 + 2 = 3.7 m long.
class RfSeparatorTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    // The services in use until now are returned and kept, so that TearDown can hand them back for
    // later tests.
    previous_ = InstallTransportServices(std::make_unique<FixedTrace>());
    kicker_ = static_cast<BLOCK_Kicker*>(Add(kRFseparBlock));
    kicker_->SetDistanceBefore(1.0);
    kicker_->SetDistanceAfter(2.0);
  }
  void TearDown() override {
    InstallTransportServices(std::move(previous_));
    BlockKindTest::TearDown();
  }

  BLOCK_Kicker* kicker_ = nullptr;

 private:
  std::unique_ptr<TransportServices> previous_;
};

// x'' = a sin(omega T - phi0) between the electrodes, 0 in the drifts; RK4 in
// time over each piece. Returns x at the exit in mm.
double IntegrateDeflection(double amplitude, double omega, double phase0, double t0, double vt,
                           const double (&pieces)[3]) {
  double x = 0, v = vt, time = t0;
  // The pieces are durations in seconds. Position, velocity and time run on from one to the next,
  // so the field phase at the electrodes includes the flight through the first drift.
  for (int piece = 0; piece < 3; ++piece) {
    const auto a = [&](double t) { return piece == 1 ? amplitude * std::sin(omega * t - phase0) : 0.0; };
    constexpr int kSteps = 20000;
    const double h = pieces[piece] / kSteps;
    for (int i = 0; i < kSteps; ++i) {
      const double k1x = v, k1v = a(time);
      const double k2x = v + h / 2 * k1v, k2v = a(time + h / 2);
      const double k3x = v + h / 2 * k2v, k3v = a(time + h / 2);
      const double k4x = v + h * k3v, k4v = a(time + h);
      x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
      v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
      time += h;
    }
  }
  return x * 1000;
}

TEST_F(RfSeparatorTest, DeflectionAgreesWithIntegratedMotion) {
  Creglage carbon = setting_;
  const double energy = 100, t0 = 3, angle = 1;  // MeV/u, ns, mrad
  const double beta = BetaFromEnergy(energy);
  // Charge times field over mass, in m/s2: 2500 kV/m becomes V/m by the factor 1000, and the mass
  // goes from mg to kg by 1e-6.
  const double amplitude = 6 * 2500 * 1000 * kElementaryChargeC / (carbon.GetIonMass() * kAtomicMassUnitMg * 1e-6);
  const double omega = kicker_->RFAngularFrequency();
  const double speed = beta * 299792458.0;  // m/s
  const double pieces[3] = {1.0 / speed, 0.7 / speed, 2.0 / speed};
  for (double phase : {0.0, 30.0, 135.0, 250.0}) {
    kicker_->phaseShift = phase;
    const double expected = IntegrateDeflection(amplitude, omega, DegToRad(phase), t0 * 1e-9,
                                                std::sin(angle * 0.001) * speed, pieces);
    const double deflection = kicker_->Deflection(carbon, energy, t0, angle);
    EXPECT_NEAR(deflection, expected, 1e-6 * std::fabs(expected)) << phase;
    // The angle is that of the deflection in mm seen over the electrode length of 700 mm, in mrad.
    EXPECT_NEAR(kicker_->LastDeflectionAngle(), std::atan(deflection / 700) * 1000, 1e-12);
  }
  // Too low an energy gives a deflection of 0, not a negative code as in the buncher.
  EXPECT_EQ(kicker_->Deflection(carbon, 0.5e-4, t0, angle), 0);
}

TEST_F(RfSeparatorTest, FieldFollowsVoltageOrVoltageFollowsField) {
  EXPECT_TRUE(kicker_->IsVoltageMode());
  EXPECT_DOUBLE_EQ(kicker_->Field(), 2500);  // 100 kV over 40 mm
  kicker_->SetGap(20);
  EXPECT_DOUBLE_EQ(kicker_->Field(), 5000);
  kicker_->SetElectricField(1);  // ignored in voltage mode
  EXPECT_DOUBLE_EQ(kicker_->Field(), 5000);
  kicker_->SetVoltageMode(0);
  // In field mode the voltage follows from field and gap: 5000 kV/m x 0.02 m = 100 kV, and after
  // the change of field 1000 x 0.02 = 20 kV.
  kicker_->SetVoltage(1);  // ignored in field mode
  EXPECT_DOUBLE_EQ(kicker_->Voltage(), 100);
  kicker_->SetElectricField(1000);
  EXPECT_DOUBLE_EQ(kicker_->Voltage(), 20);
  // A gap of 0 is raised to 1 mm, which keeps voltage over gap finite.
  kicker_->SetGap(0);
  EXPECT_DOUBLE_EQ(kicker_->Gap(), 1.0);
}

TEST_F(RfSeparatorTest, FrequencyAndLength) {
  EXPECT_DOUBLE_EQ(kicker_->GetLength(), 3.7);
  EXPECT_NEAR(kicker_->EffectiveLengthFactor(), 0.7 / 3.7, 1e-12);
  Cproj beam(6, 6, 6, 100, 1, 0);
  Cproj* saved = gProjectile;
  gProjectile = &beam;
  beam.SetRfFrequency(12.5);
  // Here the frequency comes from the beam; in mode 1 the block uses its own 19.0 whatever the
  // beam says.
  EXPECT_DOUBLE_EQ(kicker_->RFFrequency(), 12.5);
  kicker_->rfMode = 1;
  EXPECT_DOUBLE_EQ(kicker_->RFFrequency(), 19.0);
  gProjectile = saved;

  kicker_->SetElectrodeLength(0);
  kicker_->SetDistanceBefore(0);
  kicker_->SetDistanceAfter(0);
  EXPECT_EQ(kicker_->GetLength(), 0);
  // With no length at all the factor is 0 instead of 0 / 0.
  EXPECT_EQ(kicker_->EffectiveLengthFactor(), 0);
}

TEST_F(RfSeparatorTest, TuningFindsThePhaseOrTheSlitPosition) {
  kicker_->rfMode = 1;
  // Each call also leaves its phase set in the kicker.
  const auto deflectionAt = [&](double phase) {
    kicker_->phaseShift = phase;
    return kicker_->Deflection(setting_, 100, 250, 0);
  };
  double amplitude = 0;
  // A full turn in steps of 0.1 degree gives the largest deflection without relying on Tune.
  for (int i = 0; i < 3600; ++i) amplitude = std::max(amplitude, deflectionAt(i * 0.1));

  kicker_->tuningTarget = kMaximumDeflection;
  kicker_->Tune(0);
  const double atMaximum = deflectionAt(kicker_->phaseShift);
  EXPECT_NEAR(atMaximum, amplitude, 1e-3 * amplitude);
  EXPECT_NEAR(kicker_->Plane(1).slits.Centre(), atMaximum, 1e-9);

  kicker_->tuningTarget = kZeroFalling;
  kicker_->Tune(0);
  // Near a zero crossing 5% of the amplitude corresponds to about 3 degrees of phase. The slit, in
  // contrast, is set to exactly zero.
  EXPECT_NEAR(deflectionAt(kicker_->phaseShift), 0, 0.05 * amplitude);
  EXPECT_NEAR(kicker_->Plane(1).slits.Centre(), 0, 1e-12);

  // For a manual target the slit centre is the input: Tune looks for the phase that sends the
  // fragment there, so the slit must be placed first.
  kicker_->Plane(1).slits.CentreAt(0.4 * amplitude);
  kicker_->tuningTarget = kManualFalling;
  kicker_->Tune(0);
  EXPECT_NEAR(deflectionAt(kicker_->phaseShift), 0.4 * amplitude, 0.01 * amplitude);

  kicker_->tuningMode = kFindPosition;  // the slit moves to the present deflection
  kicker_->phaseShift = 40;
  kicker_->Tune(0);
  EXPECT_NEAR(kicker_->Plane(1).slits.Centre(), deflectionAt(40), 1e-9);
}

// The slit is centred at 0 when the cache is filled, so restoring has to undo both the new phase
// and the shift to 5.
TEST_F(RfSeparatorTest, CacheKeepsPhaseAndSlit) {
  kicker_->phaseShift = 33;
  kicker_->CacheMainField();
  kicker_->phaseShift = 1;
  kicker_->Plane(1).slits.CentreAt(5);
  kicker_->RestoreField();
  EXPECT_DOUBLE_EQ(kicker_->phaseShift, 33);
  EXPECT_NEAR(kicker_->Plane(1).slits.Centre(), 0, 1e-12);
}

}  // namespace
}  // namespace zefa
