/*
 * Lets the user choose, load, edit, plot and save the file of user cross sections. The buttons and
 * options act directly on the global store, and Refresh then brings counts, file name and enabled
 * buttons in line with it. Cancel restores only the four options saved by SetupWindow; changes to
 * the entries remain. For that reason modelChanged_ records what can affect calculations, and both
 * OK and Cancel clear the cached results when it is set.
 */
#include "editors/fission/cross_section_file_dialog.h"

#include <filesystem>

#include "platform/ui/command_ids.h"
#include "editors/fission/cross_section_file_plot.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/paths.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "reactions/calculated_cross_sections.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/comments_dialog.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

constexpr int kHelpContext = 18018;

CSfile& CrossSectionFileStore() { return *gUserCrossSections; }

// Pointers into the live store, in a fixed order: SetupWindow reads through them to fill
// savedOptions_ and CmCancel writes back through them, so both sides depend on the same positions.
std::array<int*, 4> Options() {
  CSfile& s = CrossSectionFileStore();
  return {&s.replaceExisting, &s.storeInExperiment, &s.showInPlots, &s.showChi2};
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Takes the path by value because MakeRelativePath changes its argument in place, and the callers
// still need the full path.
std::string RelativeToFolder(std::string path) {
  MakeRelativePath(path, gCrossSectionFolder);
  return path;
}

}  // namespace

TCSfileDlg::TCSfileDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetBackgroundColour(Rgb(195, 195, 200));
  SetStaticTextColour(Rgb(40, 0, 0));
  OnCommand(kCsFileBrowse, [this] { Browse(); });
  OnCommand(kCsFileView, [this] { (new TListWin(nullptr, currentPath_, true))->show(); });
  OnCommand(kCsFileLoad, [this] { Load(); });
  OnCommand(kCsFileSaveAs, [this] { SaveAs(); });
  OnCommand(kCsFileCopyModel, [this] { CopyModel(); });
  OnCommand(kCsFileRemoveAll, [this] { RemoveAll(); });
  OnCommand(kCsFileValueDialog, [this] { ValueDialog(); });
  OnCommand(kCsFilePlot, [this] { PlotCrossSectionFile(this, {}, kPlotCrossSections, false); });
  for (int id : {kCsFileAppend, kCsFileOverwrite, kCsFileAttached, kCsFileInside, kCsFileShowInPlots, kCsFileChi2})
    OnCommand(id, [this] { OptionChanged(); });
}

void TCSfileDlg::SetupWindow() {
  if (!CrossSectionFileStore().GetFileName().empty()) {
    currentPath_ = savePath_ = CrossSectionFileStore().GetFilePath(true);
    hasFile_ = true;
  }
  CSfile& s = CrossSectionFileStore();
  SetChecked(s.replaceExisting ? kCsFileOverwrite : kCsFileAppend);
  SetChecked(s.storeInExperiment ? kCsFileInside : kCsFileAttached);
  SetChecked(kCsFileShowInPlots, s.showInPlots != 0);
  SetChecked(kCsFileChi2, s.showChi2 != 0);
  // Taken before the dialog becomes ready, so the saved values are those from before any click.
  for (std::size_t i = 0; i < savedOptions_.size(); ++i) savedOptions_[i] = *Options()[i];
  SetChecked(kCsFileMakeDefault, false);
  // Until this point OptionChanged returns at once, so setting the buttons above cannot write
  // half-filled choices back to the store.
  SetReady(true);
  Refresh();
}

void TCSfileDlg::Refresh() {
  const int main = gOptions->MainMechanism;
  const CSfile& s = CrossSectionFileStore();
  EnableControl(kCsFileCopyModel, HasCalculatedCrossSections(main));
  SetText(kCsFileMainCount, std::to_string(s.Count(main)));
  SetText(kCsFileTotalCount, std::to_string(s.Count()));
  // Saving and removing concern the entries of all mechanisms, plotting only those of the main
  // one. With five entries that all belong to another mechanism, the first two buttons are enabled
  // and the plot is not.
  EnableControl(kCsFileRemoveAll, s.Count() > 0);
  EnableControl(kCsFileSaveAs, s.Count() > 0);
  EnableControl(kCsFilePlot, s.Count(main) > 0);
  EnableControl(kCsFileLoad, hasFile_);
  EnableControl(kCsFileView, hasFile_);
  SetText(kCsFileName, hasFile_ ? FileNameOf(currentPath_) : "--no file --");
}

