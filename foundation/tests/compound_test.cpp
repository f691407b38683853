/*
 * Checks the Compound material class from construction through component edits to the values
 * derived from them: names, fractions, density, thickness, atoms per area and printed text. Most
 * cases build a material, change it through its setters and compare the result with an expression
 * written out from atomic weights and elemental densities. The copy cases start from a target of
 * another element, so that a value the copy leaves behind shows up. Expected numbers rest on the
 * element table, so a changed atomic weight or density there moves them too.
 */
#include "foundation/compound.h"

#include <gtest/gtest.h>

#include "foundation/constants.h"

namespace zefa {
namespace {

// Component 1 is switched on before its Z is set, because SetComponentZ ignores a component that
// is not in use. The order must stay, or the oxygen would be lost.
Compound Water() {
  Compound water(1, 100, kMicron);
  water.SetComponentAtoms(0, 2, false);
  water.SetComponentUsed(1, true, false);
  water.SetComponentZ(1, 8, true);
  return water;
}

TEST(Compound, NewMaterialIsOneUsedElement) {
  Compound carbon(6, 100, kMicron);
  EXPECT_TRUE(carbon.IsComponentUsed(0));
  for (int i = 1; i < kMaxComponents; ++i) {
    EXPECT_FALSE(carbon.IsComponentUsed(i));
    // A component that is not in use still answers with a Z, the default 14, so its Z cannot tell
    // whether it belongs to the material.
    EXPECT_EQ(carbon.GetComponentZ(i), 14);
  }
  EXPECT_EQ(carbon.BuildName(), "C");
  EXPECT_DOUBLE_EQ(carbon.GetDensity(), 2.26);
  EXPECT_EQ(carbon.GetThickness(kMicron), 100);
  // 100 micron is 0.01 cm, times 2.26 g/cm3 gives 0.0226 g/cm2, or 22.6 mg/cm2.
  EXPECT_NEAR(carbon.GetThickness(kMgPerCm2), 22.6, 1e-12);
  EXPECT_EQ(carbon.UsedComponentCount(), 1);
}

// Component 0 cannot be switched off. After ClearExtraComponents the other components stay off
// until SetMultiComponent allows them again. Z is held to 1..103, so 0 becomes 1 and 150 becomes
// 103.
TEST(Compound, ComponentSwitchesFollowTheRules) {
  Compound material(6);
  material.SetComponentUsed(0, false, true);
  EXPECT_TRUE(material.IsComponentUsed(0));
  material.ClearExtraComponents();
  material.SetComponentUsed(1, true, true);
  EXPECT_FALSE(material.IsComponentUsed(1));
  material.SetMultiComponent();
  material.SetComponentUsed(1, true, true);
  EXPECT_TRUE(material.IsComponentUsed(1));
  material.SetComponentZ(0, 0, true);
  EXPECT_EQ(material.GetComponentZ(0), 1);
  material.SetComponentZ(0, 150, true);
  EXPECT_EQ(material.GetComponentZ(0), 103);
  material.SetComponentZ(2, 26, true);   // not used: ignored
  EXPECT_EQ(material.GetComponentZ(2), 14);
}

// Fractions count atoms, not mass. The density is the mean of the elemental densities weighted by
// those fractions, here about 0.427, so a material of known density needs SetDensity.
TEST(Compound, WaterFractionsAndName) {
  Compound water = Water();
  EXPECT_EQ(water.BuildName(), "H2O");
  EXPECT_DOUBLE_EQ(water.GetComponentFraction(0), 2.0 / 3);
  EXPECT_DOUBLE_EQ(water.GetComponentFraction(1), 1.0 / 3);
  EXPECT_DOUBLE_EQ(water.GetMeanAtomicMass(), (2 * 1.00797 + 15.9994) / 3);
  EXPECT_DOUBLE_EQ(water.GetMeanZ(), (2 * 1 + 8) / 3.0);
  EXPECT_DOUBLE_EQ(water.GetComponentMassFraction(2), 0);
  EXPECT_DOUBLE_EQ(water.GetDensity(), 2.0 / 3 * 0.071 + 1.0 / 3 * 1.14);
}

// Two atoms make the molar mass 28.0134, and 28.0134 * 760 / (62.36 * 293.15) * 0.001 gives
// 1.1646e-3 g/cm3. The thickness was given in mg/cm2, so the new density leaves it at 1.
TEST(Compound, GasDensityFromTheIdealGasLaw) {
  Compound nitrogen(7, 1, kMgPerCm2);
  nitrogen.SetGas();
  nitrogen.SetComponentAtoms(0, 2, true);
  EXPECT_EQ(nitrogen.BuildName(), "N2");
  EXPECT_NEAR(nitrogen.GetDensity(), 1.1646e-3, 1e-7);
  EXPECT_DOUBLE_EQ(nitrogen.GetDensity(), 28.0134 / 62.36 / 293.15 * 760 * 0.001);
  EXPECT_EQ(nitrogen.GetThickness(kMgPerCm2), 1);
}

// 1000 mg/cm2 over the mass of one atom is 5.0138e22 atoms per cm2, and a millibarn is 1e-27 cm2.
TEST(Compound, AtomsPerMillibarn) {
  Compound carbon(6, 1000, kMgPerCm2);
  EXPECT_NEAR(carbon.AtomsPerMillibarn(), 5.0138e-5, 1e-8);
  EXPECT_DOUBLE_EQ(carbon.AtomsPerMillibarn(), 1000 * 1e-27 / (12.01115 * kAtomicMassUnitMg));
}

TEST(Compound, Text) {
  Compound aluminium(13, 27, kMgPerCm2);
  EXPECT_EQ(aluminium.GetText(2), "Al (27 mg/cm2)");
  EXPECT_EQ(aluminium.GetText(1), "Al 27 mg/cm2");
  EXPECT_EQ(aluminium.GetText(3), "Al (27 mg/cm$2$)");
  EXPECT_EQ(aluminium.GetText(0), "Al");
  // Without a thickness mode 2 gives a single blank, while mode -1 still gives the name.
  aluminium.SetThicknessValue(0);
  EXPECT_EQ(aluminium.GetText(2), " ");
  EXPECT_EQ(aluminium.GetText(-1), "Al");
}

TEST(Compound, SameMaterialWithinOnePercentOfDensity) {
  Compound a(13, 27, kMgPerCm2);
  Compound b(a);
  EXPECT_TRUE(a.IsSame(b));
  b.SetDensity(a.GetDensity() * 1.005);
  EXPECT_TRUE(a.IsSame(b));
  b.SetDensity(a.GetDensity() * 1.02);
  EXPECT_FALSE(a.IsSame(b));
  Compound gas(a);
  gas.SetGas();
  EXPECT_FALSE(a.IsSame(gas));
}

TEST(Compound, CopyTakesEveryComponent) {
  Compound water = Water();
  water.SetAngle(30);
  Compound copy(water);
  EXPECT_TRUE(copy.IsSame(water));
  EXPECT_EQ(copy.BuildName(), "H2O");
  EXPECT_EQ(copy.GetAngle(), 30);
  Compound assigned(26);
  assigned = water;
  EXPECT_TRUE(assigned.IsSame(water));
}

// An exact copy keeps each component as it stands: a weight the user gave
// (208 for lead) and an isotope read from text with the element's weight.
TEST(Compound, ExactCopyKeepsEveryComponentsWeightAndIsotope) {
  Compound lead(82, 20, kMgPerCm2);
  lead.SetComponentMass(0, 208);
  lead.SetComponentUsed(1, true, false);
  lead.SetComponentFromText(1, "208Pb", true);
  Compound copy(6);
  copy.CopyExactly(lead);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copy.GetComponentZ(i), lead.GetComponentZ(i));
    EXPECT_EQ(copy.GetComponentN(i), lead.GetComponentN(i));
    EXPECT_EQ(copy.GetComponentMass(i), lead.GetComponentMass(i));
    EXPECT_EQ(copy.GetComponentMassFraction(i), lead.GetComponentMassFraction(i));
  }
  EXPECT_EQ(copy.GetComponentMass(0), 208);
  // 208 - 82 = 126: the mass number in the text fixes N, while the weight of this component
  // remains the element's.
  EXPECT_EQ(copy.GetComponentN(1), 126);
}

