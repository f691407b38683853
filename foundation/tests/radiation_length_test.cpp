/*
 * Compares computed radiation lengths with reference values, from single elements up to a
 * compound, and fixes the results for unknown methods and impossible elements. The functions
 * return mg/cm2, so results are divided by 1000 before comparison.
 */
#include "foundation/radiation_length.h"

#include <gtest/gtest.h>

#include "foundation/compound.h"

namespace zefa {
namespace {

TEST(RadiationLength, ElementsAgreeWithTheParticleDataGroup) {
  struct Case {
    int z;
    double x0;  // g/cm2
  };
  const Case cases[] = {{1, 63.04}, {6, 42.70}, {13, 24.01}, {18, 19.55}, {29, 12.86}, {82, 6.37}};
  for (const Case& c : cases) {
    const Compound element(c.z);
    // The ratio makes the tolerance relative: 0.5% is 0.32 g/cm2 for hydrogen but 0.03 for lead.
    EXPECT_NEAR(MaterialRadiationLength(element, 0) / 1000.0 / c.x0, 1.0, 0.005) << c.z;
  }
}

TEST(RadiationLength, MethodsAndInvalidElements) {
  EXPECT_NEAR(ElementRadiationLength(39.948, 18, 1) / 1000.0, 19.86, 0.02);
  // An unknown method number falls back to method 0.
  EXPECT_EQ(ElementRadiationLength(39.948, 18, 7), ElementRadiationLength(39.948, 18, 0));
  EXPECT_EQ(ElementRadiationLength(12.0, 0, 0), 0.0);
  EXPECT_EQ(ElementRadiationLength(0.0, 6, 1), 0.0);
  // Z = 5 is the first element with the radiation logarithms from the formulas.
  EXPECT_NEAR(ElementRadiationLength(10.811, 5, 0) / 1000.0, 52.69, 0.05);
}

// Water is 11.2% hydrogen by mass, so 1/X = 0.112/63.04 + 0.888/34.24, which gives about 36.08.
TEST(RadiationLength, MaterialsAddInverseLengthsByMassFraction) {
  Compound water(1, 100, kMicron);
  water.SetComponentAtoms(0, 2, false);
  water.SetComponentUsed(1, true, false);
  water.SetComponentZ(1, 8, true);
  EXPECT_NEAR(MaterialRadiationLength(water, 0) / 1000.0, 36.08, 0.05);
}

}  // namespace
}  // namespace zefa
