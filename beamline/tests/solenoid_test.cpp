/*
 * Compares the solenoid's computed matrices, fields and geometry with closed formulas, first for a
 * coil on its own and then for the coil as a block in a beam line. The coil tests set fields, call
 * UpdateGeometry to refresh the derived values and then ask for a matrix up to some limit. The
 * block tests replace the transport services with small fakes, so the beam entering the solenoid
 * is known exactly, and follow it through entrance, matrix, target and tuning. The installed
 * services and the block chain are shared state, which the fixture sets up and puts back around
 * each test.
 */
#include "beamline/solenoid_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"
#include "beamline/tests/matrix_expectations.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "engine/engine_transport_services.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::ExpectMatrixNear;
using testing::FixedMomentumDipole;

// The hard-edge solenoid of length L and strength k = B / (2 Brho) in the
// laboratory frame (x, a, y, b).
OPTICAL_MATRIX HardEdgeSolenoid(double k, double length) {
  // The elements within one plane are even in k and those that couple x with y are odd, so a
  // negative k stands for a reversed field. k must not be 0, because several elements divide by
  // it.
  const double c = std::cos(k * length), s = std::sin(k * length);
  const double rows[4][4] = {{c * c, s * c / k, s * c, s * s / k},
                             {-k * s * c, c * c, -k * s * s, s * c},
                             {-s * c, -s * s / k, c * c, s * c / k},
                             {k * s * s, -s * c, -k * s * c, c * c}};
  OPTICAL_MATRIX m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m(i, j) = rows[i][j];
  return m;
}

class SolenoidCoilTest : public ::testing::Test {
 protected:
  Celement carbon_{6, 6, 6};
  const double energy_ = 100;  // MeV/u
  // Field over twice the magnetic rigidity, the k of HardEdgeSolenoid, for charge 6 at the
  // fixture's energy. A default coil has a peak field of 2.0, which is why the tests pass that
  // number.
  double Strength(double field) const { return field / (2 * BrhoFromEnergy(energy_, carbon_.GetIonMass(), 6)); }
};

TEST_F(SolenoidCoilTest, HardEdgeMatrixWithoutSoftEdges) {
  o_solenoid coil;
  for (int direction : {+1, -1}) {
    // The limit -1 asks for the whole element and the null start matrix for a start from the
    // identity. The returned length equals the coil length 0.5944 because a default coil has no
    // drift on either side.
    const double length = coil.TransferMatrixAt(carbon_, energy_, direction, false, nullptr, -1, true);
    EXPECT_DOUBLE_EQ(length, 0.5944);
    ExpectMatrixNear(coil.Matrix(), HardEdgeSolenoid(direction * Strength(2.0), 0.5944), 1e-12);
    EXPECT_NEAR(MATRIX::Determinant(coil.Matrix()), 1.0, 1e-12);
  }
}

TEST_F(SolenoidCoilTest, DirectionTurnsTheRotationOnly) {
  o_solenoid coil;
  coil.TransferMatrixAt(carbon_, energy_, +1, true, nullptr, -1, true);
  const OPTICAL_MATRIX forward = coil.Matrix();
  coil.TransferMatrixAt(carbon_, energy_, -1, true, nullptr, -1, true);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // True when output and input belong to different planes (indices 0 and 1 against 2 and 3).
      // Only these elements are odd in the field, so only they change sign when the direction is
      // reversed.
      const bool coupling = (i < 2) != (j < 2);
      EXPECT_NEAR(coil.Matrix()(i, j), coupling ? -forward(i, j) : forward(i, j), 1e-12) << i << j;
    }
}

