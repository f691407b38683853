/*
 * Tests the two modal dialogs that ask how far down a calculation should go, first directly and
 * then through the user channel that the cross section code calls. An answer can come from a
 * scripted act, from a timer, from an earlier answer of the same series or from an unattended run.
 * Results travel partly by return value and partly through globals such as gAbrasionAblationLastZ
 * and gAbortCalculation, which is why TearDown resets so many of them. The timer delay is set very
 * long by default, so a dialog without an act must be ended by the mechanism under test.
 */
#include "editors/fission/range_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "deexcitation/evaporation_run.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/tests/press.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "platform/ui/qt_user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::Press;
using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// A delay no test waits for: the timer answers only where a test shortens it.
constexpr int kNeverMs = 600'000;

// Both dialogs work on the nucleus Z 50, N 82 with a beam of Z 92, N 146. The user cross sections
// go to store_, which is new for each test, so a value typed in one test can't answer another.
class RangeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    gOptions->MainMechanism = kProjectileFragmentation;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gUserCrossSections = &store_;
    gRangeAnswerDelayMs = kNeverMs;
    FreeAbrasionAblationRuns();
  }
  void TearDown() override {
    *gOptions = savedOptions_;
    gProjectile = nullptr;
    gSelectedNucleus = nullptr;
    gUserCrossSections = nullptr;
    // These globals get fixed values rather than saved ones. A test that changes a further global
    // has to add it here, or the change leaks into the tests that follow.
    gRangeAnswerDelayMs = 5000;
    gAbrasionAblationRangeMode = 1;
    gAbrasionAblationDefaultLastZ = 130;
    gAbrasionAblationLastZ = 1;
    gAbortCalculation = 0;
    gUnattendedRun = 0;
    gCrossSectionDialogOpen = 0;
  }
  // Runs the secondary-reaction range dialog on the nucleus with the act done once it shows.
  static int RunRegion(Celement& nucleus, std::function<void(TLastZ_SR_Dlg&)> act = nullptr) {
    // Registered before Execute, which blocks until the dialog closes. Without an act, something
    // else must close it: the timer or an answer already given for the series.
    if (act) WhenModalShows<TLastZ_SR_Dlg>(std::move(act));
    return TLastZ_SR_Dlg(nullptr, nucleus).Execute();
  }
  static int RunCascade(int& mechanism, std::function<void(TLastZDlg&)> act = nullptr) {
    if (act) WhenModalShows<TLastZDlg>(std::move(act));
    // The last Z isn't returned but left in gAbrasionAblationLastZ; the return value tells only
    // which button ended the dialog.
    return TLastZDlg(nullptr, Celement(50, 82), &mechanism).Execute();
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  Cproj beam_{92, 146, 92, 1000, 1, 0};
  Creglage selected_{50, 82};
  CSfile store_;

 private:
  ProgramOptions savedOptions_;
};

