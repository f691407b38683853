/*
 * Checks how primary cross sections are combined with stored secondary-reaction factors and then
 * written out as text. The fixture stores a constant factor of 2 for three nuclei with N = 20 and
 * replaces the physics by lambdas in a model, so the expected numbers can be worked out by hand.
 * Each test sets the main mechanism in the global options before the computation, because it
 * decides between a plain product and a sum over fission regions.
 */
#include "engine/reduced_cross_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/mechanisms.h"
#include "reactions/secondary_reactions.h"
#include "reactions/tests/secondary_reaction_fixture.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::SecondaryReactionFixture;

class ReducedCrossSections : public SecondaryReactionFixture {
 protected:
  void SetUp() override {
    SecondaryReactionFixture::SetUp();
    savedMechanism_ = gOptions->MainMechanism;
    for (int i = 0; i < 3; ++i) {
      distribution factor(0, 150, 8);
      for (int k = 0; k <= 8; ++k) factor.SetValue(k, 2.0);
      store1_.Add(Celement(16 + i, 20), factor);
    }
    // Z 16: 5 mb; Z 17: below the smallest written value; Z 18: 1e-3 mb, and
    // 7 mb over all fission regions.
    model_.production = [](const Celement& n) { return n.GetZ() == 16 ? 5.0 : n.GetZ() == 17 ? 1e-98 : 1e-3; };
    model_.abrasionFissionSum = [](const Celement& n) { return n.GetZ() == 18 ? 7.0 : n.GetZ() == 16 ? 5.0 : 0; };
  }
  void TearDown() override {
    gOptions->MainMechanism = savedMechanism_;
    SecondaryReactionFixture::TearDown();
  }
  ReducedCrossSectionModel model_;
  int savedMechanism_ = 0;
};

TEST_F(ReducedCrossSections, FactorMultipliesThePrimaryCrossSection) {
  gOptions->MainMechanism = kProjectileFragmentation;
  gOptions->CrossSectionFitFile = 1;
  // Starting at -1 makes the later check for 0 fail if the model is never called.
  int fitFileDuringRun = -1;
  model_.production = [&](const Celement& n) {
    fitFileDuringRun = gOptions->CrossSectionFitFile;
    return n.GetZ() == 16 ? 5.0 : n.GetZ() == 17 ? 1e-98 : 1e-3;
  };
  // The fit file option is 1 before the call, reads 0 inside the model and must be 1 again
  // afterwards, so the computation changes global state only for its own duration.
  const std::vector<double> values = ComputeReducedCrossSections(store1_, kReducedCrossSection, model_);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_DOUBLE_EQ(values[0], 10.0);
  EXPECT_EQ(values[1], -777);
  EXPECT_DOUBLE_EQ(values[2], 2e-3);
  EXPECT_EQ(fitFileDuringRun, 0);
  EXPECT_EQ(gOptions->CrossSectionFitFile, 1);
  const std::vector<double> factors = ComputeReducedCrossSections(store1_, kSecondaryFactor, model_);
  EXPECT_EQ(factors[0], 2.0);
  EXPECT_EQ(factors[1], -777);
}

TEST_F(ReducedCrossSections, AbrasionFissionAddsTheOtherRegionsUnmultiplied) {
  // For Z 16 the sum over regions equals the main region's 5 mb, so nothing is left to add: 2 x 5
  // + (5 - 5) = 10. For Z 18 the result is 0.002 + 6.999 = 7.001.
  gOptions->MainMechanism = kAbrasionFissionMiddle;
  const std::vector<double> values = ComputeReducedCrossSections(store1_, kReducedCrossSection, model_);
  EXPECT_DOUBLE_EQ(values[0], 10.0);                // all of it from the main region
  EXPECT_EQ(values[1], -777);                       // no region makes it
  EXPECT_DOUBLE_EQ(values[2], 2e-3 + (7 - 1e-3));   // main region x 2, the others as they are
}

TEST_F(ReducedCrossSections, FileHasTheHeaderAndOneRowPerValue) {
  gOptions->MainMechanism = kProjectileFragmentation;
  const std::vector<double> values = ComputeReducedCrossSections(store1_, kReducedCrossSection, model_);
  const std::string text = ReducedCrossSectionFileText(store1_, values, "40Ar + Be", "Projectile Fragmentation");
  // The count in the header is the length of the list, 3, but the -777 entry of Z 17 gets no row.
  EXPECT_EQ(text,
            "! Reduced cross sections = Calculated CS with SecondaryReactions\n"
            "! 40Ar + Be\n"
            "! primary reaction \"Projectile Fragmentation\"\n"
            "! Total number of SR coefficients = 3\n"
            "! Protons(Z) Neutrons(N) CS(mb)\n"
            "16\t20\t1.0000e+01\n"
            "18\t20\t2.0000e-03\n");
}

}  // namespace
}  // namespace zefa
