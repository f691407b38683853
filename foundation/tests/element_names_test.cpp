/*
 * Checks the element name lookup, which gives an empty text outside Z 0..118, and the three-valued
 * sign function.
 */
#include "foundation/element_names.h"

#include <gtest/gtest.h>

#include "foundation/sign.h"

namespace zefa {
namespace {

TEST(ElementNames, NamesFollowZFromTheNeutron) {
  struct Case {
    int Z;
    const char* name;
  } cases[] = {{0, "Neutron"}, {1, "Hydrogen"}, {26, "Iron"}, {50, "Tin"}, {92, "Uranium"},
               {118, "Oganesson"}, {119, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(ElementName(c.Z), c.name) << c.Z;
}

// Negative zero compares equal to zero and so gives 0, while values as small as 1e-300 keep their
// sign.
TEST(SignOfOrZero, ZeroHasNoSign) {
  struct Case {
    double x, sign;
  } cases[] = {{-3.5, -1}, {-1e-300, -1}, {0.0, 0}, {-0.0, 0}, {2e-300, 1}, {7, 1}};
  for (const Case& c : cases) EXPECT_EQ(SignOfOrZero(c.x), c.sign) << c.x;
}

}  // namespace
}  // namespace zefa
