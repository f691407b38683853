/*
 * Checks how the daughter range of the options is set: from the current projectile, left alone
 * without one, or from the caller's four numbers.
 */
#include "settings/secondary_target_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/projectile.h"
#include "foundation/scoped_value.h"

namespace zefa {
namespace {

TEST(SecondaryTargetOptions, DaughterRangeFollowsTheBeamOrTheCaller) {
  SecondaryTargetOptions options;
  options.ResetSecondRectangle();  // no beam: unchanged
  EXPECT_EQ(options.daughterRange.lastZ, 100);

  Cproj beam(92, 146, 92, 1000, 1e9, 0);
  // Puts the old projectile back when the test ends, before beam goes away.
  ScopedValue<Cproj*> projectile(gProjectile, &beam);
  options.ResetSecondRectangle();
  const NucleusRange& r = options.daughterRange;
  EXPECT_EQ(std::vector<int>({r.firstZ, r.lastZ, r.firstN, r.lastN}), std::vector<int>({1, 92, 0, 146}));
  EXPECT_EQ(options.projectileRange.lastZ, 100);

  // The arguments are last Z, last N, first Z, first N; the negative N is not clamped.
  options.SetSecondRectangle(50, 80, 0, -3);  // stored as given
  EXPECT_EQ(std::vector<int>({r.firstZ, r.lastZ, r.firstN, r.lastN}), std::vector<int>({0, 50, -3, 80}));
}

}  // namespace
}  // namespace zefa
