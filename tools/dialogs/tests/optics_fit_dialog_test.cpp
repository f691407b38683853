// The optics fit dialog on a point-to-point line: lists and texts at set-up,
// FIT opening its log window and enabling Restore, Restore and an unwritable
// log disabling it again, a line without varied settings refused, the
// iteration limit following the settings dialog, a fit without its buffer or
// broken by Escape, and the lists after the beam and optics editors.

#include "tools/dialogs/optics_fit_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QTimer>
#include <memory>

#include "beamline/drift_block.h"
#include "beamline/fit_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/nucleus_target/beam_vector_dialog.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"
#include "tools/dialogs/levmar_settings_dialog.h"
#include "tools/fitting/fit_settings.h"
#include "tools/fitting/optics_fit.h"
#include "views/list_win.h"
#include "views/screen_size.h"

namespace zefa::ui {
namespace {

using testing::BlockKindTest;
using testing::FixedMomentumDipole;
using testing_support::ClickControl;
using testing_support::TypeInto;

// The fit works on globals: the solver settings, the results folder, the user channel and
// gOpticsFit. SetUp gives the first three known values and TearDown puts them back, so no test
// depends on another's settings or log files.
class OpticsFitDialogTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    savedSettings_ = gLevmarSettings;
    savedFolder_ = gFitResultsFolder;
    gLevmarSettings.opts = kDefaultLevmarOptions;
    gLevmarSettings.itmax = 1000;
    gFitResultsFolder = folder_.Path();
    // InstallUserChannel hands back the channel in use until now, which is kept here and installed
    // again in TearDown.
    savedChannel_ = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  }
  void TearDown() override {
    // gOpticsFit outlives the test, so its lists are freed and its allocation function is put
    // back, which one test replaces with a failing one. The base class comes last, in the reverse
    // order of SetUp.
    gOpticsFit.FreeFitLists();
    gOpticsFit.allocateWork = AllocateLevmarWork;
    InstallUserChannel(std::move(savedChannel_));
    gFitResultsFolder = savedFolder_;
    gLevmarSettings = savedSettings_;
    BlockKindTest::TearDown();
  }
  // Drift 2 m, a varied quadrupole 0.5 m, drift 2 m, Fit R12 = 0.
  static BLOCK_Drift* PointToPointLine(bool varied) {
    new FixedMomentumDipole(3000);
    AddDrift(2);
    auto* quad = static_cast<BLOCK_Drift*>(Add(kDriftBlock, "Q1"));
    quad->SetDriftType(kMagneticMultipole);
    quad->SetEffectiveLengthMode(kKeepLength);
    quad->SetLength(0.5);
    quad->UpdateEffectiveLength();
    quad->SetCalculateAuto(kKeepField);
    // Both arguments are worked out before SetQuadrupole runs, so the aperture and main field are
    // those the block has after the calls above.
    quad->SetQuadrupole(5, 1.5 * quad->QuadrupoleAperture() * quad->MainField() / 10);
    // The one difference between the two lines: without the flag the constraint stays but there is
    // no parameter to vary.
    quad->FieldFit().use = varied ? 1 : 0;
    AddDrift(2);
    auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock, "F1"));
    fit->constraint = 1;
    fit->operand = 0;
    fit->value = 0;
    fit->precision = 1e-6;
    // Runs once the line is complete, so the optics include the fit block and the quadrupole's
    // final field.
    RecalculateOptics();
    return quad;
  }
  static bool Enabled(const Dialog& dialog, int id) { return dialog.Control<QWidget>(id)->isEnabled(); }
  // isHidden tells whether the control itself was hidden, whereas isVisible would also depend on
  // its window being shown.
  static bool Shown(const Dialog& dialog, int id) { return !dialog.Control<QWidget>(id)->isHidden(); }

  testing::TempFolder folder_;
  int refreshes_ = 0;

 private:
  LevmarSettings savedSettings_;
  std::string savedFolder_;
  std::unique_ptr<UserChannel> savedChannel_;
};

