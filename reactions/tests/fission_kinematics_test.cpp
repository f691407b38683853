#include "reactions/fission_kinematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/fissile_nucleus.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "foundation/constants.h"
#include "foundation/tests/mass_model_fixture.h"
#include "numerics/distribution.h"
#include "beamline/kinematics_matrix.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;

// 238U excited above its barrier breaking up in flight at 100 MeV/u; masses
// from the mass formula.
class FissionKinematics : public ArgonOnBeryllium {
 protected:
  struct Outcome {
    double result = 0;
    Celement primary, partner;
    double primaryEx = 0, partnerEx = 0, primaryE = 0, partnerE = 0;
  };
  Outcome Run(const Celement& final, double excitation, const FissileNucleus& fissile, bool forceNew) {
    Outcome o;
    o.result = FissionFragmentKinematics(final, 100.0, excitation, o.primary, o.partner, o.primaryEx, o.partnerEx,
                                         o.primaryE, o.partnerE, fissile, forceNew);
    return o;
  }
  testing::FormulaMasses masses_;
  const Celement uranium_{92, 146};
};

TEST_F(FissionKinematics, BreakupConservesEnergyAndMomentum) {
  const FissileNucleus fissile(uranium_, 40.0, 1.0, false);
  ASSERT_TRUE(fissile.IsComputed());
  const Celement final(40, 60);
  for (bool forceNew : {false, true}) {
    SCOPED_TRACE(forceNew);
    const Outcome o = Run(final, 40.0, fissile, forceNew);
    ASSERT_EQ(o.result, 1.0);
    EXPECT_TRUE(o.primary.IsSameNucleus(final));
    EXPECT_TRUE(o.partner.IsSameNucleus(Celement(52, 86)));
    EXPECT_GT(o.primaryEx, 0.0);
    EXPECT_GT(o.partnerEx, 0.0);
    const double M1 = o.primary.GetNuclearMass(), M2 = o.partner.GetNuclearMass();
    const double Q = (uranium_.GetNuclearMass() - M1 - M2) * kAtomicMassUnitMeV + 40.0 - o.primaryEx - o.partnerEx;
    // Kinetic energies share Q; equal momenta put the lighter fragment faster.
    EXPECT_NEAR((M1 * o.primaryE + M2 * o.partnerE) / Q, 1.0, 2e-3);
    EXPECT_NEAR(o.primaryE / o.partnerE / ((M2 / M1) * (M2 / M1)), 1.0, 0.01);
  }
}

TEST_F(FissionKinematics, FragmentsThatCannotComeFromTheNucleus) {
  const FissileNucleus fissile(uranium_, 40.0, 1.0, false);
  EXPECT_EQ(Run(Celement(92, 150), 40.0, fissile, false).result, 0.0);
  EXPECT_EQ(Run(Celement(93, 140), 40.0, fissile, false).result, 0.0);
  EXPECT_EQ(Run(Celement(92, 100), 40.0, fissile, false).result, 0.0);  // Z >= Z of the nucleus
}

TEST_F(FissionKinematics, StoredNucleusServesWithinTwoPercent) {
  // Just below the barrier: the stored nucleus serves 1.5 % away, a new one
  // at 2.5 % away lies below the barrier.
  const FissileNucleus probe(uranium_, 10.0, 1.0, false);
  const double below = 0.99 * probe.Barrier() / 1.025;
  const FissileNucleus fissile(uranium_, below, 1.0, false);
  EXPECT_EQ(Run(Celement(40, 60), below * 1.015, fissile, false).result, 1.0);
  EXPECT_EQ(Run(Celement(40, 60), below * 1.025, fissile, false).result, 0.0);
}

TEST_F(FissionKinematics, KinematicsMatrixOfAFissionFragment) {
  const FissileNucleus fissile(uranium_, 40.0, 1.0, false);
  MatrixKinem matrix;
  EXPECT_EQ(matrix.BuildForMonteCarlo(Celement(40, 60), &fissile, nullptr, 0, 40.0, true, 0), 1.0);
  EXPECT_EQ(matrix.GetFissileEnergy(), 100.0);
  EXPECT_TRUE(matrix.GetParentNucleus().IsSameNucleus(uranium_));
  // The fragments fly within a forward cone, faster and slower than the beam.
  EXPECT_GT(matrix.ThetaMax(), 10.0);
  EXPECT_LT(matrix.ThetaMax(), 300.0);
  EXPECT_LT(matrix.Summary(0)[0], 100.0);
  EXPECT_GT(matrix.Summary(0)[2], 100.0);
  EXPECT_EQ(matrix.Build(kBothBranches, false, false, true), 1);
  EXPECT_NEAR(matrix.Distribution(kEnergySpectrum)->Mean(), 100.0, 2.0);
  // Without fission kinematics the fragment and its partner break up directly;
  // a fragment with more protons than the nucleus is impossible.
  const FissileNucleus cold(uranium_, 1.0, 1.0, false);
  EXPECT_EQ(matrix.BuildForMonteCarlo(Celement(40, 60), &cold, nullptr, 0, 1.0, false, 0), 1.0);
  EXPECT_EQ(matrix.BuildForMonteCarlo(Celement(93, 60), &cold, nullptr, 0, 1.0, false, 0), 0.0);
}

TEST(FissionFragmentExcitationTest, SharesAtEqualTemperatures) {
  const Celement light(40, 60), heavy(52, 86);
  double E1 = -1, E2 = -1;
  FissionFragmentExcitation(light, heavy, 0.0, E1, E2);
  EXPECT_EQ(E1, 0.0);
  EXPECT_EQ(E2, 0.0);
  const int saved = gOptions->FisTXEmethod;
  gOptions->FisTXEmethod = 1;  // no deformation energy
  FissionFragmentExcitation(light, heavy, 30.0, E1, E2);
  EXPECT_NEAR(E1 + E2, 30.0, 1e-9);
  EXPECT_GT(E2, E1);  // the heavier fragment has the larger level density
  gOptions->FisTXEmethod = saved;
}

}  // namespace
}  // namespace zefa