TEST_F(SolenoidCoilTest, LimitCutsTheCoil) {
  o_solenoid coil;
  coil.firstHalf = coil.secondHalf = 0.5;  // coil from 0.2028 to 0.7972 m
  // The two halves are measured from the coil's centre, so the element is 1.0 long and the coil
  // starts at 0.5 - 0.5944 / 2 = 0.2028. The derived positions follow only after this call.
  coil.UpdateGeometry();
  // A limit before the coil: a pure drift.
  EXPECT_DOUBLE_EQ(coil.TransferMatrixAt(carbon_, energy_, 1, true, nullptr, 0.1, true), 0.1);
  OPTICAL_MATRIX drift;
  drift(kX, kA) = drift(kY, kB) = 0.1;
  ExpectMatrixNear(coil.Matrix(), drift, 1e-15);
  // A limit inside the coil: drift, soft lens, entrance kick and body, nothing after.
  const double k = Strength(2.0), inside = 0.5 - 0.2028;
  coil.TransferMatrixAt(carbon_, energy_, 1, false, nullptr, 0.5, true);
  OPTICAL_MATRIX expected = HardEdgeSolenoid(k, inside);
  OPTICAL_MATRIX exitKick;
  exitKick(kA, kY) = k;  // undoes the exit kick contained in the hard-edge matrix
  exitKick(kB, kX) = -k;
  OPTICAL_MATRIX before;
  before(kX, kA) = before(kY, kB) = 0.2028;
  // The right-hand factor acts first: drift, then coil, then the correction. Inside the coil (a|x)
  // must be the slope of cos^2(kL), which is -2 k s c. The closed form gives -k s c, and adding k
  // times its (y|x) = -s c supplies the other half.
  expected = MATRIX::Multiply(MATRIX::Multiply(exitKick, expected), before);
  ExpectMatrixNear(coil.Matrix(), expected, 1e-12);
  // Whole length: the drifts on both sides close the matrix.
  EXPECT_DOUBLE_EQ(coil.TransferMatrixAt(carbon_, energy_, 1, true, nullptr, 5, true), 1.0);
  EXPECT_NEAR(MATRIX::Determinant(coil.Matrix()), 1.0, 1e-12);
}

TEST_F(SolenoidCoilTest, StartMatrixIsCarried) {
  o_solenoid coil;
  OPTICAL_MATRIX start;
  // An element in the last column of the start matrix must be multiplied by the coil's x column: 3
  // becomes 3 (x|x) in row x and 3 (b|x) in row b. A matrix multiplied in the wrong order would
  // leave the 3 unchanged.
  start(kX, kDelta) = 3.0;
  coil.TransferMatrixAt(carbon_, energy_, 1, false, &start, -1, true);
  const OPTICAL_MATRIX body = HardEdgeSolenoid(Strength(2.0), 0.5944);
  EXPECT_NEAR(coil.Matrix()(kX, kDelta), 3.0 * body(kX, kX), 1e-12);
  EXPECT_NEAR(coil.Matrix()(kB, kDelta), 3.0 * body(kB, kX), 1e-12);
}

TEST(SolenoidGeometryTest, FieldModesAndDefaults) {
  o_solenoid coil;
  EXPECT_DOUBLE_EQ(coil.CoilStart(false), 0.0);
  EXPECT_NEAR(coil.halfField, 1.22445, 1e-5);
  EXPECT_NEAR(coil.current, 33.84, 0.01);
  EXPECT_NEAR(coil.peakField / coil.halfField, 1.63339, 1e-5);
  // In this mode the current is the input and both fields follow from it. The default pair 1.22445
  // and 33.84 gives about 0.03618 per unit of current, and 59 times that is 2.13462.
  coil.fieldMode = kCurrentGiven;
  coil.current = 59;
  coil.UpdateGeometry();
  EXPECT_NEAR(coil.halfField, 2.13462, 1e-6);
  EXPECT_NEAR(coil.peakField, 2.13462 * 1.63339, 1e-4);
  coil.offset = 1.5;
  coil.firstHalf = 0.4;
  coil.coilLength = 0;
  // A length of 0 is raised to 0.001 around the centre at 0.4, giving a coil from 0.3995 to
  // 0.4005. Passing true to CoilStart adds the offset 1.5; passing false leaves the position
  // relative to the element.
  coil.UpdateGeometry();
  EXPECT_DOUBLE_EQ(coil.coilLength, 0.001);
  EXPECT_DOUBLE_EQ(coil.CoilStart(true), 1.5 + 0.3995);
  EXPECT_DOUBLE_EQ(coil.CoilEnd(false), 0.4005);
  EXPECT_DOUBLE_EQ(coil.coilStart, 1.9);  // taken before the length is raised
}

TEST(SolenoidFieldTest, PeakOnAxisAndZeroDivergence) {
  o_solenoid coil;
  double bz = 0, br = 0;
  coil.AxialField(coil.CoilStart(false) + coil.coilLength / 2, 0, bz, br, 1);
  EXPECT_NEAR(bz, coil.peakField, 1e-12);
  EXPECT_DOUBLE_EQ(br, 0);
  // div B = dBz/dz + (1/r) d(r Br)/dr vanishes near the axis.
  const auto field = [&](double z, double r, bool radial) {
    double sz = 0, sr = 0;
    coil.AxialField(z, r, sz, sr, -2);
    // The radial part is returned as r Br, the quantity that the divergence in cylindrical
    // coordinates differentiates; the division by r follows outside.
    return radial ? r * sr : sz;
  };
  for (double z : {-0.1, 0.05, 0.3}) {
    // The step h is far below r, so r - h stays positive and the central differences are accurate.
    // At z = 0.3, close to the coil centre at 0.2972, dBz is nearly 0 and the absolute 1e-9
    // carries the tolerance.
    const double r = 0.01, h = 1e-5;
    const double dBz = (field(z + h, r, false) - field(z - h, r, false)) / (2 * h);
    const double dBr = (field(z, r + h, true) - field(z, r - h, true)) / (2 * h) / r;
    EXPECT_NEAR(dBz + dBr, 0, 1e-6 * std::fabs(dBz) + 1e-9) << z;
  }
}

