/*
 * Lets the user choose a CSEV file, reads it into the caller's statistics and shows the count and
 * the cross-section sum. The path table keeps the path relative to the cross-section folder, and
 * FilePath makes it absolute for use. ReadFile sets loaded_, by which Refresh opens or closes the
 * buttons.
 */
#include "editors/fission/csev_file_dialog.h"

#include <filesystem>

#include "platform/ui/cell_numbers.h"
#include "editors/fission/cross_section_file_plot.h"
#include "foundation/paths.h"
#include "platform/system/user_channel.h"
#include "platform/ui/file_dialogs.h"
#include "settings/global_objects.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

TEvapCalcFileDlg::TEvapCalcFileDlg(QWidget* parent, InitialSetStatistics& statistics, int resourceId)
    : Dialog(parent, resourceId), statistics_(statistics) {
  OnCommand(kCsevBrowse, [this] { Browse(); });
  OnCommand(kCsevView, [this] { (new TListWin(nullptr, FilePath(), true))->show(); });
  OnCommand(kCsevPlotButton, [this] { PlotCrossSectionFile(this, FilePath(), kPlotCrossSections, true); });
}

void TEvapCalcFileDlg::SetupWindow() {
  SetChecked(kCsevAutoRename, gCsevAutoRename);
  // Refresh returns early until the dialog is ready, so this has to come before the first read.
  SetReady(true);
  ReadFile();
}

std::string TEvapCalcFileDlg::FilePath() const {
  std::string path = gPaths[kCsevFilePath];
  // An empty path stays empty, so that it doesn't turn into the folder itself.
  if (!path.empty()) MakeAbsolutePath(path, gCrossSectionFolder);
  return path;
}

void TEvapCalcFileDlg::ReadFile() {
  loaded_ = ReadCsevFile(FilePath(), statistics_);
  Refresh();
}

void TEvapCalcFileDlg::Refresh() {
  if (!IsReady()) return;
  for (int id : {int(kIdOk), int(kCsevView), kCsevPlotButton}) EnableControl(id, loaded_);
  SetText(kCsevCount, std::to_string(statistics_.count));
  SetText(kCsevSum, TidyNumber("%.4g", statistics_.crossSectionSum));
  SetText(kCsevFileName, loaded_ ? std::filesystem::path(FilePath()).filename().string() : " ");
}

void TEvapCalcFileDlg::Browse() {
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter = "EvapCS files (*.csev)|*.csev|";
  data.defaultExtension = "csev";
  data.initialFolder = gCrossSectionFolder;
  if (loaded_) data.fileName = FilePath();
  if (!ChooseFileToOpen(data)) return;
  std::string chosen = data.fileName;
  MakeRelativePath(chosen, gCrossSectionFolder);
  // The new path takes effect at once and stays after Cancel; only the rename option waits for OK.
  gPaths[kCsevFilePath] = chosen;
  ReadFile();
  // Only a file chosen here brings up the message; the first read on opening shows none.
  if (!statistics_.fault.empty())
    User().MessageBox(statistics_.fault + "\nThis line is not counted.", "CSEV file", mb::kIconWarning);
}

void TEvapCalcFileDlg::CmOk() {
  gCsevAutoRename = IsChecked(kCsevAutoRename);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