TEST_F(RangeDialogTest, SecondaryRangeProposesTheNucleusAndGivesTheRegionOfTheChoice) {
  // The dialog writes its answer into the nucleus it was given. From Z 50, N 82, a typed 40 gives
  // (40, 82) for the plain lower Z and (40, 0) for the left-most isotope, while the choice of all
  // nuclei gives (1, 0).
  struct Case {
    int radio;  // 0: the choice it opens with
    const char* typedZ;
    int Z, N;
  } cases[] = {
      {0, nullptr, 50, 82},
      {kRangeDownToZ, "40", 40, 82},
      {kRangeLeftMostIsotope, "40", 40, 0},
      {kRangeAllNuclei, nullptr, 1, 0},
  };
  for (const Case& c : cases) {
    // A new nucleus for each case, since the previous one was overwritten by the answer and would
    // change what the dialog proposes.
    Celement nucleus(50, 82);
    std::string shownZ, shownN;
    const int result = RunRegion(nucleus, [&](TLastZ_SR_Dlg& dialog) {
      shownZ = dialog.Text(kRangeZCell);
      shownN = dialog.Text(kRangeNText);
      if (c.radio != 0) Press(dialog, c.radio);
      if (c.typedZ != nullptr) TypeInto(dialog, kRangeZCell, c.typedZ);
      ClickControl(dialog, kRangeCalculate);
    });
    EXPECT_EQ(shownZ, "50");
    EXPECT_EQ(shownN, "82");
    EXPECT_EQ(result, kIdOk) << c.radio;
    EXPECT_EQ(nucleus.GetZ(), c.Z) << c.radio;
    EXPECT_EQ(nucleus.GetN(), c.N) << c.radio;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RangeDialogTest, AnIllegalZIsReportedAndTheDialogStaysOpen) {
  // One value below the lowest Z of 1 and one just above the beam's Z of 92.
  for (const char* typed : {"0", "93"}) {
    user_.Channel().Clear();
    Celement nucleus(50, 82);
    bool open = false;
    RunRegion(nucleus, [&](TLastZ_SR_Dlg& dialog) {
      TypeInto(dialog, kRangeZCell, typed);
      ClickControl(dialog, kRangeCalculate);
      // Read inside the act, while the dialog still exists; RunRegion destroys it before
      // returning.
      open = dialog.isVisible();
    });
    EXPECT_TRUE(open) << typed;
    ASSERT_EQ(Messages().size(), 1u) << typed;
    EXPECT_EQ(Messages()[0].text, "Illegal value has been input!");
    EXPECT_EQ(Messages()[0].caption, "Error!");
  }
}

TEST_F(RangeDialogTest, TheTimerAnswersAllNuclei) {
  // No act is given below, so only the timer can end these dialogs.
  gRangeAnswerDelayMs = 1;
  Celement nucleus(50, 82);
  EXPECT_EQ(RunRegion(nucleus), kIdOk);
  EXPECT_EQ(nucleus.GetZ(), 1);
  EXPECT_EQ(nucleus.GetN(), 0);
  int mechanism = 0;
  // A value other than 1, so that the check below proves the timer's answer was written.
  gAbrasionAblationLastZ = 40;
  EXPECT_EQ(RunCascade(mechanism), kIdOk);
  EXPECT_EQ(gAbrasionAblationLastZ, 1);
}

// The first question of a series answers the next ones; the next dialog closes at once.
TEST_F(RangeDialogTest, TheFirstAnswerOfASeriesAnswersTheOthers) {
  // Mode 2 marks the first question of a series. Calculate turns it into 3, and later dialogs then
  // return OK at once; Cancel turns it into 0 and sets the abort flag, and later dialogs return
  // Cancel.
  struct Case {
    int button;
    int modeAfter;
    int abortAfter;
    int nextResult;
  } cases[] = {{kRangeCalculate, 3, 0, kIdOk}, {kIdCancel, 0, 1, kIdCancel}};
  for (const Case& c : cases) {
    // Set again for each case, because the first one leaves mode 3 behind, which would answer the
    // second case's opening question.
    gAbrasionAblationRangeMode = 2;
    gAbortCalculation = 0;
    Celement first(50, 82);
    RunRegion(first, [&](TLastZ_SR_Dlg& dialog) {
      TypeInto(dialog, kRangeZCell, "40");
      ClickControl(dialog, c.button);
    });
    EXPECT_EQ(gAbrasionAblationRangeMode, c.modeAfter);
    EXPECT_EQ(gAbortCalculation, c.abortAfter);
    Celement next(45, 60);
    // There is no act and the timer is far off, so this returns only if the earlier answer closes
    // the dialog.
    EXPECT_EQ(RunRegion(next), c.nextResult);
    if (c.nextResult == kIdOk) {
      // The 40 typed for the first nucleus isn't carried over; the next one keeps its own Z.
      EXPECT_EQ(next.GetZ(), 45);
    }
    int mechanism = 0;
    EXPECT_EQ(RunCascade(mechanism), c.nextResult);
  }
}

// With the default last Z at 130 the dialog offers the nucleus's own Z, 50. After 40 has been
// typed, the second dialog offers 40 although the nucleus is the same.
TEST_F(RangeDialogTest, ATypedZIsTheLastZAndIsOfferedNextTime) {
  int mechanism = 0;
  std::string offered;
  EXPECT_EQ(RunCascade(mechanism,
                       [&](TLastZDlg& dialog) {
                         offered = dialog.Text(kRangeZCell);
                         TypeInto(dialog, kRangeZCell, "40");
                         ClickControl(dialog, kRangeCalculate);
                       }),
            kIdOk);
  EXPECT_EQ(offered, "50");
  EXPECT_EQ(gAbrasionAblationLastZ, 40);
  EXPECT_EQ(gAbrasionAblationDefaultLastZ, 40);
  RunCascade(mechanism, [&](TLastZDlg& dialog) {
    offered = dialog.Text(kRangeZCell);
    Press(dialog, kRangeAllNuclei);
    ClickControl(dialog, kRangeCalculate);
  });
  EXPECT_EQ(offered, "40");
  // Choosing all nuclei wins over the 40 still standing in the cell.
  EXPECT_EQ(gAbrasionAblationLastZ, 1);
  EXPECT_EQ(mechanism, 0);
}

TEST_F(RangeDialogTest, AnInvalidCrossSectionIsReportedAndTheDialogStaysOpen) {
  // A zero and a text that isn't a number are refused alike, with the same message and with the
  // mechanism left untouched.
  for (const char* typed : {"0", "abc"}) {
    user_.Channel().Clear();
    int mechanism = 0;
    bool open = false;
    RunCascade(mechanism, [&](TLastZDlg& dialog) {
      dialog.SetText(kRangeCrossSectionCell, typed);
      ClickControl(dialog, kRangeInputValue);
      open = dialog.isVisible();
    });
    EXPECT_TRUE(open) << typed;
    EXPECT_EQ(mechanism, 0);
    ASSERT_EQ(Messages().size(), 1u) << typed;
    EXPECT_EQ(Messages()[0].text, "Cross section\n\rinput value\n\ris invalid");
    EXPECT_EQ(Messages()[0].caption, "Attention!");
  }
}

TEST_F(RangeDialogTest, WhileTheCrossSectionDialogIsOpenNoValueCanBeTyped) {
  gCrossSectionDialogOpen = 1;
  int mechanism = 1;
  // Both start as true, so the test fails if the act never runs.
  bool cell = true, button = true;
  std::string label;
  RunCascade(mechanism, [&](TLastZDlg& dialog) {
    cell = testing_support::FindById(dialog, kRangeCrossSectionCell)->isEnabled();
    button = testing_support::FindById(dialog, kRangeInputValue)->isEnabled();
    label = dialog.Text(kRangeMechanismLabel);
    // Neither button of the dialog is pressed here and the timer is far off, so the act itself has
    // to end the dialog.
    dialog.reject();
  });
  EXPECT_FALSE(cell);
  EXPECT_FALSE(button);
  EXPECT_EQ(label, "Fusion -> Residual");
}

TEST_F(RangeDialogTest, BothDialogsLookTidy) {
  int mechanism = 0;
  TLastZDlg cascade(nullptr, Celement(50, 82), &mechanism);
  // Shown without Execute, so nothing blocks and no act is needed to close it.
  cascade.show();
  testing_support::SaveRenderings(cascade, "abrasion_ablation_range");
  Celement nucleus(50, 82);
  TLastZ_SR_Dlg region(nullptr, nucleus);
  region.show();
  testing_support::SaveRenderings(region, "secondary_reaction_range");
  EXPECT_FALSE(testing_support::Render(region).isNull());
}

// The GUI's channel asks the abrasion-ablation range in TLastZDlg.
class RangeChannelTest : public RangeDialogTest {
 protected:
  // The base SetUp comes first because it prepares the globals the dialog reads. The channel that
  // was installed before is kept in previous_, since TearDown has to hand it back before the base
  // fixture is taken down.
  void SetUp() override {
    RangeDialogTest::SetUp();
    auto channel = std::make_unique<QtUserChannel>();
    channel->SetRangeChooser(AskAbrasionAblationRange);
    previous_ = InstallUserChannel(std::move(channel));
  }
  void TearDown() override {
    InstallUserChannel(std::move(previous_));
    RangeDialogTest::TearDown();
  }

  std::unique_ptr<UserChannel> previous_;
};

TEST_F(RangeChannelTest, UnattendedAndTimedOutQuestionsAnswerAllNuclei) {
  // The long delay in the unattended case rules out the timer as the source of the answer; in the
  // attended case the timer fires after 1 ms.
  for (int unattended : {1, 0}) {
    gUnattendedRun = static_cast<uint8_t>(unattended);
    gRangeAnswerDelayMs = unattended != 0 ? kNeverMs : 1;
    const RangeAnswer answer = User().ChooseAbrasionAblationRange(50, 82, 0);
    EXPECT_EQ(answer.result, kIdOk) << unattended;
    EXPECT_EQ(answer.lastZ, 1) << unattended;
    EXPECT_EQ(answer.kind, 0) << unattended;
  }
}

TEST_F(RangeChannelTest, TypingAZStopsTheTimer) {
  // The steps come at 0 and 100 ms, on either side of the 20 ms delay. If typing didn't stop the
  // timer, the question would end with last Z 1 instead of 40.
  gRangeAnswerDelayMs = 20;
  // Typed at once; Calculate pressed well after the timer would have answered.
  const auto act = [](int ms, std::function<void(QWidget&)> step) {
    // The question below blocks the test, so both steps are queued first and run inside the
    // dialog's own event loop.
    QTimer::singleShot(ms, [step] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      step(*dialog);
    });
  };
  act(0, [](QWidget& dialog) { TypeInto(dialog, kRangeZCell, "40"); });
  act(100, [](QWidget& dialog) { ClickControl(dialog, kRangeCalculate); });
  const RangeAnswer answer = User().ChooseAbrasionAblationRange(50, 82, 0);
  EXPECT_EQ(answer.result, kIdOk);
  EXPECT_EQ(answer.lastZ, 40);
  EXPECT_EQ(gAbrasionAblationDefaultLastZ, 40);
}

