// Residues of abrasion-ablation runs at 1 A GeV on beryllium against EPAX 3.1a,
// which is fitted to the measured 136Xe and 238U data there. The tables are
// printed; the whole 238U range is compared by the release benchmark.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "deexcitation/tests/epax_comparison.h"
#include "deexcitation/tests/evaporation_fixture.h"

namespace zefa {
namespace {

class FragmentYieldsTest : public testing::EvaporationTest {
 protected:
  // The run of the beam (Z, N) on 9Be down to lastZ, compared from firstZ down.
  static std::vector<testing::ElementAgainstEpax> Compare(int Z, int N, int firstZ, int lastZ) {
    ManagementAbrationAblation run(false, Celement(Z, N), 0, kRunAbrasionAblation, false, lastZ, EvaporationFiles{}, 0,
                                   0, kFusionCompoundCS, 0, nullptr, 0);
    const auto elements = testing::CompareWithEpax31a(run, Z + N, Z, 9, 4, lastZ, firstZ, 0.1);
    testing::PrintComparison(elements);
    return elements;
  }
};

// With twice the default excitation per abraded nucleon (a user setting) the
// centroids of Pd to Xe lie from 3 mass units on the neutron-poor side to 1 on
// the neutron-rich side of EPAX and each element's sum within 1.6 times;
// single isotopes stray further (the table).
TEST_F(FragmentYieldsTest, XenonWithDoubledExcitation) {
  UseBeam(54, 82, 1000, 4, 1000);
  gPrefragmentSettings.energyByAbradedMass[1] *= 2;
  for (const testing::ElementAgainstEpax& e : Compare(54, 82, 54, 46)) {
    EXPECT_GT(e.centroid - e.epaxCentroid, -3.0) << e.Z;
    EXPECT_LT(e.centroid - e.epaxCentroid, 1.0) << e.Z;
    EXPECT_NEAR(std::log(e.sum / e.epaxSum), 0.0, std::log(1.6)) << e.Z;
  }
}

// Fission off, twice the excitation: the heavy residues near the projectile
// lie up to 2.5 mass units on the neutron-poor side of EPAX (0.4 to 1.7 for
// Th to Ra), at most half a unit on its neutron-rich side. They come
// from prefragments that lose neutrons; an alpha barrier lowered by tunnelling
// (16 MeV on thorium) let them lose charge instead and put them 3 to 6 units
// on the neutron-rich side.
TEST_F(FragmentYieldsTest, UraniumHeavyResiduesWithoutFission) {
  UseBeam(92, 146, 1000, 4, 1000);
  gEvaporationChannels[kChannelFission] = 0;
  gPrefragmentSettings.energyByAbradedMass[1] *= 2;
  for (const testing::ElementAgainstEpax& e : Compare(92, 146, 90, 88)) {
    EXPECT_LT(e.centroid - e.epaxCentroid, 0.5) << e.Z;
    EXPECT_GT(e.centroid - e.epaxCentroid, -2.5) << e.Z;
  }
}

}  // namespace
}  // namespace zefa
