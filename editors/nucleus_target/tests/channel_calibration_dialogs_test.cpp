/*
 * Checks the linear calibration between channels and physical values, edited directly as slope and
 * offset or derived from two points in a second dialog. Both dialogs run modally, so each test
 * queues a handler that acts once the dialog is up and then starts it with Execute. The points
 * dialog feeds the calibration dialog, and only OK there writes to the caller's Calibration. The
 * fixture's scripted user collects the messages shown on refusal.
 */
#include "editors/nucleus_target/channel_calibration_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

class ChannelCalibrationTest : public ::testing::Test {
 protected:
  // Enters the two points in the points dialog and presses the button.
  static void EnterPoints(TInputDataDlg& points, const char* v1, const char* ch1, const char* v2, const char* ch2,
                          int button) {
    TypeInto(points, kCalibrationValue1, v1);
    TypeInto(points, kCalibrationChannel1, ch1);
    TypeInto(points, kCalibrationValue2, v2);
    TypeInto(points, kCalibrationChannel2, ch2);
    ClickControl(points, button);
  }
  // A row that can't be typed into is recognised by its read-only edit.
  static bool ReadOnly(QWidget& dialog, int id) { return FindControl<QLineEdit>(dialog, id)->isReadOnly(); }

  testing_support::ScriptedUser user_;
  Calibration calibration_{"MeV"};
};

TEST_F(ChannelCalibrationTest, TwoPointsGiveBothDirectionsAndOkStoresThem) {
  std::string shown[4];
  // Handlers must be in place before the call that blocks: this one before Execute, and the inner
  // one before the click that opens the points dialog.
  WhenModalShows<TChannelCalibrationDlg>([&](TChannelCalibrationDlg& dialog) {
    WhenModalShows<TInputDataDlg>([](TInputDataDlg& points) { EnterPoints(points, "0", "0", "10", "100", kIdOk); });
    ClickControl(dialog, kCalibrationInputPoints);
    int k = 0;
    // The texts are copied out while the dialog is open, as it no longer exists when they are
    // compared.
    for (int id : {kCalibrationAch, kCalibrationBch, kCalibrationAv, kCalibrationBv}) shown[k++] = dialog.Text(id);
    ClickControl(dialog, kIdOk);
  });
  EXPECT_EQ(TChannelCalibrationDlg(nullptr, calibration_, "Energy loss").Execute(), kIdOk);
  // The points (0, channel 0) and (10, channel 100) give 10 / 100 = 0.1 per channel and, the other
  // way, 100 / 10 = 10 channels per unit. Both lines pass through the origin, so the offsets are
  // 0.
  EXPECT_EQ(shown[0], "0.1");
  EXPECT_EQ(shown[1], "0");
  EXPECT_EQ(shown[2], "10");
  EXPECT_EQ(shown[3], "0");
  EXPECT_DOUBLE_EQ(calibration_.Ach, 0.1);
  EXPECT_DOUBLE_EQ(calibration_.Bch, 0);
  EXPECT_DOUBLE_EQ(calibration_.Av, 10);
  EXPECT_DOUBLE_EQ(calibration_.Bv, 0);
  // Points leave the calibration in the mode of the channel row, the same value that selecting
  // that row gives.
  EXPECT_EQ(calibration_.inputMode, 1);
}

TEST_F(ChannelCalibrationTest, EqualChannelsOrValuesAreRefusedAndStoreNothing) {
  // The first pair has both points on channel 0, the second has both at value 0. Either way one of
  // the two slopes would need a division by zero.
  for (const auto& [v2, ch2] : {std::pair{"10", "0"}, std::pair{"0", "100"}}) {
    user_.Channel().Clear();
    bool open = false;
    // The init-captures are needed because C++17 does not let a lambda capture structured bindings
    // directly.
    WhenModalShows<TInputDataDlg>([&, v2 = v2, ch2 = ch2](TInputDataDlg& points) {
      EnterPoints(points, "0", "0", v2, ch2, kIdOk);
      open = points.isVisible();
    });
    EXPECT_NE(TInputDataDlg(nullptr, calibration_).Execute(), kIdOk);
    EXPECT_TRUE(open);
    ASSERT_EQ(user_.Channel().Messages().size(), 1u);
    EXPECT_EQ(user_.Channel().Messages()[0].text, "Error!");
    EXPECT_EQ(user_.Channel().Messages()[0].caption, "Check cells!");
    // The slope still has its starting value of 1, so the refused points left no trace.
    EXPECT_DOUBLE_EQ(calibration_.Ach, 1);
  }
}

