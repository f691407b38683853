/*
 * Checks the matrix that holds fission yields per fragment and the nucleus model that fills it.
 * The matrix tests cover which cells guarded access accepts and what survives clearing, resizing
 * and copying. The model tests build 238U from an excitation energy, a cross section and a flag,
 * then compare its macroscopic quantities, even-odd staggering and computed state with expected
 * values.
 */
#include "deexcitation/fissile_nucleus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/fission_matrix.h"
#include "foundation/tests/mass_model_fixture.h"

namespace zefa {
namespace {

TEST(FissionMatrixTest, GuardedCellsAreThoseOfTheFragments) {
  FissionCSmatrix m(92, 146);
  struct Case {
    int z, n;
    bool inside;
  };
  // Both fragments need at least two protons and two neutrons, so for (92, 146) the accepted cells
  // end at (90, 144). Guarded writes outside are dropped and read back as zero.
  for (const Case& c : {Case{2, 2, true}, Case{90, 144, true}, Case{1, 50, false}, Case{40, 1, false},
                        Case{91, 50, false}, Case{40, 145, false}}) {
    m.Set(c.z, c.n, 3.5f, true);
    EXPECT_EQ(m.Get(c.z, c.n, true), c.inside ? 3.5f : 0.0f) << c.z << " " << c.n;
    EXPECT_EQ(m.Index(c.z, c.n, true) >= 0, c.inside) << c.z << " " << c.n;
  }
  m.Set(3, 3, -2.0f, true);
  EXPECT_EQ(m.Get(3, 3, true), 0.0f);
  // Adds to the 3.5 that the loop left in this cell, giving 4.5.
  m.Add(2, 2, 1.0f);
  EXPECT_EQ(m.Get(2, 2, true), 4.5f);
}

TEST(FissionMatrixTest, ClearKeepsMarkersAndResizingToTheSameSizeKeepsValues) {
  FissionCSmatrix m(20, 30);
  m.Set(5, 5, -1.0f, false);
  m.Set(6, 6, 2.0f, false);
  EXPECT_FALSE(m.Resize(20, 30, false));
  EXPECT_EQ(m.Get(6, 6, true), 2.0f);
  m.Clear();
  EXPECT_EQ(m.Get(6, 6, true), 0.0f);
  // Rows start at Z = 2 and hold 30 - 2 * 2 + 1 = 27 neutron numbers, so (5, 5) lies at 84.
  EXPECT_EQ(m.Index(5, 5, true), 3 * 27 + 3);
  m.Set(7, 7, 1.0f, false);
  FissionCSmatrix copy(3, 3);
  copy.CopyFrom(m);
  EXPECT_EQ(copy.Get(7, 7, true), 1.0f);
  EXPECT_FALSE(FissionCSmatrix(201, 30).HasValues());
  EXPECT_FALSE(FissionCSmatrix(2, 30).HasValues());
}

class FissileNucleusModel : public testing::MassModelTest {};

TEST_F(FissileNucleusModel, MacroscopicQuantitiesOfUranium238) {
  const FissileNucleus u(Celement(92, 146), 20.0, 100.0, false);
  // This is Z²/A: 8464 / 238 = 35.563.
  EXPECT_NEAR(u.Fissility(), 35.563, 0.001);
  EXPECT_NEAR(u.RawStiffness(), 22.67, 0.01);
  EXPECT_NEAR(u.NeutronStiffness(), 0.00851, 0.00001);
  EXPECT_NEAR(u.ChargeStiffness(), 0.0214, 0.0001);
  // Equals A / 8 for A = 238.
  EXPECT_NEAR(u.LevelDensity(), 29.75, 1e-12);
  EXPECT_NEAR(u.ShellDamping(), 0.0504, 0.0001);
  EXPECT_NEAR(u.PairingGap(), 0.778, 0.001);
  EXPECT_NEAR(u.SaddleToScission(), 6.42, 0.01);
  EXPECT_EQ(u.Matrix(kFinalYields), nullptr);
}

TEST_F(FissileNucleusModel, EvenOddAmplitudeIsDampedAbovePairingThreshold) {
  FissileNucleus u(Celement(92, 146), 20.0, 100.0, true);
  const double Delta = u.PairingGap();
  u.SetExcitationEnergy(u.Barrier() + 2 * Delta, true);
  EXPECT_NEAR(u.EvenOddAmplitude(), Delta, 1e-12);
  // One energy unit above barrier plus twice the gap, the amplitude has dropped by a factor e.
  u.SetExcitationEnergy(u.Barrier() + 2 * Delta + 1, true);
  EXPECT_NEAR(u.EvenOddAmplitude(), Delta / std::exp(1.0), 1e-12);
  const double Rz = (1 + u.EvenOddAmplitude()) / (1 - u.EvenOddAmplitude());
  EXPECT_NEAR(u.EvenOddFactor(kEvenEven), Rz * 1.03 / 0.97, 1e-12);
  EXPECT_NEAR(u.EvenOddFactor(kOddOdd) * u.EvenOddFactor(kEvenEven), 1.0, 1e-12);
  EXPECT_TRUE(u.IsComputed());
  ASSERT_NE(u.Matrix(kPrimaryYields), nullptr);
  EXPECT_TRUE(u.Matrix(kPrimaryYields)->HasValues());
}

TEST_F(FissileNucleusModel, BelowTheBarrierNothingIsComputedAndZeroCrossSectionDoesNotBlock) {
  FissileNucleus u(Celement(92, 146), 1.0, 0.0, false);
  EXPECT_FALSE(u.IsComputed());
  EXPECT_LT(u.ExcessEnergy(), 0);
  u.SetExcitationEnergy(30.0, true);
  EXPECT_TRUE(u.IsComputed());
  EXPECT_NEAR(u.ExcessEnergy(), 30.0 - u.Barrier(), 1e-12);
  EXPECT_GT(u.Channel(0).yield, 0);
  EXPECT_EQ(u.Channel(2).yield, 1);
}

}  // namespace
}  // namespace zefa
