/*
 * Lets the user pick, view or clear an excitation-function file, working on edited_ until OK
 * assigns it to the caller's record. Opening and clearing both change edited_ and loaded_ and then
 * call ShowExcitationFile, which derives the texts and the enabled buttons from those two.
 */
#include "tools/dialogs/excitation_file_dialog.h"

#include <filesystem>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/program_paths.h"
#include "tools/setup/isol_catcher_file.h"
#include "views/list_win.h"

namespace zefa::ui {

// loaded_ starts from the presence of a file name alone; the file is not read here.
TExcitationFileDlg::TExcitationFileDlg(QWidget* parent, o_isol_catcher& record, int resourceId)
    : Dialog(parent, resourceId), record_(record), edited_(record), loaded_(record.ExcitationFileName().has_value()) {
  OnCommand(kExOpenButton, [this] { CmOpenFile(); });
  OnCommand(kExViewButton, [this] { CmViewFile(); });
  OnCommand(kExClearButton, [this] { CmClear(); });
  fileRecord_.flags = ofn::kPathMustExist | ofn::kFileMustExist;
  fileRecord_.filter =
      "Excitation energy files (*.exfunc)|*.exfunc|ZEFA Fusion Ex.E. files (*.zexf)|*.zexf|All files (*.*)|*.*|";
  fileRecord_.defaultExtension = "zexf";
}

void TExcitationFileDlg::ShowExcitationFile() {
  const auto& name = edited_.ExcitationFileName();
  SetText(kExFileNameText, loaded_ && name ? ExtractFileName(*name, true) : std::string("--- absent ---"));
  SetText(kExRowsText, edited_.ExcitationFunction() ? Format("%d", edited_.ExcitationRows()) : std::string());
  EnableControl(kExViewButton, loaded_);
  EnableControl(kExClearButton, loaded_);
}

void TExcitationFileDlg::CmOpenFile() {
  // The file dialog starts at the current file if there is one, otherwise in the catcher
  // cross-section folder with no name.
  if (edited_.ExcitationFileName()) {
    const std::filesystem::path current(edited_.ExcitationFilePath());
    fileRecord_.initialFolder = current.parent_path().string();
    fileRecord_.fileName = current.filename().string();
  } else {
    fileRecord_.initialFolder = gCatcherCrossSectionFolder;
    fileRecord_.fileName.clear();
  }
  if (!ChooseFileToOpen(fileRecord_)) return;
  std::string chosen = fileRecord_.fileName;
  // The name is made relative to the cross-section folder before it is checked, so the check sees
  // the form that will be stored. A refused name leaves the former choice in place.
  MakeRelativePath(chosen, gCatcherCrossSectionFolder);
  std::string fault = IsolExcitationNameFault(chosen);
  if (!fault.empty()) {
    User().MessageBox(fault, ExtractFileName(chosen, true), mb::kOk | mb::kIconError);
    return;
  }
  edited_.SetExcitationFileName(chosen);
  const int code = edited_.LoadExcitationFunction(&fault);
  // Only a negative code means failure; zero counts as loaded. The loader's own fault text is
  // preferred, and the text for the code is used when that is empty.
  loaded_ = code >= 0;
  if (!loaded_)
    User().MessageBox(fault.empty() ? ExcitationCodeText(code) : fault, ExtractFileName(chosen, true),
                      mb::kOk | mb::kIconError);
  ShowExcitationFile();
}

void TExcitationFileDlg::CmViewFile() { (new TListWin(this, edited_.ExcitationFilePath(), true))->show(); }

void TExcitationFileDlg::CmClear() {
  edited_.SetExcitationFileName(std::nullopt);
  loaded_ = false;
  ShowExcitationFile();
}

// The whole record is replaced at once; leaving the dialog without OK never reaches this
// assignment.
void TExcitationFileDlg::CmOk() {
  record_.Assign(edited_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
