/*
 * Places a gas-filled separator behind a dipole of fixed momentum 3000 and checks how the gas
 * changes its charge, energy, rigidity and transmission. Tuning carries the upstream momentum
 * through the gas, takes the mean charge at the energy left behind it and derives the rigidity
 * from that charge; without gas the same call uses the full charge 6. The charge-exchange spread
 * then combines that charge's width with the charge-changing cross section and the block's
 * dispersion. A compensating dipole, whose bend follows from its inclination, is checked
 * separately.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "beamline/compensating_dipole_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "matter/charge_state_distribution.h"
#include "matter/residual_energy.h"
#include "beamline/transport_services.h"
#include "foundation/kinematics.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::FixedMomentumDipole;
using testing::PlaneDeterminant;
using testing::kDegree;

class GasFilledTest : public BlockKindTest {
 protected:
  // The base fixture has to run first because both blocks join the line it prepares. The dipole is
  // created before the separator, so the separator finds it upstream and takes 3000 as its
  // entering momentum.
  void SetUp() override {
    BlockKindTest::SetUp();
    upstream_ = new FixedMomentumDipole(3000);
    upstream_->SetChargeIndex(0);
    gas_ = static_cast<BLOCK_GFS*>(Add(kGasFSBlock));
    gas_->SetChargeIndex(0);
  }
  void TearDown() override {
    BlockKindTest::TearDown();
  }

  // Neither pointer is deleted by this class.
  FixedMomentumDipole* upstream_ = nullptr;
  BLOCK_GFS* gas_ = nullptr;
};

TEST_F(GasFilledTest, NewSeparatorIsFilledWithHelium) {
  EXPECT_TRUE(gas_->IsGasFilled());
  EXPECT_TRUE(gas_->IsGas());
  EXPECT_EQ(gas_->GetComponentZ(0), 2);
  EXPECT_DOUBLE_EQ(gas_->Pressure(), 760);
  EXPECT_NEAR(gas_->GetDensity(), 1.66e-4, 0.01e-4);  // g/cm3
  // 3 m x 45 degrees x pi / 180 = 2.356 m, which the next check expects as about 2356194 microns.
  EXPECT_NEAR(gas_->GasLength(), 3.0 * 45 * kDegree, 1e-9);  // automatic: the arc length, m
  EXPECT_NEAR(gas_->GetThickness(kMicronEffective), gas_->GasLength() * 1e6, 1e-3);

  const double density = gas_->GetDensity();
  gas_->SetPressure(380);
  // Density is proportional to pressure: half of 760 gives half the density.
  EXPECT_NEAR(gas_->GetDensity(), density / 2, 1e-12);
  // A pressure of zero is not accepted and leaves the previous 380 in place.
  gas_->SetPressure(0);
  EXPECT_DOUBLE_EQ(gas_->Pressure(), 380);
  // Any nonzero value such as 7 reads back as plain true.
  gas_->SetGasFilled(7);
  EXPECT_TRUE(gas_->IsGasFilled());
}

TEST_F(GasFilledTest, GasOnSelectsByTheMeanCharge) {
  // The separator serves as its own gas material, which is why it can be passed as the absorber
  // below.
  EXPECT_EQ(gas_->GasMaterial(false), gas_);
  gas_->Tune(3000);  // charge-state option off: tuning always uses the mean charge
  EXPECT_TRUE(gas_->UsesMeanCharge());
  const double mean = gas_->SettingMeanCharge();
  double width = 0;
  // The call also fills width, which the last check of this test compares with the width kept by
  // the block.
  EXPECT_DOUBLE_EQ(mean, ChargeStateMeanAndWidth(setting_, gas_->LastEnergy(), *gas_, width, 1));
  EXPECT_GT(mean, 0);
  // Carbon has six protons, so its mean charge cannot exceed 6.
  EXPECT_LE(mean, 6);
  EXPECT_NEAR(gas_->MainField(), BrhoFromMomentum(3000, mean), 1e-12);  // Tm
  // The momentum follows the mean charge at the energy after the gas.
  EXPECT_NEAR(gas_->Momentum(setting_, -1, 0), MomentumFromBrho(gas_->MainField(), mean), 1e-9);
  // The expected energy is rebuilt independently of the block: momentum 3000 to energy, then the
  // loss over the gas's effective mass thickness.
  const double entering = NucleusEnergyFromMomentum(setting_, 3000, 0);
  const double behind = ResidualEnergy(setting_, entering, *gas_, gas_->GetEffectiveMassThickness());
  EXPECT_LT(behind, entering);
  EXPECT_NEAR(gas_->EnergyInGas(setting_, -1), behind, 1e-9);
  EXPECT_NEAR(gas_->LastEnergy(), behind, 1e-9);
  EXPECT_NEAR(gas_->LastWidth(), width, 1e-9);
}

// Tuning overwrites the rigidity and switches to the mean charge, so the cache must be taken
// before it. Restoring only the rigidity would leave 2.5 Tm paired with the wrong charge and hence
// the wrong momentum.
TEST_F(GasFilledTest, ARestoreAfterATunePutsTheRigidityAndTheChargeOptionBack) {
  gas_->SetField(2.5);
  ASSERT_FALSE(gas_->UsesMeanCharge());
  gas_->CacheMainField();
  gas_->Tune(3000);
  ASSERT_TRUE(gas_->UsesMeanCharge());
  gas_->RestoreField();
  EXPECT_FALSE(gas_->UsesMeanCharge());
  EXPECT_EQ(gas_->MainField(), 2.5);
}

// With the gas off there is no material to lose energy in, so momentum 3000 comes back unchanged
// from the rigidity at charge 6. The gas-only quantities return 0 instead of an error value.
TEST_F(GasFilledTest, GasOffIsAPlainDipole) {
  gas_->SetGasFilled(0);
  EXPECT_EQ(gas_->GasMaterial(false), nullptr);
  gas_->Tune(3000);
  EXPECT_FALSE(gas_->UsesMeanCharge());
  EXPECT_NEAR(gas_->MainField(), BrhoFromMomentum(3000, 6), 1e-12);
  EXPECT_NEAR(gas_->Momentum(setting_, -1, 0), 3000, 1e-9);
  EXPECT_EQ(gas_->MeanChargeInGas(setting_, 100, true), 0);
  EXPECT_EQ(gas_->ChargeExchangeSpread(0), 0);
}

TEST_F(GasFilledTest, TransmissionCarriesTheGasFactors) {
  // The column layout is built first, since both the row size and the block's first column depend
  // on it.
  gCalcBlock->Rebuild();
  gas_->GasFactors() = {0.5, 0.8, 0.9};
  std::vector<double> row(gCalcBlock->Count(), 0);
  // The factors multiply: 0.5 x 0.8 x 0.9 = 0.36. The product goes into the block's first column,
  // and single factors are read back at offsets 5 and 7.
  EXPECT_NEAR(gas_->Transmission(row.data()), 0.36, 1e-12);
  const int first = gas_->FirstResultColumn();
  ASSERT_GE(first, 0);
  EXPECT_NEAR(row[first], 0.36, 1e-12);
  EXPECT_DOUBLE_EQ(row[first + 5], 0.5);
  EXPECT_DOUBLE_EQ(row[first + 7], 0.9);
  gas_->SetFullTransmission();
  // Full transmission overrides the factors set above, and a null row means that no columns are
  // written.
  EXPECT_DOUBLE_EQ(gas_->Transmission(nullptr), 1);
}

// Spread (mm) = coefficient x width / q x n^-1/2 x 100 x |dispersion (cm/%)|.
TEST_F(GasFilledTest, ChargeExchangeSpread) {
  gas_->ComputeMatrix(0);
  const double q = gas_->MeanChargeInGas(setting_, 10, false);
  const double sigma = ChargeChangingCrossSection(10, q, 2);
  // One millibarn is 1e-27 cm2, so 1e27 turns atoms per millibarn into atoms per cm2. Multiplied
  // by a cross section in cm2 this gives n, the mean number of charge exchanges; 100 exchanges
  // would narrow the spread to a tenth.
  const double n = gas_->AtomsPerMillibarn() * 1e27 * sigma;
  const double expected = gas_->LastWidth() / q / std::sqrt(n) * 100 * std::fabs(gas_->OwnMatrix()(kX, kDelta));
  EXPECT_NEAR(gas_->ChargeExchangeSpread(0), expected, 1e-12 * expected);
  // If both sides were 0 the comparison above would pass without testing anything.
  EXPECT_GT(expected, 0);
}

// An energy, ion charge or gas atomic number below its limit returns the marker -777, which
// callers must not use as a cross section.
TEST(ChargeChangingCrossSectionTest, InvalidInputsAndFormula) {
  EXPECT_EQ(ChargeChangingCrossSection(0.5e-5, 5, 2), -777);
  EXPECT_EQ(ChargeChangingCrossSection(10, 0.5, 2), -777);
  EXPECT_EQ(ChargeChangingCrossSection(10, 5, 0), -777);
  // Reduced energy, with 1000 turning MeV into keV: 10000 / (3.085 x 2.378) is about 1363. At that
  // value both exponential factors below are 1 to double precision, so the power law sets the
  // result.
  const double e = 1000 * 10 / (std::pow(5, 0.7) * std::pow(2, 1.25));
  const double sigma = 1.1e-8 * std::pow(e, -4.8) * (1 - std::exp(-0.037 * std::pow(e, 2.2))) *
                       (1 - std::exp(-2.44e-5 * std::pow(e, 2.6))) * std::sqrt(5.0) * std::pow(2, -1.8);
  EXPECT_DOUBLE_EQ(ChargeChangingCrossSection(10, 5, 2), sigma);
}

using CompensatingDipoleTest = BlockKindTest;

// The inclination and face shape are plain fields, so a change takes effect only after
// UpdateGeometry.
TEST_F(CompensatingDipoleTest, GeometryFromTheInclination) {
  auto* d6 = static_cast<BLOCK_D6*>(Add(kCompDipBlock));
  EXPECT_EQ(d6->GetSEMethod(), kElementMethod);
  EXPECT_DOUBLE_EQ(d6->Angle(), 5.0);
  EXPECT_NEAR(d6->Radius(), 9.16, 0.005);  // m
  EXPECT_NEAR(d6->GetLength(), d6->Radius() * 5 * kDegree, 1e-6);
  d6->inclination = 0;
  d6->UpdateGeometry();
  // A zero inclination would need an infinite radius; the angle is held at 0.001 degrees, which
  // keeps the radius finite but very large.
  EXPECT_DOUBLE_EQ(d6->Angle(), 0.001);
  EXPECT_GT(d6->Radius(), 1e4);
  d6->inclination = 10;
  d6->faceShape = kRectangularFace;
  d6->UpdateGeometry();
  // The chord from (0, 0) to (L1 + L2, L2 tan 10 deg) subtends 10 degrees.
  const double chord = std::hypot(0.8, 0.4 * std::tan(10 * kDegree));
  // A chord equals 2 R sin(angle / 2). Here it is 0.8031 m, so R = 0.40155 / sin 5 degrees, about
  // 4.607 m.
  EXPECT_NEAR(d6->Radius(), chord / 2 / std::sin(5 * kDegree), 1e-6);
  d6->ComputeMatrix(1);
  for (int plane : {0, 1}) EXPECT_NEAR(PlaneDeterminant(d6->OwnMatrix(), plane), 1, 1e-9);
}

}  // namespace
}  // namespace zefa
