// Charge-state statistics reach the user in their window once the GUI
// installs it: counts, shares of all combinations and the fragment.

#include "tools/dialogs/charge_state_statistics_dialog.h"

#include <gtest/gtest.h>

#include "engine/nucleus_rate.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

TEST(ChargeStateStatisticsWindow, ShownOnceInstalled) {
  // The viewer is a global hook; the one found here is kept and put back at the end, so other
  // tests are not affected.
  auto previous = InstallChargeStateStatisticsViewer(ShowChargeStateStatisticsWindow);
  ChargeStateOptimization record(0);
  // The combinations not counted elsewhere are those with zero result: 200 - 50 - 100 - 10 = 40.
  // Shares are percentages of the 200 evaluated, so 50 gives 25 and 40 gives 20.
  record.evaluated = 200;
  record.transmitted = 50;
  record.skipped = 100;
  record.lastStagesLosses = 10;
  bool shown = false;
  // Set up before the window is asked for, because the checks must run while it is open; the flag
  // proves that they ran at all.
  testing_support::WhenModalShows<TShowChStOptimDlg>([&shown](TShowChStOptimDlg& dialog) {
    shown = true;
    const std::pair<int, const char*> expected[] = {
        {kChargeStatesAll, "200"},       {kChargeStatesGood, "50"},      {kChargeStatesGoodShare, "25"},
        {kChargeStatesZero, "40"},       {kChargeStatesZeroShare, "20"}, {kChargeStatesRemoved, "100"},
        {kChargeStatesRemovedShare, "50"}, {kChargeStatesLast, "10"},    {kChargeStatesLastShare, "5"},
        {kChargeStatesFragment, "40Ar"}};
    for (const auto& [id, text] : expected) EXPECT_EQ(dialog.Text(id), text) << id;
    testing_support::SaveRenderings(dialog, "charge_state_statistics");
  });
  ShowChargeStateStatistics(record, "40Ar");
  EXPECT_TRUE(shown);
  InstallChargeStateStatisticsViewer(std::move(previous));
}

}  // namespace
}  // namespace zefa::ui
