// The Monte Carlo launch: the block an item names, one dialog at a time, and
// nothing without an installed dialog.

#include "app/monte_carlo_launch.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

#include "app/plot_menu_ids.h"

namespace zefa {
namespace {

class MonteCarloLaunchTest : public ::testing::Test {
 protected:
  MonteCarloLaunchTest()
      : previous_(InstallMonteCarloLauncher([this](QWidget*, int block) {
          blocks_.push_back(block);
          dialog_ = std::make_unique<QWidget>();
          return dialog_.get();
        })) {}
  ~MonteCarloLaunchTest() override { InstallMonteCarloLauncher(previous_); }

  // Initialised before blocks_ and dialog_, so the launcher must not be called while it is being
  // installed.
  MonteCarloLauncher previous_;
  std::vector<int> blocks_;
  std::unique_ptr<QWidget> dialog_;
};

TEST_F(MonteCarloLaunchTest, ItemsNameTheirBlocks) {
  const std::pair<int, int> cases[] = {{kCmMonteCarloStripper, 1},
                                       {PlotMenuStripperId(kMonteCarloFamily), 1},
                                       {PlotMenuItemId(kMonteCarloFamily, 0), 2},
                                       {PlotMenuItemId(kMonteCarloFamily, 7), 9}};
  for (const auto& [id, block] : cases) EXPECT_EQ(MonteCarloBlock(id), block) << id;
}

TEST_F(MonteCarloLaunchTest, ASecondLaunchWhileTheDialogIsOpenDoesNothing) {
  CmMonteCarlo(nullptr, kCmMonteCarloStripper);
  EXPECT_TRUE(MonteCarloDialogOpen());
  CmMonteCarlo(nullptr, PlotMenuItemId(kMonteCarloFamily, 3));
  EXPECT_EQ(blocks_, std::vector<int>{1});
  // Destroying the widget counts as closing the dialog, so the next launch goes through: item 3
  // names block 3 + 2 = 5.
  dialog_.reset();
  EXPECT_FALSE(MonteCarloDialogOpen());
  CmMonteCarlo(nullptr, PlotMenuItemId(kMonteCarloFamily, 3));
  EXPECT_EQ(blocks_, (std::vector<int>{1, 5}));
}

TEST_F(MonteCarloLaunchTest, WithoutADialogNothingOpens) {
  // Replaces the recording launcher with an empty one.
  InstallMonteCarloLauncher({});
  EXPECT_FALSE(HasMonteCarloLauncher());
  CmMonteCarlo(nullptr, kCmMonteCarloStripper);
  EXPECT_TRUE(blocks_.empty());
  EXPECT_FALSE(MonteCarloDialogOpen());
}

}  // namespace
}  // namespace zefa
