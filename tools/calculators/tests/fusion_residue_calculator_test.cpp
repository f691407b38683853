/*
 * Checks the conversion between a beam energy and the six quantities shown for a fusion reaction,
 * first with fixed masses and then through the full calculation. ComputeFusionResidue takes no
 * beam or target but works on globals, which the fixture points at its own members and at a target
 * block it allocates. The tests therefore check both the numbers and that beam, target and
 * compound are back in their earlier state after a call.
 */
#include "tools/calculators/fusion_residue_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

TEST(FusionResidueFormsTest, EachFormInvertsToTheBeamEnergy) {
  FusionCalculatorMasses m;
  m.projectile = 47.95;
  // Equal beam and projectile masses let the recoil form be inverted exactly as well; the fixture
  // test below makes the same distinction.
  m.beam = m.projectile;
  m.target = 207.98;
  m.compound = 255.9;
  m.Q = -153.8;
  // The residue carries the whole momentum, so its velocity is the beam's times Mp / Mc, and its
  // energy per mass unit scales with the square of that ratio.
  m.residueVelocityRatio = m.projectile / m.compound;
  // One slow and one fast beam, so that a formula without relativity would fail at the second.
  for (const double E : {5.2, 140.0}) {
    // The centre-of-mass energy from the invariant mass: sqrt(s) - Mp - Mt.
    const double Mp = m.projectile * kAtomicMassUnitMeV, Mt = m.target * kAtomicMassUnitMeV, T = m.beam * E;
    const double cm = std::sqrt(Mp * Mp + Mt * Mt + 2 * Mt * (Mp + T)) - Mp - Mt;
    // The array index is the form number, so this order must match the kResidueForm constants.
    const double shown[kFusionResidueFormCount] = {
        E, T, cm, cm + m.Q, T - cm, E * (m.projectile / m.compound) * (m.projectile / m.compound)};
    for (int form = 0; form < kFusionResidueFormCount; ++form)
      EXPECT_NEAR(FusionBeamEnergyFromForm(form, shown[form], m), E, 1e-9 * E) << form;
  }
  // An excitation equal to Q means no centre-of-mass energy, hence a beam at rest.
  EXPECT_EQ(FusionBeamEnergyFromForm(kResidueFormExcitation, m.Q, m), 0);
}


// 48Ca at 5 MeV/u on a 2.5 micron lead target tilted by 30 degrees, no stripper;
// the setting fragment is 254No.
class FusionResidueCalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 82, nullptr);
    Compound& lead = gTargetBlock->Material();
    lead = Compound(82, 2.5, kMicron);
    lead.SetComponentMass(0, 208);
    lead.SetAngle(30);
    // The target must be complete by now, since the compound is built from it. The global below
    // only borrows the object; compound_ owns it.
    compound_ = std::make_unique<C_fusion_compound>(beam_, lead);
    gFusionCompound = compound_.get();
    gSettingNucleus = &fragment_;
  }
  // The globals point at members of the fixture, so they are cleared before those members die. The
  // target block came from new and is deleted here, and the table is reset so that nothing carries
  // over to the next test.
  void TearDown() override {
    gSettingNucleus = nullptr;
    gFusionCompound = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    gFusionTargetTable = {};
  }
  Cproj beam_{20, 28, 20, 5.0, 1.0, 0};
  Creglage fragment_{102, 152};
  std::unique_ptr<C_fusion_compound> compound_;
};

