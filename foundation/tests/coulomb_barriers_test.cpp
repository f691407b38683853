/*
 * Checks the Coulomb barrier formulas for reactions, evaporation and fission, and the factors
 * built on them, against the same formulas written out with their constants. The evaporation and
 * fission cases also change the global settings that the functions read at each call. Those
 * globals outlive a test, so a case that changes them must leave usable values behind for the next
 * one.
 */
#include "foundation/coulomb_barriers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

TEST(CoulombBarriers, ReactionBarrierSystematics) {
  // 1.438 Za Zb / (1.36 (Aa^1/3 + Ab^1/3) + 0.5)
  EXPECT_NEAR(CoulombBarrier(Celement(92, 146), Celement(4, 5)), 45.010, 5e-4);
  EXPECT_NEAR(CoulombBarrier(Celement(8, 8), Celement(82, 126)), 78.709, 5e-4);
  EXPECT_DOUBLE_EQ(CoulombBarrier(Celement(8, 8), Celement(82, 126)),
                   CoulombBarrier(Celement(82, 126), Celement(8, 8)));
}

TEST(CoulombBarriers, EvaporationBarrierDistance) {
  // The daughter is A = 120, so the parent is 124 and the charge product is 100. Mode 0 adds the
  // distance fitted to the parent's A, about 4.59, and mode 1 a fixed 5.7.
  const Celement alpha(2, 2), daughter(50, 70);
  const double a = std::cbrt(124.0);
  const double automatic = -0.61392 + 0.44559 * a + 0.12008 * a * a;
  EXPECT_NEAR(CoulombBarrierDistance(124), automatic, 1e-12);
  const double radii = 1.22 * (std::cbrt(4.0) + std::cbrt(120.0));
  EXPECT_NEAR(EvaporationCoulombBarrier(alpha, daughter, 0), 1.44 * 100 / (radii + automatic), 1e-12);
  EXPECT_NEAR(EvaporationCoulombBarrier(alpha, daughter, 1), 1.44 * 100 / (radii + 5.7), 1e-12);
  // Mode -1 follows "Mode_manual".
  EXPECT_EQ(EvaporationCoulombBarrier(alpha, daughter, -1), EvaporationCoulombBarrier(alpha, daughter, 0));
  gEvaporationSettings.Mode_manual = 1;
  EXPECT_EQ(EvaporationCoulombBarrier(alpha, daughter, -1), EvaporationCoulombBarrier(alpha, daughter, 1));
  gEvaporationSettings = EvaporationSettings{};
}

TEST(CoulombBarriers, CoulombFactorOfAnIonOnAMaterial) {
  const Celement oxygen(8, 8);
  const Compound lead(82, 100, kMicron);
  const double V = CoulombBarrier(oxygen, lead.GetComponent(0));
  const double At = lead.GetComponentA(0);
  // V / Aratio is the beam energy whose centre-of-mass energy equals the barrier. The expected
  // values follow 1 - V / Ecm, held at 0 from the barrier down: twice the barrier gives 0.5.
  const double Aratio = 16.0 * At / (16 + At);  // Ecm per MeV/u
  EXPECT_EQ(CoulombFactor(oxygen, lead, V / Aratio), 0.0);          // at the barrier
  EXPECT_EQ(CoulombFactor(oxygen, lead, 0.5 * V / Aratio), 0.0);    // below
  EXPECT_NEAR(CoulombFactor(oxygen, lead, 2 * V / Aratio), 0.5, 1e-12);
  EXPECT_GT(CoulombFactor(oxygen, lead, 1000), 0.99);
}

TEST(CoulombBarriers, FissionFragmentKineticEnergy) {
  const Celement light(38, 58), heavy(54, 86);
  EXPECT_NEAR(DeformedRadius(96, 0.625, 1.16), 1.16 * std::cbrt(96.0) * (1 + 2 * 0.625 / 3), 1e-12);
  ASSERT_NE(gOptions, nullptr);
  // FisBeta1 goes with the lighter fragment whatever the order of the arguments, which is why
  // swapping them below changes nothing. The two betas differ here so that a mix-up would show.
  gOptions->FisBeta1 = 0.3;  // lighter fragment
  gOptions->FisBeta2 = 0.6;  // heavier fragment
  const double D = DeformedRadius(96, 0.3, 1.16) + DeformedRadius(140, 0.6, 1.16) + 2.0;
  EXPECT_NEAR(FissionFragmentsTKE(light, heavy), 1.44 * 38 * 54 / D, 1e-12);
  EXPECT_DOUBLE_EQ(FissionFragmentsTKE(heavy, light), FissionFragmentsTKE(light, heavy));
  EXPECT_EQ(FissionFragmentsTKE(Celement(0, 1), heavy), 0.0);
  // Equal betas of 0.625 give D of about 18.06 and an energy near 164 MeV, inside the 20 MeV
  // margin.
  gOptions->FisBeta1 = gOptions->FisBeta2 = 0.625;
  // Typical 236U fission: about 170 MeV.
  EXPECT_NEAR(FissionFragmentsTKE(light, heavy), 170, 20);
}

// The tails are cut to exactly 0 and 1. The plain formula at -25.5 would still differ from 1 by
// about 8e-12, and the exact comparison would fail.
TEST(CoulombBarriers, FermiFunctionAndSharpRadius) {
  EXPECT_EQ(FermiFunction(100.5), 0.0);
  EXPECT_EQ(FermiFunction(-25.5), 1.0);
  EXPECT_EQ(FermiFunction(0), 0.5);
  EXPECT_NEAR(FermiFunction(1), 1 / (1 + std::exp(1.0)), 1e-15);
  EXPECT_NEAR(EquivalentSharpRadius(Celement(82, 126)), 6.959, 5e-4);
}

}  // namespace
}  // namespace zefa
