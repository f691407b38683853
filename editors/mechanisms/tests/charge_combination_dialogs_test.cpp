/*
 * Drives the two charge-state combination dialogs as a user would, with the boron nucleus and the
 * replaceable rate function of the base fixture. The first dialog is taken through calculating,
 * changing the nucleus and accepting; the second is handed a current and a best setting and either
 * accepts by itself or waits for a click. Acceptance is judged by its traces in shared state: the
 * options, the result registry, the recorded messages and the commands sent to the main window.
 */
#include "editors/mechanisms/charge_combination_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

#include "platform/ui/command_ids.h"
#include "engine/result_registry.h"
#include "engine/tests/charge_state_search_fixture.h"
#include "platform/ui/command_target.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"

namespace zefa::ui {
namespace {

using testing::ChargeStateSearchLine;
using testing::Combination;
using testing_support::ClickControl;
using testing_support::FindControl;

class ChargeCombinationDialogsTest : public ChargeStateSearchLine {
 protected:
  void SetUp() override {
    ChargeStateSearchLine::SetUp();
    gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    // Events still queued are handled while the target points to the live recorder; clearing the
    // pointer first would let them run with no main window.
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    ChargeStateSearchLine::TearDown();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  static QWidget* FindById(QWidget& dialog, int id) { return testing_support::FindById(dialog, id); }
  int MessagesWithText(const std::string& text) const {
    int n = 0;
    // The comparison adds 1 for an exact match and 0 otherwise, so a message that merely contains
    // the text is not counted.
    for (const auto& m : channel_->Messages()) n += m.text == text;
    return n;
  }

  testing_support::RecordingMainWindow mainWindow_;
};

// Calculate and OK trade places: before a calculation only Calculate is enabled, after it only OK,
// and a change of Z goes back to the first state. The single blank is the text of an empty result.
TEST_F(ChargeCombinationDialogsTest, ANewNucleusAfterACalculationAsksForANewOne) {
  TCN2chargeDlg dialog(nullptr, boron_, "Optimum charge state combination", 0, nullptr);
  dialog.show();
  EXPECT_TRUE(Enabled(dialog, kCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kIdOk));
  EXPECT_EQ(dialog.Text(kBestChargeStates), " ");

  ClickControl(dialog, kCalculateButton);
  ASSERT_TRUE(dialog.IsCalculated());
  EXPECT_FALSE(Enabled(dialog, kCalculateButton));
  EXPECT_TRUE(Enabled(dialog, kIdOk));
  EXPECT_EQ(dialog.Text(kBestChargeStates), "3+ 3+ ");
  EXPECT_EQ(FindControl<QComboBox>(dialog, kBestChargeStateList)->count(), 2);

  ClickControl(dialog, kZPlusButton);
  EXPECT_FALSE(dialog.IsCalculated());
  EXPECT_TRUE(Enabled(dialog, kCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kIdOk));
  EXPECT_EQ(dialog.Text(kBestChargeStates), " ");
}

TEST_F(ChargeCombinationDialogsTest, AcceptTurnsTheChargeStateOptionOnOnceAndClearsTheRegistry) {
  // The unequal weights give mirrored combinations different rates, for example 12 for (1, 2) and
  // 21 for (2, 1), so the order of the two entries matters.
  fake_->rateOf = [](const Combination& c) { return 10.0 * c[0] + c[1]; };
  TCN2chargeDlg dialog(nullptr, boron_, "Optimum charge state combination", 0, nullptr);
  dialog.show();
  ClickControl(dialog, kCalculateButton);
  // A result is registered first so that the index of -1 after OK shows a real clearing and not a
  // registry that was empty all along.
  Ccalc registered(6, 6);
  registered.SetResult(kSlotTargetCrossSection, 1.0);
  RegisterResult(registered);
  ASSERT_GE(gLastResultIndex, 0);

  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_EQ(MessagesWithText("Charge state option has been turned on!"), 1);
  EXPECT_EQ(channel_->Messages().back().caption, "Option is changed!");
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
  // The best combination (3+, 3+) is the separator's setting now.
  EXPECT_EQ(gOptions->ChargeStateElectrons, (std::vector<int>{2, 2}));
  // Boron has Z = 5, so two electrons left on the ion make it 3+, and each dipole carries the same
  // difference of 2.
  EXPECT_EQ(dipole1_->ChargeChange(), 2);
  EXPECT_EQ(dipole2_->ChargeChange(), 2);
  EXPECT_FALSE(Enabled(dialog, kIdOk));

  // OK is disabled by now, so a second press must leave the message count at one.
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(MessagesWithText("Charge state option has been turned on!"), 1);
}

TEST_F(ChargeCombinationDialogsTest, ResultsDialogAcceptsAndClosesAtOnceInTheAutomaticMode) {
  gOptions->ChargeStateMode = 1;
  Creglage current(boron_);
  Creglage best(boron_);
  // The dialog takes state by reference: it goes in as the request for automatic acceptance and
  // comes back as 2, where a click on Accept gives 1.
  int state = kAutomaticAcceptance;
  TOptChargeShowResultsDlg dialog(nullptr, current, best, state, 1234.5, 56.7);
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(dialog.TimerInterval(), 50);
}

TEST_F(ChargeCombinationDialogsTest, ResultsDialogWaitsFiveSecondsOtherwise) {
  Creglage current(boron_);
  Creglage best(boron_);
  // The two settings must differ at the start, or IsSame could not tell whether Accept copied the
  // best one into the current one.
  best.SetChargeState(0, 4);
  int state = 0;
  TOptChargeShowResultsDlg dialog(nullptr, current, best, state, 1234.5, 56.7);
  dialog.show();
  EXPECT_EQ(dialog.TimerInterval(), 5000);
  EXPECT_TRUE(dialog.IsTimerRunning());
  EXPECT_TRUE(Enabled(dialog, kAcceptButton));
  EXPECT_EQ(dialog.Text(kCurrentChargeStates), "5+ 5+ ");
  EXPECT_EQ(dialog.Text(kBestChargeStates), "4+ 5+ ");
  // The rate of 1234.5 is shown with three significant digits.
  EXPECT_EQ(dialog.Text(kMaximumRateText), "1.23e+03");

  // Declining to turn the option on accepts nothing and stops the timer.
  channel_->QueueAnswer(kIdNo);
  ClickControl(dialog, kAcceptButton);
  EXPECT_FALSE(dialog.IsTimerRunning());
  EXPECT_EQ(state, 0);
  EXPECT_FALSE(current.IsSame(best));

  channel_->QueueAnswer(kIdYes);
  // Accept can be pressed again after the refusal although the timer has stopped. This time the
  // best setting is taken over, and the dialog stays open with the button disabled, unlike in the
  // automatic mode.
  ClickControl(dialog, kAcceptButton);
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(current.IsSame(best));
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_FALSE(Enabled(dialog, kAcceptButton));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ChargeCombinationDialogsTest, DialogsRender) {
  TCN2chargeDlg choose(nullptr, boron_, "Optimum charge state combination", 0, nullptr);
  choose.show();
  // Calculating first puts a combination and a filled list into the picture.
  ClickControl(choose, kCalculateButton);
  testing_support::SaveRenderings(choose, "optimum_charge_states");
  Creglage current(boron_);
  Creglage best(boron_);
  best.SetChargeState(1, 4);
  int state = 0;
  TOptChargeShowResultsDlg results(nullptr, current, best, state, 1234.5, 56.7);
  results.show();
  testing_support::SaveRenderings(results, "optimum_charge_results");
  EXPECT_FALSE(testing_support::Render(results, 2.0).isNull());
}

}  // namespace
}  // namespace zefa::ui
