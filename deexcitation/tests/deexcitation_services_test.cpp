/*
 * Checks that the text form of the eleven channel switches groups their digits four, four and
 * three.
 */
#include <gtest/gtest.h>

#include "deexcitation/channel_flags.h"

namespace zefa {
namespace {

TEST(ChannelFlags, GroupsTheElevenSwitches) {
  EXPECT_EQ(ChannelFlagsText(kDefaultChannelSwitches), "1010 1000 110");
  EXPECT_EQ(ChannelFlagsText({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), "1111 1111 111");
}

}  // namespace
}  // namespace zefa
