// The scratch copy of the quadrupole fields: only enabled magnetic-multipole
// drifts up to the first Faraday cup take their present field.

#include "beamline/quad_field_scratch.h"

#include <gtest/gtest.h>

#include "beamline/drift_block.h"
#include "beamline/tests/block_kind_fixture.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using QuadFieldScratchTest = BlockKindTest;

TEST_F(QuadFieldScratchTest, CopiesMultipoleDriftsUpToTheFirstCup) {
  struct Case {
    int type;
    bool enabled;
    bool behindCup;
    double scratch;
  } cases[] = {
      {kMagneticMultipole, true, false, 4.5},   {kStandardDrift, true, false, 0},
      {kElectricQuadrupole, true, false, 0},    {kMagneticMultipole, false, false, 0},
      {kMagneticMultipole, true, true, 0},
  };
  std::vector<BLOCK_Drift*> drifts;
  for (bool behindCup : {false, true}) {
    for (const Case& c : cases) {
      if (c.behindCup != behindCup) continue;
      BLOCK_Drift* drift = AddDrift(1.0);
      drift->SetDriftType(c.type);
      drift->SetQuadrupole(5.0, 4.5);
      drift->SetEnabled(c.enabled);
      drifts.push_back(drift);
    }
    if (!behindCup) Add(kFaradayCupBlock);
  }
  CopyQuadFieldsToScratch();
  for (std::size_t i = 0; i < drifts.size(); ++i) EXPECT_EQ(drifts[i]->ScratchQuadField(), cases[i].scratch) << i;
}

}  // namespace
}  // namespace zefa