TEST_F(RangeChannelTest, CancelGivesNoCrossSection) {
  WhenModalShows<TLastZDlg>([](TLastZDlg& dialog) { ClickControl(dialog, kIdCancel); });
  // Mass number 132 with Z 50 is the nucleus with N 82, and 238 with Z 92 is the fixture's beam.
  // Cancel gives zero, and the abort flag tells it from a calculated zero.
  EXPECT_EQ(AbrasionAblationCrossSection(132, 50, 238, 92, 9, 4), 0.0);
  EXPECT_EQ(gAbortCalculation, 1);
  EXPECT_EQ(gAbraAblaFragmentation, nullptr);
}

TEST_F(RangeChannelTest, ATypedCrossSectionIsTheUserValueOfTheNucleus) {
  // Cleared so that the 1 expected below can come only from storing the typed value.
  gOptions->CrossSectionFitFile = 0;
  WhenModalShows<TLastZDlg>([](TLastZDlg& dialog) {
    TypeInto(dialog, kRangeCrossSectionCell, "12.5");
    ClickControl(dialog, kRangeInputValue);
  });
  EXPECT_DOUBLE_EQ(AbrasionAblationCrossSection(132, 50, 238, 92, 9, 4), 12.5);
  EXPECT_DOUBLE_EQ(store_.FindCrossSection(Celement(50, 82), kProjectileFragmentation), 12.5);
  EXPECT_EQ(gOptions->CrossSectionFitFile, 1);
  // The abort flag is set even though a usable value was returned, so it doesn't by itself mean
  // that there is no cross section.
  EXPECT_EQ(gAbortCalculation, 1);
  // A typed value within a series ends the series: the mode goes to 0, not to 3 as after
  // Calculate, and the answer's kind is -1.
  gAbrasionAblationRangeMode = 2;
  WhenModalShows<TLastZDlg>([](TLastZDlg& dialog) {
    TypeInto(dialog, kRangeCrossSectionCell, "3");
    ClickControl(dialog, kRangeInputValue);
  });
  // The first part of the test left this at 1.
  gAbortCalculation = 0;
  const RangeAnswer answer = User().ChooseAbrasionAblationRange(50, 82, 0);
  EXPECT_EQ(answer.kind, -1);
  EXPECT_EQ(gAbrasionAblationRangeMode, 0);
}

}  // namespace
}  // namespace zefa::ui
