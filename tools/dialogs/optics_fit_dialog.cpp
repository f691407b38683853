/*
 * Runs the optics fit from a window on the shared gOpticsFit, which holds the fit lists and the
 * result, while the dialog keeps the log path and the callback for the setup panel. BuildFitLists
 * refills both lists and enables the run buttons only when the fit is ready; the optics and beam
 * editors lead back to it. Fit, report and restore end by updating the texts and the panel.
 */
#include "tools/dialogs/optics_fit_dialog.h"

#include <QFontDatabase>
#include <filesystem>
#include <utility>

#include "beamline/beam.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/nucleus_target/beam_vector_dialog.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/program_paths.h"
#include "tools/dialogs/levmar_settings_dialog.h"
#include "tools/fitting/fit_settings.h"
#include "tools/fitting/optics_fit.h"
#include "views/list_win.h"
#include "views/screen_size.h"

namespace zefa::ui {

namespace {

constexpr int kCmOpticsFitMatrixPlot = 18882;
constexpr int kCmOpticsFitBeamSigmaPlot = 18879;

}  // namespace

TOpticsFitDlg::TOpticsFitDlg(QWidget* parent, const std::string& documentPath, std::function<void()> refreshSetupPanel)
    : Dialog(parent, kOpticsFitDialog),
      logPath_(DefaultOpticsFitLogPath(documentPath)),
      refreshSetupPanel_(std::move(refreshSetupPanel)) {
  logDialog_.filter = "Fit log-file (*.fit)|*.fit|";
  logDialog_.defaultExtension = "*";
  logDialog_.initialFolder = gFitResultsFolder;
  logDialog_.flags = ofn::kPathMustExist | ofn::kOverwritePrompt;
  // A fixed-width font keeps text columns in the list lines aligned.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int id : {kOpticsFitParameterList, kOpticsFitConstraintList})
    if (QWidget* list = Control<QWidget>(id)) list->setFont(fixed);
  OnCommand(kOpticsFitShowInitial, [this] { CmShowInitial(); });
  OnCommand(kOpticsFitRestore, [this] { CmRestore(); });
  OnCommand(kOpticsFitOptions, [this] { CmFitOptions(); });
  OnCommand(kOpticsFitOpticsSettings, [this] { CmOpticsSettings(); });
  OnCommand(kOpticsFitBeamSigmaEdit, [this] { CmBeamSigmaEdit(); });
  // Both plots are left to the parent, which receives them as commands.
  OnCommand(kOpticsFitMatrixPlot, [this] { SendToParent(*this, kCmOpticsFitMatrixPlot); });
  OnCommand(kOpticsFitSigmaPlot, [this] { SendToParent(*this, kCmOpticsFitBeamSigmaPlot); });
  OnCommand(kOpticsFitBrowseLog, [this] { CmBrowseLog(); });
}

// CmCancel frees the lists too, so FreeFitLists has to bear being called twice in a row.
TOpticsFitDlg::~TOpticsFitDlg() { gOpticsFit.FreeFitLists(); }

void TOpticsFitDlg::SetupWindow() {
  // Holds UpdateTexts back until BuildFitLists has filled the lists and sets the window ready.
  SetReady(false);
  BuildFitLists();
}

void TOpticsFitDlg::BuildFitLists() {
  // The old lists go first, since this method also runs again after the editors.
  gOpticsFit.FreeFitLists();
  gOpticsFit.BuildFitLists();
  FillList(kOpticsFitParameterList, gOpticsFit.ParameterLines());
  FillList(kOpticsFitConstraintList, gOpticsFit.ConstraintLines());
  const bool ready = gOpticsFit.Ready();
  EnableControl(kOpticsFitRun, ready);
  EnableControl(kOpticsFitShowInitial, ready);
  ShowControl(kOpticsFitNotReady, !ready);
  SetReady(true);
  UpdateTexts();
}

void TOpticsFitDlg::UpdateTexts() {
  if (!IsReady()) return;
  SetText(kOpticsFitLogName, ExtractFileName(logPath_, true));
  // Restore is offered only once the fit has a result that is not negative.
  EnableControl(kOpticsFitRestore, gOpticsFit.Result() >= 0);
  SetText(kOpticsFitIterations, Format("%d", gLevmarSettings.itmax));
}

void TOpticsFitDlg::CmOk() { CmFit(); }

void TOpticsFitDlg::CmFit() {
  // CmOk leads here as well, so readiness is tested again and not left to the disabled button.
  if (!gOpticsFit.Ready()) return;
  const int result = gOpticsFit.CmFit(logPath_);
  // These two results bring up no log window; any other result shows the log.
  if (result != kOpticsFitLogUnopened && result != kOpticsFitNoWorkspace) ShowLog(logPath_);
  UpdateTexts();
  if (refreshSetupPanel_) refreshSetupPanel_();
}

void TOpticsFitDlg::CmShowInitial() {
  if (!gOpticsFit.Ready()) return;
  // The report has its own file, named by adding the suffix after the extension: "a.fit" gives
  // "a.fit_init".
  if (gOpticsFit.CmShowInitial(logPath_) == 0) ShowLog(logPath_ + "_init");
  UpdateTexts();
  if (refreshSetupPanel_) refreshSetupPanel_();
}

void TOpticsFitDlg::CmRestore() {
  gOpticsFit.CmRestore();
  if (refreshSetupPanel_) refreshSetupPanel_();
  UpdateTexts();
}

void TOpticsFitDlg::CmFitOptions() {
  TOpticFitSettingsDlg(this).Execute();
  UpdateTexts();
}

void TOpticsFitDlg::CmOpticsSettings() {
  TSetupQuadDlg(this).Execute();
  // Rebuilds however the optics editor was closed, unlike the beam editor below, which must return
  // OK.
  BuildFitLists();
}

void TOpticsFitDlg::CmBeamSigmaEdit() {
  if (TBeamOptimumDlg(this, gOpticsBeam).Execute() == kIdOk) BuildFitLists();
}

void TOpticsFitDlg::CmBrowseLog() {
  const std::filesystem::path path(logPath_);
  logDialog_.fileName = path.filename().string();
  logDialog_.initialFolder = path.parent_path().string();
  // When the user cancels, the log path stays as it was.
  if (ChooseFileToSave(logDialog_)) logPath_ = logDialog_.fileName;
  UpdateTexts();
}

void TOpticsFitDlg::CmHelp() { OpenHelpContext(kOpticsFitDialog); }

void TOpticsFitDlg::CmCancel() {
  gOpticsFit.FreeFitLists();
  Dialog::CmCancel();
}

void TOpticsFitDlg::ShowLog(const std::string& path) {
  const Size screen = ScreenSize();
  const int w = screen.cx / 10, h = screen.cy / 14;
  auto* window = new TListWin(this, path, true);
  // The integer steps scale the window with the screen: at 1920 by 1080, w is 192 and h is 77, so
  // it starts at (576, 77) and measures 960 by 924.
  window->setGeometry(3 * w, h, 5 * w, 12 * h);
  window->show();
}

void BindOpticsFitCommand(CommandTarget& target, QWidget* parent, std::function<std::string()> documentPath,
                          std::function<void()> refreshSetupPanel) {
  // The document path is asked for when the command runs, not when it is bound, so the log name
  // follows the document open at that time.
  target.OnCommand(kCmOpticsFit, [=] { TOpticsFitDlg(parent, documentPath(), refreshSetupPanel).Execute(); });
}

}  // namespace zefa::ui
