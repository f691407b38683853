#include "reactions/production_cross_section.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fragmentation_parametrisations.h"
#include "settings/calculation_depth.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// 86Kr at 500 MeV/u on beryllium, projectile fragmentation.
class ProductionCrossSection : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = beryllium_;
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    gProjectile = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gCalculatorSetupActive = 0;
    EXPECT_EQ(gCalculationDepth, 0);
  }

  static double Epax215OnBe(int Z, int A) { return Epax215CrossSection(86, 36, 9, 4, A, Z, 0); }

  static Compound MakeCH2() {
    Compound ch2(6, 100, kMicron);
    ch2.SetComponentUsed(1, true, false);
    ch2.SetComponentZ(1, 1, false);
    ch2.SetComponentAtoms(1, 2, true);
    return ch2;
  }

  ProgramOptions savedOptions_;
  Cproj beam_{36, 50, 36, 500.0, 1.0, kPnA};
  Compound beryllium_{4, 1000, kMicron};
  EPAX epax_;
};

TEST_F(ProductionCrossSection, IsolMethodGivesOneForEveryFragment) {
  gOptions->MainMechanism = kIsolMethod;
  for (const auto& [Z, A] : {std::pair{36, 86}, {28, 78}, {50, 132}, {1, 1}})
    EXPECT_EQ(epax_.CrossSection(Z, A, -1, true), 1.0);
  // Without the mechanism the fragmentation method applies.
  EXPECT_DOUBLE_EQ(epax_.CrossSection(34, 80, 2, false), Epax215OnBe(34, 80));
}

TEST_F(ProductionCrossSection, FarBeyondTheProjectileIsFlooredWithoutEvaluation) {
  // No target at all: any evaluation would give 0, the floor comes first.
  delete gTargetBlock;
  gTargetBlock = nullptr;
  EXPECT_EQ(epax_.CrossSection(36 + 5, 91, 2, true), kZeroCrossSection);
  EXPECT_EQ(epax_.CrossSection(30, 30 + 55, 2, true), kZeroCrossSection);  // N = Np + 5
  EXPECT_EQ(gCalculationDepth, 0);
}

TEST_F(ProductionCrossSection, InsideTheProjectileIsTheParametrisation) {
  struct Method { int method; double (*formula)(int Z, int A); };
  const Method methods[] = {
      {kEpax100, [](int Z, int A) { return Epax100CrossSection(86, 36, 9, 4, A, Z); }},
      {kEpax215, [](int Z, int A) { return Epax215CrossSection(86, 36, 9, 4, A, Z, 0); }},
      {kEpax215User, [](int Z, int A) { return Epax215CrossSection(86, 36, 9, 4, A, Z, 1); }},
      {kEpax31a, [](int Z, int A) { return Epax31aCrossSection(86, 36, 9, 4, A, Z); }},
      {kFracs11, [](int Z, int A) { return FracsCrossSection(86, 36, 9, 4, A, Z, 300.0); }},
      {17, [](int Z, int A) { return Epax215CrossSection(86, 36, 9, 4, A, Z, 0); }},  // unknown: EPAX 2.15
  };
  for (const Method& m : methods) {
    SCOPED_TRACE(m.method);
    EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, m.method, true), m.formula(30, 70));
  }
  EXPECT_DOUBLE_EQ(epax_.CrossSectionOf(Celement(30, 40), kEpax31a, true), methods[3].formula(30, 70));
}

TEST_F(ProductionCrossSection, PickedUpNucleonsAreExtrapolatedFromTheBase) {
  // One neutron picked up onto (34, N = 50): base (34, 84), its lighter neighbour (34, 83).
  const double base = Epax215OnBe(34, 84);
  EXPECT_DOUBLE_EQ(epax_.CrossSection(34, 85, 2, true), base * std::min(0.2 * base / Epax215OnBe(34, 83), 0.01));
  // Two neutrons: the second step costs a fifth of the first factor.
  const double L = std::min(0.2 * base / Epax215OnBe(34, 83), 0.01);
  EXPECT_DOUBLE_EQ(epax_.CrossSection(34, 86, 2, true), base * L * L * 0.2);
  // One proton picked up onto (Zp, N = 48): base (36, 84), less one proton (35, 83).
  const double protonBase = Epax215OnBe(36, 84);
  EXPECT_DOUBLE_EQ(epax_.CrossSection(37, 85, 2, true),
                   protonBase * std::min(0.2 * protonBase / Epax215OnBe(35, 83), 0.01));
}

TEST_F(ProductionCrossSection, PickUpOntoTheWholeProjectile) {
  // (Zp, Np + 1): 0.01 times the cross section of (Zp, Np - 1).
  EXPECT_DOUBLE_EQ(epax_.CrossSection(36, 87, 2, true), 0.01 * Epax215OnBe(36, 85));
  // (Zp, Np + 2): a further factor 0.002.
  EXPECT_DOUBLE_EQ(epax_.CrossSection(36, 88, 2, true), 0.01 * Epax215OnBe(36, 85) * 0.002);
  // (Zp + 1, Np + 1): half the sum of 0.2 x the one-nucleon-less neighbours, times 0.01.
  EXPECT_DOUBLE_EQ(epax_.CrossSection(37, 88, 2, true),
                   0.5 * (0.2 * Epax215OnBe(36, 85) + 0.2 * Epax215OnBe(35, 85)) * 0.01);
}

