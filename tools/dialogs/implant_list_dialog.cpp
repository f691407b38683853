/*
 * Adds a Save command and a row count to the common file dialog for implant lists. The base class
 * keeps the path, while gImplantListRows is shared state that changes as soon as a file is tried.
 * Cancel therefore has to bring it back in line with the stored file.
 */
#include "tools/dialogs/implant_list_dialog.h"

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa::ui {

namespace {

constexpr const char* kImplantListFilter = "List of implanted isotopes (*.radlist)|*.radlist|All files (*.*)|*.*|";

}  // namespace

// The model is kept by reference and the rates as a view, so both must outlive the dialog.
TRadCalcFileDlg::TRadCalcFileDlg(QWidget* parent, const Radiation& model, std::span<const double> rates)
    : McFileDialog(parent, kImplantListDialog, gPaths[kRadiationFilePath], kImplantListFilter, "radlist"),
      model_(model),
      rates_(rates) {
  OnCommand(kMcListSave, [this] { CmSave(); });
}

void TRadCalcFileDlg::SetupWindow() {
  McFileDialog::SetupWindow();
  // A list can be written only from rates, so an empty span disables Save.
  EnableControl(kMcListSave, !rates_.empty());
  ShowFile();
}

void TRadCalcFileDlg::ShowCounts() { SetText(kMcFileRows, HasFile() ? Format("%d", gImplantListRows) : " "); }

bool TRadCalcFileDlg::Load(const std::string& path) {
  gImplantListRows = ReadImplantList(path);
  return gImplantListRows > 0;
}

void TRadCalcFileDlg::CmSave() {
  files_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  files_.initialFolder = gFilesFolder;
  files_.fileName = Path();
  if (!ChooseFileToSave(files_)) return;
  const std::string& path = files_.fileName;
  const std::string text = ImplantListText(model_, rates_);
  const bool written = WriteFileAtomically(path, text);
  // After a failed write the shared count and total rate are zeroed, and SetFile is told of the
  // failure through its flag.
  if (!written) {
    gImplantListRows = 0;
    gImplantListTotalRate = 0;
    User().MessageBox("error: open file", path, mb::kOk | mb::kIconError);
  }
  SetFile(path, written);
  ShowFile();
}

void TRadCalcFileDlg::CmOk() {
  StoreEntry();
  CloseWindow(kIdOk);
}

void TRadCalcFileDlg::CmCancel() {
  const std::string stored = StoredPath();
  // Load has overwritten the count for each file tried, so the stored list is read again.
  if (!stored.empty()) {
    gImplantListRows = ReadImplantList(stored);
    // A negative result means failure and clears the entry; a list with 0 rows keeps its path.
    if (gImplantListRows < 0) {
      gImplantListRows = 0;
      Entry().clear();
    }
  }
  McFileDialog::CmCancel();
}

}  // namespace zefa::ui