// An enriched or typed atomic weight is the material's: the exact copy a
// worker's line is made of kept the element's standard weight instead.
TEST(Compound, CopiesKeepAGivenAtomicWeight) {
  Compound beryllium(4, 100, kMgPerCm2);
  const double standard = beryllium.AtomsPerMillibarn();
  beryllium.SetComponentMass(0, 9.2);
  // Atoms per mass go as 1 / weight (beryllium's standard weight 9.0122).
  ASSERT_NEAR(beryllium.AtomsPerMillibarn() / standard, 9.0122 / 9.2, 1e-4);
  Compound exact(26);
  exact.CopyExactly(beryllium);
  Compound copied(beryllium);
  for (const Compound* copy : {&exact, &copied}) {
    EXPECT_EQ(copy->GetComponentMass(0), 9.2);
    EXPECT_EQ(copy->AtomsPerMillibarn(), beryllium.AtomsPerMillibarn());
  }
}

// An unused choice falls back to oxygen, which holds about 16 of the 18 mass units although
// hydrogen has more atoms. Moving it first changes both the component order and the stored index.
TEST(Compound, FusionComponentFallsBackToTheHeaviestShare) {
  Compound water = Water();
  water.SetFusionComponent(3);       // not used
  EXPECT_EQ(water.GetFusionComponent(), 1);
  EXPECT_EQ(water.GetFusionComponentZ(), 8);
  water.MoveFusionComponentFirst();
  EXPECT_EQ(water.GetFusionComponent(), 0);
  EXPECT_EQ(water.GetComponentZ(0), 8);
}

}  // namespace
}  // namespace zefa