TEST(SolenoidElectrodeTest, RadialFieldInsideTheGapOnly) {
  o_solenoid coil;
  coil.electrode.on = true;
  coil.UpdateGeometry();
  const SolenoidElectrode& e = coil.electrode;
  EXPECT_DOUBLE_EQ(e.startZ, 0.2972 - 0.144);
  EXPECT_DOUBLE_EQ(e.endZ, 0.2972 + 0.144);
  // A radius equal to either electrode surface already counts as outside and gives the code -777
  // in place of a field; a z outside the electrode gives -778. Callers must test for these codes
  // before using the number.
  EXPECT_EQ(e.RadialField(0.026, 0.3), -777);
  EXPECT_EQ(e.RadialField(0.098, 0.3), -777);
  EXPECT_EQ(e.RadialField(0.05, 0.1), -778);
  // This is the field between coaxial cylinders, V / (ln(b / a) r), about -4.5e5 for these radii.
  EXPECT_NEAR(e.RadialField(0.05, 0.3), -30000 / std::log(0.098 / 0.026) / 0.05, 1e-3);
}

// Transmission leaves nothing; the trace finds the fragment at 100 +- 2 MeV/u.
class FixedSolenoidTrace : public InterimTransportServices {
 public:
  // No distribution is filled here, so BeamAtEntrance finds none in the block before the solenoid
  // and takes its numbers from TraceFragment.
  double TransmitNucleus(Ccalc&, ObmenStruct*, distrFour*, bool, bool) override { return 1; }
  void TraceFragment(FragmentTrace& trace) override {
    trace.refEnergy = 100;
    trace.refEnergySigma = 2;
    trace.xMean = 1;
    trace.xSigma = 3;
    trace.yMean = -2;
    trace.ySigma = 4;
  }
};

class SolenoidBlockTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    // Installing hands back the services that were active. They are held here and reinstalled in
    // TearDown before the base fixture is taken down, so no later test meets the fake.
    previous_ = InstallTransportServices(std::make_unique<FixedSolenoidTrace>());
    drift_ = AddDrift(1.0);
    solenoid_ = static_cast<BLOCK_Sol*>(Add(kSolenoidBlock));
  }
  void TearDown() override {
    InstallTransportServices(std::move(previous_));
    BlockKindTest::TearDown();
  }

  BLOCK_Drift* drift_ = nullptr;
  BLOCK_Sol* solenoid_ = nullptr;

 private:
  std::unique_ptr<TransportServices> previous_;
};

TEST_F(SolenoidBlockTest, LengthAndCategory) {
  EXPECT_EQ(solenoid_->Category(), kFieldElement);
  EXPECT_EQ(solenoid_->GetSEMethod(), kElementMethod);
  EXPECT_DOUBLE_EQ(solenoid_->GetLength(), 0.5944);
  // The length is the sum of the halves, 0.2972 + 0.7028 = 1.0, so SetLength(3.0) has no effect on
  // it. The effective factor is then 0.5944 / 1.0.
  solenoid_->secondHalf = 0.7028;
  solenoid_->SetLength(3.0);
  EXPECT_DOUBLE_EQ(solenoid_->GetLength(), 1.0);
  EXPECT_DOUBLE_EQ(solenoid_->EffectiveLengthFactor(), 0.5944);
  solenoid_->SetEnabled(false);
  EXPECT_DOUBLE_EQ(solenoid_->GetLength(), 0);
  EXPECT_DOUBLE_EQ(solenoid_->GetLength(true), 1.0);
}

TEST_F(SolenoidBlockTest, OpticsRecalculationBuildsTheCoilMatrix) {
  BLOCK::MoveAfter(new FixedMomentumDipole(3000), gStripperBlock);
  EXPECT_FALSE(solenoid_->RecomputeMatrices(1));
  Creglage ion(setting_);
  // The ion is given the charge it carries before the block's own charge change, since the
  // rigidity behind k belongs to the ion that arrives there.
  ion.SetQFromDouble(6 - solenoid_->ChargeChange());
  const double energy = drift_->EnergyAfter(ion, -1, 0);
  ASSERT_GT(energy, 0.1);
  const double k = 2.0 / (2 * BrhoFromEnergy(energy, ion.GetIonMass(), ion.GetQ()));
  // The closed form has no soft-edge terms, so they are switched off, and this must happen before
  // the recalculation that builds the matrix.
  solenoid_->useSoftCorrections = 0;
  RecalculateOptics();
  ExpectMatrixNear(solenoid_->OwnMatrix(), HardEdgeSolenoid(k, 0.5944), 1e-12);
}

