// The batch dialog on the default experiment: its set-up from the settings,
// the single run and the counted beam list, what "Calculate" and Cancel hand
// back, and the corner buttons through the main window's command 209.

#include "app/batch_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <vector>

#include "editors/mechanisms/target_optimization_dialog.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// The corner buttons and the first of the rectangle's statics.
constexpr int kCornerControls[] = {kBatchFirstCorner, kBatchFirstCorner + 1, kBatchMinZText};

// Sets up the state the dialog reads outside its arguments: the batch folder and file names and
// the main window target. The tests check the dialog through its controls, and its outcome through
// settings_ and brho_.
class BatchDialogTest : public ::testing::Test {
 protected:
  // The initializer list saves the three globals before the body overwrites them; the order
  // matters, since the destructor puts back what was copied here.
  BatchDialogTest()
      : experiment_(1), folder_(gBatchResultsFolder), file_(gBatchFile), list_(gBeamListFile) {
    gBatchResultsFolder = files_.Path();
    gBatchFile = "batch_file.txt";
    gBeamListFile = "BeamListFile.batch";
    // The corners come first, as Z 40, N 70, Z 50, N 80, then the six option flags 0 1 0 1 1 0 in
    // check box order. The last two are beamCount 0 and currentBeam 1, which opens the dialog on
    // the single run.
    settings_ = BatchSettings{40, 70, 50, 80, 0, 1, 0, 1, 1, 0, 0, 1};
    gMainWindowTarget = &mainWindow_;
  }
  // The target is cleared while mainWindow_ still exists, because members are destroyed only after
  // this body has run.
  ~BatchDialogTest() override {
    gMainWindowTarget = nullptr;
    gBatchResultsFolder = folder_;
    gBatchFile = file_;
    gBeamListFile = list_;
  }
  // The dialog writes its answers into settings_ and brho_, so tests read those after the closing
  // click. Global names, the list file and changed settings must be in place before this call.
  std::unique_ptr<TBatchFileDlg> Open() {
    auto dialog = std::make_unique<TBatchFileDlg>(nullptr, settings_, brho_);
    dialog->show();
    return dialog;
  }
  // The name has to equal the gBeamListFile set in the constructor, or the dialog finds no list.
  void WriteList(const std::string& text) { files_.Write("BeamListFile.batch", text); }

  DefaultExperiment experiment_;
  testing::TempFolder files_;
  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  BatchSettings settings_;
  double brho_ = 10.0;

 private:
  std::string folder_;
  std::string file_;
  std::string list_;
};

TEST_F(BatchDialogTest, TheSingleRunShowsTheResultFileAndHandsOneRun) {
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(kBatchBrhoLimitEdit), "10");
  EXPECT_EQ(dialog->Text(kBatchFileText), "\"batch_file.txt\"");
  EXPECT_EQ(dialog->Text(kBatchFileLabel), "Result file");
  for (int id : kCornerControls)
    EXPECT_TRUE(FindById(*dialog, id)->isEnabled()) << id;
  // Corners (Z 40, N 70) and (Z 50, N 80).
  const char* limits[] = {"40", "70", "50", "80"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dialog->Text(kBatchMinZText + k), limits[k]);
  const bool checked[] = {false, true, false, true, true, false};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(dialog->IsChecked(kBatchFirstOption + k), checked[k]) << k;
  // The sixth flag, the Brho limit, starts at 0, so its edit is locked until the box is clicked;
  // typing the new limit has to come after that click.
  EXPECT_FALSE(FindControl<QLineEdit>(*dialog, kBatchBrhoLimitEdit)->isEnabled());
  ClickControl(*dialog, kBatchBrhoLimitBox);
  EXPECT_TRUE(FindControl<QLineEdit>(*dialog, kBatchBrhoLimitEdit)->isEnabled());
  TypeInto(*dialog, kBatchBrhoLimitEdit, "7.5");
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(dialog->result(), kIdOk);
  // beamCount was 0 on entry: OK turns the single run into a count of one and leaves currentBeam
  // at 1.
  EXPECT_EQ(settings_.beamCount, 1);
  EXPECT_EQ(settings_.currentBeam, 1);
  EXPECT_EQ(settings_.brhoLimitOn, 1);
  EXPECT_EQ(settings_.chargeStates, 1);
  EXPECT_DOUBLE_EQ(brho_, 7.5);
  testing_support::SaveRenderings(*dialog, "batch_rates");
}

