#include "reactions/fusion_compound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "deexcitation/bass_fusion.h"

namespace zefa {
namespace {

TEST(FusionCompound, CalciumOnLead) {
  const Cproj beam(20, 28, 20, 5.0, 1.0, kPnA);
  Compound lead(82, 100, kMicron);
  lead.SetComponentMass(0, 208);  // the isotope 208Pb
  C_fusion_compound compound(beam, lead);
  EXPECT_EQ(compound.GetZ(), 102);
  EXPECT_EQ(compound.GetN(), 154);
  // Q from the mass table: ME(48Ca) + ME(208Pb) - ME(256No).
  EXPECT_DOUBLE_EQ(compound.GetQ(), Celement(20, 28).GetMassExcess() + Celement(82, 126).GetMassExcess() -
                                        Celement(102, 154).GetMassExcess());
  // The centre-of-mass energy from the invariant mass, the target taken with its atomic mass.
  const double Mp = beam.GetNuclearMass() * kAtomicMassUnitMeV, Mt = Celement(82, 126).GetAtomicMass() * kAtomicMassUnitMeV;
  const double T = 5.0 * beam.GetNuclearMass();
  const double Ecm = std::sqrt((Mp + Mt) * (Mp + Mt) + 2 * Mt * T) - Mp - Mt;
  EXPECT_NEAR(compound.GetCmEnergy(), Ecm, 1e-9 * Ecm);
  EXPECT_NEAR(compound.GetExcitation(), compound.GetQ() + Ecm, 1e-9 * Ecm);
  EXPECT_NEAR(compound.bassBarrier, 176.41, 0.005);

  // A beam at rest leaves the Bass values, the energies follow.
  const double barrier = compound.bassBarrier, sigma = compound.fusionCrossSection;
  compound.SetBeamEnergy(0);
  EXPECT_EQ(compound.GetCmEnergy(), 0.0);
  EXPECT_EQ(compound.bassBarrier, barrier);
  EXPECT_EQ(compound.fusionCrossSection, sigma);

  const C_fusion_compound copy(compound);
  EXPECT_TRUE(copy.IsSameNucleus(compound));
  EXPECT_EQ(copy.GetExcitation(), compound.GetExcitation());
}

TEST(FusionCompound, FusionComponentChoosesTheTarget) {
  const Cproj beam(8, 8, 8, 6.0, 1.0, kPnA);
  Compound oxide(1, 100, kMicron);  // H2O: oxygen carries most of the mass
  oxide.SetComponentAtoms(0, 2, false);
  oxide.SetComponentUsed(1, true, false);
  oxide.SetComponentZ(1, 8, true);
  oxide.SetFusionComponent(-1);  // the component of the largest mass fraction
  const C_fusion_compound compound(beam, oxide);
  EXPECT_EQ(oxide.GetFusionComponent(), 1);
  EXPECT_EQ(compound.GetTarget().GetZ(), 8);
  EXPECT_EQ(compound.GetZ(), 16);
}

}  // namespace
}  // namespace zefa