TEST_F(FusionResidueCalculatorTest, ShownFormsGiveBackTheBeamEnergyAndNothingChanges) {
  Compound& lead = gTargetBlock->Material();
  const int unit = lead.GetUnit();
  const double thickness = lead.GetThickness(unit);
  const double barrier = gFusionCompound->bassBarrier;
  // Differs from the beam's own 5 MeV/u, so a beam left at the trial energy would show below.
  const double energy = 6.1;
  const FusionResidueResult r = ComputeFusionResidue(energy);
  ASSERT_TRUE(r.computed);
  EXPECT_EQ(beam_.GetEnergy(), 5.0);
  EXPECT_EQ(lead.GetUnit(), unit);
  EXPECT_EQ(lead.GetThickness(unit), thickness);
  EXPECT_EQ(lead.GetAngle(), 30);
  EXPECT_EQ(gFusionCompound->bassBarrier, barrier) << "rebuilt from the restored beam";

  const FusionCalculatorMasses m = FusionResidueMasses();
  const int lastExact = m.beam == m.projectile ? kResidueFormRecoil : kResidueFormExcitation;
  for (int form = 0; form <= lastExact; ++form)
    EXPECT_NEAR(FusionBeamEnergyFromForm(form, r.forms[form], m), energy, 1e-6 * energy) << form;
  const double share = m.residueVelocityRatio * m.residueVelocityRatio;
  const double residue = energy * share;
  // A copy, because changing the block's own material would spoil the check at the end.
  Compound thin = lead;
  thin.SetThickness(0.01, kMgPerCm2);
  thin.SetAngle(0);
  const double loss = residue - ResidualEnergy(fragment_, residue, thin, 0.01);
  ASSERT_GT(loss, 0);
  // The shown residue energy may be lower by up to the loss in this thin layer. Divided by the
  // share, about (48/256)^2 = 0.035, that loss grows some 28 times as a beam energy, so the
  // tolerance is scaled likewise.
  EXPECT_NEAR(FusionBeamEnergyFromForm(kResidueFormResidueEnergy, r.forms[5], m), energy, 1.01 * loss / share);
  EXPECT_GT(r.crossSection, 0);
  EXPECT_GT(r.barrier, 0);
  EXPECT_NE(r.reaction.find("(6.1 MeV/u) + "), std::string::npos) << r.reaction;

  // At zero energy nothing is computed, but the reaction text is still filled and the target stays
  // as it was.
  const FusionResidueResult none = ComputeFusionResidue(0);
  EXPECT_FALSE(none.computed);
  EXPECT_NE(none.reaction.find("(0 MeV/u) + "), std::string::npos) << none.reaction;
  EXPECT_EQ(lead.GetThickness(unit), thickness);
}

// 48Ca + 9Be at 140 MeV/u: about 1051 MeV in the centre of mass, where the
// non-relativistic reduced mass would give 1062.
TEST_F(FusionResidueCalculatorTest, CentreOfMassEnergyIsTheInvariantMassOne) {
  Compound& target = gTargetBlock->Material();
  target = Compound(4, 100, kMgPerCm2);
  // SetUp built the compound on lead; without this Reset it would still describe the old target.
  gFusionCompound->Reset(beam_, target);
  const FusionResidueResult r = ComputeFusionResidue(140);
  ASSERT_TRUE(r.computed);
  const double Mp = beam_.GetNuclearMass() * kAtomicMassUnitMeV;
  const double Mt = Celement(4, 5).GetNuclearMass() * kAtomicMassUnitMeV;
  const double T = 140 * beam_.GetNuclearMass();
  const double cm = std::sqrt(Mp * Mp + Mt * Mt + 2 * Mt * (Mp + T)) - Mp - Mt;
  // 1051 / 1062 is about 0.990, just under the 0.992 limit, so a reduced-mass result fails here.
  EXPECT_LT(cm, 0.992 * T * Mt / (Mp + Mt));  // the reduced mass would give 1 % more
  EXPECT_NEAR(r.forms[kResidueFormCmEnergy], cm, 1e-6 * cm);
  EXPECT_NEAR(r.forms[kResidueFormExcitation], cm + r.Q, 1e-6 * cm);
  EXPECT_NEAR(r.forms[kResidueFormRecoil], T - cm, 1e-6 * cm);
}

}  // namespace
}  // namespace zefa
