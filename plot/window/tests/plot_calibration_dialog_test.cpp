// The plot-calibrations dialog on a curve window: axes without calibrations,
// what Cancel, Apply and OK leave in the plot, and its renderings.

#include "plot/window/plot_calibration_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "plot/window/plot_window_commands.h"
#include "plot/window/plot_window_dialogs.h"
#include "plot/window/tests/graph_fixture.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;

// Opens the calibration choice dialog on a curve window with one plot and checks which controls it
// enables and what closing it leaves in the plot. The fixture registers a scripted handler for the
// channel calibration dialog, which notes the title it gets, edits the calibration and answers OK
// without showing a window. A test sets calibrations on the plot first, then builds the dialog,
// presses controls by id and reads the plot back. The menu command is tested apart from the
// dialog, through the hook in PlotDialogs().
class PlotCalibrationDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is a member of the fixture, so Qt must not delete it when it closes.
    window_.setAttribute(Qt::WA_DeleteOnClose, false);
    window_.StopProgress();
    window_.CreatePlots(1, false);
    testing_support::FillCurvePlot(window_.Plot(0));
    RegisterCalibrationDialog(kChannelCalibrationDialog, [this](QWidget*, Calibration& c, const std::string& title) {
      titles_.push_back(title);
      // This edit gives the calibration the slope 2, where an untouched one has 1, so a test can
      // tell from Ach whether the edit arrived.
      c.SetChannelInput(2, 10);
      return kIdOk;
    });
  }
  void TearDown() override {
    // The registered handler captures this fixture and has to go before the fixture does.
    RegisterCalibrationDialog(kChannelCalibrationDialog, nullptr);
    QApplication::processEvents();
  }
  bool Enabled(Dialog& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isEnabled(); }

  // Declared before the window, so it is built first and destroyed last.
  testing_support::ScriptedUser user_;
  TGraph window_{nullptr, kPlotGridCurves, 0};
  std::vector<std::string> titles_;
};

TEST_F(PlotCalibrationDialogTest, APlotWithoutCalibrationsOffersNothing) {
  TPlotCalibrationChoiceDlg dialog(&window_, window_);
  dialog.show();
  for (int id : {kXCalibrationButton, kYCalibrationButton, kXPhysicalRadio, kXChannelsRadio, kYPhysicalRadio,
                 kYChannelsRadio})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  // OK must neither create a calibration nor take the labels off plot units.
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(window_.Plot(0).XCalibration(), nullptr);
  EXPECT_TRUE(window_.Plot(0).XInPlotUnits());
  EXPECT_TRUE(window_.Plot(0).YInPlotUnits());
}

TEST_F(PlotCalibrationDialogTest, EachAxisControlsFollowItsCalibration) {
  const Calibration ns("ns");
  window_.Plot(0).SetXCalibration(&ns);
  TPlotCalibrationChoiceDlg dialog(&window_, window_);
  dialog.show();
  for (int id : {kXCalibrationButton, kXPhysicalRadio, kXChannelsRadio}) EXPECT_TRUE(Enabled(dialog, id)) << id;
  for (int id : {kYCalibrationButton, kYPhysicalRadio, kYChannelsRadio}) EXPECT_FALSE(Enabled(dialog, id)) << id;
  for (int id : {int{kIdOk}, int{kIdCancel}, int{kCalibrationApply}}) EXPECT_TRUE(Enabled(dialog, id)) << id;
}

TEST_F(PlotCalibrationDialogTest, TheCommandTellsWhenThePlotHasNoCalibrations) {
  int opened = 0;
  const PlotWindowDialogs saved = PlotDialogs();
  // Counts the openings without showing a dialog. The command should get here once an axis has a
  // calibration, and until then give a message.
  PlotDialogs().calibrations = [&opened](TGraph&) { ++opened; };
  window_.Command(kCmCalibrations);
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Calibrations");
  EXPECT_NE(user_.Channel().Messages()[0].text.find("no channel calibrations"), std::string::npos);

  const Calibration mev("MeV");
  window_.Plot(0).SetYCalibration(&mev);
  window_.Command(kCmCalibrations);
  EXPECT_EQ(opened, 1);
  // Still the one message from the first command: the second opened the dialog silently.
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);
  PlotDialogs() = saved;
}

TEST_F(PlotCalibrationDialogTest, OnlyApplyAndOkReachThePlot) {
  struct Case {
    const char* name;
    std::vector<int> presses;  // after "X calibration" and "Channels" of x
    double slope;
    bool xPhysical;
  } cases[] = {
      {"cancel", {kIdCancel}, 1, true},
      {"apply, cancel", {kCalibrationApply, kIdCancel}, 2, false},
      {"ok", {kIdOk}, 2, false},
  };
  for (const Case& c : cases) {
    const Calibration ns("ns");
    // The plot keeps what the previous case applied, so calibrations and label units are set
    // afresh for every case.
    window_.Plot(0).SetXCalibration(&ns);
    window_.Plot(0).SetYCalibration(&ns);
    window_.Plot(0).SetLabelsInPlotUnits(true, true);
    TPlotCalibrationChoiceDlg dialog(&window_, window_);
    dialog.show();
    EXPECT_TRUE(Enabled(dialog, kXPhysicalRadio)) << c.name;
    ClickControl(dialog, kXCalibrationButton);
    ClickControl(dialog, kXChannelsRadio);
    for (int id : c.presses) ClickControl(dialog, id);
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_DOUBLE_EQ(window_.Plot(0).XCalibration()->Ach, c.slope) << c.name;
    // Both axes were given the same object, so slope 1 here beside 2 on x shows that editing x
    // leaves y alone.
    EXPECT_DOUBLE_EQ(window_.Plot(0).YCalibration()->Ach, 1) << c.name;
    EXPECT_EQ(window_.Plot(0).XInPlotUnits(), c.xPhysical) << c.name;
    EXPECT_TRUE(window_.Plot(0).YInPlotUnits()) << c.name;
  }
  // The handler runs once per case, the cancelled one included, which makes three titles.
  EXPECT_EQ(titles_, std::vector<std::string>(3, "Energy (MeV/u)"));
}

TEST_F(PlotCalibrationDialogTest, RendersUnclipped) {
  const Calibration ns("ns");
  window_.Plot(0).SetXCalibration(&ns);
  TPlotCalibrationChoiceDlg dialog(&window_, window_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "plot_calibrations");
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
}

}  // namespace
}  // namespace zefa::ui
