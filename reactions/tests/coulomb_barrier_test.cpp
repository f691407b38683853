/*
 * Compares the Coulomb barrier with Z1 Z2 e^2 over a radius sum, taking e^2 as 1.438 MeV fm, and
 * expects zero when one partner has no charge.
 */
#include "reactions/coulomb_barrier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/nucleus.h"

namespace zefa {
namespace {

TEST(CoulombBarrierTest, UraniumOnLead) {
  const Celement u(92, 146, 92), pb(82, 126, 82);
  const double expected = 1.438 * 92 * 82 / (1.36 * (std::cbrt(238.0) + std::cbrt(208.0)) + 0.5);
  EXPECT_DOUBLE_EQ(CoulombBarrier(u, pb), expected);
  EXPECT_NEAR(CoulombBarrier(u, pb), 638.655, 1e-3);
  EXPECT_EQ(CoulombBarrier(u, Celement(0, 1, 0)), 0.0);  // a neutron feels none
}

}  // namespace
}  // namespace zefa
