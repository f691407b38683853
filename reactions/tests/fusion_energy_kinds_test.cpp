/*
 * Checks the conversion of five kinds of reaction energy to the centre-of-mass energy and back.
 * The three-argument forms take the masses explicitly; the two-argument forms use the current beam
 * and fusion compound from the globals.
 */
#include "reactions/fusion_energy_kinds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "reactions/fusion_compound.h"

namespace zefa {
namespace {

TEST(FusionEnergyKinds, ConversionsInvertEachOther) {
  const FusionMasses masses{48, 208, 256, 47.9, -160.5};
  for (int kind = kBeamEnergyPerNucleon; kind <= kCompoundRecoilEnergy; ++kind) {
    SCOPED_TRACE(kind);
    for (double energy : {0.5, 5.0, 195.0, 1234.5}) {
      const double back = CMEnergyToEnergy(EnergyToCMEnergy(energy, kind, masses), kind, masses);
      EXPECT_NEAR(back, energy, 1e-12 * energy);
    }
  }
  // By hand, from the invariant mass: 5 MeV/u x 48 u = 240 MeV in the lab.
  const double Mp = 48 * kAtomicMassUnitMeV, Mt = 208 * kAtomicMassUnitMeV;
  const double cm = std::sqrt((Mp + Mt) * (Mp + Mt) + 2 * Mt * 240) - Mp - Mt;
  EXPECT_NEAR(cm, 240 * 208.0 / 256, 0.1);  // close to the non-relativistic 195 MeV
  EXPECT_NEAR(EnergyToCMEnergy(5, kBeamEnergyPerNucleon, masses), cm, 1e-9);
  // The total beam energy is divided by the mass 47.9, not by 48: 239.5 / 47.9 = 5 MeV/u, the same
  // beam as above.
  EXPECT_NEAR(EnergyToCMEnergy(240 * 47.9 / 48, kBeamEnergy, masses), cm, 1e-9);
  // Excitation is the centre-of-mass energy plus Q, so 195 + 160.5 = 355.5.
  EXPECT_NEAR(EnergyToCMEnergy(195, kCompoundExcitation, masses), 355.5, 1e-12);
  // The compound carries the rest of the lab energy.
  EXPECT_NEAR(EnergyToCMEnergy(240 - cm, kCompoundRecoilEnergy, masses), cm, 1e-9);
  // The first numbers outside the valid kinds 0 to 4 give 0 both ways.
  for (int kind : {-1, 5}) {
    EXPECT_EQ(EnergyToCMEnergy(5, kind, masses), 0);
    EXPECT_EQ(CMEnergyToEnergy(5, kind, masses), 0);
  }
}

TEST(FusionEnergyKinds, CurrentReactionMatchesTheFusionCompound) {
  Cproj beam(20, 28, 20, 5.0, 1.0, kPnA);
  Compound lead(82, 100, kMicron);
  lead.SetComponentMass(0, 208);
  C_fusion_compound compound(beam, lead);
  // The globals point to local objects here. The guards are declared after them and so destroyed
  // first, which restores the old pointers while the objects still exist.
  const ScopedValue<C_fusion_compound*> useCompound(gFusionCompound, &compound);
  const ScopedValue<Cproj*> useBeam(gProjectile, &beam);
  EXPECT_NEAR(EnergyToCMEnergy(5.0, kBeamEnergyPerNucleon), compound.GetCmEnergy(), 1e-12);
  EXPECT_NEAR(CMEnergyToEnergy(compound.GetCmEnergy(), kCompoundExcitation), compound.GetExcitation(), 1e-12);
  EXPECT_NEAR(CMEnergyToEnergy(compound.GetCmEnergy(), kBeamEnergy), 5.0 * beam.GetNuclearMass(), 1e-9);
}

}  // namespace
}  // namespace zefa
