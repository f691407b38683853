// Rates with secondary reactions from the started program: the one-nucleus and
// area calculations ask the region of the missing secondary-reaction data in
// its range dialog, which answers by itself or is cancelled.

#include <gtest/gtest.h>

#include <functional>

#include "app/tests/program_fixture.h"
#include "editors/fission/range_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/result_registry.h"
#include "foundation/escape_poll.h"
#include "platform/ui/command_ids.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Accepts the next choose-nucleus dialog with the nucleus typed (Z 0: as it
// opens), then runs `next` for the dialog after it.
void AnswerChooser(int Z, int A, std::function<void()> next) {
  WhenModalShows<ui::TCNSDlg>([Z, A, next](ui::TCNSDlg& dialog) {
    if (Z > 0) {
      TypeInto(dialog, ui::kProtonEdit, QString::number(Z));
      TypeInto(dialog, ui::kMassEdit, QString::number(A));
    }
    next();
    ClickControl(dialog, kIdOk);
  });
}

class SecondaryReactionRangeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    gUseSecondaryReactions = 1;
    ClearResults();
  }
  void TearDown() override {
    gUseSecondaryReactions = savedSecondary_;
    ui::gRangeAnswerDelayMs = 5000;
    ProgramTest::TearDown();
  }
  // Runs the command on 40P (the area: from the setting fragment 42S down to
  // it) with the range dialog answered by `answer`, or by its timer when there
  // is none (without the dialog there is no answer and no rate).
  void RunOn40P(int command, const std::function<void(ui::TLastZ_SR_Dlg&)>& answer = nullptr) {
    const auto onRange = [answer] {
      if (answer) WhenModalShows<ui::TLastZ_SR_Dlg>(answer);
    };
    if (command == kCmTransmissionArea)
      AnswerChooser(0, 0, [onRange] { AnswerChooser(15, 40, onRange); });
    else
      AnswerChooser(15, 40, onRange);
    EXPECT_TRUE(Window().Command(command));
    for (const auto& message : Channel().Messages())
      EXPECT_EQ(message.text.find("not available yet"), std::string::npos) << message.text;
  }

  int savedSecondary_ = gUseSecondaryReactions;
};

TEST_F(SecondaryReactionRangeTest, TheTimerAnswersTheRangeAndTheRatesAreCalculated) {
  ui::gRangeAnswerDelayMs = 1;
  for (int command : {kCmOneNucleus, kCmTransmissionArea}) {
    ClearResults();
    RunOn40P(command);
    EXPECT_GE(gLastResultIndex, 0) << command;
    EXPECT_EQ(gAbortCalculation, 0);
  }
}

TEST_F(SecondaryReactionRangeTest, CancelEndsWithoutRates) {
  for (int command : {kCmOneNucleus, kCmTransmissionArea}) {
    ClearResults();
    bool shown = false;
    RunOn40P(command, [&shown](ui::TLastZ_SR_Dlg& dialog) {
      shown = true;
      ClickControl(dialog, kIdCancel);
    });
    EXPECT_TRUE(shown) << command;
    EXPECT_EQ(gLastResultIndex, -1) << command;
    EXPECT_EQ(gAbortCalculation, 0);
  }
}

}  // namespace
}  // namespace zefa