TEST_F(SolenoidBlockTest, EntranceBeamFromTheTrace) {
  double energy = 0, energySpread = 0, momentum = 0, momentumSpread = 0;
  EXPECT_FALSE(solenoid_->BeamAtEntrance(energy, energySpread, momentum, momentumSpread));
  EXPECT_DOUBLE_EQ(energy, 100);
  EXPECT_DOUBLE_EQ(energySpread, 2);
  const double p = NucleusMomentumFromEnergy(setting_, 100, 0);
  EXPECT_DOUBLE_EQ(momentum, p);
  // The spread is in percent: the momentum at 100 + 2 MeV/u less the momentum at 100, divided by
  // the latter.
  EXPECT_NEAR(momentumSpread, 100 * (NucleusMomentumFromEnergy(setting_, 102, 0) - p) / p, 1e-12);
  const BEAM& centre = solenoid_->EntranceCentre();
  const BEAM& sizes = solenoid_->EntranceSizes();
  EXPECT_DOUBLE_EQ(centre[kX], 1);
  EXPECT_DOUBLE_EQ(centre[kY], -2);
  EXPECT_DOUBLE_EQ(centre[kA], 0);
  EXPECT_DOUBLE_EQ(sizes[kX], 3);
  EXPECT_DOUBLE_EQ(sizes[kY], 4);
  // The trace supplies no angular spread and no length spread, so both are filled from the global
  // beam.
  EXPECT_DOUBLE_EQ(sizes[kA], gBeam[kA]);
  EXPECT_DOUBLE_EQ(sizes[kL], gBeam[kL]);
  EXPECT_DOUBLE_EQ(sizes[kDelta], momentumSpread);
}

// The transmission leaves two-point distributions in the block before the solenoid.
class FilledTransmission : public FixedSolenoidTrace {
 public:
  explicit FilledTransmission(BLOCK* block) : block_(block) {}
  double TransmitNucleus(Ccalc&, ObmenStruct*, distrFour*, bool, bool) override {
    // Plane 0 gets positions near 1 and 3 and angles near 100 and 300, plane 1 near 2 and 4, 200
    // and 400. Two separate points give each distribution a sigma above 0, and distinct means show
    // a mix-up of planes.
    for (int plane = 0; plane < 2; ++plane) {
      BLOCK_Component& c = block_->Plane(plane);
      c.CreateDistributions();
      for (auto [d, scale] : {std::pair{c.centredPositions.get(), 1.0}, std::pair{c.angles.get(), 100.0}}) {
        d->PutValue(d->IndexOf(scale * (plane + 1)), 1);
        d->PutValue(d->IndexOf(scale * (plane + 3)), 1);
      }
    }
    block_->CreateMomentumDistributions();
    distribution* momenta = block_->ExitMomentum();
    // Weights 2 and 1 put the mean near (2 * 3000 + 3100) / 3 = 3033, away from the midpoint, so
    // an average that ignores the weights would be noticed.
    momenta->PutValue(momenta->IndexOf(3000), 2);
    momenta->PutValue(momenta->IndexOf(3100), 1);
    return 1;
  }

 private:
  BLOCK* block_;
};

TEST_F(SolenoidBlockTest, EntranceBeamFromTheTransmission) {
  auto services = InstallTransportServices(std::make_unique<FilledTransmission>(drift_));
  double energy = 0, energySpread = 0, momentum = 0, momentumSpread = 0;
  EXPECT_TRUE(solenoid_->BeamAtEntrance(energy, energySpread, momentum, momentumSpread));
  // The order x, a, y, b matches indices 0 to 3 of the beam vectors, which lets the loop compare
  // them by index.
  distribution* sources[4] = {drift_->X().centredPositions.get(), drift_->X().angles.get(),
                              drift_->Y().centredPositions.get(), drift_->Y().angles.get()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(solenoid_->EntranceCentre()[i], sources[i]->Mean()) << i;
    EXPECT_DOUBLE_EQ(solenoid_->EntranceSizes()[i], sources[i]->Sigma()) << i;
    EXPECT_GT(solenoid_->EntranceSizes()[i], 0) << i;
  }
  distribution* momenta = drift_->ExitMomentum();
  EXPECT_DOUBLE_EQ(momentum, momenta->Mean());
  EXPECT_DOUBLE_EQ(energy, NucleusEnergyFromMomentum(setting_, momentum, 0));
  EXPECT_NEAR(momentumSpread, 100 * momenta->Sigma() / momentum, 1e-12);
  // The reference momentum is already the mean of the distribution, so no offset remains.
  EXPECT_DOUBLE_EQ(solenoid_->EntranceCentre()[kDelta], 0);
  InstallTransportServices(std::move(services));
}

