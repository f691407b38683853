#include <gtest/gtest.h>

#include "app/plot_menu_ids.h"

namespace zefa {
namespace {

TEST(PerBlockMenuMessageTest, FamilyRangesGoToTheMainWindowOthersAreCommands) {
  struct Case {
    int id;
    int message;
  };
  const Case cases[] = {
      {36303, kPerBlockPlotMessage},        {36796, kPerBlockPlotMessage},
      {36803, kPerBlockPlotMessage},        {40803 + 493, kPerBlockPlotMessage},
      {41303, kPerBlockMonteCarloMessage},  {41796, kPerBlockMonteCarloMessage},
      {36301, 0}, {36302, 0}, {36797, 0},   {36802, 0}, {41302, 0}, {41797, 0}, {26233, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PerBlockMenuMessage(c.id), c.message) << c.id;
}

TEST(PerBlockMenuMessageTest, IdsDecodeToFamilyAndSlot) {
  for (int family = 0; family < kPlotMenuFamilyCount; ++family)
    for (int slot : {0, 7, kPlotMenuSlotCount - 1}) {
      const auto ref = DecodePlotMenuId(PlotMenuItemId(family, slot));
      ASSERT_TRUE(ref) << family << " " << slot;
      EXPECT_EQ(ref->family, family);
      EXPECT_EQ(ref->slot, slot);
    }
  EXPECT_EQ(PlotMenuItemId(kMonteCarloFamily, 0), 41303);
  EXPECT_EQ(PlotMenuTargetId(1), 36801);
  EXPECT_EQ(PlotMenuStripperId(9), 40802);
}

}  // namespace
}  // namespace zefa
