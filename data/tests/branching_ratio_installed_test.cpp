#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/tests/installed_data.h"
#include "foundation/half_lives.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;

class InstalledBranchingRatios : public InstalledData {
 protected:
  InstalledBranchingRatios() {
    gHalfLifeTables[kBranchingRatioTable] = std::make_unique<s_me_table>(nullptr, 0, false);
    gHalfLifeTables[kBranchingRatioTable]->Read(kProgramDir + "/bin/branching_ratio.zbase");
  }
  ~InstalledBranchingRatios() override { gHalfLifeTables[kBranchingRatioTable].reset(); }
};

TEST_F(InstalledBranchingRatios, TheFirstDecayOfTwoGetsItsNubaseShareDownToAHundredthOfAPercent) {
  struct Case {
    int Z, A;
    double share;
    int firstZ, firstA, secondZ, secondA;  // the daughters of the two decays
  };
  const std::vector<Case> cases = {
      {83, 212, 0.3594, 81, 208, 84, 212},  // 212Bi: alpha 35.94 %, beta- 64.06 %
      {29, 64, 0.6152, 28, 64, 30, 64},     // 64Cu: beta+ 61.52 %, beta- 38.48 %
      // Branches down to 0.01 % are kept.
      {84, 218, 0.9998, 82, 214, 85, 218},   // 218Po: alpha 99.980 %, beta- 0.020 %
      {83, 214, 0.00021, 81, 210, 84, 214},  // 214Bi: alpha 0.021 %, beta- 99.979 %
      // A first mode given as "~100" leaves the second its own intensity.
      {83, 211, 0.99724, 81, 207, 84, 211},  // 211Bi: alpha ~100 %, beta- 0.276 %
      {87, 220, 0.9965, 85, 216, 88, 220},   // 220Fr: alpha ~100 %, beta- 0.35 %
      {96, 243, 0.9971, 94, 239, 95, 243},   // 243Cm: alpha ~100 %, EC 0.29 %, SF 5.3e-9 %
      // A third mode is shared in the ratio of the two: 236Np EC 86.3 %, beta- 13.5 %, alpha 0.16 %.
      {93, 236, 86.3 / 99.8, 92, 236, 94, 236},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(HalfLifeTableValue(kBranchingRatioTable, Nucleus(c.Z, c.A)), c.share, 1e-6) << c.A;
    const std::vector<int> codes = {NuclideCode(c.Z, c.A - c.Z), NuclideCode(c.firstZ, c.firstA - c.firstZ),
                                    NuclideCode(c.secondZ, c.secondA - c.secondZ), 0};
    const Radiation model(codes);
    ASSERT_EQ(model.Count(), 3);
    const CRadNuclide& parent = model.Nuclide(0);
    EXPECT_EQ(parent.daughters[0].target, 1);
    EXPECT_NEAR(parent.daughters[0].ratio, c.share, 1e-6);
    EXPECT_EQ(parent.daughters[1].target, 2);
    EXPECT_NEAR(parent.daughters[1].ratio, 1 - c.share, 1e-6);
  }
}

// An upper limit is no value: the branch is left out with the chart's second
// decay. Hydrogen has no cell (no mass excess of the mass tables' presets).
TEST_F(InstalledBranchingRatios, ABranchGivenOnlyAsAnUpperLimitIsLeftOut) {
  const struct {
    int Z, A, state;  // 5: alpha
  } cases[] = {
      {35, 78, kStateBetaPlus},   // 78Br: B+ ~100 %, B- < 0.01 %
      {99, 243, 5},                // 243Es: alpha 61 %, B+ ?, SF < 1 %
      {8, 22, kStateBetaMinus},   // 22O: B- 100 %, B-n < 22 %
      {1, 1, kStateStable}, {1, 2, kStateStable}, {1, 3, kStateBetaMinus},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NuclideStateAt(c.Z, c.A - c.Z), c.state) << c.A;
    EXPECT_EQ(HalfLifeTableValue(kBranchingRatioTable, Nucleus(c.Z, c.A)), kAbsentValue) << c.A;
  }
}

}  // namespace
}  // namespace zefa
