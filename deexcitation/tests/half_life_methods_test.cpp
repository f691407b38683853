#include "deexcitation/half_life_methods.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"

namespace zefa {
namespace {

// Formula masses and no half-life tables: every beta emitter misses its beta
// half-life.
class HalfLifeMethodsTest : public testing::MassModelTest {};

TEST_F(HalfLifeMethodsTest, AMissingBetaHalfLifeNeverWinsTheMinimum) {
  const struct {
    int Z, N;
    const char* what;
  } emitters[] = {{50, 58, "beta+"}, {50, 80, "beta-"}, {84, 110, "alpha and beta+"}};
  for (const auto& e : emitters) {
    SCOPED_TRACE(e.what);
    const Celement nucleus(e.Z, e.N, e.Z, true);
    EXPECT_EQ(HalfLifeByMethod(nucleus, 1, true), kAbsentValue);
    // The minimum is what the alpha and proton methods give, or nothing.
    double others = kStableHalfLife;
    for (int method : {2, 3}) others = std::min(others, HalfLifeByMethod(nucleus, method, true));
    EXPECT_EQ(GetHalfLife(nucleus, 1), others < kStableHalfLife ? others : kAbsentValue);
  }
  EXPECT_LT(GetHalfLife(Celement(84, 110, 84, true), 1), kStableHalfLife);
  EXPECT_EQ(GetHalfLife(Celement(50, 70, 50, true), 1), kStableHalfLife);
  // The calculations keep the fixed beta half-life.
  EXPECT_EQ(WorkingHalfLife(Celement(50, 80, 50, true)), 1e-4);
}

}  // namespace
}  // namespace zefa
