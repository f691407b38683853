/*
 * Checks quantities derived from mass differences: separation energies, decay Q-values, pairing
 * gaps, decay modes and the energy balance of a reaction. Expected values are rebuilt from mass
 * excesses, so a wrong sign or a wrong partner nucleus shows at once. The reaction tests also need
 * the global projectile and target block, which their fixture sets up on top of the mass model.
 */
#include "foundation/nuclear_properties.h"

#include <gtest/gtest.h>


#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"

namespace zefa {
namespace {

constexpr int kFormula2 = 10002;  // masses from the liquid-drop formula with shells

// Takes Z and N, with the charge equal to Z. With element mode off zeros stand as given, which the
// cases (0, 0) and (8, 0) below depend on.
Celement Nucleus(int Z, int N) { return Celement(Z, N, Z, false); }

using NuclearProperties = testing::MassModelTest;

TEST_F(NuclearProperties, SeparationEnergiesAndQValuesFromMasses) {
  const Celement tin = Nucleus(50, 70);
  // Takes Z and N, while MassExcess wants A and Z; swapping them would silently pick another
  // nucleus.
  const auto me = [](int Z, int N) { return MassExcess(Z + N, Z, nullptr, kFormula2); };
  // Separation energies are products minus parent, for example 119Sn plus a neutron minus 120Sn.
  // Decay Q-values run the other way, parent minus products, so a positive one means that energy
  // is released.
  const struct {
    int code;
    double expected;
  } cases[] = {
      {kSn, me(50, 69) - me(50, 70) + kNeutronMassExcess},
      {kS2p, me(48, 70) - me(50, 70) + kTwoHydrogenMassExcess},
      {kQAlpha, me(50, 70) - me(48, 68) - kHelium4MassExcess},
      {kQBetaMinus, me(50, 70) - me(51, 69)},
      {kQBetaPlus, me(50, 70) - me(49, 71)},
      {kSt, me(49, 68) - me(50, 70) + kTritonMassExcess},
  };
  for (const auto& c : cases) {
    double error = 0;
    EXPECT_NEAR(NuclearProperty(tin, c.code, &error, kFormula2), c.expected, 1e-9) << c.code;
    EXPECT_EQ(error, 0) << c.code;
  }
}

TEST_F(NuclearProperties, RangesAndDerivedCodes) {
  double error = 5;
  // The empty nucleus yields 0 with error 0, not the absent marker used for the impossible cases
  // that follow.
  EXPECT_EQ(NuclearProperty(Nucleus(0, 0), kSn, &error, kFormula2), 0);
  EXPECT_EQ(error, 0);
  // With N = 0 there is no neutron to remove.
  EXPECT_EQ(NuclearProperty(Nucleus(8, 0), kSn, nullptr, kFormula2), kAbsentValue);
  // The beta-minus daughter would have Z = 201.
  EXPECT_EQ(NuclearProperty(Nucleus(200, 300), kQBetaMinus, nullptr, kFormula2), kAbsentValue);
  EXPECT_EQ(NuclearProperty(Nucleus(50, 70), 32, nullptr, kFormula2), kAbsentValue);
  const Celement even = Nucleus(50, 70);
  EXPECT_NEAR(NuclearProperty(even, kBindingPerNucleon, nullptr, kFormula2),
              NuclearProperty(even, kBindingEnergyProperty, nullptr, kFormula2) / 120, 1e-12);
  // N = 70 is even, so the odd variant has no value and the even variant equals the unrestricted
  // staggering.
  EXPECT_EQ(NuclearProperty(even, kNeutronStaggeringOdd, nullptr, kFormula2), kAbsentValue);
  EXPECT_DOUBLE_EQ(NuclearProperty(even, kNeutronStaggeringEven, nullptr, kFormula2),
                   NuclearProperty(even, kNeutronStaggering, nullptr, kFormula2));
}

TEST_F(NuclearProperties, DecayModesClassifyAndChain) {
  std::string text;
  DecayData data;
  EXPECT_EQ(DecayModes(Nucleus(8, 40), &text, &data), 1);
  EXPECT_EQ(text, "1n  unbound");
  EXPECT_TRUE(IsUnbound(Nucleus(8, 40)));
  const int code = DecayModes(Nucleus(50, 90), &text, &data);
  EXPECT_EQ(code, kDecayBetaMinus);
  EXPECT_EQ(text, "Decays: Beta-");
  EXPECT_GT(data[kDataQBetaMinus], 0);
  // Two modes share one number, the first multiplied by 100, and the text lists them in the same
  // order.
  EXPECT_EQ(DecayModes(Nucleus(92, 120), &text), kDecayAlpha * 100 + kDecayBetaPlus);
  EXPECT_EQ(text, "Decays: Alpha, Beta+");
}

TEST_F(NuclearProperties, PairingGapsAreNeverNegative) {
  // The run covers both even and odd N, between which the staggering of the masses changes sign.
  for (int N = 60; N <= 70; ++N) {
    EXPECT_GE(NeutronPairingGap(Nucleus(50, N)), 0) << N;
    EXPECT_GE(ProtonPairingGap(Nucleus(50, N)), 0) << N;
  }
  EXPECT_EQ(EmissionCoulombBarrier(Nucleus(1, 1), 1), 0);
  EXPECT_GT(EmissionCoulombBarrier(Nucleus(50, 50), 4), 10);
}

// The mass model with a projectile and a beryllium target block.
class ReactionQValues : public testing::MassModelTest {
 protected:
  void SetUp() override {
    MassModelTest::SetUp();
    gProjectile = &projectile_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
  }
  // The loop ends only because deleting a block moves gLastBlock on. The global pointers are
  // cleared here because projectile_ and the mass model are destroyed after TearDown.
  void TearDown() override {
    while (gLastBlock) delete gLastBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    MassModelTest::TearDown();
  }
  static double Me(int Z, int N) { return MassExcess(Z + N, Z, nullptr); }
  Cproj projectile_{20, 28, 20, 140, 1, 0};
};

TEST_F(ReactionQValues, BalanceOfProjectileTargetFragmentAndResidue) {
  // The expected balance uses 9Be, so a different isotope in the target block must stop the test
  // here.
  ASSERT_EQ(gTargetBlock->Material().GetComponentN(0), 5);
  const Celement argon = Nucleus(18, 28);
  double error = 0;
  const double q = ReactionQValue(argon, &error, TargetNucleus(), false, false);
  // 48Ca gives up two protons to become 46Ar, and they join 9Be to form the residue Z = 6, N = 5.
  // The result is initial minus final masses.
  EXPECT_NEAR(q, Me(20, 28) + Me(4, 5) - Me(18, 28) - Me(6, 5), 1e-9);
  // Without a target the two removed protons are themselves the residue, Z = 2, N = 0.
  EXPECT_NEAR(ReactionQValue(argon, nullptr, std::nullopt, false, false), Me(20, 28) - Me(18, 28) - Me(2, 0), 1e-9);
  const double gaps = NeutronPairingGap(argon) + ProtonPairingGap(argon);
  EXPECT_GT(gaps, 0);
  // The two flags subtract the neutron and the proton pairing gap of the fragment.
  EXPECT_NEAR(ReactionQValue(argon, nullptr, TargetNucleus(), true, true), q - gaps, 1e-9);
  // Projectile and target hold 24 protons together, so a fragment with Z = 30 would leave a
  // residue of Z = -6. Value and error are both absent.
  EXPECT_EQ(ReactionQValue(Nucleus(30, 28), &error, TargetNucleus(), false, false), kAbsentValue);
  EXPECT_EQ(error, kAbsentValue);

  // For a fragment lighter than the projectile the target drops out and the sign is fragment minus
  // projectile. A heavier one, below, uses the negated full balance.
  EXPECT_NEAR(FragmentQValue(argon, TargetNucleus()), Me(18, 28) - Me(20, 28), 1e-9);
  const Celement heavier = Nucleus(20, 30);
  EXPECT_NEAR(FragmentQValue(heavier, TargetNucleus()),
              -ReactionQValue(heavier, nullptr, TargetNucleus(), false, false), 1e-9);
  EXPECT_NEAR(ProjectileFragmentMassDifference(argon, &error, true, false),
              Me(20, 28) - Me(18, 28) - NeutronPairingGap(argon), 1e-9);
  gProjectile = nullptr;
  EXPECT_EQ(FragmentQValue(argon, TargetNucleus()), kAbsentValue);
}

}  // namespace
}  // namespace zefa