TEST_F(OpticsFitDialogTest, OpensWithTheListsAndRestoreDisabled) {
  PointToPointLine(true);
  TOpticsFitDlg dialog(nullptr, "", [this] { ++refreshes_; });
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Optics fit");
  EXPECT_EQ(gOpticsFit.ParameterCount(), 1);
  EXPECT_EQ(dialog.Control<QWidget>(kOpticsFitConstraintList)->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // An empty document path gives the name noname.fit, and the log goes to gFitResultsFolder.
  EXPECT_EQ(dialog.Text(kOpticsFitLogName), "noname.fit");
  EXPECT_EQ(dialog.LogPath(), folder_.Path() + "/noname.fit");
  EXPECT_EQ(dialog.Text(kOpticsFitIterations), "1000");
  EXPECT_TRUE(Enabled(dialog, kOpticsFitRun));
  EXPECT_TRUE(Enabled(dialog, kOpticsFitShowInitial));
  EXPECT_FALSE(Enabled(dialog, kOpticsFitRestore));
  EXPECT_FALSE(Shown(dialog, kOpticsFitNotReady));
  testing_support::SaveRenderings(dialog, "optics_fit");
}

TEST_F(OpticsFitDialogTest, FitShowsItsLogAndRestoreGoesBack) {
  PointToPointLine(true);
  TOpticsFitDlg dialog(nullptr, "/home/user/data/run7.zefa", [this] { ++refreshes_; });
  dialog.show();
  // Only the document's base name is used: /home/user/data/run7.zefa gives run7.fit.
  ASSERT_EQ(dialog.Text(kOpticsFitLogName), "run7.fit");
  ClickControl(dialog, kOpticsFitRun);
  EXPECT_GE(gOpticsFit.Result(), 0);
  EXPECT_TRUE(Enabled(dialog, kOpticsFitRestore));
  EXPECT_EQ(refreshes_, 1);
  const auto windows = dialog.findChildren<TListWin*>();
  ASSERT_EQ(windows.size(), 1);
  const Size screen = ScreenSize();
  // The division comes first and drops the remainder. On a screen of 1920 by 1080 the units are
  // 192 and 77, so the window stands at 576, 77 and measures 960 by 924; multiplying first would
  // give a height of 925.
  const QRect expected(3 * (screen.cx / 10), screen.cy / 14, 5 * (screen.cx / 10), 12 * (screen.cy / 14));
  EXPECT_EQ(windows[0]->geometry(), expected);

  ClickControl(dialog, kOpticsFitRestore);
  // Restore leaves -777 as the result, which sets this state apart from a finished fit with its
  // result of 0 or more.
  EXPECT_EQ(gOpticsFit.Result(), -777);
  EXPECT_FALSE(Enabled(dialog, kOpticsFitRestore));

  // Fits again so that there is something to restore when the second window tries a log it cannot
  // write.
  ClickControl(dialog, kOpticsFitRun);
  ASSERT_TRUE(Enabled(dialog, kOpticsFitRestore));
  // This folder is never created, so the log cannot be opened. The result is then -2, Restore is
  // disabled and no log window appears.
  gFitResultsFolder = folder_.Path() + "/missing";
  TOpticsFitDlg unwritable(nullptr, "", {});
  unwritable.show();
  ClickControl(unwritable, kOpticsFitShowInitial);
  EXPECT_EQ(gOpticsFit.Result(), -2);
  EXPECT_FALSE(Enabled(unwritable, kOpticsFitRestore));
  EXPECT_TRUE(unwritable.findChildren<TListWin*>().empty());
}

TEST_F(OpticsFitDialogTest, ConstraintsWithoutVariedSettingsCannotBeFitted) {
  PointToPointLine(false);
  TOpticsFitDlg dialog(nullptr, "", {});
  dialog.show();
  // The constraint is listed, so the missing parameter alone disables both buttons and brings up
  // the notice.
  EXPECT_EQ(gOpticsFit.ConstraintCount(), 1);
  EXPECT_FALSE(Enabled(dialog, kOpticsFitRun));
  EXPECT_FALSE(Enabled(dialog, kOpticsFitShowInitial));
  EXPECT_TRUE(Shown(dialog, kOpticsFitNotReady));
  ClickControl(dialog, kOpticsFitRun);
  EXPECT_TRUE(dialog.findChildren<TListWin*>().empty());
}

TEST_F(OpticsFitDialogTest, IterationLimitFollowsTheSettingsDialog) {
  PointToPointLine(true);
  TOpticsFitDlg dialog(nullptr, "", {});
  dialog.show();
  // The settings dialog is modal and the click below returns only after it closes. The timer is
  // therefore set first; it fires in the dialog's own event loop and finds it as the active modal
  // widget.
  QTimer::singleShot(0, [] {
    auto* settings = qobject_cast<TOpticFitSettingsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(settings, nullptr);
    TypeInto(*settings, kLevmarIterationsEdit, "25");
    ClickControl(*settings, kIdOk);
  });
  ClickControl(dialog, kOpticsFitOptions);
  EXPECT_EQ(gLevmarSettings.itmax, 25);
  EXPECT_EQ(dialog.Text(kOpticsFitIterations), "25");
}

TEST_F(OpticsFitDialogTest, AFitWithoutTheSolversBufferOpensNoWindow) {
  PointToPointLine(true);
  // This is the log name of a window without a document. The old text must still be there
  // afterwards, which shows that the buffer is requested before the log is opened for writing.
  folder_.Write("noname.fit", "an old log\n");
  gOpticsFit.allocateWork = [](int, int, std::vector<double>&) { return false; };
  TOpticsFitDlg dialog(nullptr, "", {});
  dialog.show();
  ClickControl(dialog, kOpticsFitRun);
  EXPECT_EQ(gOpticsFit.Result(), kOpticsFitNoWorkspace);
  EXPECT_TRUE(dialog.findChildren<TListWin*>().empty());
  EXPECT_FALSE(Enabled(dialog, kOpticsFitRestore));
  EXPECT_EQ(folder_.Read("noname.fit"), "an old log\n");
}

TEST_F(OpticsFitDialogTest, EscapeBreaksTheFitWithTheBestValuesInTheBlocks) {
  BLOCK_Drift* quad = PointToPointLine(true);
  gLevmarSettings.opts = {1e-3, 0, 0, 0, 1e-6};  // no threshold ends the run early
  TOpticsFitDlg dialog(nullptr, "", {});
  dialog.show();
  // Queued before the click because the fit runs to its end within it. The cast relies on the
  // recording channel installed in SetUp.
  static_cast<RecordingUserChannel&>(User()).QueueEscapes(1);
  ClickControl(dialog, kOpticsFitRun);
  // The text stops before the iteration count, which is left open.
  EXPECT_NE(folder_.Read("noname.fit").find("Termination reason: USER BREAK after "), std::string::npos);
  // After the break the block's field equals gates[1] of its fit settings, and closing with Exit
  // must not change that.
  EXPECT_EQ(quad->QuadrupoleField(), quad->FieldFit().gates[1]);
  EXPECT_EQ(dialog.findChildren<TListWin*>().size(), 1);
  ClickControl(dialog, kOpticsFitExit);
  EXPECT_EQ(quad->QuadrupoleField(), quad->FieldFit().gates[1]);  // Exit keeps the fitted field
}

TEST_F(OpticsFitDialogTest, CancelledBeamEditorKeepsTheListsAndTheOpticsEditorRebuildsThem) {
  BLOCK_Drift* quad = PointToPointLine(true);
  TOpticsFitDlg dialog(nullptr, "", {});
  dialog.show();
  auto* parameters = dialog.Control<QListWidget>(kOpticsFitParameterList);
  ASSERT_EQ(parameters->count(), 1);
  // Clearing the flag behind the window's back makes a rebuild visible: the list keeps its one row
  // until it is built again and then has none.
  quad->FieldFit().use = 0;  // a rebuild would list no parameter
  testing_support::WhenModalShows<TBeamOptimumDlg>([](TBeamOptimumDlg& beam) { ClickControl(beam, kIdCancel); });
  ClickControl(dialog, kOpticsFitBeamSigmaEdit);
  EXPECT_EQ(parameters->count(), 1);
  EXPECT_TRUE(Enabled(dialog, kOpticsFitRun));
  // This editor is cancelled too, yet the lists are rebuilt after it, unlike after the beam
  // editor.
  testing_support::WhenModalShows<TSetupQuadDlg>([](TSetupQuadDlg& optics) { ClickControl(optics, kIdCancel); });
  ClickControl(dialog, kOpticsFitOpticsSettings);
  EXPECT_EQ(parameters->count(), 0);
  EXPECT_FALSE(Enabled(dialog, kOpticsFitRun));
}

}  // namespace
}  // namespace zefa::ui