TEST_F(SolenoidBlockTest, EvaluateCarriesTheBeamToTheTarget) {
  AddDrift(2.0)->SetLabel("Focus", true);
  BLOCK* focus = solenoid_->NextEnabled();
  // Without the global matrix the map starts at the solenoid's entrance, so the expected matrix is
  // just the drift times the coil.
  solenoid_->useGlobalMatrix = 0;
  solenoid_->useSoftCorrections = 0;
  RecalculateOptics();
  solenoid_->EntranceSizes()[kX] = 1;
  solenoid_->EntranceCentre()[kA] = 2;
  Creglage ion(setting_);
  solenoid_->EvaluateAt(ion, 100, focus, true);
  OPTICAL_MATRIX drift;
  drift(kX, kA) = drift(kY, kB) = 2.0;
  const MATRIX expected = MATRIX::Multiply(drift, HardEdgeSolenoid(2.0 / (2 * BrhoFromEnergy(100, setting_.GetIonMass(), 6)), 0.5944));
  ExpectMatrixNear(solenoid_->MatrixToTarget(), expected, 1e-12);
  // The entrance centre has only a = 2, so the target centre is twice the a column. Its length
  // entry holds the distance from the axis, hypot(x, y).
  const double x = expected(kX, kA) * 2, y = expected(kY, kA) * 2;
  EXPECT_NEAR(solenoid_->TargetCentre()[kX], x, 1e-12);
  EXPECT_NEAR(solenoid_->TargetCentre()[kL], std::hypot(x, y), 1e-12);
  EXPECT_NEAR(solenoid_->TargetSizes()[kX], std::fabs(expected(kX, kX)), 1e-12);
}

TEST_F(SolenoidBlockTest, TuningFindsTheQuarterTurn) {
  solenoid_->useGlobalMatrix = 0;
  solenoid_->useSoftCorrections = 0;
  solenoid_->tuningParameter = 12;  // (x|x) = cos^2(kL): smallest at kL = pi/2
  const double brho = 0.4;
  const double momentum = MomentumFromBrho(brho, 6);
  const double energy = NucleusEnergyFromMomentum(setting_, momentum, 0);
  // Setting B L / (2 Brho) to pi / 2 gives B = pi Brho / L, about 2.11 for a rigidity of 0.4. Near
  // its minimum cos^2 is flat, so the search is held only to 0.2 percent.
  const double exact = M_PI * BrhoFromEnergy(energy, setting_.GetIonMass(), 6) / 0.5944;
  solenoid_->Tune(momentum);
  EXPECT_NEAR(solenoid_->peakField, exact, 2e-3 * exact);
  EXPECT_EQ(solenoid_->fieldMode, kPeakFieldGiven);
  EXPECT_NEAR(solenoid_->current, solenoid_->halfField / solenoid_->currentConstant, 1e-9);
}

TEST_F(SolenoidBlockTest, ARestoreAfterATunePutsTheCoilsBack) {
  solenoid_->useGlobalMatrix = 0;
  solenoid_->tuningParameter = 12;
  solenoid_->fieldMode = kCurrentGiven;
  solenoid_->current = 40;
  solenoid_->UpdateGeometry();
  // Copies the coil part of the block by value, so the later tuning cannot alter the reference.
  const o_solenoid before = *solenoid_;
  // The cache has to be filled before Tune, which overwrites the field and switches the mode to a
  // given peak field; RestoreField must bring back the mode as well as the numbers.
  solenoid_->CacheMainField();
  solenoid_->Tune(MomentumFromBrho(0.4, 6));
  ASSERT_NE(solenoid_->peakField, before.peakField);
  solenoid_->RestoreField();
  EXPECT_EQ(solenoid_->fieldMode, kCurrentGiven);
  EXPECT_EQ(solenoid_->current, before.current);
  EXPECT_EQ(solenoid_->peakField, before.peakField);
  EXPECT_EQ(solenoid_->halfField, before.halfField);
}

}  // namespace
}  // namespace zefa