void TCSfileDlg::Browse() {
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter =
      "CS files (*.cs*)|*.cs*|Reduced CS with SecondReact (*.cs2)|*.cs2|PACE4's CS files (*.cs4)|*.cs4|All files "
      "(*.*)|*.*|";
  data.defaultExtension = "cs";
  data.initialFolder = gCrossSectionFolder;
  if (hasFile_) data.fileName = currentPath_;
  if (!ChooseFileToOpen(data)) return;
  // Both paths move to the chosen file, so a later Save As proposes it; leaving the file chooser
  // without a choice changes nothing.
  currentPath_ = savePath_ = data.fileName;
  CrossSectionFileStore().SetFileName(RelativeToFolder(data.fileName), {}, FileNameSource::kUser);
  hasFile_ = true;
  Refresh();
}

void TCSfileDlg::Load() {
  const int result = CrossSectionFileStore().Read(1);
  // A file without a comment does not erase the one already held, which Save As offers for
  // editing.
  if (!CrossSectionFileStore().GetComment().empty()) comment_ = CrossSectionFileStore().GetComment();
  if (result == -1 || result == -2)
    User().MessageBox("File is absent!", FileNameOf(currentPath_), mb::kOk | mb::kIconError);
  // After -1 or -2 there is no usable file, so Refresh disables Load and View and shows that none
  // is set.
  hasFile_ = result != -1 && result != -2;
  modelChanged_ = true;
  Refresh();
}

void TCSfileDlg::SaveAs() {
  FileDialogData data;
  data.flags = ofn::kPathMustExist;
  data.filter = "CS files (*.cs)|*.cs|";
  data.defaultExtension = "cs";
  data.initialFolder = gCrossSectionFolder;
  data.fileName = savePath_;
  if (!ChooseFileToSave(data)) return;
  // The comment is edited in a copy; comment_ and savePath_ change only after both the file
  // chooser and the comment dialog have been accepted. currentPath_ is not touched, so View keeps
  // showing the file that was opened.
  std::string comment = comment_;
  if (TCommentsDlg(this, comment, kCommentLinesDialog).Execute() != kIdOk) return;
  comment_ = comment;
  savePath_ = data.fileName;
  if (CrossSectionFileStore().Write(RelativeToFolder(savePath_), comment_) == -2)
    User().MessageBox("error: open file", FileNameOf(savePath_), mb::kOk | mb::kIconError);
  Refresh();
}

void TCSfileDlg::CopyModel() {
  if (!CopyCalculatedCrossSections(CrossSectionFileStore(), gOptions->MainMechanism)) return;
  modelChanged_ = true;
  Refresh();
}

void TCSfileDlg::RemoveAll() {
  // Has to be tested before Clear; removing from an empty store is no change and causes no
  // recalculation.
  if (CrossSectionFileStore().Count() > 0) modelChanged_ = true;
  CrossSectionFileStore().Clear();
  Refresh();
}

void TCSfileDlg::ValueDialog() {
  const int before = CrossSectionFileStore().Count();
  if (gSelectedNucleus) TCSDlg(this, *gSelectedNucleus).Execute();
  // The value dialog edits the store itself, so a different number of entries afterwards marks the
  // model as changed.
  if (CrossSectionFileStore().Count() != before) modelChanged_ = true;
  Refresh();
}

void TCSfileDlg::OptionChanged() {
  if (!IsReady()) return;
  CSfile& s = CrossSectionFileStore();
  // The old value is kept because, of the four options, only a switch of chi2 marks the model as
  // changed.
  const int chi2 = s.showChi2;
  s.replaceExisting = IsChecked(kCsFileAppend) ? 0 : 1;
  s.storeInExperiment = IsChecked(kCsFileAttached) ? 0 : 1;
  s.showInPlots = IsChecked(kCsFileShowInPlots);
  s.showChi2 = IsChecked(kCsFileChi2);
  if (s.showChi2 != chi2) modelChanged_ = true;
}

// Called on Cancel as well as OK, since loaded, copied or removed entries are already in the store
// by then.
void TCSfileDlg::ClearCalculationsWhenChanged() {
  if (!modelChanged_) return;
  Send(gMainWindowTarget, kCmClearCalculations);
  Send(gMainWindowTarget, kCmClearModelCaches);
}

void TCSfileDlg::CmOk() {
  CloseWindow(kIdOk);
  ClearCalculationsWhenChanged();
  if (IsChecked(kCsFileMakeDefault)) MarkOptionGroupChanged(kCrossSectionOptionGroup);
}

void TCSfileDlg::CmCancel() {
  // Runs before the caches are cleared, so whatever is recalculated afterwards sees the restored
  // options.
  for (std::size_t i = 0; i < savedOptions_.size(); ++i) *Options()[i] = savedOptions_[i];
  ClearCalculationsWhenChanged();
  Dialog::CmCancel();
}

void TCSfileDlg::CmHelp() { OpenHelpContext(kHelpContext); }

}  // namespace zefa::ui