// A slope of 0 has no inverse, so it is replaced by 1e-20 and the other direction shows 1 / 1e-20
// = 1e+20 instead of dividing by zero. Both rows are tried, as either can be the one typed into.
TEST_F(ChannelCalibrationTest, ASlopeOfZeroIsTinyAndTheOtherRowShowsItsInverse) {
  struct Case {
    int row, slopeCell, otherSlopeCell;
    int mode;
    // A pointer to member lets the same loop check whichever slope the row stores.
    double Calibration::*slope;
  } cases[] = {{kCalibrationChannelRow, kCalibrationAch, kCalibrationAv, 1, &Calibration::Ach},
               {kCalibrationValueRow, kCalibrationAv, kCalibrationAch, 0, &Calibration::Av}};
  for (const Case& c : cases) {
    std::string inverse;
    bool otherRowReadOnly = false;
    WhenModalShows<TChannelCalibrationDlg>([&](TChannelCalibrationDlg& dialog) {
      // Selecting a row makes it the input and locks the other, so this has to come before the
      // typing.
      FindControl<QAbstractButton>(dialog, c.row)->click();
      otherRowReadOnly = ReadOnly(dialog, c.otherSlopeCell);
      TypeInto(dialog, c.slopeCell, "0");
      inverse = dialog.Text(c.otherSlopeCell);
      ClickControl(dialog, kIdOk);
    });
    TChannelCalibrationDlg(nullptr, calibration_, "Energy loss").Execute();
    EXPECT_TRUE(otherRowReadOnly) << c.row;
    EXPECT_EQ(inverse, "1e+20") << c.row;
    EXPECT_EQ(calibration_.inputMode, c.mode);
    EXPECT_DOUBLE_EQ(calibration_.*c.slope, 1e-20) << c.row;
  }
}

TEST_F(ChannelCalibrationTest, CancelLeavesTheCallersCalibration) {
  // Values unlike the defaults and unlike the points' result, so that either a reset or a leaked
  // edit would be noticed.
  calibration_.SetChannelInput(2, 1);
  std::string caption;
  WhenModalShows<TChannelCalibrationDlg>([&](TChannelCalibrationDlg& dialog) {
    caption = dialog.windowTitle().toStdString();
    // These points are accepted with OK, but only into the outer dialog's working copy; its own
    // Cancel must still throw them away.
    WhenModalShows<TInputDataDlg>([](TInputDataDlg& points) { EnterPoints(points, "0", "0", "10", "100", kIdOk); });
    ClickControl(dialog, kCalibrationInputPoints);
    TypeInto(dialog, kCalibrationQuantity, "keV");
    testing_support::SaveRenderings(dialog, "channel_calibration");
    ClickControl(dialog, kIdCancel);
  });
  EXPECT_EQ(TChannelCalibrationDlg(nullptr, calibration_, "Energy loss").Execute(), kIdCancel);
  EXPECT_EQ(caption, "Energy loss calibration: Channels <-> Physical values)");
  EXPECT_DOUBLE_EQ(calibration_.Ach, 2);
  EXPECT_DOUBLE_EQ(calibration_.Bch, 1);
  EXPECT_EQ(calibration_.quantity, "MeV");
}

TEST_F(ChannelCalibrationTest, ThePointsDialogLooksTidy) {
  TInputDataDlg points(nullptr, calibration_);
  // Shown without Execute, so no handler is needed and the test keeps control while the picture is
  // taken.
  points.show();
  testing_support::SaveRenderings(points, "calibration_points");
  EXPECT_EQ(points.Text(kCalibrationPointsQuantity), "MeV");
}

}  // namespace
}  // namespace zefa::ui