TEST_F(BatchDialogTest, TheBeamListIsCountedAndItsFirstBadLineNamed) {
  // Six lines: a comment, a beam, a comment, a bad line with "pps" where the unit number belongs,
  // and two more beams. That gives 3 beams, and (2,1) for two comments and one bad line. Mixed
  // line endings and 1.5e3 must be accepted.
  WriteList(
      "! beams\n48 20 140.0 80 1 1 4 500 0 a.txt\n; calcium\n48 20 140.0 80 pps 1 4 500 0 b.txt\r\n"
      "40 18 100 10 1 1 6 500 0 c.txt\r\n238 92 1000 2 3 2 4 1.5e3 11 d.txt\n");
  auto dialog = Open();
  FindControl<QRadioButton>(*dialog, kBatchListRadio)->click();  // the radio spans the row
  EXPECT_EQ(dialog->Text(kBatchFileText),
            "\"BeamListFile.batch\" : N of beams = 3  (2,1)\nline 4 is not a beam line");
  EXPECT_EQ(dialog->Text(kBatchFileLabel), "Beam list file");
  for (int id : kCornerControls)
    EXPECT_FALSE(FindById(*dialog, id)->isEnabled()) << id;
  testing_support::SaveRenderings(*dialog, "batch_rates_list");
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(settings_.beamCount, 3);
  // A currentBeam of 0 marks a list run, 1 the single run.
  EXPECT_EQ(settings_.currentBeam, 0);
}

TEST_F(BatchDialogTest, AMissingListHandsNothingToDo) {
  // Opens the dialog directly in list mode; no list was written to the temporary folder.
  settings_.currentBeam = 0;
  auto dialog = Open();
  EXPECT_EQ(dialog->Text(kBatchFileText), "\"BeamListFile.batch\" :  file is absent!");
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(settings_.beamCount, 0);
}

TEST_F(BatchDialogTest, CancelHandsNothingBack) {
  const BatchSettings before = settings_;
  auto dialog = Open();
  ClickControl(*dialog, kBatchFirstOption);
  ClickControl(*dialog, kIdCancel);
  EXPECT_EQ(dialog->result(), kIdCancel);
  EXPECT_EQ(settings_.optimumTarget, before.optimumTarget);
  // OK on the single run would have made this 1, so 0 shows that nothing was written.
  EXPECT_EQ(settings_.beamCount, 0);
  EXPECT_DOUBLE_EQ(brho_, 10.0);
}

TEST_F(BatchDialogTest, ACornerIsChosenThroughTheMainWindowWhileTheDialogIsHidden) {
  auto dialog = Open();
  bool hidden = false;
  // Runs inside the corner click and plays the user's choice. The dialog must already have loaded
  // the old corner, Z 40, into gSelectedNucleus, and it takes the new one, Z 30 and N 36, from
  // there on return.
  mainWindow_.onCommand = [&](int) {
    hidden = !dialog->isVisible();
    EXPECT_EQ(gSelectedNucleus->GetZ(), 40);
    gSelectedNucleus->SetZNQ(30, 36, -1);
  };
  ClickControl(*dialog, kBatchFirstCorner);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmChooseCornerNucleus});
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Text(kBatchFirstCorner), gSelectedNucleus->GetText(0));
  // Only the first corner's pair changes; the second stays at 50 and 80.
  const char* limits[] = {"30", "36", "50", "80"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dialog->Text(kBatchMinZText + k), limits[k]);
  ClickControl(*dialog, kIdOk);
  EXPECT_EQ(settings_.Zmin, 30);
  EXPECT_EQ(settings_.Nmin, 36);
}

TEST_F(BatchDialogTest, ABeamListElsewhereMovesTheBatchFolderThere) {
  testing::TempFolder other;
  other.Write("elsewhere.batch", "48 20 140.0 80 1 1 4 500 0 a.txt\n");
  settings_.currentBeam = 0;
  auto dialog = Open();
  // The answer is queued before the click, because the browse button asks for the file name while
  // it is being clicked.
  user_.Dialogs().QueueFileName(other.Path() + "/elsewhere.batch");
  ClickControl(*dialog, kBatchBrowseButton);
  EXPECT_EQ(gBatchResultsFolder, other.Path());
  EXPECT_EQ(gBeamListFile, "elsewhere.batch");
  EXPECT_EQ(dialog->Text(kBatchFileText), "\"elsewhere.batch\" : N of beams = 1  (0,0)");
}

TEST_F(BatchDialogTest, TheButtonsOpenTheTargetOptionsAndTheBatchHelp) {
  auto dialog = Open();
  int opened = 0;
  // Must be armed before the click, which does not return until the modal dialog closes; reject()
  // closes it.
  testing_support::WhenModalShows<TOptTargetDlg>([&](TOptTargetDlg& options) {
    opened = options.ResourceId();
    options.reject();
  });
  ClickControl(*dialog, kBatchTargetOptionsButton);
  EXPECT_EQ(opened, kTargetOptimizationDialog);
  std::vector<QUrl> urls;
  // Catches the address instead of opening a browser. The previous opener is kept and put back
  // before the checks, so that a failed assertion cannot leave this lambda with a dangling
  // reference to urls.
  UrlOpener previous = InstallUrlOpener([&urls](const QUrl& url) {
    urls.push_back(url);
    return true;
  });
  const ScopedValue<std::string> base(gDocumentationBase, "https://docs.example/");
  ClickControl(*dialog, kIdHelp);
  InstallUrlOpener(std::move(previous));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].toString().toStdString(), "https://docs.example/10_1/batch/10_1_90_Batch.pdf");
}

}  // namespace
}  // namespace zefa::ui