TEST_F(ProductionCrossSection, LightFragmentFactorsOfUserCoefficients) {
  const std::pair<int, double> factors[] = {{1, 900}, {2, 90}, {3, 9}, {4, 3}, {5, 1}};
  for (const auto& [Z, factor] : factors) {
    SCOPED_TRACE(Z);
    EXPECT_DOUBLE_EQ(epax_.CrossSection(Z, 2 * Z + 1, kEpax215User, true),
                     factor * epax_.CrossSection(Z, 2 * Z + 1, kEpax215, true));
  }
  gEpaxUserCoefficients.LightFragmentFactors = 0;
  EXPECT_DOUBLE_EQ(epax_.CrossSection(1, 2, kEpax215User, true), epax_.CrossSection(1, 2, kEpax215, true));
  gEpaxUserCoefficients.LightFragmentFactors = 1;
}

TEST_F(ProductionCrossSection, ComponentsAreWeightedByAtomFractions) {
  Compound carbon(6, 100, kMicron);
  Compound hydrogen(1, 100, kMicron);
  Compound ch2 = MakeCH2();
  ASSERT_DOUBLE_EQ(ch2.GetComponentFraction(0), 1.0 / 3.0);
  gTargetBlock->Material() = carbon;
  const double onCarbon = epax_.CrossSection(30, 70, kEpax31a, true);
  gTargetBlock->Material() = hydrogen;
  const double onHydrogen = epax_.CrossSection(30, 70, kEpax31a, true);
  gTargetBlock->Material() = ch2;
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kEpax31a, true), onCarbon / 3.0 + 2.0 * onHydrogen / 3.0);
  // The abrasion-ablation model counts the fusion component (carbon, the larger mass fraction) only.
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kAbrasionAblation, true), kZeroCrossSection / 3.0);
}

TEST_F(ProductionCrossSection, MechanismChoosesTheModel) {
  gOptions->CrossSectionMethod = kEpax31a;
  const double epax31 = Epax31aCrossSection(86, 36, 9, 4, 70, 30);
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, -1, true), epax31);  // -1: the option
  gOptions->MainMechanism = kTwoBodyReaction;
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kEpax100, true), epax31);
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kEpax100, false), epax31);
  // Fission mechanisms: nothing for fragments outside the fissile nucleus nor for Z = 1.
  for (int mechanism : {kCoulombFission, kAbrasionFissionLow, kAbrasionFissionHigh, kFusionFission}) {
    gOptions->MainMechanism = mechanism;
    EXPECT_EQ(epax_.CrossSection(1, 2, -1, true), 0.0);
    EXPECT_EQ(epax_.CrossSection(30, 90, -1, true), 0.0);
    // Without the mechanism the fragmentation method still applies.
    EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kEpax31a, false), epax31);
  }
  // Fusion residues run the abrasion-ablation model (not built yet: 1e-99).
  gOptions->MainMechanism = kFusionResidue;
  EXPECT_EQ(epax_.CrossSection(30, 70, kEpax215, true), kZeroCrossSection);
}

TEST_F(ProductionCrossSection, CalculatorSetUpAnswersOneOutsideFragmentation) {
  gCalculatorSetupActive = 1;
  gOptions->MainMechanism = kCoulombFission;
  EXPECT_EQ(epax_.CrossSection(30, 70, -1, true), 1.0);
  gOptions->MainMechanism = kProjectileFragmentation;
  EXPECT_DOUBLE_EQ(epax_.CrossSection(30, 70, kEpax215, true), Epax215OnBe(30, 70));
}

TEST_F(ProductionCrossSection, CrossSectionInMaterialIgnoresMechanismAndBeam) {
  const Compound ch2 = MakeCH2();
  const Celement xenon(54, 82);
  const Celement fragment(50, 76);
  const double expected = Epax215CrossSection(136, 54, 12, 6, 126, 50, 0) / 3.0 +
                          2.0 * Epax215CrossSection(136, 54, 1, 1, 126, 50, 0) / 3.0;
  gOptions->MainMechanism = kIsolMethod;
  EXPECT_DOUBLE_EQ(epax_.CrossSectionInMaterial(fragment, xenon, ch2), expected);
  // No floor: a fragment five protons beyond the beam is extrapolated.
  const double beyond = epax_.CrossSectionInMaterial(Celement(59, 82), xenon, ch2);
  EXPECT_GT(beyond, 0.0);
  EXPECT_LT(beyond, 1e-10);
  EXPECT_EQ(gCalculationDepth, 0);
}

}  // namespace
}  // namespace zefa
