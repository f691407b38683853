/*
 * Lets the user pick, view or drop a block's calibration file. The dialog works on its own copy of
 * the path and the hasFile_ flag; OpenFile changes them, CheckHeader reads the first line for the
 * counts, and ShowFile redraws the cells from them. The block itself changes only in CmOk.
 */
#include "editors/blocks/calibration_dialog.h"

#include <optional>
#include <string>

#include "beamline/optical_block.h"
#include "platform/ui/button_glyphs.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

enum : int { kFileNameText = 17483, kColumnsText = 17485, kRowsText = 17486, kOpenButton = 17481, kViewButton = 17482,
             kClearButton = 17495 };

}  // namespace

TBlockCalibrationDlg::TBlockCalibrationDlg(QWidget* parent, BLOCK_Optic& block, int resourceId)
    : Dialog(parent, resourceId),
      block_(block),
      folder_(JoinPath(gWorkDir, "calibrations")),
      path_(block.GetCalibrationFile()),
      hasFile_(!path_.empty()) {
  files_.filter = "Calibration files (*.cal)|*.cal|";
  files_.defaultExtension = "cal";
  files_.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  OnCommand(kOpenButton, [this] { OpenFile(); });
  OnCommand(kViewButton, [this] { ViewFile(); });
  OnCommand(kClearButton, [this] { ClearFile(); });
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TBlockCalibrationDlg::SetupWindow() {
  if (hasFile_) {
    // Taken before the path is made absolute, so the name shown comes from the path as the block
    // stores it.
    displayName_ = ExtractFileName(NativeSeparators(path_), true);
    MakeAbsolutePath(path_, folder_);
  }
  CheckHeader();
  ShowFile();
}

// A file that cannot be read leads straight to OpenFile, which calls back here after a choice, so
// the two alternate until a file is read or the choice is cancelled. A bad header is only
// reported: the file stays chosen and its counts are shown.
void TBlockCalibrationDlg::CheckHeader() {
  if (!hasFile_) return;
  const std::optional<std::string> text = ReadFileText(path_, kCalibrationFileLimit);
  if (!text) {
    User().MessageBox("File is absent!", path_, mb::kOk | mb::kIconError);
    hasFile_ = false;
    ShowFile();
    OpenFile();
    return;
  }
  header_ = ReadCalibrationHeader(text->substr(0, text->find('\n')));
  if (!header_.Good()) User().MessageBox("Bad format!", path_, mb::kOk | mb::kIconError);
  ShowFile();
}

void TBlockCalibrationDlg::ShowFile() {
  SetText(kFileNameText, hasFile_ ? displayName_ : "absent");
  SetText(kColumnsText, hasFile_ ? Format("%d", header_.columns) : " ");
  SetText(kRowsText, hasFile_ ? Format("%d", header_.rows) : " ");
  EnableControl(kViewButton, hasFile_);
  EnableControl(kClearButton, hasFile_);
}

// Cancelling the choice leaves the current path and flag as they were.
void TBlockCalibrationDlg::OpenFile() {
  files_.initialFolder = DirectoryPart(path_);
  if (files_.initialFolder.empty()) files_.initialFolder = folder_;
  files_.fileName = ExtractFileName(path_, true);
  if (!ChooseFileToOpen(files_)) return;
  path_ = files_.fileName;
  displayName_ = ExtractFileName(path_, true);
  hasFile_ = true;
  CheckHeader();
}

void TBlockCalibrationDlg::ViewFile() {
  // Created without a parent so that it can outlive this dialog; it deletes itself on closing.
  auto* window = new TListWin(nullptr, path_, true);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

void TBlockCalibrationDlg::ClearFile() {
  // The path is kept, so the next OpenFile starts from the same folder.
  hasFile_ = false;
  ShowFile();
}

void TBlockCalibrationDlg::CmOk() {
  if (hasFile_) {
    // A copy, because MakeRelativePath changes its argument.
    std::string stored = path_;
    MakeRelativePath(stored, folder_);
    block_.SetCalibrationFile(stored.c_str());
  } else {
    block_.ReleaseCalibrationFile();
  }
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
